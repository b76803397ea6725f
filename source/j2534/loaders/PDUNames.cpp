// The names of the D-PDU API's constants.
#include "qorn/PDUAPILoader.h"

#include "j2534/loaders/Binding.h"

#include <numeric>

namespace
{

std::map<std::string, UNUM32> ByName(const std::map<UNUM32, std::string>& names)
{
    std::map<std::string, UNUM32> values;
    for (const auto& [value, name] : names)
        values[name] = value;
    return values;
}

UNUM32 ValueOf(const std::map<std::string, UNUM32>& values, const std::string& name)
{
    const auto found = values.find(name);
    return found != values.end() ? found->second : PDU_ID_UNDEF;
}

void ListRange(std::vector<UNUM32>& values, UNUM32 first, UNUM32 last)
{
    values.resize(last - first + 1);
    std::iota(values.begin(), values.end(), first);
}

} // namespace

CPDUAPILoader::CPDUAPILoader()
{
    LoadItemTypes();
    LoadIOCTLFilterTypes();
    LoadEventQueueModes();
    LoadComParamDataTypes();
    LoadEvtDataTypes();
    LoadInfoTypes();
    LoadStatus();
    LoadCoPTypes();
    LoadObjectTypes();
    LoadErrors();
    LoadEvtErrors();
    LoadComParamClassTypes();
}

void CPDUAPILoader::LoadItemTypes()
{
    m_mapItemType = {
        QORN_NAMED(PDU_IT_IO_UNUM32),
        QORN_NAMED(PDU_IT_IO_PROG_VOLTAGE),
        QORN_NAMED(PDU_IT_IO_BYTEARRAY),
        QORN_NAMED(PDU_IT_IO_FILTER),
        QORN_NAMED(PDU_IT_IO_EVENT_QUEUE_PROPERTY),
        QORN_NAMED(PDU_IT_RSC_STATUS),
        QORN_NAMED(PDU_IT_PARAM),
        QORN_NAMED(PDU_IT_RESULT),
        QORN_NAMED(PDU_IT_STATUS),
        QORN_NAMED(PDU_IT_ERROR),
        QORN_NAMED(PDU_IT_INFO),
        QORN_NAMED(PDU_IT_RSC_ID),
        QORN_NAMED(PDU_IT_RSC_CONFLICT),
        QORN_NAMED(PDU_IT_MODULE_ID),
        QORN_NAMED(PDU_IT_UNIQUE_RESP_ID_TABLE),
    };
}

void CPDUAPILoader::LoadIOCTLFilterTypes()
{
    m_mapIOCTLFilterType = {
        QORN_NAMED(PDU_FLT_PASS),
        QORN_NAMED(PDU_FLT_BLOCK),
        QORN_NAMED(PDU_FLT_PASS_UUDT),
        QORN_NAMED(PDU_FLT_BLOCK_UUDT),
    };
}

void CPDUAPILoader::LoadEventQueueModes()
{
    m_mapEventQueueMode = {
        QORN_NAMED(PDU_QUE_UNLIMITED),
        QORN_NAMED(PDU_QUE_LIMITED),
        QORN_NAMED(PDU_QUE_CIRCULAR),
    };
}

void CPDUAPILoader::LoadComParamDataTypes()
{
    m_mapComParamDataType = {
        QORN_NAMED(PDU_PT_UNUM8),     QORN_NAMED(PDU_PT_SNUM8),       QORN_NAMED(PDU_PT_UNUM16),
        QORN_NAMED(PDU_PT_SNUM16),    QORN_NAMED(PDU_PT_UNUM32),      QORN_NAMED(PDU_PT_SNUM32),
        QORN_NAMED(PDU_PT_BYTEFIELD), QORN_NAMED(PDU_PT_STRUCTFIELD), QORN_NAMED(PDU_PT_LONGFIELD),
    };
    m_mapComParamDataTypeId = ByName(m_mapComParamDataType);
}

void CPDUAPILoader::LoadEvtDataTypes()
{
    m_mapEvtDataType = {
        QORN_NAMED(PDU_EVT_DATA_AVAILABLE),
        QORN_NAMED(PDU_EVT_DATA_LOST),
    };
}

void CPDUAPILoader::LoadInfoTypes()
{
    m_mapInfoType = {
        QORN_NAMED(PDU_INFO_MODULE_LIST_CHG),
        QORN_NAMED(PDU_INFO_RSC_LOCK_CHG),
        QORN_NAMED(PDU_INFO_PHYS_COMPARAM_CHG),
    };
}

