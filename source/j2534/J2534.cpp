#include "j2534/J2534.h"

#include "common/core/Locks.h"
#include "common/core/ProcessObject.h"
#include "j2534/Operation.h"
#include "j2534/Protocols.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include <pthread.h>

namespace
{

/// The size of the application's buffer in PassThruGetLastError.
constexpr std::size_t DescriptionSize = 80;

/// By status code. ERR_FAILED has no text of its own.
constexpr const char* StatusTexts[] = {
    "Function call successful",
    "Requested function is not supported.",
    "Invalid ChannelID value",
    "Invalid or unsupported ProtocolID, or a resource conflict.",
    "NULL pointer supplied where a valid pointer is required",
    "Invalid value for Ioctl parameter",
    "Invalid flag values",
    "",
    "Unable to communicate with device.",
    "Timeout: Can't read/write requested number of msgs.",
    "Invalid message structure pointed to by pMsg",
    "Invalid TimeInterval value.",
    "Exceeded maximum number of message IDs or allocated space.",
    "Invalid MsgID value.",
    "Device is currently open.",
    "Invalid IoctlID value.",
    "Protocol message buffer empty, no msgs available to read.",
    "Protocol msg buffer full. Some msgs may not have been sent.",
    "Indicates a buffer overflow occurred and messages were lost.",
    "Invalid pin #, pin # in use or voltage on a different pin.",
    "Channel number is currently connected.",
    "Msg ProtocolID doesn't match the ProtocolID of ChannelID",
    "Invalid Filter ID value",
    "No FLOW_CONTROL_FILTER set or matched (ISO15765 only)",
    "A CAN ID in Pattern or FlowControl matches existing filter.",
    "Desired Baud Rate cannot be achieved within the tolerance",
    "Device ID invalid",
};

struct ProtocolName
{
    UNUM32 type;
    const char* name;
};

constexpr ProtocolName ProtocolNames[] = {
    {J1850VPW, "J1850VPW"},
    {J1850PWM, "J1850PWM"},
    {ISO9141, "ISO9141"},
    {ISO14230, "ISO14230"},
    {CAN, "CAN"},
    {ISO15765, "ISO15765"},
    {SCI_A_ENGINE, "SCI_A_ENGINE"},
    {SCI_A_TRANS, "SCI_A_TRANS"},
    {SCI_B_ENGINE, "SCI_B_ENGINE"},
    {SCI_B_TRANS, "SCI_B_TRANS"},
    {JX_UART_PS, "JX_UART_PS"},
    {FGA7274_PS, "FGA7274"},
    {UBP_PS, "UBP_PS"},
};

/// The last recorded failure, of whichever thread. Nothing else is locked while its mutex is held.
struct RecordedFailure
{
    boost::mutex m_mutex;
    UNUM32 m_ulLocationCode = 0;
    UNUM32 m_lPduErrorCode = 0;
    char m_szJ2534ErrFailedDescription[DescriptionSize] = "";
};

RecordedFailure& GetRecordedFailure()
{
    static CProcessObject<RecordedFailure> failure;
    return *failure;
}

void CopyDescription(char* pDestination, const char* text)
{
    const std::size_t length = strnlen(text, DescriptionSize - 1);
    std::memcpy(pDestination, text, length);
    pDestination[length] = '\0';
}

unsigned long ThreadId()
{
    return pthread_self();
}

} // namespace

J2534_LONG CJ2534::J2534LogError(const char* function, const char* message, J2534_LONG status, UNUM32 location,
                                 UNUM32 pduError, bool record)
{
    if (function == nullptr)
        function = "Unknown Function Name";
    if (message == nullptr)
        message = "Unknown Error Message";

    if (record)
    {
        auto& failure = GetRecordedFailure();
        const CLock lock(failure.m_mutex);
        failure.m_ulLocationCode = location;
        failure.m_lPduErrorCode = pduError;
        if (status == ERR_FAILED)
            CopyDescription(failure.m_szJ2534ErrFailedDescription,
                            CJ2534Text("(%08X:%08X) %s\r\n", location, pduError, message));
    }
    if (IsLogging())
        std::printf("%lu, %s - %08X:%08X %s \r\n", ThreadId(), function, location, pduError, message);
    return status;
}

