#pragma once

#include "common/records/ServiceRecord.h"
#include "pdu-data/ByteBlock.h"
#include "qorn/VCITypes.h"

#include <list>
#include <string>
#include <utility>

// The requests for what the device stores: the blobs that clients keep there (host information) and its log files.

class CStoreHostInfo_Send : public CPlainRequest
{
public:
    /// Borrows `data`.
    explicit CStoreHostInfo_Send(std::string name = {}, VCI_HOST_INFO_LOCATION location = {},
                                 const UNUM8* data = nullptr, UNUM32 size = 0)
        : CPlainRequest(SID_STORE_HOST_SEND), m_strName(std::move(name)), m_eLocation(location), m_data(data, size)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    std::string m_strName;
    VCI_HOST_INFO_LOCATION m_eLocation;
    CByteBlock m_data;
    UNUM32 m_uiChecksum = 0; ///< as last written or read
};

/// Names the step that fails on standard output.
class CStoreHostInfo_Recv : public CPlainReply
{
public:
    CStoreHostInfo_Recv() : CPlainReply(SID_STORE_HOST_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiStoredSize = 0;
};

class CRetrieveHostInfo_Send : public CPlainRequest
{
public:
    explicit CRetrieveHostInfo_Send(std::string name = {}, VCI_HOST_INFO_LOCATION location = {})
        : CPlainRequest(SID_RETRIEVE_HOST_SEND), m_strName(std::move(name)), m_eLocation(location)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    std::string m_strName;
    VCI_HOST_INFO_LOCATION m_eLocation;
};

class CRetrieveHostInfo_Recv : public CPlainReply
{
public:
    CRetrieveHostInfo_Recv() : CPlainReply(SID_RETRIEVE_HOST_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    CByteBlock m_data;
};

class CDeleteHostInfo_Send : public CPlainRequest
{
public:
    explicit CDeleteHostInfo_Send(std::string name = {}, VCI_HOST_INFO_LOCATION location = {})
        : CPlainRequest(SID_DELETE_HOST_SEND), m_strName(std::move(name)), m_eLocation(location)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    std::string m_strName;
    VCI_HOST_INFO_LOCATION m_eLocation;
};

using CDeleteHostInfo_Recv = CBareRecord<CPlainReply, CSerialize::SID_DELETE_HOST_RECV>;

using CRetrieveHostInfoList_Send = CBareRecord<CPlainRequest, CSerialize::SID_RETRIEVE_HOST_INFO_LIST_SEND>;

/// Reading appends to the entries already held.
class CRetrieveHostInfoList_Recv : public CPlainReply
{
public:
    struct CEntry
    {
        VCI_HOST_INFO_LOCATION eLocation{};
        std::string strName;
        UNUM32 uiSize = 0;
    };

    CRetrieveHostInfoList_Recv() : CPlainReply(SID_RETRIEVE_HOST_INFO_LIST_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    std::list<CEntry> m_entries;
};

class CGetLogFile_Send : public CPlainRequest
{
public:
    /// Borrows `selector`, whose meaning lies with the device.
    explicit CGetLogFile_Send(UNUM32 size = 0, const UNUM8* selector = nullptr)
        : CPlainRequest(SID_GET_LOG_FILE_SEND), m_selector(selector, size)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    CByteBlock m_selector;
};

class CGetLogFile_Recv : public CPlainReply
{
public:
    CGetLogFile_Recv() : CPlainReply(SID_GET_LOG_FILE_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    CByteBlock m_data;
};
