/*
 * Adapts J2534 channels to the serial protocols ISO 14230, ISO 9141 and UBP. The ISO 14230 class
 * holds the shared work: session ComParams, checksums, and the fast and five-baud initialisations.
 * Both initialisations choose a mode and run StartCommunication, which sends the STARTCOM
 * primitive; its answer comes back through AddResultData and is put aside in m_StartCommResponse
 * instead of being delivered as a message. That response is guarded by m_mutexStartComm. The ISO
 * 9141 and UBP classes mainly supply other names, limits and ComParams.
 */
#include "j2534/protocols/KLineChannel.h"

#include "j2534/CopFlags.h"

#include <algorithm>
#include <numeric>

namespace
{

constexpr const char* NullResource = "NULL Resource Data Pointer.";
constexpr const char* NullResourcePadded =
    "NULL                                                                                 Resource Data               Pointer.";
constexpr const char* SetConnectionComParams = "CJ2534Channel_ISO14230::SetProtocolConnectionComParameters()";

/// Four header bytes and 255 of payload.
constexpr UNUM32 MaxIso14230Size = 259;
constexpr UNUM32 KeyByteCount = 2;
// Two seconds.
constexpr UNUM32 P2MaxMicroseconds = 2000000;

// Values of CP_InitializationSettings.
constexpr UNUM32 FiveBaudInitialization = 1;
constexpr UNUM32 FastInitialization = 2;

// The sum of all bytes modulo 256: C1 33 F1 81 add up to 0x266, which gives 0x66. For a size of
// zero the result is 0.
UNUM8 ChecksumOf(const UNUM8* pData, UNUM32 size)
{
    return static_cast<UNUM8>(std::accumulate(pData, pData + size, 0U));
}

} // namespace

J2534_LONG CJ2534Channel_ISO14230::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpProtocol("CJ2534Channel_ISO14230::GetPduResourceProtocolId()", 0x06010000, "SAE_J2190_on_ISO_14230_2",
                          pResource);
}

J2534_LONG CJ2534Channel_ISO14230::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    return LookUpBusType("CJ2534Channel_ISO14230::GetPduResourceBusTypeId()", 0x06020000, "ISO_14230_1_UART",
                         pResource);
}

J2534_LONG CJ2534Channel_ISO14230::GetPduPinData(PDU_RSC_DATA* pResource)
{
    // The high byte of the pin value is the primary pin and the low byte the secondary one, so a
    // channel that uses the K line alone drops the L line: 0x070F becomes 0x0700. The change stays
    // in the member and is seen by later uses of the pins.
    if (IsKLineOnly())
        m_ulJ1962Pins &= 0xFF00;
    return CJ2534Channel::GetPduPinData(pResource);
}

J2534_LONG CJ2534Channel_ISO14230::GetPduCllCreateFlags(PDU_FLAG_DATA* pFlags)
{
    CJ2534Operation op("CJ2534Channel_ISO14230::GetPduCllCreateFlags()");
    // Checked here so that a null pointer is reported at this protocol's own location before the
    // base class sees it.
    if (pFlags == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x06030001, "NULL CLL Create Flags Pointer.");
    return CJ2534Channel::GetPduCllCreateFlags(pFlags);
}

J2534_LONG CJ2534Channel_ISO14230::SetProtocolConnectionComParameters()
{
    CJ2534Operation op(SetConnectionComParams, 0x06040009);
    // The helpers add their own offsets to the base: this one reports at base + 1 and the next at
    // base + 2 to base + 4. The steps written out below continue from 5, so a new step must not
    // reuse those numbers.
    if (const J2534_LONG status = SetInitLines(op, 0x06040000))
        return status;
    if (const J2534_LONG status = SetSessionComParams(op, 0x06040000))
        return status;
    if (const J2534_LONG status = SetComParam(ComParam::CP_P2Max, P2MaxMicroseconds))
        return op.Pass(status, 0x06040005, "Error setting CP_P2_MAX.");
    return CheckLinkHasP2Max(op, 0x06040006);
}

