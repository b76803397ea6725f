// The device manager's life cycle, its connection and its events.
#include "mirv-rt/device/DeviceMgr.h"

#include "common/core/ExportGuard.h"
#include "common/core/Log.h"
#include "common/core/Utilities.h"
#include "common/net/IFMonitor.h"
#include "common/records/A2DRecords.h"
#include "common/services/IdentClient.h"

#include <cstring>

namespace
{

/// An outcome of the Wi-Fi hand-over that does not fail the connection.
constexpr int WifiHandOverDeclined = 0x5000F002;

namespace LocateSignal
{
constexpr UNUM32 Led = 1;
constexpr UNUM32 Tone = 2100;
constexpr UNUM32 Rate = 2;
} // namespace LocateSignal

constexpr UNUM32 FirstHelperCommand = 1;
constexpr UNUM32 LastHelperCommand = 4;

bool HasUsb(const CIFList& interfaces)
{
    const char* address = nullptr;
    return interfaces.GetAddr(VCI_IF_USB, address) == 0;
}

int FindBindAddr(const std::string& addr, std::string& bindAddr)
{
    const char* found = nullptr;
    if (const int result = CIdentClient::GetIdentClient()->GetBindAddr(addr.c_str(), found))
    {
        LogError("DevMgr::ConnectToDevice Couln't find bind addr for strAddr = %s", addr.c_str());
        return result;
    }
    bindAddr = found;
    LogInfo("DevMgr::ConnectToDevice strAddr = %s strBindAddr = %s", addr.c_str(), bindAddr.c_str());
    return 0;
}

} // namespace

CDeviceMgr::CDeviceMgr()
{
    CIdentClient::GetIdentClient()->GetUniqueId(m_uiUniqueId);
}

CDeviceMgr::~CDeviceMgr()
{
    GuardDestructor("CDeviceMgr::~CDeviceMgr", [this] {
        LogInfo("CDeviceMgr::~CDeviceMgr Entering");
        if (m_bInitialized)
        {
            LogInfo("CDeviceMgr::~CDeviceMgr Uninitializing Device Manager");
            Uninitialize();
        }
        LogInfo("CDeviceMgr::~CDeviceMgr Leaving");
    });
}

int CDeviceMgr::Initialize(IEvent* receiver)
{
    if (m_bInitialized || receiver == nullptr)
        return QUV_RT_ERR_INTERAL;
    LogInfo("CDeviceMgr::Initialize Entering");
    if (!CUtilities::GetModuleType(m_uiModuleType))
        return QUV_RT_ERR_INTERAL;

    // The monitor keeps a listener also when its registration fails.
    struct Registration
    {
        ~Registration()
        {
            if (!manager.m_bInitialized)
                CIFMonitor::GetIFMonitor()->UnRegister(&manager);
        }
        CDeviceMgr& manager;
    };
    const Registration registration{*this};

    CIFList interfaces;
    if (const int result = CIFMonitor::GetIFMonitor()->Register(this, interfaces))
        return result;
    m_bUsbPresent = HasUsb(interfaces);

    StartTransferThread();
    m_pIEvent = receiver;
    m_bInitialized = true;
    return 0;
}

int CDeviceMgr::Uninitialize()
{
    LogInfo("CDeviceMgr::Uninitialize Entering");
    if (!m_bInitialized)
        return Failed;

    CIFMonitor::GetIFMonitor()->UnRegister(this);
    if (IsConnected())
    {
        LogInfo("CDeviceMgr::Uninitialize Disconnecting from device");
        DisconnectFromDevice(0);
    }
    m_bInitialized = false;

    LogInfo("CDeviceMgr::Uninitialize Shutting down the SD Async Thread");
    StopTransferThread();
    LogInfo("CDeviceMgr::Uninitialize Shutting down the Helper Thread");
    ThreadShutdown();
    LogInfo("CDeviceMgr::Uninitialize Uninitializing VCI Communication");
    m_VCIServiceClient.Uninitialize();

    LogInfo("CDeviceMgr::Uninitialize Leaving");
    m_pIEvent = nullptr;
    return 0;
}

