#pragma once

#include "common/records/ArgList.h"
#include "common/records/Config.h"
#include "common/records/HostInfo.h"
#include "common/records/Io.h"
#include "common/records/ServiceRecord.h"

#include <memory>
#include <string>
#include <vector>

// The configuration service's records.

/// Answered by a CConfig.
class CGetConfigNEW_Send : public CFormattedRequest
{
public:
    explicit CGetConfigNEW_Send(UNUM32 group = 0) : CFormattedRequest(SID_GET_CONFIG_SEND), m_uiGroup(group) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiGroup;
};

class CSetConfig_Send : public CFormattedRequest
{
public:
    explicit CSetConfig_Send(CConfig* config = nullptr, bool option = false, UNUM32 sessionId = 0)
        : CFormattedRequest(SID_SET_CONFIG_SEND), m_pConfig(config), m_bOption(option), m_uiSessionId(sessionId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    CConfig* m_pConfig; ///< The sender's, without which writing fails; after reading, the record's own.
    bool m_bOption;
    UNUM32 m_uiSessionId;

private:
    std::unique_ptr<CConfig> m_pConfigRead;
};

using CSetConfig_Recv = CBareRecord<CPlainReply, CSerialize::SID_SET_CONFIG_RECV>;

class CGetIo_Send : public CFormattedRequest
{
public:
    CGetIo_Send() : CFormattedRequest(SID_GET_IO_SEND) {}
    int Serialize(CArchiveBuffer& archive) override;

    CIo m_io;
};

class CGetIo_Recv : public CFormattedReply
{
public:
    CGetIo_Recv() : CFormattedReply(SID_GET_IO_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    CIo m_io;
};

class CSetIo_Send : public CFormattedRequest
{
public:
    explicit CSetIo_Send(CIo* io = nullptr, UNUM32 sessionId = 0)
        : CFormattedRequest(SID_SET_IO_SEND), m_pIo(io), m_uiSessionId(sessionId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    CIo* m_pIo; ///< The sender's, without which writing fails; after reading, the record's own.
    UNUM32 m_uiSessionId;

private:
    std::unique_ptr<CIo> m_pIoRead;
};

using CSetIo_Recv = CBareRecord<CFormattedReply, CSerialize::SID_SET_IO_RECV>;

using CGetHostInfoStats_Send = CBareRecord<CFormattedRequest, CSerialize::SID_GET_HOST_INFO_STATS_SEND>;

class CGetHostInfoStats_Recv : public CFormattedReply
{
public:
    CGetHostInfoStats_Recv() : CFormattedReply(SID_GET_HOST_INFO_STATS_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    CHostInfoStats m_stats;
};

class CStoreHostInfoItem_Send : public CFormattedRequest
{
public:
    CStoreHostInfoItem_Send() : CFormattedRequest(SID_STORE_HOST_INFO_ITEM_SEND) {}
    int Serialize(CArchiveBuffer& archive) override;

    CHostInfoItem m_item;
};

using CStoreHostInfoItem_Recv = CBareRecord<CFormattedReply, CSerialize::SID_STORE_HOST_INFO_ITEM_RECV>;

class CDeleteHostInfoItem_Send : public CFormattedRequest
{
public:
    CDeleteHostInfoItem_Send() : CFormattedRequest(SID_DELETE_HOST_INFO_ITEM_SEND) {}
    int Serialize(CArchiveBuffer& archive) override;

    CHostInfoItem m_item;
};

using CDeleteHostInfoItem_Recv = CBareRecord<CFormattedReply, CSerialize::SID_DELETE_HOST_INFO_ITEM_RECV>;

class CGetHostInfoItem_Send : public CFormattedRequest
{
public:
    CGetHostInfoItem_Send() : CFormattedRequest(SID_GET_HOST_INFO_ITEM_SEND) {}
    int Serialize(CArchiveBuffer& archive) override;

    CHostInfoItem m_item;
};

class CGetHostInfoItem_Recv : public CFormattedReply
{
public:
    CGetHostInfoItem_Recv() : CFormattedReply(SID_GET_HOST_INFO_ITEM_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    CHostInfoItem m_item;
};

class CGetHostInfoList_Send : public CFormattedRequest
{
public:
    explicit CGetHostInfoList_Send(const std::string& listName = {})
        : CFormattedRequest(SID_GET_HOST_INFO_LIST_SEND, 2), m_strListName(listName)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    std::string m_strListName;
};

class CGetHostInfoList_Recv : public CFormattedReply
{
public:
    CGetHostInfoList_Recv() : CFormattedReply(SID_GET_HOST_INFO_LIST_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    CHostInfoList m_list;
};

using CGetVersionList_Send = CBareRecord<CFormattedRequest, CSerialize::SID_GET_VERSION_LIST_SEND>;

class CGetVersionList_Recv : public CFormattedReply
{
public:
    CGetVersionList_Recv() : CFormattedReply(SID_GET_VERSION_LIST_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    CArgList m_versions;
};

/// The services answer this with CGetSelfTestResults_Recv.
class CStartSelfTest_Send : public CFormattedRequest
{
public:
    explicit CStartSelfTest_Send(UNUM32 selection = 0)
        : CFormattedRequest(SID_START_SELF_TEST_SEND), m_uiSelection(selection)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSelection; ///< In practice the session id.
};

using CStartSelfTest_Recv = CBareRecord<CFormattedReply, CSerialize::SID_START_SELF_TEST_RECV>;

using CGetSelfTestResults_Send = CBareRecord<CFormattedRequest, CSerialize::SID_GET_SELF_TEST_RESULTS_SEND>;

class CGetSelfTestResults_Recv : public CFormattedReply
{
public:
    CGetSelfTestResults_Recv() : CFormattedReply(SID_GET_SELF_TEST_RESULTS_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    std::vector<UNUM8> m_results;
    SNUM32 m_iStatus = 0;
};