J2534_LONG CJ2534Channel_ISO14230::SetInitLines(CJ2534Operation& op, UNUM32 base)
{
    if (const J2534_LONG status = SetComParam(ComParam::CP_K_L_LineInit, IsKLineOnly() ? 1 : 0))
        return op.Pass(status, base + 1, "Error setting CP_K_L_LINE_INIT.");
    return STATUS_NOERROR;
}

// Shared with the UBP channel, which uses these settings without the init lines. The caller's op
// decides the name under which a failure is reported.
J2534_LONG CJ2534Channel_ISO14230::SetSessionComParams(CJ2534Operation& op, UNUM32 base)
{
    return SetComParams(op,
                        {{ComParam::CP_TesterPresentHandling, 0, base + 2, "Error setting CP_TESTER_PRESENT_HANDLING."},
                         {ComParam::CP_StartMsgIndEnable, 1, base + 3, "Error setting CP_START_MSG_IND_ENABLE."},
                         {ComParam::CP_RequestAddrMode, 1, base + 4, "Error setting CP_REQUEST_ADDR_MODE."}});
}

// Asks the link for CP_P2Max purely to learn whether it has the ComParam; the value returned is
// not compared with anything. A failing call is reported at location, and a call that succeeds
// without an item at location + 1.
J2534_LONG CJ2534Channel_ISO14230::CheckLinkHasP2Max(CJ2534Operation& op, UNUM32 location)
{
    PDU_PARAM_ITEM* pFetched = nullptr;
    if (const T_PDU_ERROR result =
            CPDUAPILoader::m_fnPDUGetComParam(m_hModule, m_hCLL, CJ2534Parameter::IdOf(ComParam::CP_P2Max), &pFetched))
    {
        // Translates the D-PDU result into a J2534 status. The three link and handle errors all
        // become an invalid channel id.
        const J2534_LONG status = MapPduError(result, {{PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_DEVICE_NOT_CONNECTED},
                                                       {PDU_ERR_CLL_NOT_CONNECTED, ERR_INVALID_CHANNEL_ID},
                                                       {PDU_ERR_CLL_NOT_STARTED, ERR_INVALID_CHANNEL_ID},
                                                       {PDU_ERR_INVALID_HANDLE, ERR_INVALID_CHANNEL_ID}});
        return op.Fail(status, location, "Error getting PDU ComParam value.", result);
    }

    // Takes ownership at once, so the item is released on both ways out of the function.
    const PduItemPtr<PDU_PARAM_ITEM> pItem(pFetched);
    if (!pItem)
        return op.Pass(ERR_NOT_SUPPORTED, location + 1, "Invalid PDU ComParam was returned.");
    return STATUS_NOERROR;
}

// The upper limit is 259 bytes when the library handles the checksum and 260 when the application
// does.
J2534_LONG CJ2534Channel_ISO14230::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32 rxStatus)
{
    // Without the library's checksum, the application's own is part of the data.
    return CheckSize("CJ2534Channel_ISO14230::ValidateMessage()", 0x06090001, dataSize, 1,
                     MaxIso14230Size + (UsesChecksum() ? 0 : 1), (rxStatus & START_OF_MESSAGE) != 0);
}