int CDeviceMgr::ConnectToDevice(UNUM32 serialNumber, UNUM32 ifType)
{
    const CRecursiveLock lock(m_mtxDevice);
    if (!m_bInitialized || IsConnected())
        return QUV_RT_ERR_INTERAL;
    LogInfo("DevMgr::ConnectToDevice Entering SN = %d, IFType = %d", serialNumber, ifType);

    CVCIStatus status;
    if (const int result = CIdentClient::GetIdentClient()->GetModuleInfo(serialNumber, status))
        return result;

    const int result = status.m_bTest ? m_Device.Initialize(serialNumber, 0, {}, {}, ifType, status.m_bLegacy,
                                                            status.m_eModuleState, true)
                                      : Connect(serialNumber, ifType, status);
    LogInfo("DevMgr::ConnectToDevice Leaving iRet = %d", result);
    return result;
}

int CDeviceMgr::Connect(UNUM32 serialNumber, UNUM32 ifType, const CVCIStatus& status)
{
    const auto type = static_cast<VCI_IF_TYPE>(ifType);
    if (CIFTypes::GetName(type) == nullptr)
        return Failed;

    const std::string addr = (status.m_uiDetectedIFs & ifType) != 0 ? status.GetAddr(type) : std::string();
    std::string bindAddr;
    int result = FindBindAddr(addr, bindAddr);

    UNUM32 sessionId = 0;
    if (!status.m_bLegacy && status.m_uiModuleType != m_uiModuleType)
        result = QUV_RT_ERR_WRONG_MODULE_TYPE;
    if (!status.m_bLegacy && result == 0)
        result = OpenSession(serialNumber, ifType, status, addr, bindAddr, sessionId);
    if (result != 0)
        return result;

    ++m_uiConnectionCount;
    m_bDeviceDisconnected = false;
    return m_Device.Initialize(serialNumber, sessionId, addr, bindAddr, ifType, status.m_bLegacy, status.m_eModuleState,
                               false);
}

/// When only the Wi-Fi hand-over fails, the session stays with the session client until `Uninitialize`.
int CDeviceMgr::OpenSession(UNUM32 serialNumber, UNUM32 ifType, const CVCIStatus& status, const std::string& addr,
                            const std::string& bindAddr, UNUM32& sessionId)
{
    // Only the normal firmware speaks the cipher.
    const bool ready = status.m_eModuleState == VCI_MODULE_STATE_READY;
    if (const int result = m_VCIServiceClient.SetTransferParms(addr.c_str(), bindAddr.c_str(),
                                                               ready ? m_uiModuleType : 0, ready ? serialNumber : 0))
        return result;

    LogInfo("DevMgr::ConnectToDevice CreateConnection");
    std::string texts[4];
    const int opened = Session().CreateConnection(sessionId, this, texts[0], texts[1], texts[2], texts[3], m_uiUniqueId,
                                                  SessionClientType::Runtime, ifType);
    LogInfo("DevMgr::ConnectToDevice CreateConnection iRet = %d", opened);
    if (opened != 0 || !ready || texts[1].empty())
        return opened;

    const int handedOver = CIdentClient::GetIdentClient()->SetWifiCredentials(serialNumber, status.GetProductVersion(),
                                                                              texts[0], texts[1], texts[2], texts[3]);
    return handedOver == WifiHandOverDeclined ? 0 : handedOver;
}

int CDeviceMgr::DisconnectFromDevice(UNUM32 shutdownOptions)
{
    LogInfo("CDeviceMgr::DisconnectFromDevice Entering");
    return WithDevice([&] {
        if (m_Device.m_bSimulated)
            return m_Device.UnInitialize();

        if (m_Device.m_bLocating)
            LocateDevice(false);
        m_Device.m_bDisconnecting = true;

        int result = 0;
        if (!m_Device.m_bLegacy)
        {
            m_bDeviceDisconnected = true;
            LogInfo("CDeviceMgr::DisconnectFromDevice Before Session Disconnect uiShutdownOpts = %d", shutdownOptions);
            result = Session().DeleteConnection(m_Device.m_uiSessionId, shutdownOptions, 0);
            LogInfo("CDeviceMgr::DisconnectFromDevice After Session Disconnect");
        }
        m_Device.UnInitialize();
        LogInfo("CDeviceMgr::DisconnectFromDevice Leaving iRet = %d", result);
        return result;
    });
}

int CDeviceMgr::LocateDevice(bool on)
{
    return WithDevice([&] {
        m_Device.m_bLocating = on;
        if (const int result = SetLed(LocateSignal::Led, on ? QUV_RT_LED_BLINK : QUV_RT_LED_OFF, LocateSignal::Rate))
            return result;
        return SetSpeaker(LocateSignal::Tone, on ? QUV_RT_SPEAKER_REPEAT : QUV_RT_SPEAKER_OFF, 0, LocateSignal::Rate);
    });
}