void CPDUAPILoader::LoadStatus()
{
    m_mapStatus = {
        QORN_NAMED(PDU_COPST_IDLE),      QORN_NAMED(PDU_COPST_EXECUTING),    QORN_NAMED(PDU_COPST_FINISHED),
        QORN_NAMED(PDU_COPST_CANCELLED), QORN_NAMED(PDU_COPST_WAITING),      QORN_NAMED(PDU_CLLST_OFFLINE),
        QORN_NAMED(PDU_CLLST_ONLINE),    QORN_NAMED(PDU_CLLST_COMM_STARTED), QORN_NAMED(PDU_MODST_READY),
        QORN_NAMED(PDU_MODST_NOT_READY), QORN_NAMED(PDU_MODST_NOT_AVAIL),    QORN_NAMED(PDU_MODST_AVAIL),
    };
}

void CPDUAPILoader::LoadCoPTypes()
{
    m_mapCoPType = {
        QORN_NAMED(PDU_COPT_STARTCOMM), QORN_NAMED(PDU_COPT_STOPCOMM), QORN_NAMED(PDU_COPT_UPDATEPARAM),
        QORN_NAMED(PDU_COPT_SENDRECV),  QORN_NAMED(PDU_COPT_DELAY),    QORN_NAMED(PDU_COPT_RESTORE_PARAM),
    };
}

void CPDUAPILoader::LoadObjectTypes()
{
    m_mapObjectType = {
        QORN_NAMED(PDU_OBJT_PROTOCOL), QORN_NAMED(PDU_OBJT_BUSTYPE), QORN_NAMED(PDU_OBJT_IO_CTRL),
        QORN_NAMED(PDU_OBJT_COMPARAM), QORN_NAMED(PDU_OBJT_PINTYPE), QORN_NAMED(PDU_OBJT_RESOURCE),
    };
}

void CPDUAPILoader::LoadErrors()
{
    m_mapError = {
        QORN_NAMED(PDU_STATUS_NOERROR),
        QORN_NAMED(PDU_ERR_FCT_FAILED),
        QORN_NAMED(PDU_ERR_DEVICE_NOT_CONNECTED),
        QORN_NAMED(PDU_ERR_COMM_PC_TO_VCI_FAILED),
        QORN_NAMED(PDU_ERR_PDUAPI_NOT_CONSTRUCTED),
        QORN_NAMED(PDU_ERR_SHARING_VIOLATION),
        QORN_NAMED(PDU_ERR_RESOURCE_BUSY),
        QORN_NAMED(PDU_ERR_RESOURCE_TABLE_CHANGED),
        QORN_NAMED(PDU_ERR_RESOURCE_ERROR),
        QORN_NAMED(PDU_ERR_CLL_NOT_CONNECTED),
        QORN_NAMED(PDU_ERR_CLL_NOT_STARTED),
        QORN_NAMED(PDU_ERR_INVALID_PARAMETERS),
        QORN_NAMED(PDU_ERR_INVALID_HANDLE),
        QORN_NAMED(PDU_ERR_VALUE_NOT_SUPPORTED),
        QORN_NAMED(PDU_ERR_ID_NOT_SUPPORTED),
        QORN_NAMED(PDU_ERR_COMPARAM_NOT_SUPPORTED),
        QORN_NAMED(PDU_ERR_COMPARAM_LOCKED),
        QORN_NAMED(PDU_ERR_TX_QUEUE_FULL),
        QORN_NAMED(PDU_ERR_EVENT_QUEUE_EMPTY),
        QORN_NAMED(PDU_ERR_VOLTAGE_NOT_SUPPORTED),
        QORN_NAMED(PDU_ERR_MUX_RSC_NOT_SUPPORTED),
        QORN_NAMED(PDU_ERR_CABLE_UNKNOWN),
        QORN_NAMED(PDU_ERR_NO_CABLE_DETECTED),
        QORN_NAMED(PDU_ERR_CLL_CONNECTED),
        QORN_NAMED(PDU_ERR_TEMPPARAM_NOT_ALLOWED),
        QORN_NAMED(PDU_ERR_RSC_LOCKED),
        QORN_NAMED(PDU_ERR_RSC_LOCKED_BY_OTHER_CLL),
        QORN_NAMED(PDU_ERR_RSC_NOT_LOCKED),
        QORN_NAMED(PDU_ERR_MODULE_NOT_CONNECTED),
        QORN_NAMED(PDU_ERR_API_SW_OUT_OF_DATE),
        QORN_NAMED(PDU_ERR_MODULE_FW_OUT_OF_DATE),
        QORN_NAMED(PDU_ERR_PIN_NOT_CONNECTED),
        QORN_NAMED(PDU_ERR_DEVICE_IN_USE),
    };
}