J2534_LONG CJ2534Channel_ISO14230::AdjustCop(PASSTHRU_MSG* pMsg, UNUM32* pSize, UNUM8* pData,
                                             PDU_COP_CTRL_DATA* pControl)
{
    CJ2534Operation op("CJ2534Channel_ISO14230::AdjustCop()");
    UNUM32 location = 0x06070001;
    // The location rises with each argument, so it tells which one was null: pMsg gives
    // 0x06070001, pSize 0x06070002, pData 0x06070003 and pControl 0x06070004.
    for (const void* pArgument : std::initializer_list<const void*>{pMsg, pSize, pData, pControl})
    {
        if (pArgument == nullptr)
            return op.Fail(ERR_NULL_PARAMETER, location, NullResource);
        ++location;
    }

    // The whole flag byte is cleared first, so nothing set there earlier survives. WaitP3MinOnly
    // is then written from the message's own flag.
    pControl->TxFlag.pFlagData[TxFlag::WaitP3MinOnly.byte] = 0;
    TxFlag::WaitP3MinOnly.SetIn(pControl->TxFlag, (pMsg->TxFlags & WAIT_P3_MIN_ONLY) != 0);
    // Expects pData to hold the message already, with *pSize as its length and room for one more
    // byte. Four bytes C1 33 F1 81 become five, with 66 at index 4. An empty message gets no
    // checksum.
    if (UsesChecksum() && pMsg->DataSize != 0)
        pData[(*pSize)++] = ChecksumOf(pMsg->Data, pMsg->DataSize);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_ISO14230::AddResultData(const CEventItemRef& item)
{
    CJ2534Operation op("CJ2534Channel_ISO14230::AddResultData()", 0x06080007);
    // These checks must stay ahead of KeepStartCommResponse, which uses the item and its result
    // without testing them again.
    if (!item)
        return op.Pass(ERR_NULL_PARAMETER, 0x06080001, "NULL Event Item pointer.");
    PDU_RESULT_DATA* pResult = item.GetResult();
    if (pResult == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x06080002, "NULL Result Data Item pointer.");
    if (pResult->NumDataBytes != 0 && pResult->pDataBytes == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x06080003,
                       "Non-zero num data bytes; and NULL Result Data Item data pointer.");
    // Comes before the checksum is tested and removed. The STARTCOM answer is thus stored with its
    // checksum and does not reach the base class as a received message.
    if (KeepStartCommResponse(item))
        return STATUS_NOERROR;

    if (UsesChecksum() && pResult->NumDataBytes != 0)
    {
        // The last byte is the checksum of those before it. For C1 33 F1 81 66 the size becomes 4,
        // the sum is 0x66, and four bytes are passed on.
        const UNUM32 size = pResult->NumDataBytes - 1;
        if (pResult->pDataBytes[size] != ChecksumOf(pResult->pDataBytes, size))
            return op.Pass(ERR_INVALID_MSG, 0x06080004, "Invalid checksum.");
        // Shortens the result inside the event item itself, so the base class below sees the
        // message without its checksum.
        pResult->NumDataBytes = size;
    }
    if (const J2534_LONG status = CJ2534Channel::AddResultData(item))
        return op.Pass(status, 0x06080005, "Error adding Result Item.");
    return STATUS_NOERROR;
}

/// False for a result of any other ComPrimitive.
bool CJ2534Channel_ISO14230::KeepStartCommResponse(const CEventItemRef& item)
{
    const CRecursiveLock lock(m_mutexStartComm);
    // Results are told apart by the handle of their ComPrimitive, which is compared under the
    // lock.
    if (item->hCop != m_hStartCommCoP)
        return false;

    const PDU_RESULT_DATA& result = *item.GetResult();
    StartCommResponse& response = m_StartCommResponse;
    // An answer longer than the buffer is cut to fit. A further result of the same primitive
    // replaces the earlier one.
    response.size = std::min(result.NumDataBytes, static_cast<UNUM32>(response.bytes.size()));
    std::copy_n(result.pDataBytes, response.size, response.bytes.begin());
    response.timestamp = item->Timestamp;
    return true;
}

/// Commits the initialisation's ComParams and runs it. With a null `pResponse` no answer is awaited, and a clean end
/// counts as success. Reports at `location` and the two steps after it.
J2534_LONG CJ2534Channel_ISO14230::StartCommunication(CJ2534Operation& op, UNUM32 location, PASSTHRU_MSG* pRequest,
                                                      StartCommResponse* pResponse)
{
    // The initialisation mode and address were merely set by the callers; this commit has to
    // precede the STARTCOM primitive for them to apply to it.
    if (const J2534_LONG status = SendUpdateComPrimitive(true))
        return op.Pass(status, location, "Error committing Parameter Values.");

    CRecursiveLock lock(m_mutexStartComm);
    // Discards the answer of an earlier initialisation. Without this, an old response would pass
    // the test below when no new one arrives.
    m_StartCommResponse.size = 0;
    // The lock must not be held during the send, because KeepStartCommResponse needs the same
    // mutex to store the answer.
    lock.unlock();
    if (const J2534_LONG status = SendStartComComPrimitive(pRequest, pResponse != nullptr))
        return op.Pass(status, location + 1, "Error sending STARTCOM Message.");

    lock.lock();
    // A size of zero stands for no answer, so an empty result counts as a failure too when a
    // response is wanted.
    if (pResponse != nullptr ? m_StartCommResponse.size == 0 : m_eStartCommOutcome != CopOutcome::Finished)
        return op.Fail(ERR_FAILED, location + 2, "Error receiving STARTCOM Message.");
    // Copied out under the lock, so the caller works on its own copy and a later result cannot
    // change it.
    if (pResponse != nullptr)
        *pResponse = m_StartCommResponse;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_ISO14230::PassThruIoctl_FAST_INIT(void* pInput, void* pOutput)
{
    CJ2534Operation op("CJ2534Channel_ISO14230::PassThruIoctl_FAST_INIT()", 0x06060007);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x06060001, NoPinsToUse);
    if (const J2534_LONG status = SetComParam(ComParam::CP_InitializationSettings, FastInitialization))
        return op.Pass(status, 0x06060002, "Error setting CP_InitializationSettings for Fast Init.");

    auto* pRequest = static_cast<PASSTHRU_MSG*>(pInput);
    // Without an output message the caller wants no answer, and success depends on how the
    // primitive ended. Failures of StartCommunication are reported at 0x06060003 to 0x06060005.
    if (pOutput == nullptr)
        return StartCommunication(op, 0x06060003, pRequest, nullptr);
    StartCommResponse response;
    if (const J2534_LONG status = StartCommunication(op, 0x06060003, pRequest, &response))
        return status;

    // Unlike a received message, the response keeps its checksum.
    PASSTHRU_MSG& msg = *static_cast<PASSTHRU_MSG*>(pOutput);
    msg.ProtocolID = m_ulChannelProtocolID;
    msg.RxStatus = 0;
    msg.TxFlags = 0;
    msg.Timestamp = response.timestamp;
    msg.DataSize = response.size;
    // Equal to DataSize, which in J2534 means that no extra data follows.
    msg.ExtraDataIndex = response.size;
    std::copy_n(response.bytes.begin(), response.size, msg.Data);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_ISO14230::PassThruIoctl_FIVE_BAUD_INIT(void* pInput, void* pOutput)
{
    CJ2534Operation op("CJ2534Channel_ISO14230::PassThruIoctl_FIVE_BAUD_INIT()", 0x0605000B);
    // The status for a wrong address count is a parameter of the shared routine, so that a caller
    // can choose its own; ISO 14230 answers ERR_NOT_SUPPORTED.
    return FiveBaudInit(op, 0x06050000, ERR_NOT_SUPPORTED, static_cast<const SBYTE_ARRAY*>(pInput),
                        static_cast<SBYTE_ARRAY*>(pOutput));
}

J2534_LONG CJ2534Channel_ISO14230::FiveBaudInit(CJ2534Operation& op, UNUM32 base, J2534_LONG wrongSizeStatus,
                                                const SBYTE_ARRAY* pAddress, SBYTE_ARRAY* pKeyBytes)
{
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, base + 1, NoPinsToUse);
    if (pAddress == nullptr || pAddress->BytePtr == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, base + 2, "NULL Input pointer.");
    if (pKeyBytes == nullptr || pKeyBytes->BytePtr == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, base + 3, "NULL Output pointer.");
    // This sets the mode without committing it, which happens in StartCommunication. Fast init
    // sets its own value in the same way before its commit, so neither depends on what the other
    // left behind.
    if (const J2534_LONG status = SetComParam(ComParam::CP_InitializationSettings, FiveBaudInitialization))
        return op.Pass(status, base + 4, "Error setting CP_InitializationSettings for Five-BAUD Init.");
    // Exactly one address byte is accepted, and it becomes CP_5BaudAddressPhys below.
    if (pAddress->NumOfBytes != 1)
        return op.Pass(wrongSizeStatus, base + 5, "Invalid Number of Bytes.");
    if (const J2534_LONG status = SetComParam(ComParam::CP_5BaudAddressPhys, pAddress->BytePtr[0]))
        return op.Pass(status, base + 6, "Error setting CP_5_BAUD_ADDR_PHYS for Five-BAUD Init.");

    StartCommResponse response;
    // Five-baud init has no request message, hence the null, but it does need an answer: the key
    // bytes. Failures are reported at base + 7 to base + 9.
    if (const J2534_LONG status = StartCommunication(op, base + 7, nullptr, &response))
        return status;
    // NumOfBytes is purely an output here: it is set to the number of bytes copied, at most two,
    // whatever it held on entry. The caller's buffer must have room for two. A one-byte answer
    // yields a count of 1 and still succeeds.
    pKeyBytes->NumOfBytes = std::min(response.size, KeyByteCount);
    std::copy_n(response.bytes.begin(), pKeyBytes->NumOfBytes, pKeyBytes->BytePtr);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_ISO14230::LookUpUartProtocol(const char* function, const char* name, PDU_RSC_DATA* pResource)
{
    // Handled ahead of LookUpProtocol so that a null pointer is reported at 0x00050100 with the
    // padded text, while other failures use 0x05010000.
    if (pResource == nullptr)
        return CJ2534Operation(function).Pass(ERR_NULL_PARAMETER, 0x00050100, NullResourcePadded);
    return LookUpProtocol(function, 0x05010000, name, pResource);
}

J2534_LONG CJ2534Channel_ISO14230::LookUpUartBusType(const char* function, const char* name, PDU_RSC_DATA* pResource)
{
    // The same arrangement for the bus type, with 0x00050300 for a null pointer and 0x05030000 for
    // the look-up itself.
    if (pResource == nullptr)
        return CJ2534Operation(function).Pass(ERR_NULL_PARAMETER, 0x00050300, NullResourcePadded);
    return LookUpBusType(function, 0x05030000, name, pResource);
}

J2534_LONG CJ2534Channel_ISO9141::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpUartProtocol("CJ2534Channel_ISO9141::GetPduResourceProtocolId()", "SAE_J2190_on_ISO_9141", pResource);
}

J2534_LONG CJ2534Channel_ISO9141::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    return LookUpUartBusType("CJ2534Channel_ISO9141::GetPduResourceBusTypeId()", "ISO_9141_2_UART", pResource);
}

