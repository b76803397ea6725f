#pragma once

#include "common/core/Thread.h"
#include "common/net/RuntimeNotify.h"
#include "common/records/ArgList.h"
#include "common/records/IFList.h"
#include "common/records/Io.h"
#include "common/services/AppReg.h"
#include "common/services/PlatformService.h"
#include "common/services/Repro.h"
#include "common/services/VCIServiceClient.h"

#include <array>
#include <map>
#include <memory>
#include <string>

// The services that the clients call in place of the device while `g_bCombinedClientServer` is set. The libraries hold
// only their frames: none opens a socket or starts a thread, and every handler fails and changes nothing.

class CSessionService : public IThread, public CPlatformService
{
public:
    static CSessionService* GetSessionService();

    int OnSID_SESSION_START_SEND(const char*, const char*, const char*, const char*, bool, unsigned int&, unsigned int,
                                 unsigned int, unsigned int, unsigned int&)
    {
        return ServiceError::Failed;
    }
    int OnSID_SESSION_STOP_SEND(unsigned int, unsigned int, bool&) { return ServiceError::Failed; }
    int OnSID_GET_ACTIVE_SESSIONS_SEND(CSessionList&) { return ServiceError::Failed; }
    int OnSID_SESSION_KEEP_ALIVE_SEND(unsigned int) { return ServiceError::Failed; }
    int NotifyEvent(unsigned int, unsigned int) { return ServiceError::Failed; }
    int NotifyData(CSerialize*) { return ServiceError::Failed; }

    int OnDataReceived(CArchiveBuffer&, CArchiveBuffer&, const char*, const char*) override
    {
        return ServiceError::Failed;
    }
    int Run(int, char**) override { return 0; }

private:
    class CSession
    {
    };

    std::string m_strText;
    boost::recursive_mutex m_mutexService;
    std::map<unsigned int, std::unique_ptr<CSession>> m_mapSessions;
    CVCIServiceClient m_VCIServiceClient;
};

class CConfigService : public IThread, public CPlatformService
{
public:
    static CConfigService* GetConfigService();

    int OnSID_GET_CONFIG_SEND(unsigned int, CConfig&) { return ServiceError::Failed; }
    int OnSID_CONFIG_LIST(unsigned int, CConfig&, bool) { return ServiceError::Failed; }
    int OnSID_GET_IO_SEND(CIo&) { return ServiceError::Failed; }
    int OnSID_SET_IO_SEND(unsigned int, CIo&) { return ServiceError::Failed; }
    int OnSID_START_SELF_TEST(unsigned int, CGetSelfTestResults_Recv&) { return ServiceError::Failed; }
    int OnSID_GET_HOST_INFO_LIST(CHostInfoList&) { return ServiceError::Failed; }
    int OnSID_GET_HOST_INFO_ITEM(CHostInfoItem&) { return ServiceError::Failed; }
    int OnSID_DELETE_HOST_INFO_ITEM(CHostInfoItem&) { return ServiceError::Failed; }
    int OnSID_STORE_HOST_INFO_ITEM(CHostInfoItem&) { return ServiceError::Failed; }
    int OnSID_GET_HOST_INFO_STATS(CHostInfoStats&) { return ServiceError::Failed; }
    int OnSID_GET_VERSION_LIST(CArgList&) { return ServiceError::Failed; }

    int OnDataReceived(CArchiveBuffer&, CArchiveBuffer&, const char*, const char*) override
    {
        return ServiceError::Failed;
    }
    int Run(int, char**) override { return 0; }

private:
    CIo m_io;
    boost::recursive_mutex m_mutexService;
    std::array<CArgList, 4> m_groups;
    CVCIServiceClient m_VCIServiceClient;
};

class CAppService : public CPlatformService
{
public:
    static CAppService* GetAppService();

    int Initialize(bool) { return ServiceError::Failed; }
    int OnSID_GET_APPLICATIONS_SEND(CAppList&, unsigned int) { return ServiceError::Failed; }
    int OnSID_GET_APP_COMPS_SEND(CCompList&, unsigned int) { return ServiceError::Failed; }
    int OnSID_GET_SYS_COMPS_SEND(CCompList&, unsigned int) { return ServiceError::Failed; }
    /// The last argument is how a handler asks for the identification service to be notified.
    int OnSID_CONTROL_APPLICATION_SEND(unsigned int, unsigned int, CArgList&, bool&) { return ServiceError::Failed; }

    int OnDataReceived(CArchiveBuffer&, CArchiveBuffer&, const char*, const char*) override
    {
        return ServiceError::Failed;
    }

private:
    boost::recursive_mutex m_mutexService;
    CAppReg m_registry;
    CVCIServiceClient m_VCIServiceClient;
};

class CIdentService : public IRuntimeNotify, public IThread, public CPlatformService
{
public:
    static CIdentService* GetIdentService();

    int OnSID_IDENT_NOTIFY_SEND() { return ServiceError::Failed; }
    int OnSID_GET_IF_LIST_SEND(CIFList&) { return ServiceError::Failed; }
    int OnSID_IDENT_ENABLE_SEND(bool) { return ServiceError::Failed; }

    int OnEvent(unsigned int, unsigned int) override { return ServiceError::Failed; }
    int OnError(unsigned int, unsigned int) override { return ServiceError::Failed; }
    int OnDataReceived(CArchiveBuffer&, CArchiveBuffer&, const char*, const char*) override
    {
        return ServiceError::Failed;
    }
    int Run(int, char**) override { return 0; }

private:
    struct stClientSocket_t
    {
        std::unique_ptr<CClientSocket> pSocket;
    };

    boost::recursive_mutex m_mutexService;
    boost::recursive_mutex m_mutexInterfaces;
    CIFList m_interfaces;
    std::map<std::string, stClientSocket_t> m_mapSockets;
    CVCIServiceClient m_VCIServiceClient;
};

class CReproService : public CPlatformService
{
public:
    static CReproService* GetReproService();

    int OnDataReceived(CArchiveBuffer&, CArchiveBuffer&, const char*, const char*) override
    {
        return ServiceError::Failed;
    }

private:
    CRepro m_job;
    boost::recursive_mutex m_mutexService;
    CVCIServiceClient m_VCIServiceClient;
};
