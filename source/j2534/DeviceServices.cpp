// What a device does without a channel: readings, the programming voltage and its version.
#include "j2534/Device.h"

#include "j2534/Channel.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

constexpr UNUM32 MinVoltage = 5000;
constexpr UNUM32 MaxVoltage = 20000;
constexpr UNUM32 VoltagePins[] = {0, 6, 9, 11, 12, 13, 14};
constexpr UNUM32 GroundPin = 15;

constexpr const char* PduIoctlFailed = "Error performing PDU IOCTL.";

/// Applications know two of the cables by other numbers than the device does.
J2534_ULONG TranslateCableId(J2534_ULONG cableId)
{
    switch (cableId)
    {
    case 100:
        return 0x100;
    case 101:
        return 0x200;
    default:
        return cableId;
    }
}

} // namespace

/// Applies what all calls on the module have in common, and then `mappings`.
J2534_LONG CJ2534Device::MapModuleError(T_PDU_ERROR result, std::initializer_list<PduErrorMapping> mappings)
{
    if (result == PDU_ERR_COMM_PC_TO_VCI_FAILED)
    {
        m_bDeviceConnected = false;
        return ERR_DEVICE_NOT_CONNECTED;
    }
    if (result == PDU_ERR_PDUAPI_NOT_CONSTRUCTED || result == PDU_ERR_INVALID_HANDLE)
        return ERR_INVALID_DEVICE_ID;
    return MapPduError(result, mappings);
}

std::optional<J2534_LONG> CJ2534Device::ServeOwnIoctl(UNUM32 ioctlId, void* pInput, void* pOutput)
{
    switch (ioctlId)
    {
    case READ_VBATT:
        return PassThruIoctl_READ_VBATT(pOutput);
    case READ_PROG_VOLTAGE:
        return PassThruIoctl_READ_PROG_VOLTAGE(pOutput);
    case GET_DEVICE_CONFIG:
        return PassThruIoctl_GET_DEVICE_CONFIG(pInput);
    case SET_DEVICE_CONFIG:
        return PassThruIoctl_SET_DEVICE_CONFIG(pInput);
    case READ_DEVICE_NUMBER:
        return PassThruIoctl_READ_DEVICE_NUMBER(pOutput);
    case READ_CABLE_ID:
        return PassThruIoctl_READ_CABLE_ID(pOutput);
    default:
        return std::nullopt;
    }
}

