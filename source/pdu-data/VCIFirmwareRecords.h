#pragma once

#include "common/records/ServiceRecord.h"
#include "pdu-data/ByteBlock.h"

#include <string>
#include <utility>

// The firmware update of a VCI that speaks the older session protocol.

using CBeginReprogramming_Send = CBareRecord<CPlainRequest, CSerialize::SID_BEGIN_REPROGRAMMING_SEND>;

using CBeginReprogramming_Recv = CBareRecord<CPlainReply, CSerialize::SID_BEGIN_REPROGRAMMING_RECV>;

class CFirmwareUpdate_Send : public CPlainRequest
{
public:
    /// Borrows `data`.
    explicit CFirmwareUpdate_Send(std::string name = {}, const UNUM8* data = nullptr, UNUM32 size = 0)
        : CPlainRequest(SID_FIRMWARE_UPDATE_SEND), m_strName(std::move(name)), m_data(data, size)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    std::string m_strName;
    CByteBlock m_data;
    UNUM32 m_uiChecksum = 0; ///< as last written or read
};

using CFirmwareUpdate_Recv = CBareRecord<CPlainReply, CSerialize::SID_FIRMWARE_UPDATE_RECV>;

using CFirmwareUpdateStatus_Send = CBareRecord<CPlainRequest, CSerialize::SID_FIRMWARE_UPDATE_STATUS_SEND>;

class CFirmwareUpdateStatus_Recv : public CPlainReply
{
public:
    static constexpr UNUM32 StatusDone = 2;
    static constexpr UNUM32 StatusFailed = 3; ///< the result holds the error

    CFirmwareUpdateStatus_Recv() : CPlainReply(SID_FIRMWARE_UPDATE_STATUS_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiStatus = 0; ///< any other value than those two: still running
};
