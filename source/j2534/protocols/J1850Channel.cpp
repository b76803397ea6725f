/*
 * Adapts J2534 channels to SAE J1850, in a PWM and a VPW form. The PWM channel filters by address:
 * writes must carry its NODE_ADDRESS as source, and reads must be aimed at that address or at one
 * in the functional look-up table. The table is shared state guarded by m_mutexFunctMsgTable, and
 * Initialize must reserve it before the table ioctls accept calls. Each change of the table or the
 * node address ends in DownloadFilters, which brings the link into line. The VPW channel has no
 * such state and needs just names, a pin, one ComParam and a size check.
 */
#include "j2534/protocols/J1850Channel.h"

#include <algorithm>

namespace
{

// The header: priority, target address, source address.
constexpr UNUM32 TargetByte = 1;
constexpr UNUM32 SourceByte = 2;
constexpr UNUM32 HeaderSize = 3;
// The three header bytes and up to eight more.
constexpr UNUM32 MaxPwmSize = 11;

constexpr std::size_t InitialTableSize = 100;
constexpr std::size_t SpareTableSize = 10;

constexpr const char* IfrFailed = "Error setting CP_J1850_IFR_CTRL.";
constexpr const char* TerminationTypeFailed = "Error setting CP_TERMINATION_TYPE.";
constexpr const char* CommitValueFailed = "Error committing Parameter Value.";
constexpr const char* WrongAddress = "Invalide NODE_ADDRESS value.";
constexpr const char* NullBytes = "NULL IOCTL Data Pointer.";

} // namespace

J2534_LONG CJ2534Channel_J1850PWM::Initialize(UNUM32 hModule, UNUM32 protocolId, UNUM32 flags, UNUM32 baudRate)
{
    CJ2534Operation op("CJ2534Channel_J1850PWM::Initialize()");
    // The base class reports its own failure, so its status is handed on without a second report.
    if (const J2534_LONG status = CJ2534Channel::Initialize(hModule, protocolId, flags, baudRate))
        return status;
    // Gives the table a non-zero capacity while it is still empty. CheckTableIsDefined relies on
    // this to tell a prepared table from a missing one.
    if (!ReserveTable(InitialTableSize))
        return op.Fail(ERR_FAILED, 0x08040001, "Error allocating memory for the Look-up Table.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_J1850PWM::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpProtocol("CJ2534Channel_J1850PWM::GetPduResourceProtocolId()", 0x08010000,
                          "SAE_J2190_on_SAE_J1850_PWM", pResource);
}

J2534_LONG CJ2534Channel_J1850PWM::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    return LookUpBusType("CJ2534Channel_J1850PWM::GetPduResourceBusTypeId()", 0x08020000, "SAE_J1850_PWM", pResource);
}

J2534_LONG CJ2534Channel_J1850PWM::SetProtocolConnectionComParameters()
{
    CJ2534Operation op("CJ2534Channel_J1850PWM::SetProtocolConnectionComParameters()", 0x08030002);
    // RestoreInFrameResponse later returns CP_J1850IFRCtrl to this same value of 1, so the two
    // must be changed together.
    return SetComParams(op, {{ComParam::CP_J1850IFRCtrl, 1, 0x07030001, IfrFailed},
                             {ComParam::CP_TerminationType, 0, 0x0A040005, TerminationTypeFailed}});
}

J2534_LONG CJ2534Channel_J1850PWM::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32)
{
    return CheckSize("CJ2534Channel_J1850PWM::ValidateMessage()", 0x08050001, dataSize, HeaderSize, MaxPwmSize);
}

