// The manager itself: construction and destruction of the two APIs, and the system's last error.

#include "api-layer/PDUManager.h"

#include "common/core/ExportGuard.h"
#include "common/core/Utilities.h"
#include "common/services/IdentClient.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace
{
constexpr unsigned int IdentClientMode = 1;
}

CPDUManager* CPDUManager::GetPDUManager()
{
    static CProcessObject<CPDUManager> manager;
    return manager.Get();
}

T_PDU_ERROR CPDUManager::SetPDUErrorInfo(UNUM32 code)
{
    const CLock lock(m_mutexLastError);
    m_uiLastError = ToPDUErrorCode(code);
    m_uiLastExtraErrorInfo = code;
    return m_uiLastError;
}

T_PDU_ERROR CPDUManager::Filter(UNUM32 result, Allowed allowed)
{
    if (result == PDU_STATUS_NOERROR)
        return result;
    const T_PDU_ERROR code = SetPDUErrorInfo(result);
    if (code == PDU_ERR_PDUAPI_NOT_CONSTRUCTED || std::find(allowed.begin(), allowed.end(), code) != allowed.end())
        return code;
    return PDU_ERR_FCT_FAILED;
}

UNUM32 CPDUManager::CheckVCIConstructed()
{
    return VCICall([] { return VCI_NO_ERROR; });
}

T_PDU_ERROR CPDUManager::PDUConstruct(const char* optionString, void* apiTag)
{
    const Allowed allowed = {PDU_ERR_DEVICE_NOT_CONNECTED, PDU_ERR_SHARING_VIOLATION, PDU_ERR_INVALID_PARAMETERS,
                             PDU_ERR_VALUE_NOT_SUPPORTED};
    UNUM32 result = PDU_STATUS_NOERROR;
    {
        const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
        if (m_bPDUConstructed || m_bPDUDestructing)
            return PDU_ERR_SHARING_VIOLATION;
        if (const UNUM32 failure = Initialize())
            return Filter(failure, allowed);

        result = GuardExport("PDUConstruct", UNUM32{PDU_ERR_FCT_FAILED}, [&] {
            m_PDUCallbacks.Start(CPDUManagerThreadAdapter{&CPDUManager::ExecutePDUCallback, this});
            {
                const CLock lock = m_PDUCallbacks.Lock();
                m_pAPITag = apiTag;
            }
            m_bPDUConstructed = true;
            return PDUConnectToVCIs(optionString);
        });
        if (result == PDU_STATUS_NOERROR)
            return result;
        m_bPDUDestructing = true;
        m_bPDUConstructed = false;
    }
    EndPDUApi();
    return Filter(result, allowed);
}

T_PDU_ERROR CPDUManager::PDUDestruct()
{
    const T_PDU_ERROR result = PDUCall([this] {
        if (IsCallbackThread()) // it would wait for itself
            return PDU_ERR_FCT_FAILED;
        // Listed first, so that a lack of memory leaves the API as it was. From the exchange on, the API ends
        // whatever fails, or it could be neither used nor ended again.
        const std::vector<CVCI*> sessions = GetVCIs();
        if (m_bPDUDestructing.exchange(true))
            return PDU_ERR_PDUAPI_NOT_CONSTRUCTED;
        for (CVCI* session : sessions)
            GuardExport("CPDUManager::PDUDestruct", UNUM32{PDU_ERR_FCT_FAILED},
                        [session] { return session->PDUModuleDisconnect(); });
        return PDU_STATUS_NOERROR;
    });
    if (result == PDU_STATUS_NOERROR)
        EndPDUApi();
    return result;
}

void CPDUManager::EndPDUApi()
{
    ShutdownPDUCallbackThread();
    m_bPDUConstructed = false;
    const bool last = UnInitializeStart();

    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    {
        const CLock lock = m_PDUCallbacks.Lock();
        m_pfnSystemPDUCallback = nullptr;
        m_pAPITag = nullptr;
    }
    ClearPDUCallbacks();
    m_EventQueue.Clear();
    m_RetrievedItems.Clear();
    if (last)
        UnInitializeEnd();
    m_bPDUDestructing = false;
}

UNUM32 CPDUManager::VCIAPIConstruct()
{
    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    const UNUM32 result = Initialize();
    if (result == VCI_NO_ERROR)
        m_bVCIConstructed = true;
    return result;
}

