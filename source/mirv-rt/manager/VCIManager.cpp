// Starting and stopping the runtime, and its line to the system log.
#include "mirv-rt/manager/VCIManager.h"

#include "common/core/ExportGuard.h"
#include "common/core/FormatText.h"
#include "common/core/Log.h"
#include "common/core/Utilities.h"
#include "common/logging/Context.h"
#include "common/services/IdentClient.h"
#include "common/status/VCIInfo.h"
#include "mirv-rt/module/VCIModule.h"
#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <vector>

#include <syslog.h>

namespace
{

constexpr unsigned int IdentClientMode = 1;

constexpr const char* LevelNames[] = {"LEVEL_INFO", "LEVEL_WARN", "LEVEL_ERROR", "LEVEL_PRODUCT"};
constexpr const char* CategoryNames[] = {"CATEGORY_VEHICLE", "CATEGORY_WIFI", "CATEGORY_UPDATE", "CATEGORY_POWER_MGT",
                                         "CATEGORY_SESSION"};
constexpr std::size_t MaxMessageLength = 1023;

} // namespace

UNUM32 CVCIManager::DLL_SUPPORTED_VCI_VERSION = 0;

CVCIManager* CVCIManager::GetVCIManager()
{
    static CProcessObject<CVCIManager> manager;
    return manager.Get();
}

CVCIManager::CVCIManager()
{
    CUtilities::GetModuleType(m_uiModuleType);
}

CVCIManager::~CVCIManager() = default;

CScopedExclusiveLock CVCIManager::EnterExclusive()
{
    return CScopedExclusiveLock(m_mutexApi, m_callCounter);
}

UNUM32 CVCIManager::Construct(const char* /*options*/)
{
    LogInfo("CVCIManager::Construct() Entering");
    const CScopedExclusiveLock exclusive = EnterExclusive();
    if (m_bIsMirvRtActive)
    {
        LogInfo("CVCIManager::Construct() Leaving m_bIsMirvRtActive == true");
        return 0;
    }
    if (const UNUM32 result = Initialize())
    {
        LogInfo("CVCIManager::Construct() Leaving Initialize iRet = %d", result);
        return result;
    }
    m_bIsMirvRtActive = true;
    LogInfo("Leaving CVCIManager::Construct");
    return 0;
}

UNUM32 CVCIManager::Initialize()
{
    LogInfo("VCIManager::Initialize Entering");
    if (m_bShuttingDown)
        return QUV_RT_ERR_GENERAL;

    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    if (const UNUM32 result = StartLogger())
        return result;
    if (!StartVCICallbackThread())
        return QUV_RT_ERR_GENERAL;

    const UNUM32 result = GuardExport("VCIManager::Initialize", UNUM32{QUV_RT_ERR_INTERAL}, [this] {
        m_pContext = std::make_unique<CContext>();
        m_pContext->Initialize(false);
        return DiscoverVCIs();
    });
    if (result != 0)
    {
        // Left initialised, the identification client would refuse the next attempt.
        CIdentClient::GetIdentClient()->Uninitialize();
        ShutdownVCICallbackThread();
        m_pContext.reset();
    }
    return result;
}

UNUM32 CVCIManager::DiscoverVCIs()
{
    UNUM32 result = CIdentClient::GetIdentClient()->Initialize(this, DLL_SUPPORTED_VCI_VERSION, IdentClientMode);
    LogInfo("VCIManager::Initialize Ident Connect iRet = %d", result);
    if (result != 0)
        return result;

    result = UpdateVCIInfos();
    if (result != 0)
        LogInfo("VCIManager::Initialize UpdateVCIInfo iRet = %d", result);
    return result;
}

UNUM32 CVCIManager::Destruct()
{
    LogInfo("CVCIManager::Destruct Entering");
    // A callback would have to wait for its own end.
    if (m_idCallbackThread == std::this_thread::get_id())
        return QUV_RT_ERR_INVALID_ARGUMENT;

    {
        const CScopedCallLock call(m_mutexApi, m_callCounter);
        if (!m_bIsMirvRtActive.exchange(false))
            return QUV_RT_ERR_NOT_CONSTRUCTED;

        LogInfo("CVCIManager::Destruct Before UnInitializeStart");
        UnInitializeStart();
        LogInfo("CVCIManager::Destruct After UnInitializeStart");
    }

    // A running callback may be about to ask for the API lock.
    ShutdownVCICallbackThread();

    const CScopedExclusiveLock exclusive = EnterExclusive();
    LogInfo("CVCIManager::Destruct Before UnInitializeEnd");
    UnInitializeEnd();
    LogInfo("CVCIManager::Destruct After UnInitializeEnd");
    return 0;
}