// The part common to both address checks. It fetches the node address before it looks at pData, so
// a failing parameter is reported ahead of a null pointer. On success pData is not null and
// nodeAddress is filled in.
J2534_LONG CJ2534Channel_J1850PWM::BeginAddressCheck(CJ2534Operation& op, const UNUM8* pData, UNUM32& nodeAddress) const
{
    if (const J2534_LONG status = GetJ2534ParameterValue(NODE_ADDRESS, &nodeAddress))
        return op.Pass(status, 0x08050002, "Error getting NODE_ADDRESS Parameter value.");
    if (pData == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x08070002, "NULL pData pointer.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_J1850PWM::ValidateMessageWrite(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus)
{
    CJ2534Operation op("CJ2534Channel_J1850PWM::ValidateMessageWrite()");
    UNUM32 nodeAddress = 0;
    if (const J2534_LONG status = BeginAddressCheck(op, pData, nodeAddress))
        return status;
    // A message too short to hold a source byte skips this test and is left to the size check,
    // which wants at least three bytes. With node address 0xF1, the bytes 61 6A F1 01 pass and 61
    // 6A F2 01 are refused.
    if (dataSize > SourceByte && pData[SourceByte] != nodeAddress)
        return op.Pass(ERR_INVALID_MSG, 0x08050003, WrongAddress);
    return ValidateMessage(dataSize, pData, rxStatus);
}

J2534_LONG CJ2534Channel_J1850PWM::ValidateMessageRead(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus)
{
    CJ2534Operation op("CJ2534Channel_J1850PWM::ValidateMessageRead()");
    UNUM32 nodeAddress = 0;
    if (const J2534_LONG status = BeginAddressCheck(op, pData, nodeAddress))
        return status;

    // The size test comes first so that the target byte is not read from a message of one byte or
    // none. Such a message counts as not addressed to this node.
    const bool addressed =
        dataSize > TargetByte && (pData[TargetByte] == nodeAddress || IsFunctionalAddress(pData[TargetByte]));
    // Echoes of the tester's own transmissions carry TX_MSG_TYPE and are aimed at other nodes, so
    // they are exempt from the address test. The size check still applies to them.
    if (!addressed && (rxStatus & TX_MSG_TYPE) == 0)
        return op.Pass(ERR_INVALID_MSG, 0x08050003, WrongAddress);
    return ValidateMessage(dataSize, pData, rxStatus);
}

J2534_LONG CJ2534Channel_J1850PWM::PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval)
{
    // The companion is another PWM channel, and its write check compares the source byte with its
    // own NODE_ADDRESS. That is why the parameter is listed here besides LOOPBACK and the pins.
    return StartPeriodicMsgOnCompanion(MakeChannel<CJ2534Channel_J1850PWM>,
                                       {{{LOOPBACK}}, {{NODE_ADDRESS}}, {{J1962_PINS}}}, pMsg, pMsgId, interval);
}

J2534_LONG CJ2534Channel_J1850PWM::PassThruIoctl_SET_CONFIG(void* pInput)
{
    CJ2534Operation op("CJ2534Channel_J1850PWM::PassThruIoctl_SET_CONFIG()", 0x020E0009);
    // SetConfig works through the list, with TakeConfig noting a new node address, and
    // CommitConfig is the step handed over for the commit. The lambda holds op by reference, so it
    // must not outlive this call.
    return SetConfig(op, static_cast<const SCONFIG_LIST*>(pInput), {0x020E0001, 0x020E0004},
                     [&](bool) { return CommitConfig(op); });
}

J2534_LONG CJ2534Channel_J1850PWM::TakeConfig(CJ2534Operation& op, const SCONFIG& config)
{
    if (const J2534_LONG status = CJ2534Channel::TakeConfig(op, config))
        return status;
    // Only noted here. The filters are rebuilt once in CommitConfig, however many entries the list
    // has.
    if (config.Parameter == NODE_ADDRESS)
        m_bNodeAddressChanged = true;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_J1850PWM::CommitConfig(CJ2534Operation& op)
{
    // The parameters go down before the filters and the update primitive comes last. A failure in
    // any step ends the commit there.
    if (const J2534_LONG status = m_pParameterList->DownloadParameters())
        return op.Pass(status, 0x020E0006, "Error downloading Parameter Values.");
    if (m_bNodeAddressChanged)
    {
        if (const J2534_LONG status = DownloadFilters(op, 0x08060004, "Error downloading new filter table."))
            return status;
        // Cleared only after the download succeeded. If it fails, the flag stays set and the next
        // commit tries the filters again.
        m_bNodeAddressChanged = false;
    }
    if (const J2534_LONG status = SendUpdateComPrimitive(false))
        return op.Pass(status, 0x020E0007, CommitValueFailed);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_J1850PWM::PassThruIoctl_J1850PWM_TERMINATION(void* pInput)
{
    CJ2534Operation op("CJ2534Channel_J1850PWM::PassThruIoctl_J1850PWM_TERMINATION()", 0x08080009);
    if (pInput == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x08080007, "NULL unsigned long pointer.");
    // The value is passed on as the caller gave it, without a range check here. It takes the place
    // of the 0 set at connection and is committed by the primitive below.
    if (const J2534_LONG status = SetComParam(ComParam::CP_TerminationType, *static_cast<const J2534_ULONG*>(pInput)))
        return op.Pass(status, 0x0A040005, TerminationTypeFailed);
    if (const J2534_LONG status = SendUpdateComPrimitive(true))
        return op.Pass(status, 0x0A05000A, CommitValueFailed);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_J1850PWM::PassThruIoctl_ADD_TO_FUNCT_MSG_LOOKUP_TABLE(void* pInput)
{
    CJ2534Operation op("CJ2534Channel_J1850PWM::PassThruIoctl_ADD_TO_FUNCT_MSG_LOOKUP_TABLE()", 0x08070009);
    const auto* pAddresses = static_cast<const SBYTE_ARRAY*>(pInput);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x08070001, NoPinsToUse);
    if (pAddresses == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x08070002, "NULL Input pointer.");
    if (const J2534_LONG status = CheckTableIsDefined(op, 0x08070003))
        return status;
    // An empty list succeeds before BytePtr is looked at, so a null BytePtr is accepted together
    // with a count of zero. No filters are downloaded in that case.
    if (pAddresses->NumOfBytes == 0)
        return STATUS_NOERROR;
    if (pAddresses->BytePtr == nullptr)
        return op.Fail(ERR_FAILED, 0x08070005, NullBytes);
    // Room is made for the whole list before anything is added, so running out of memory here
    // leaves the table as it was. The count includes duplicates, so more may be reserved than is
    // used. ReserveTable locks the mutex itself and is therefore called before the lock below.
    if (!ReserveTable(pAddresses->NumOfBytes))
        return op.Fail(ERR_FAILED, 0x08070006, "Error allocating memory for a bigger Look-up Table.");

    CLock lock(m_mutexFunctMsgTable);
    std::vector<UNUM8>& table = m_vecFunctMsgTable;
    for (UNUM32 i = 0; i < pAddresses->NumOfBytes; ++i)
    {
        // Keeps each address in the table once, also when the input repeats it: adding 6A 6B 6B to
        // a table holding 6A leaves 6A 6B.
        if (std::find(table.begin(), table.end(), pAddresses->BytePtr[i]) == table.end())
            table.push_back(pAddresses->BytePtr[i]);
    }
    // Released before the download, so that a read checking its target address need not wait for
    // the link.
    lock.unlock();
    return DownloadFilters(op, 0x08070007, "Error adding to Functional Message Look-up Table.");
}

J2534_LONG CJ2534Channel_J1850PWM::PassThruIoctl_DELETE_FROM_FUNCT_MSG_LOOKUP_TABLE(void* pInput)
{
    CJ2534Operation op("CJ2534Channel_J1850PWM::PassThruIoctl_DELETE_FROM_FUNCT_MSG_LOOKUP_TABLE()", 0x08080006);
    const auto* pAddresses = static_cast<const SBYTE_ARRAY*>(pInput);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x08080001, NoPinsToUse);
    if (pAddresses == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x08080002, "NULL Input Pointer.");
    if (const J2534_LONG status = CheckTableIsDefined(op, 0x08080003))
        return status;
    // Unlike the add call, an empty list does not return early: the loop does nothing and the
    // filters are downloaded again.
    if (pAddresses->NumOfBytes != 0 && pAddresses->BytePtr == nullptr)
        return op.Fail(ERR_FAILED, 0x08070005, NullBytes);

    CLock lock(m_mutexFunctMsgTable);
    std::vector<UNUM8>& table = m_vecFunctMsgTable;
    // Addresses that are not in the table are ignored, and no error is raised for them.
    for (UNUM32 i = 0; i < pAddresses->NumOfBytes; ++i)
        table.erase(std::remove(table.begin(), table.end(), pAddresses->BytePtr[i]), table.end());
    // Read while the lock is still held, so the decision below rests on the table as this call
    // left it.
    const bool empty = table.empty();
    lock.unlock();

    if (empty)
    {
        if (const J2534_LONG status = RestoreInFrameResponse(op))
            return status;
    }
    return DownloadFilters(op, 0x08080004, "Error deleting from Functional Message Look-up Table.");
}

J2534_LONG CJ2534Channel_J1850PWM::PassThruIoctl_CLEAR_FUNCT_MSG_LOOKUP_TABLE()
{
    CJ2534Operation op("CJ2534Channel_J1850PWM::PassThruIoctl_CLEAR_FUNCT_MSG_LOOKUP_TABLE()", 0x08060006);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x08060001, NoPinsToUse);
    if (const J2534_LONG status = CheckTableIsDefined(op, 0x08060003))
        return status;

    CLock lock(m_mutexFunctMsgTable);
    // With nothing to clear, the link already matches the table, so neither the ComParam nor the
    // filters are sent.
    if (m_vecFunctMsgTable.empty())
        return STATUS_NOERROR;
    // Clearing a vector keeps its capacity, so the table still counts as defined and can be filled
    // again.
    m_vecFunctMsgTable.clear();
    lock.unlock();

    if (const J2534_LONG status = RestoreInFrameResponse(op))
        return status;
    return DownloadFilters(op, 0x08060004, "Error clearing Functional Message Look-up Table.");
}

/// False, with the table unchanged, when memory runs out.
bool CJ2534Channel_J1850PWM::ReserveTable(std::size_t extraAddresses)
{
    const CLock lock(m_mutexFunctMsgTable);
    const std::size_t needed = m_vecFunctMsgTable.size() + extraAddresses;
    try
    {
        // The spare room saves a reallocation for the next few additions. The first call needs 100
        // and reserves 110; with 100 addresses in the table, 15 more need 115, which exceeds 110,
        // so 125 are reserved.
        if (needed > m_vecFunctMsgTable.capacity())
            m_vecFunctMsgTable.reserve(needed + SpareTableSize);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

J2534_LONG CJ2534Channel_J1850PWM::CheckTableIsDefined(CJ2534Operation& op, UNUM32 location)
{
    CLock lock(m_mutexFunctMsgTable);
    // Capacity is tested and not size, because an empty table is a valid state after Initialize, a
    // clear or a delete.
    const bool defined = m_vecFunctMsgTable.capacity() != 0;
    lock.unlock();
    if (!defined)
        return op.Fail(ERR_FAILED, location, "The Functional Message Look-up Table is not defined.");
    return STATUS_NOERROR;
}

// Called for reads from ValidateMessageRead, while ioctls may be changing the table, hence the
// lock. The search is linear over an unsorted table.
bool CJ2534Channel_J1850PWM::IsFunctionalAddress(UNUM8 address)
{
    const CLock lock(m_mutexFunctMsgTable);
    return std::find(m_vecFunctMsgTable.begin(), m_vecFunctMsgTable.end(), address) != m_vecFunctMsgTable.end();
}

// Used once the table has become empty. It puts the in-frame response setting back to its
// connection value and commits it before the caller downloads the filters.
J2534_LONG CJ2534Channel_J1850PWM::RestoreInFrameResponse(CJ2534Operation& op)
{
    if (const J2534_LONG status = SetComParam(ComParam::CP_J1850IFRCtrl, 1))
        return op.Pass(status, 0x07030001, IfrFailed);
    if (const J2534_LONG status = SendUpdateComPrimitive(true))
        return op.Pass(status, 0x020E0007, CommitValueFailed);
    return STATUS_NOERROR;
}

/// The link learns the node address and the look-up table only through its filters, which are expanded for each.
J2534_LONG CJ2534Channel_J1850PWM::DownloadFilters(CJ2534Operation& op, UNUM32 location, const char* message)
{
    if (const J2534_LONG status = m_pFilterList->DownloadJ2534Filters(true, false, true))
        return op.Pass(status, location, message);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel_J1850VPW::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpProtocol("CJ2534Channel_J1850VPW::GetPduResourceProtocolId()", 0x09010000,
                          "SAE_J2190_on_SAE_J1850_VPW", pResource);
}

J2534_LONG CJ2534Channel_J1850VPW::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    return LookUpBusType("CJ2534Channel_J1850VPW::GetPduResourceBusTypeId()", 0x09020000, "SAE_J1850_VPW", pResource);
}

J2534_LONG CJ2534Channel_J1850VPW::GetPduPinData(PDU_RSC_DATA* pResource)
{
    // Offers a single pin, where the PWM class leaves the pin data to the base class.
    return GivePins("CJ2534Channel_J1850VPW::GetPduPinData()", 0x09030001, pResource, {GetOnlyPin()});
}

J2534_LONG CJ2534Channel_J1850VPW::SetProtocolConnectionComParameters()
{
    CJ2534Operation op("CJ2534Channel_J1850VPW::SetProtocolConnectionComParameters()", 0x09040002);
    // The opposite of the PWM channel, which sets this ComParam to 1.
    return SetComParams(op, {{ComParam::CP_J1850IFRCtrl, 0, 0x07030001, IfrFailed}});
}

J2534_LONG CJ2534Channel_J1850VPW::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32 rxStatus)
{
    // No header is demanded here: any size from one byte to the full J2534 buffer fits. A break
    // indication is made known to CheckSize through the last argument.
    return CheckSize("CJ2534Channel_J1850VPW::ValidateMessage()", 0x09050001, dataSize, 1, PASSTHRU_MSG_DATA_SIZE,
                     (rxStatus & RX_BREAK) != 0);
}