void CPDUAPILoader::LoadEvtErrors()
{
    m_mapEvtError = {
        QORN_NAMED(PDU_ERR_EVT_NOERROR),
        QORN_NAMED(PDU_ERR_EVT_FRAME_STRUCT),
        QORN_NAMED(PDU_ERR_EVT_TX_ERROR),
        QORN_NAMED(PDU_ERR_EVT_TESTER_PRESENT_ERROR),
        QORN_NAMED(PDU_ERR_EVT_RX_TIMEOUT),
        QORN_NAMED(PDU_ERR_EVT_RX_ERROR),
        QORN_NAMED(PDU_ERR_EVT_PROT_ERR),
        QORN_NAMED(PDU_ERR_EVT_LOST_COMM_TO_VCI),
        QORN_NAMED(PDU_ERR_EVT_VCI_HARDWARE_FAULT),
        QORN_NAMED(PDU_ERR_EVT_INIT_ERROR),
        QORN_NAMED(PDU_ERR_EVT_RSC_LOCKED),
    };
}

void CPDUAPILoader::LoadComParamClassTypes()
{
    m_mapComParamClassType = {
        QORN_NAMED(PDU_PC_TIMING),         QORN_NAMED(PDU_PC_INIT),    QORN_NAMED(PDU_PC_COM),
        QORN_NAMED(PDU_PC_ERRHDL),         QORN_NAMED(PDU_PC_BUSTYPE), QORN_NAMED(PDU_PC_UNIQUE_ID),
        QORN_NAMED(PDU_PC_TESTER_PRESENT),
    };
    m_mapComParamClassTypeId = ByName(m_mapComParamClassType);
}

std::string CPDUAPILoader::GetItemType(UNUM32 value) const
{
    return NameOf(m_mapItemType, value);
}

std::string CPDUAPILoader::GetIOCTLFilterType(UNUM32 value) const
{
    return NameOf(m_mapIOCTLFilterType, value);
}

std::string CPDUAPILoader::GetEventQueueMode(UNUM32 value) const
{
    return NameOf(m_mapEventQueueMode, value);
}

std::string CPDUAPILoader::GetComParamDataType(UNUM32 value) const
{
    return NameOf(m_mapComParamDataType, value);
}

std::string CPDUAPILoader::GetEvtDataType(UNUM32 value) const
{
    return NameOf(m_mapEvtDataType, value);
}

std::string CPDUAPILoader::GetInfoType(UNUM32 value) const
{
    return NameOf(m_mapInfoType, value);
}

std::string CPDUAPILoader::GetStatus(UNUM32 value) const
{
    return NameOf(m_mapStatus, value);
}

std::string CPDUAPILoader::GetCoPType(UNUM32 value) const
{
    return NameOf(m_mapCoPType, value);
}

std::string CPDUAPILoader::GetObjectType(UNUM32 value) const
{
    return NameOf(m_mapObjectType, value);
}

std::string CPDUAPILoader::GetError(int status) const
{
    return NameOf(m_mapError, status, UnknownError);
}

std::string CPDUAPILoader::GetEvtError(UNUM32 value) const
{
    return NameOf(m_mapEvtError, value);
}

std::string CPDUAPILoader::GetComParamClassType(UNUM32 value) const
{
    return NameOf(m_mapComParamClassType, value);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): exported as it is, with the name by value.
UNUM32 CPDUAPILoader::GetComParamDataTypeId(std::string name) const
{
    return ValueOf(m_mapComParamDataTypeId, name);
}

UNUM32 CPDUAPILoader::GetComParamClassTypeId(std::string name) const
{
    constexpr const char* Prefix = "PDU_PC_";
    if (name.find(Prefix) == std::string::npos)
        name.insert(0, Prefix);
    return ValueOf(m_mapComParamClassTypeId, name);
}

void CPDUAPILoader::GetCoPTypeList(std::vector<UNUM32>& values) const
{
    ListRange(values, PDU_COPT_STARTCOMM, PDU_COPT_RESTORE_PARAM);
}

void CPDUAPILoader::GetComParamClassList(std::vector<UNUM32>& values) const
{
    ListRange(values, PDU_PC_TIMING, PDU_PC_TESTER_PRESENT);
}

void CPDUAPILoader::GetComParamDataTypeList(std::vector<UNUM32>& values) const
{
    ListRange(values, PDU_PT_UNUM8, PDU_PT_LONGFIELD);
}

void CPDUAPILoader::GetObjectTypeList(std::vector<UNUM32>& values) const
{
    ListRange(values, PDU_OBJT_PROTOCOL, PDU_OBJT_RESOURCE);
}