int CDeviceMgr::OnEvent(unsigned int type, unsigned int subType)
{
    LogInfo("CDeviceMgr::OnEvent Entering uiEvent = 0x%08X, uiSubEvent = 0x%08X", type, subType);
    if (m_Device.m_bDisconnecting)
    {
        LogInfo("CDeviceMgr::OnEvent Leaving DisconnectInProcess");
        return 0;
    }

    std::optional<UNUM32> usbChange;
    if (type == QUV_RT_CFG_EVT && subType == QUV_RT_CFG_EVT_INTERFACE_CHANGE)
    {
        if (!IsConnected())
        {
            LogInfo("CDeviceMgr::OnEvent Leaving Device Not Connected");
            return 0;
        }
        usbChange = TakeUsbChange();
    }
    else if (type == QUV_RT_CON_MGT_EVT && subType == QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION)
    {
        LogInfo("CDeviceMgr::OnEvent Connection Broken Aborting communication");
        m_VCIServiceClient.AbortCommunication();
    }

    if (IEvent* const receiver = m_pIEvent)
    {
        LogInfo("CDeviceMgr::OnEvent Before Notify");
        receiver->OnEvent(type, subType);
        if (usbChange)
        {
            LogInfo(*usbChange == QUV_RT_CON_EVT_PC_CONN
                        ? "CDeviceMgr::OnEvent QUV_RT_VCI_CON_MGT_EVT::QUV_RT_CON_EVT_PC_CONN"
                        : "CDeviceMgr::OnEvent QUV_RT_VCI_CON_MGT_EVT::QUV_RT_CON_EVT_PC_DISCONN");
            receiver->OnEvent(QUV_RT_VCI_CON_MGT_EVT, *usbChange);
        }
    }
    LogInfo("CDeviceMgr::OnEvent Leaving iRet = %d", 0);
    return 0;
}

std::optional<UNUM32> CDeviceMgr::TakeUsbChange()
{
    CIFList interfaces;
    CIFMonitor::GetIFMonitor()->GetAddressList(interfaces);
    const bool present = HasUsb(interfaces);
    if (m_bUsbPresent.exchange(present) == present)
        return std::nullopt;
    return present ? QUV_RT_CON_EVT_PC_CONN : QUV_RT_CON_EVT_PC_DISCONN;
}

int CDeviceMgr::OnData(CSerialize* record)
{
    LogInfo("CDeviceMgr::OnData Entering");
    if (record == nullptr || record->m_uiCmd != CSerialize::SID_A2D_STREAMING_VALUE_SEND)
        return 0;

    CRecursiveLock lock(m_mtxA2DStream);
    m_A2DStreamQueue.push(static_cast<CA2DStreamingValue_Send*>(record)->TakeSamples());
    const bool wasEmpty = m_A2DStreamQueue.size() == 1;
    lock.unlock();

    if (wasEmpty)
        OnEvent(QUV_RT_A2D_EVT, QUV_RT_A2D_EVT_SAMPLES_QUEUED);
    return 0;
}

int CDeviceMgr::OnError(unsigned int, unsigned int)
{
    LogInfo("CDeviceMgr::OnError Entering");
    LogInfo("CDeviceMgr::OnError Leaving");
    return 0;
}

int CDeviceMgr::OnUiUpdateEvent(_tag_ui_info)
{
    return 0;
}

int CDeviceMgr::SetEvent(UNUM32, UNUM32)
{
    return 0;
}

int CDeviceMgr::Run(int argc, char** argv)
{
    if (argc == 0)
    {
        ThreadStartupSync();
        return 0;
    }

    LogInfo("DevMgr::Run Entering");
    UNUM32 command = 0;
    std::memcpy(&command, argv[0], sizeof command);
    if (command < FirstHelperCommand || command > LastHelperCommand)
        LogError("DevMgr::Run Wrong Command");
    ThreadStartupSync();
    LogInfo("DevMgr::Run SN %d Leaving", m_Device.m_uiSerialNumber.load());
    return 0;
}

int CDeviceMgr::PostMessage(UNUM32, UNUM32, UNUM32&, std::string&, UNUM32, UNUM32, int)
{
    LogInfo("DevMgr::PostMessage Leaving");
    return 0;
}
