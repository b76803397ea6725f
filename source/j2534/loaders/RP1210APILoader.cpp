#include "qorn/RP1210APILoader.h"

#include "common/core/ProcessObject.h"
#include "j2534/loaders/Binding.h"

#include <iterator>
#include <utility>

namespace
{

constexpr std::pair<short, const char*> Errors[] = {
    {0, "NO_ERRORS"},
    {128, "ERR_DLL_NOT_INITIALIZED"},
    {129, "ERR_INVALID_CLIENT_ID"},
    {130, "ERR_CLIENT_ALREADY_CONNECTED"},
    {131, "ERR_CLIENT_AREA_FULL"},
    {132, "ERR_FREE_MEMORY"},
    {133, "ERR_NOT_ENOUGH_MEMORY"},
    {134, "ERR_INVALID_DEVICE"},
    {135, "ERR_DEVICE_IN_USE"},
    {136, "ERR_INVALID_PROTOCOL"},
    {137, "ERR_TX_QUEUE_FULL"},
    {138, "ERR_TX_QUEUE_CORRUPT"},
    {139, "ERR_RX_QUEUE_FULL"},
    {140, "ERR_RX_QUEUE_CORRUPT"},
    {141, "ERR_MESSAGE_TOO_LONG"},
    {142, "ERR_HARDWARE_NOT_RESPONDING"},
    {143, "ERR_COMMAND_NOT_SUPPORTED"},
    {144, "ERR_INVALID_COMMAND"},
    {145, "ERR_TXMESSAGE_STATUS"},
    {146, "ERR_ADDRESS_CLAIM_FAILED"},
    {147, "ERR_CANNOT_SET_PRIORITY"},
    {148, "ERR_CLIENT_DISCONNECTED"},
    {149, "ERR_CONNECT_NOT_ALLOWED"},
    {150, "ERR_CHANGE_MODE_FAILED"},
    {151, "ERR_BUS_OFF"},
    {152, "ERR_COULD_NOT_TX_ADDRESS_CLAIMED"},
    {153, "ERR_ADDRESS_LOST"},
    {154, "ERR_CODE_NOT_FOUND"},
    {155, "ERR_BLOCK_NOT_ALLOWED"},
    {156, "ERR_MULTIPLE_CLIENTS_CONNECTED"},
    {157, "ERR_ADDRESS_NEVER_CLAIMED"},
    {158, "ERR_WINDOW_HANDLE_REQUIRED"},
    {159, "ERR_MESSAGE_NOT_SENT"},
    {160, "ERR_MAX_NOTIFY_EXCEEDED"},
    {161, "ERR_MAX_FILTERS_EXCEEDED"},
    {162, "ERR_HARDWARE_STATUS_CHANGE"},
    {202, "ERR_INI_FILE_NOT_IN_WIN_DIR"},
    {204, "ERR_INI_SECTION_NOT_FOUND"},
    {205, "ERR_INI_KEY_NOT_FOUND"},
    {206, "ERR_INVALID_KEY_STRING"},
    {207, "ERR_DEVICE_NOT_SUPPORTED"},
    {208, "ERR_INVALID_PORT_PARAM"},
    {213, "ERR_COMMAND_TIMED_OUT"},
    {220, "ERR_OS_NOT_SUPPORTED"},
    {222, "ERR_COMMAND_QUEUE_IS_FULL"},
    {224, "ERR_CANNOT_SET_CAN_BAUDRATE"},
    {225, "ERR_CANNOT_CLAIM_BROADCAST_ADDRESS"},
    {226, "ERR_OUT_OF_ADDRESS_RESOURCES"},
    {227, "ERR_ADDRESS_RELEASE_FAILED"},
    {230, "ERR_COMM_DEVICE_IN_USE"},
    {441, "ERR_DATA_LINK_CONFLICT"},
    {453, "ERR_ADAPTER_NOT_RESPONDING"},
    {454, "ERR_CAN_BAUD_SET_NONSTANDARD"},
    {455, "ERR_MULTIPLE_CONNECTIONS_NOT_ALLOWED_NOW"},
    {456, "ERR_J1708_BAUD_SET_NONSTANDARD"},
    {457, "ERR_J1939_BAUD_SET_NONSTANDARD"},
    {458, "ERR_ISO15765_BAUD_SET_NONSTANDARD"},
    {600, "ERR_INVALID_IOCTL_ID"},
    {601, "ERR_NULL_PARAMETER"},
    {602, "ERR_HARDWARE_NOT_SUPPORTED"},
};

constexpr std::pair<short, const char*> Commands[] = {
    {0, "RP1210_Reset_Device"},
    {3, "RP1210_Set_All_Filters_States_to_Pass"},
    {4, "RP1210_Set_Message_Filtering_For_J1939"},
    {5, "RP1210_Set_Message_Filtering_For_CAN"},
    {7, "RP1210_Set_Message_Filtering_For_J1708"},
    {8, "RP1210_Set_Message_Filtering_For_J1850"},
    {9, "RP1210_Set_Message_Filtering_For_ISO15765"},
    {14, "RP1210_Generic_Driver_Command"},
    {15, "RP1210_Set_J1708_Mode"},
    {16, "RP1210_Echo_Transmitted_Messages"},
    {17, "RP1210_Set_All_Filters_States_to_Discard"},
    {18, "RP1210_Set_Message_Receive"},
    {19, "RP1210_Protect_J1939_Address"},
    {20, "RP1210_Set_Broadcast_For_J1708"},
    {21, "RP1210_Set_Broadcast_For_CAN"},
    {22, "RP1210_Set_Broadcast_For_J1939"},
    {23, "RP1210_Set_Broadcast_For_J1850"},
    {24, "RP1210_Set_J1708_Filter_Type"},
    {25, "RP1210_Set_J1939_Filter_Type"},
    {26, "RP1210_Set_CAN_Filter_Type"},
    {27, "RP1210_Set_J1939_Interpacket_Time"},
    {28, "RP1210_SetMaxErrorMsgSize"},
    {29, "RP1210_Disallow_Further_Connections"},
    {30, "RP1210_Set_J1850_Filter_Type"},
    {31, "RP1210_Release_J1939_Address"},
    {32, "RP1210_Set_ISO15765_Filter_Type"},
    {33, "RP1210_Set_Broadcast_For_ISO15765"},
    {34, "RP1210_Set_ISO15765_Flow_Control"},
    {35, "RP1210_Clear_ISO15765_Flow_Control"},
    {36, "RP1210_Set_ISO15765_Link_Type"},
    {37, "RP1210_Set_J1939_Baud"},
    {38, "RP1210_Set_ISO15765_Baud"},
    {39, "RP1210_Flush_Tx_Rx_Buffers"},
    {41, "RP1210_Set_Broadcast_For_KWP2000"},
    {42, "RP1210_Set_Broadcast_For_ISO9141"},
    {45, "RP1210_Get_Protocol_Connection_Speed"},
    {46, "RP1210_Set_ISO9141KWP2000_Mode"},
    {47, "RP1210_Set_CAN_Baud"},
    {215, "RP1210_Set_BlockTimeout"},
    {305, "RP1210_Set_J1708_Baud"},
};

} // namespace