UNUM32 CPDUManager::VCIAPIDestruct()
{
    const UNUM32 result = VCICall([this] {
        if (IsCallbackThread()) // it might wait for itself
            return VCI_GENERAL_FAILURE;
        return m_bVCIConstructed.exchange(false) ? VCI_NO_ERROR : VCI_VCIAPI_NOT_CONSTRUCTED;
    });
    if (result == VCI_NO_ERROR && UnInitializeStart())
    {
        const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
        UnInitializeEnd();
    }
    return result;
}

UNUM32 CPDUManager::Initialize()
{
    if (m_bUninitializing)
        return PDU_ERR_SHARING_VIOLATION;
    if (m_pContext)
        return 0;

    const UNUM32 result =
        GuardExport("CPDUManager::Initialize", UNUM32{VCI_GENERAL_FAILURE}, [this] { return InitializeServices(); });
    if (result != 0)
    {
        CIdentClient::GetIdentClient()->Uninitialize();
        m_pContext.reset();
    }
    return result;
}

UNUM32 CPDUManager::InitializeServices()
{
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    if (const UNUM32 result = StartLogger())
        return result;

    m_pContext = std::make_unique<CContext>();
    if (const int result = m_pContext->Initialize(false))
        return result;
    if (const UNUM32 result =
            CIdentClient::GetIdentClient()->Initialize(this, DLL_SUPPORTED_QRD_VERSION, IdentClientMode))
        return result;

    if (UNUM32 moduleType = 0; CUtilities::GetModuleType(moduleType))
    {
        m_uiModuleType = moduleType;
        CUtilities::GetBrand(moduleType, m_strBrand);
    }
    if (const UNUM32 result = UpdateVCIInfos())
        return result;

    // Last, so that no failure has a thread to stop.
    m_VCICallbacks.Start(CPDUManagerThreadAdapter{&CPDUManager::ExecuteVCICallback, this});
    return 0;
}

UNUM32 CPDUManager::StartLogger()
{
    if (!m_pSystemLogger && CVCILogger::CreateLogger(CContext::SystemLoggerName, CVCILogger::VCILOG_ALL, -1, true))
        m_pSystemLogger = CVCILogger::GetLogger(CContext::SystemLoggerName);
    return m_pSystemLogger ? VCI_NO_ERROR : VCI_ERROR_INTERNAL;
}

void CPDUManager::ShutdownLogger()
{
    CVCILogger::Shutdown();
    m_pSystemLogger = nullptr;
}

bool CPDUManager::UnInitializeStart()
{
    {
        const CRecursiveLock lock(m_mutexAPI);
        if (m_bPDUConstructed || m_bVCIConstructed || m_bUninitializing || !m_pContext)
            return false;
        m_bUninitializing = true;
    }

    // The teardown goes on whatever fails here.
    GuardExport("CPDUManager::UnInitializeStart", UNUM32{VCI_ERROR_INTERNAL}, [this] {
        const CScopedCallLock call(m_mutexAPI, m_CallCounter);
        for (CVCI* session : GetVCIs())
            session->InitiateShutdown(false);
        return CIdentClient::GetIdentClient()->Uninitialize();
    });
    ShutdownVCICallbackThread();
    return true;
}

void CPDUManager::UnInitializeEnd()
{
    DestroyVCIs();
    DestroyVCIInfos();
    {
        const CLock lock = m_VCICallbacks.Lock();
        m_pfnSystemVCICallback = nullptr;
        m_pSystemVCITag = nullptr;
    }
    ClearVCICallbacks();
    m_pContext.reset();
    ShutdownLogger();
    m_bUninitializing = false;
}

void CPDUManager::DestroyVCIs()
{
    // Deleted outside the lock, which a session that is reporting a loss needs, and without an allocation that could
    // fail and leave the teardown half done.
    decltype(m_mapVCIs) sessions;
    {
        const CRecursiveLock lock(m_mutexVCIInfo);
        sessions.swap(m_mapVCIs);
    }
    while (!sessions.empty())
        sessions.erase(sessions.begin());
}

void CPDUManager::DestroyVCIInfos()
{
    const CRecursiveLock lock(m_mutexVCIInfo);
    m_mapVCIInfos.clear();
}
