#pragma once

#include "qorn/Types.h"

#include <array>

/// What a message on a single-wire CAN bus means for the speed of that bus.
class CSpeedRequest
{
public:
    enum class Kind
    {
        Other,
        TesterPresent,
        RequestHighSpeed, ///< announces the change
        EnableHighSpeed,  ///< the bus changes to high speed behind this message
        ReturnToNormal    ///< the bus changes to normal speed behind this message
    };

    /// `flags` are the message's TxFlags or RxStatus. A raw frame has the ISO 15765 length byte before its service.
    /// The data must outlive this object.
    CSpeedRequest(const UNUM8* pData, UNUM32 size, UNUM32 flags, bool rawFrame);

    Kind GetKind() const;

private:
    friend class CSpeedChangeMsg;

    const UNUM8* m_pData;
    UNUM32 m_uiSize;
    UNUM32 m_uiServiceIndex;
};

/// The message behind which the device changes speed by itself: the value of CP_ChangeSpeedMessage.
class CSpeedChangeMsg
{
public:
    /// Becomes the message that completes a RequestHighSpeed or ReturnToNormal.
    void Expect(const CSpeedRequest& request);
    /// Turns an EnableHighSpeed into the ReturnToNormal for the same nodes. False if it was none.
    bool ExpectReturnToNormal();

    const UNUM8* GetData() const { return m_bytes.data(); }
    UNUM32 GetSize() const { return m_uiSize; }

private:
    /// At first, EnableHighSpeed to all nodes.
    std::array<UNUM8, 12> m_bytes{0x00, 0x00, 0x01, 0x01, 0xFE, 0x02, 0xA5, 0x03};
    UNUM32 m_uiSize = 8;
};