/// Reports at `location` + 1 and the steps after it.
J2534_LONG CJ2534Device::ReadValue(CJ2534Operation& op, UNUM32 location, UNUM32 ioctlId, const char* message,
                                   void* pOutput)
{
    if (pOutput == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, location + 1, "NULL Output pointer.");
    const auto mapError = [this](T_PDU_ERROR result) {
        return MapModuleError(result, {{PDU_ERR_ID_NOT_SUPPORTED, ERR_NOT_SUPPORTED}});
    };

    PDU_DATA_ITEM* pFetched = nullptr;
    const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUIoCtl(m_hMod, PDU_HANDLE_UNDEF, ioctlId, nullptr, &pFetched);
    if (result == PDU_ERR_NO_CABLE_DETECTED && ioctlId == CJ2534Channel::PDU_IOCTL_GET_CABLE_ID)
        return STATUS_NOERROR;
    if (result != PDU_STATUS_NOERROR)
        return op.Fail(mapError(result), location + 2, message, result);

    PduItemPtr<PDU_DATA_ITEM> pItem(pFetched);
    if (!pItem || pItem->pData == nullptr)
        return op.Fail(ERR_FAILED, location + 3, PduIoctlFailed);
    *static_cast<J2534_ULONG*>(pOutput) = *static_cast<const UNUM32*>(pItem->pData);

    if (const T_PDU_ERROR released = ReleaseItem(pItem))
        return op.Fail(mapError(released), location + 4, "Error Destroying Item.", released);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Device::PassThruIoctl_READ_VBATT(void* pOutput)
{
    CJ2534Operation op("CJ2534Device::PassThruIoctl_READ_VBATT()", 0x0C020006);
    return ReadValue(op, 0x0C020000, CJ2534Channel::PDU_IOCTL_READ_VBATT, "Error performing PDU READ VBATT IOCTL.",
                     pOutput);
}

J2534_LONG CJ2534Device::PassThruIoctl_READ_PROG_VOLTAGE(void* pOutput)
{
    CJ2534Operation op("CJ2534Device::PassThruIoctl_READ_PROG_VOLTAGE()", 0x0C030006);
    return ReadValue(op, 0x0C030000, CJ2534Channel::PDU_IOCTL_READ_PROG_VOLTAGE, PduIoctlFailed, pOutput);
}

J2534_LONG CJ2534Device::PassThruIoctl_READ_CABLE_ID(void* pOutput)
{
    CJ2534Operation op("CJ2534Device::PassThruIoctl_READ_CABLE_ID()", 0x0C030006);
    auto* pCableId = static_cast<J2534_ULONG*>(pOutput);
    if (pCableId != nullptr)
        *pCableId = 0;
    const J2534_LONG status =
        ReadValue(op, 0x0C030000, CJ2534Channel::PDU_IOCTL_GET_CABLE_ID, PduIoctlFailed, pCableId);
    if (pCableId != nullptr)
        *pCableId = TranslateCableId(*pCableId);
    return status;
}

J2534_LONG CJ2534Device::PassThruIoctl_READ_DEVICE_NUMBER(void* pOutput) const
{
    CJ2534Operation op("CJ2534Device::PassThruIoctl()");
    if (pOutput == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0C0C0005, "NULL Output pointer.");
    *static_cast<J2534_ULONG*>(pOutput) = m_ulDeviceNumber;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Device::PassThruIoctl_GET_DEVICE_CONFIG(void*)
{
    CJ2534Operation op("CJ2534Device::PassThruIoctl_GET_DEVICE_CONFIG()");
    return op.Fail(ERR_NOT_SUPPORTED, 0x0C120000, "Not Supported.");
}

J2534_LONG CJ2534Device::PassThruIoctl_SET_DEVICE_CONFIG(void*)
{
    CJ2534Operation op("CJ2534Device::PassThruIoctl_SET_DEVICE_CONFIG()");
    return op.Fail(ERR_NOT_SUPPORTED, 0x0C110000, "Not Supported.");
}

J2534_LONG CJ2534Device::CheckProgrammingVoltage(CJ2534Operation& op, UNUM32 pin, UNUM32 voltage) const
{
    const bool millivolts = voltage != SHORT_TO_GROUND && voltage != VOLTAGE_OFF;
    if (voltage == SHORT_TO_GROUND && pin != GroundPin)
        return op.Fail(ERR_NOT_SUPPORTED, 0x0C080004, "SHORT_TO_GROUND must be Pin 15.");
    if (millivolts && voltage < MinVoltage)
        return op.Fail(ERR_FAILED, 0x0C080005, "Voltage Too Low");
    if (millivolts && voltage > MaxVoltage)
        return op.Fail(ERR_FAILED, 0x0C080006, "Voltage Too High");

    if (pin == GroundPin)
    {
        if (millivolts)
            return op.Fail(ERR_NOT_SUPPORTED, 0x0C080008, "Pin 15 not SHORT_TO_GROUND or VOLTAGE_OFF.");
        return STATUS_NOERROR;
    }
    if (std::find(std::begin(VoltagePins), std::end(VoltagePins), pin) == std::end(VoltagePins))
        return op.Fail(ERR_PIN_INVALID, 0x0C080009, "Invalid Pin Number.");
    if (m_ulProgVoltagePin != NoPin && m_ulProgVoltagePin != pin)
        return op.Fail(ERR_NOT_SUPPORTED, 0x0C080007, "Pins are mutually exclusive.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Device::PassThruSetProgrammingVoltage(UNUM32 pin, UNUM32 voltage)
{
    CJ2534Operation op("CJ2534Device::PassThruSetProgrammingVoltage()", 0x0C08000C);
    if (const J2534_LONG status = CheckUsable(op, 0x0C080000))
        return status;
    if (const J2534_LONG status = CheckProgrammingVoltage(op, pin, voltage))
        return status;

    PDU_IO_PROG_VOLTAGE_DATA data{voltage, pin};
    PDU_DATA_ITEM item{PDU_IT_IO_PROG_VOLTAGE, &data};
    if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUIoCtl(
            m_hMod, PDU_HANDLE_UNDEF, CJ2534Channel::PDU_IOCTL_SET_PROG_VOLTAGE, &item, nullptr))
    {
        const J2534_LONG status = MapModuleError(result, {{PDU_ERR_FCT_FAILED, ERR_NOT_SUPPORTED},
                                                          {PDU_ERR_ID_NOT_SUPPORTED, ERR_NOT_SUPPORTED},
                                                          {PDU_ERR_VOLTAGE_NOT_SUPPORTED, ERR_NOT_SUPPORTED},
                                                          {PDU_ERR_MUX_RSC_NOT_SUPPORTED, ERR_NOT_SUPPORTED}});
        return op.Fail(status, 0x0C08000A, "Error setting Programming Voltage.", result);
    }

    if (pin != GroundPin)
        m_ulProgVoltagePin = voltage == VOLTAGE_OFF ? NoPin : pin;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Device::PassThruReadVersion(char* pFirmwareVersion, char* pDllVersion, char* pApiVersion)
{
    CJ2534Operation op("CJ2534Device::PassThruReadVersion()", 0x0C090009);
    if (const J2534_LONG status = CheckUsable(op, 0x0C090000))
        return status;
    if (const J2534_LONG status = CheckVersionPointers(op, 0x0C090004, pFirmwareVersion, pDllVersion, pApiVersion))
        return status;

    PDU_VERSION_DATA version{};
    if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUGetVersion(m_hMod, &version))
        return op.Fail(MapModuleError(result, {}), 0x0C090007, "Error getting PDU Version Information.", result);

    const auto byteAt = [&version](int shift) { return static_cast<int>((version.FwVersion >> shift) & 0xFF); };
    std::strcpy(pFirmwareVersion, CJ2534Text("%3i.%3i.%3i", byteAt(24), byteAt(16), byteAt(8)));
    std::strcpy(pDllVersion, "00.00");
    std::strcpy(pApiVersion, "04.04");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Device::CheckVersionPointers(CJ2534Operation& op, UNUM32 location, const char* pFirmwareVersion,
                                              const char* pDllVersion, const char* pApiVersion)
{
    if (ValidatePointer(pFirmwareVersion) != STATUS_NOERROR)
        return op.Fail(ERR_NULL_PARAMETER, location, "NULL FirmwareVersion pointer.");
    if (ValidatePointer(pDllVersion) != STATUS_NOERROR)
        return op.Fail(ERR_NULL_PARAMETER, location + 1, "NULL DllVersion pointer.");
    if (ValidatePointer(pApiVersion) != STATUS_NOERROR)
        return op.Fail(ERR_NULL_PARAMETER, location + 2, "NULL ApiVersion pointer.");
    return STATUS_NOERROR;
}