/// Ends everything that raises events, beside the calls that are still in flight.
UNUM32 CVCIManager::UnInitializeStart()
{
    LogInfo("CVCIManager::UnInitializeStart Entering");
    m_bShuttingDown = true;
    return GuardExport("CVCIManager::UnInitializeStart", UNUM32{QUV_RT_ERR_INTERAL}, [this] {
        ShutDownModules();
        LogInfo("CVCIManager::UnInitializeStart Before Ident Shutdown");
        CIdentClient::GetIdentClient()->Uninitialize();
        LogInfo("CVCIManager::UnInitializeStart After Ident Shutdown");
        LogInfo("CVCIManager::UnInitializeStart Leaving");
        return 0;
    });
}

void CVCIManager::ShutDownModules()
{
    std::vector<CVCIModule*> modules;
    {
        const CRecursiveLock lock(m_mutexTables);
        for (const auto& entry : m_mapModules)
            modules.push_back(entry.second.get());
    }
    for (CVCIModule* module : modules)
    {
        LogInfo("CVCIManager::UnInitializeStart Before InitiateShutdown");
        module->InitiateShutdown();
        LogInfo("CVCIManager::UnInitializeStart After InitiateShutdown");
    }
}

/// Frees what is left, as an exclusive operation.
UNUM32 CVCIManager::UnInitializeEnd()
{
    LogInfo("CVCIManager::UnInitializeEnd");
    LogInfo("CVCIManager::UnInitializeEnd 1");
    // The callback thread is gone, but an event that was in flight may have queued a record since.
    LogInfo("CVCIManager::UnInitializeEnd 2");
    ClearVCICallbacks();
    LogInfo("CVCIManager::UnInitializeEnd 3");
    DestroyVCIs();
    LogInfo("CVCIManager::UnInitializeEnd 4");
    DestroyVCIInfos();

    {
        // The mask keeps its value.
        const CLock lock(m_mutexQueue);
        m_pfnSystemCallback = nullptr;
        m_pSystemTag = nullptr;
    }
    m_pContext.reset();
    ShutdownLogger();
    m_bShuttingDown = false;
    LogInfo("CVCIManager::UnInitializeEnd Leaving");
    return 0;
}

void CVCIManager::DestroyVCIs()
{
    const CRecursiveLock lock(m_mutexTables);
    m_mapModules.clear();
}

void CVCIManager::DestroyVCIInfos()
{
    const CRecursiveLock lock(m_mutexTables);
    m_mapVCIInfos.clear();
}

UNUM32 CVCIManager::StartLogger()
{
    if (!m_pSystemLogger && CVCILogger::CreateLogger(CContext::SystemLoggerName, CVCILogger::VCILOG_ALL, -1, true))
        m_pSystemLogger = CVCILogger::GetLogger(CContext::SystemLoggerName);
    return m_pSystemLogger ? QUV_RT_NO_ERROR : QUV_RT_ERR_INTERAL;
}

void CVCIManager::ShutdownLogger()
{
    CVCILogger::Shutdown();
    m_pSystemLogger = nullptr;
}

UNUM32 CVCIManager::GetErrorInfo(QUV_RT_ERROR_INFO* info)
{
    if (!info)
        return QUV_RT_ERR_INVALID_ARGUMENT;
    const CRecursiveLock lock(m_mutexApi);
    *info = {};
    return 0;
}

void CVCIManager::Log(UNUM32 level, SNUM32 number1, const char* text, SNUM32 number2, UNUM32 number3, UNUM32 category,
                      const char* format, va_list arguments)
{
    if (level >= std::size(LevelNames) || category >= std::size(CategoryNames) || !format)
        return;

    char message[MaxMessageLength + 1];
    if (std::vsnprintf(message, sizeof message, format, arguments) <= 0)
        return;
    platform::WriteSystemLog(LOG_INFO,
                             FormatText("%s: %d: %s: %d: %d: %s: %s", LevelNames[level], number1, text ? text : "",
                                        number2, number3, CategoryNames[category], message));
}
