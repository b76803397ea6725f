#pragma once

#include "common/services/PlatformServiceClient.h"

class CArgList;
class CConfig;
class CGetSelfTestResults_Recv;
class CHostInfoItem;
class CHostInfoList;
class CHostInfoStats;
class CIo;

/// The client of the configuration service. Its operations block, run one at a time, and replace the caller's object
/// only on success unless they say otherwise.
class CCfgServiceClient : public CPlatformServiceClient
{
public:
    using CPlatformServiceClient::CPlatformServiceClient;

    /// Empties `config` and reads into it the groups that the bits of `group` select.
    int GetConfig(unsigned int group, CConfig& config);
    /// Empties `list` and reads one group into it; -1 when the reply lacks that group.
    int GetConfig(unsigned int group, CArgList& list);
    int SetConfig(unsigned int sessionId, CConfig& config, bool flag);

    /// Asks for the groups that `io` holds.
    int GetIo(CIo& io);
    int SetIo(unsigned int sessionId, CIo& io, unsigned int timeoutMs);

    /// Waits up to three minutes. `results` holds what was read, also after a failure.
    int RunSelfTest(unsigned int test, CGetSelfTestResults_Recv& results);

    int StoreHostInfoItem(CHostInfoItem& item);
    int GetHostInfoItem(CHostInfoItem& item);
    int DeleteHostInfoItem(CHostInfoItem& item);
    int GetHostInfoList(CHostInfoList& list);
    int GetAvailableClientSpace(CHostInfoStats& stats);

    int GetVersionList(CArgList& list);

private:
    boost::recursive_mutex m_mutexClient;
};
