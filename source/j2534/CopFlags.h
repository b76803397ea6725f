#pragma once

#include "qorn/PDUTypes.h"

/// One bit of the TxFlag bytes of a ComPrimitive, or of the RxFlag bytes of a result.
struct CopFlag
{
    void SetIn(PDU_FLAG_DATA& flags, bool set = true) const
    {
        if (set)
            flags.pFlagData[byte] |= mask;
    }

    bool IsSetIn(const PDU_FLAG_DATA& flags) const
    {
        return flags.pFlagData != nullptr && byte < flags.NumFlagBytes && (flags.pFlagData[byte] & mask) != 0;
    }

    UNUM32 byte;
    UNUM8 mask;
};

namespace TxFlag
{
constexpr CopFlag Iso15765Link{0, 0x20};
constexpr CopFlag RawCanFrame{0, 0x04};
constexpr CopFlag SciTxVoltage{1, 0x80};
constexpr CopFlag SciMode{1, 0x40};
constexpr CopFlag WaitP3MinOnly{2, 0x02};
constexpr CopFlag Can29BitId{2, 0x01};
constexpr CopFlag ExtendedAddress{3, 0x80};
constexpr CopFlag FramePad{3, 0x40};
constexpr CopFlag Packed{3, 0x20};
} // namespace TxFlag

namespace RxFlag
{
constexpr CopFlag SpeedChange{1, 0x04};
constexpr CopFlag Packed{3, 0x20};
} // namespace RxFlag

/// Passes on CAN_29BIT_ID, ISO15765_ADDR_TYPE and ISO15765_FRAME_PAD.
void SetCanTxFlags(UNUM32 txFlags, PDU_FLAG_DATA& flags);