CRP1210APILoader::CRP1210APILoader()
    : m_mapError(std::begin(Errors), std::end(Errors)), m_mapCommand(std::begin(Commands), std::end(Commands))
{
}

CRP1210APILoader::~CRP1210APILoader() = default;

CRP1210APILoader* CRP1210APILoader::GetRP1210APILoader()
{
    static CProcessObject<CRP1210APILoader> loader;
    return loader.Get();
}

bool CRP1210APILoader::LoadAPI(char* path)
{
    m_hRP1210API = dlopen(path, RTLD_LAZY);
    return LoadAPI(m_hRP1210API);
}

bool CRP1210APILoader::LoadAPI(void* handle)
{
    if (handle == nullptr)
        return false;

    bool complete = true;
    complete &= Bind(handle, "RP1210_ClientConnect", m_fnRP1210_ClientConnect);
    complete &= Bind(handle, "RP1210_ClientDisconnect", m_fnRP1210_ClientDisconnect);
    complete &= Bind(handle, "RP1210_SendMessage", m_fnRP1210_SendMessage);
    complete &= Bind(handle, "RP1210_ReadMessage", m_fnRP1210_ReadMessage);
    complete &= Bind(handle, "RP1210_ReadDetailedVersion", m_fnRP1210_ReadDetailedVersion);
    complete &= Bind(handle, "RP1210_GetErrorMsg", m_fnRP1210_GetErrorMsg);
    complete &= Bind(handle, "RP1210_GetLastErrorMsg", m_fnRP1210_GetLastErrorMsg);
    complete &= Bind(handle, "RP1210_GetHardwareStatus", m_fnRP1210_GetHardwareStatus);
    complete &= Bind(handle, "RP1210_SendCommand", m_fnRP1210_SendCommand);
    complete &= Bind(handle, "RP1210_ReadVersion", m_fnRP1210_ReadVersion);
    complete &= Bind(handle, "RP1210_Ioctl", m_fnRP1210_Ioctl);
    return complete;
}

int CRP1210APILoader::UnloadAPI()
{
    return CloseLibrary(m_hRP1210API);
}

void CRP1210APILoader::UnloadAPI(void*) {}

std::string CRP1210APILoader::GetError(short code) const
{
    return NameOf(m_mapError, code, UnknownError);
}

std::string CRP1210APILoader::GetCommand(short number) const
{
    return NameOf(m_mapCommand, number, "-Unknown-Command");
}

const std::map<short, std::string>& CRP1210APILoader::GetAllCommands() const
{
    return m_mapCommand;
}