void CJ2534::J2534LogEntry(const char* function)
{
    if (IsLogging())
        std::printf("%lu, Entering %s\r\n", ThreadId(), function);
}

J2534_LONG CJ2534::J2534LogExit(const char* function)
{
    if (IsLogging())
        std::printf("%lu, Leaving %s\r\n", ThreadId(), function);
    return STATUS_NOERROR;
}

void CJ2534::J2534LogDebug(const char* function, const char* text)
{
    if (IsLogging())
        std::printf("%lu, In %s: %s", ThreadId(), function, text);
}

J2534_LONG CJ2534::PassThruGetLastError(char* pDescription)
{
    if (pDescription == nullptr)
        return ERR_NULL_PARAMETER;

    auto& failure = GetRecordedFailure();
    const CLock lock(failure.m_mutex);
    const J2534_LONG status = m_lJ2534LastError;
    if (status == STATUS_NOERROR)
        CopyDescription(pDescription, StatusTexts[status]);
    else if (status == ERR_FAILED)
        CopyDescription(pDescription, failure.m_szJ2534ErrFailedDescription);
    else if (static_cast<std::size_t>(status) < std::size(StatusTexts))
        CopyDescription(pDescription, CJ2534Text("(%08X:%08X) %s", failure.m_ulLocationCode, failure.m_lPduErrorCode,
                                                 StatusTexts[status]));
    else
        CopyDescription(pDescription, "UNKNOWN Error Code");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534::SetLastError(J2534_LONG status)
{
    m_lJ2534LastError = status;
    return status;
}

J2534_LONG CJ2534::UpdateLastError(J2534_LONG status)
{
    J2534_LONG stored = m_lJ2534LastError;
    while (stored != status && stored != ERR_DEVICE_NOT_CONNECTED &&
           !m_lJ2534LastError.compare_exchange_weak(stored, status))
    {
    }
    return status;
}

J2534_LONG CJ2534::GetProtocolType(UNUM32 protocolId, UNUM32* pType)
{
    CJ2534Operation op("CJ2534::GetProtocolType()");
    if (pType == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x01030001, "NULL ProtocolType Pointer.");

    const ProtocolInfo* pProtocol = FindProtocol(protocolId);
    *pType = pProtocol != nullptr ? pProtocol->type : protocolId;
    if (pProtocol == nullptr)
        return op.Pass(ERR_INVALID_PROTOCOL_ID, 0x01030002, "Invalid ProtocolID.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534::SetProtocolType(UNUM32 protocolId)
{
    CJ2534Operation op("CJ2534::SetProtocolType()");
    UNUM32 type = 0;
    if (const J2534_LONG status = GetProtocolType(protocolId, &type))
        return op.Pass(status, 0x01020001, "Invalid ProtocolID.");
    m_ulProtocolType = type;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534::GetProtocolName(UNUM32 protocolId, char* pName)
{
    CJ2534Operation op("CJ2534::GetProtocolName()");
    if (pName == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x01040001, "NULL ProtocolName Pointer.");
    UNUM32 type = 0;
    if (const J2534_LONG status = GetProtocolType(protocolId, &type))
        return op.Pass(status, 0x01040002, "NULL Invalid ProtocolID.");

    for (const ProtocolName& row : ProtocolNames)
    {
        if (row.type == type)
        {
            std::strcpy(pName, row.name);
            return STATUS_NOERROR;
        }
    }
    *pName = '\0';
    return op.Pass(ERR_INVALID_PROTOCOL_ID, 0x01040003, "NULL Invalid ProtocolID.");
}

J2534_LONG CJ2534::ValidatePointer(const void* pointer)
{
    J2534LogEntry("CJ2534::ValidatePointer()");
    if (pointer != nullptr)
        return J2534LogExit("CJ2534::ValidatePointer()");
    J2534LogExit("CJ2534::ValidatePointer() - NULL Pointer");
    return ERR_NULL_PARAMETER;
}
