#include "j2534/CopFlags.h"

#include "qorn/PassThru.h"

void SetCanTxFlags(UNUM32 txFlags, PDU_FLAG_DATA& flags)
{
    TxFlag::Can29BitId.SetIn(flags, (txFlags & CAN_29BIT_ID) != 0);
    TxFlag::ExtendedAddress.SetIn(flags, (txFlags & ISO15765_ADDR_TYPE) != 0);
    TxFlag::FramePad.SetIn(flags, (txFlags & ISO15765_FRAME_PAD) != 0);
}
