#include "qorn/J2534APILoader.h"

#include "common/core/ProcessObject.h"
#include "j2534/loaders/Binding.h"

#include <cstdio>

namespace
{

template <class Function>
bool BindOrReport(void* handle, const char* name, Function*& pFunction, const char* failure)
{
    if (Bind(handle, name, pFunction))
        return true;
    std::puts(failure);
    return false;
}

} // namespace

void* CJ2534APILoader::m_hJ2534API = nullptr;

decltype(&::PassThruOpen) CJ2534APILoader::m_fnPassThruOpen = nullptr;
decltype(&::PassThruClose) CJ2534APILoader::m_fnPassThruClose = nullptr;
decltype(&::PassThruConnect) CJ2534APILoader::m_fnPassThruConnect = nullptr;
decltype(&::PassThruDisconnect) CJ2534APILoader::m_fnPassThruDisconnect = nullptr;
decltype(&::PassThruReadMsgs) CJ2534APILoader::m_fnPassThruReadMsgs = nullptr;
decltype(&::PassThruWriteMsgs) CJ2534APILoader::m_fnPassThruWriteMsgs = nullptr;
decltype(&::PassThruStartPeriodicMsg) CJ2534APILoader::m_fnPassThruStartPeriodicMsg = nullptr;
decltype(&::PassThruStopPeriodicMsg) CJ2534APILoader::m_fnPassThruStopPeriodicMsg = nullptr;
decltype(&::PassThruStartMsgFilter) CJ2534APILoader::m_fnPassThruStartMsgFilter = nullptr;
decltype(&::PassThruStopMsgFilter) CJ2534APILoader::m_fnPassThruStopMsgFilter = nullptr;
decltype(&::PassThruSetProgrammingVoltage) CJ2534APILoader::m_fnPassThruSetProgrammingVoltage = nullptr;
decltype(&::PassThruReadVersion) CJ2534APILoader::m_fnPassThruReadVersion = nullptr;
decltype(&::PassThruGetLastError) CJ2534APILoader::m_fnPassThruGetLastError = nullptr;
decltype(&::PassThruIoctl) CJ2534APILoader::m_fnPassThruIoctl = nullptr;

CJ2534APILoader::CJ2534APILoader()
{
    m_mapError = {
        QORN_NAMED(STATUS_NOERROR),           QORN_NAMED(ERR_NOT_SUPPORTED),
        QORN_NAMED(ERR_INVALID_CHANNEL_ID),   QORN_NAMED(ERR_INVALID_PROTOCOL_ID),
        QORN_NAMED(ERR_NULL_PARAMETER),       QORN_NAMED(ERR_INVALID_IOCTL_VALUE),
        QORN_NAMED(ERR_INVALID_FLAGS),        QORN_NAMED(ERR_FAILED),
        QORN_NAMED(ERR_DEVICE_NOT_CONNECTED), QORN_NAMED(ERR_TIMEOUT),
        QORN_NAMED(ERR_INVALID_MSG),          QORN_NAMED(ERR_INVALID_TIME_INTERVAL),
        QORN_NAMED(ERR_EXCEEDED_LIMIT),       QORN_NAMED(ERR_INVALID_MSG_ID),
        QORN_NAMED(ERR_DEVICE_IN_USE),        QORN_NAMED(ERR_INVALID_IOCTL_ID),
        QORN_NAMED(ERR_BUFFER_EMPTY),         QORN_NAMED(ERR_BUFFER_FULL),
        QORN_NAMED(ERR_BUFFER_OVERFLOW),      QORN_NAMED(ERR_PIN_INVALID),
        QORN_NAMED(ERR_CHANNEL_IN_USE),       QORN_NAMED(ERR_MSG_PROTOCOL_ID),
        QORN_NAMED(ERR_INVALID_FILTER_ID),    QORN_NAMED(ERR_NO_FLOW_CONTROL),
        QORN_NAMED(ERR_NOT_UNIQUE),           QORN_NAMED(ERR_INVALID_BAUDRATE),
        QORN_NAMED(ERR_INVALID_DEVICE_ID),    QORN_NAMED(ERR_ADDRESS_NOT_CLAIMED),
    };
}

CJ2534APILoader::~CJ2534APILoader() = default;

CJ2534APILoader* CJ2534APILoader::GetJ2534APILoader()
{
    static CProcessObject<CJ2534APILoader> loader;
    return loader.Get();
}

bool CJ2534APILoader::LoadAPI(char* path)
{
    m_hJ2534API = OpenLibraryOrReport(path);
    return LoadAPI(m_hJ2534API);
}

bool CJ2534APILoader::LoadAPI(void* handle)
{
    if (handle == nullptr)
        return false;
    return BindOrReport(handle, "PassThruOpen", m_fnPassThruOpen, "PTOpen failed!!!! ") &&
           BindOrReport(handle, "PassThruClose", m_fnPassThruClose, "PTClose failed!!!! ") &&
           BindOrReport(handle, "PassThruConnect", m_fnPassThruConnect, "PTConnect failed!!!") &&
           BindOrReport(handle, "PassThruDisconnect", m_fnPassThruDisconnect, "PTDisConnect failed!!!") &&
           BindOrReport(handle, "PassThruReadMsgs", m_fnPassThruReadMsgs, "PTRead failed!!!") &&
           BindOrReport(handle, "PassThruWriteMsgs", m_fnPassThruWriteMsgs, "PTWrite failed!!!") &&
           BindOrReport(handle, "PassThruStartPeriodicMsg", m_fnPassThruStartPeriodicMsg,
                        "PTStartPeriodic failed!!!") &&
           BindOrReport(handle, "PassThruStopPeriodicMsg", m_fnPassThruStopPeriodicMsg, "PTStopPeriodic failed!!!") &&
           BindOrReport(handle, "PassThruStartMsgFilter", m_fnPassThruStartMsgFilter, "PTStartFilter failed!!!") &&
           BindOrReport(handle, "PassThruStopMsgFilter", m_fnPassThruStopMsgFilter, "PTStopFilter failed!!!") &&
           BindOrReport(handle, "PassThruSetProgrammingVoltage", m_fnPassThruSetProgrammingVoltage,
                        "PTSetProgV failed!!!") &&
           BindOrReport(handle, "PassThruReadVersion", m_fnPassThruReadVersion, "PTReadVersion failed!!!") &&
           BindOrReport(handle, "PassThruGetLastError", m_fnPassThruGetLastError, "PTGetLastError failed!!!") &&
           BindOrReport(handle, "PassThruIoctl", m_fnPassThruIoctl, "PTIoctl failed!!!");
}

int CJ2534APILoader::UnloadAPI()
{
    return CloseLibrary(m_hJ2534API);
}

void CJ2534APILoader::UnloadAPI(void*) {}

std::string CJ2534APILoader::GetError(int code) const
{
    return NameOf(m_mapError, code, UnknownError);
}