J2534_LONG CJ2534Channel_ISO9141::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32 rxStatus)
{
    // Unlike ISO 14230, the upper limit is the J2534 buffer itself and does not depend on who
    // handles the checksum.
    return CheckSize("CJ2534Channel_ISO9141::ValidateMessage()", 0x05040001, dataSize, 1, PASSTHRU_MSG_DATA_SIZE,
                     (rxStatus & START_OF_MESSAGE) != 0);
}

J2534_LONG CJ2534Channel_UBP::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpUartProtocol("CJ2534Channel_UBP::GetPduResourceProtocolId()", "UBP_on_UBP_UART", pResource);
}

J2534_LONG CJ2534Channel_UBP::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    return LookUpUartBusType("CJ2534Channel_UBP::GetPduResourceBusTypeId()", "UBP_UART", pResource);
}

J2534_LONG CJ2534Channel_UBP::SetProtocolConnectionComParameters()
{
    CJ2534Operation op(SetConnectionComParams, 0x06040008);
    // Neither the init lines nor CP_P2Max are set for UBP; the link is merely asked whether it has
    // CP_P2Max. With that setting step absent, the check reports at 5 and 6, where ISO 14230 uses
    // 6 and 7.
    if (const J2534_LONG status = SetSessionComParams(op, 0x06040000))
        return status;
    return CheckLinkHasP2Max(op, 0x06040005);
}

J2534_LONG CJ2534Channel_UBP::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32 rxStatus)
{
    // The same limits and location as for ISO 9141; the function name in the report tells them
    // apart.
    return CheckSize("CJ2534Channel_UBP::ValidateMessage()", 0x05040001, dataSize, 1, PASSTHRU_MSG_DATA_SIZE,
                     (rxStatus & START_OF_MESSAGE) != 0);
}
