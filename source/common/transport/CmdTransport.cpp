// The transport's life and its sockets.
#include "common/transport/CmdTransport.h"

#include "common/core/Log.h"
#include "common/core/Utilities.h"
#include "common/net/IFMonitor.h"
#include "common/net/SocketTime.h"
#include "common/services/IdentClient.h"

#include <exception>
#include <utility>

namespace
{

/// Null when the system lacks the memory or the locks for it.
template <typename TSocket, typename... TArguments>
std::unique_ptr<TSocket> TryCreate(TArguments... arguments)
{
    try
    {
        return std::make_unique<TSocket>(arguments...);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

} // namespace

CCmdTransport::CCmdTransport()
{
    CUtilities::GetModuleType(m_uiModuleType);
    CIdentClient::GetIdentClient()->GetUniqueId(m_uiUniqueId);
}

CCmdTransport::~CCmdTransport()
{
    LogInfo("CCmdTransport::~CCmdTransport Entering");
    // The device may answer the end of its session by closing the other connections.
    m_bLossReported = true;
    if (m_bMonitoring)
        CIFMonitor::GetIFMonitor()->UnRegister(this);

    if (m_uiSessionId != 0)
    {
        const int result = m_VCIServiceClient.DeleteConnection(m_uiSessionId, 0, static_cast<int>(m_uiStatus));
        LogInfo("CCmdTransport::~CCmdTransport Existing Session Id Deleting iRet = %d", result);
    }
    LogInfo("CCmdTransport::~CCmdTransport Uninitializing Client iRet = %d", m_VCIServiceClient.Uninitialize());
    ThreadShutdown();

    if (m_pReproClientSocket)
    {
        const int result = CloseSocket(std::move(m_pReproClientSocket), true);
        LogInfo("CCmdTransport::~CCmdTransport Uninitializing ReproClient iRet = %d", result);
    }
    if (m_pServerSocketSession)
        LogInfo("CCmdTransport::~CCmdTransport Uninitializing Upstream Port iRet = %d", CloseEventSocket());

    // No other thread is left from here on.
    if (m_pClientSocket)
    {
        const int result = CloseSocket(std::move(m_pClientSocket), m_uiStatus != 0);
        LogInfo("CCmdTransport::~CCmdTransport Uninitializing Cmd Port iRet = %d", result);
    }
    if (m_pClientSocketSession)
    {
        CloseSocket(TakeCommandSocket(), true);
        LogInfo("CCmdTransport::~CCmdTransport Uninitializing Downstream Port");
    }
    if (m_uiStatus == 0 && m_bRadioLink)
    {
        const UNUM32 result = CIdentClient::GetIdentClient()->WifiDisconnect(m_uiModuleId);
        LogInfo("CCmdTransport::~CCmdTransport Disconnecting from Radio iRet = %d", result);
    }
    LogInfo("CCmdTransport::~CCmdTransport Leaving");
}

int CCmdTransport::FindBindAddress(Route& route)
{
    const char* bindAddress = nullptr;
    const UNUM32 result = CIdentClient::GetIdentClient()->GetBindAddr(route.m_strVCIAddress.c_str(), bindAddress);
    if (result == 0)
        route.m_strBindAddress = bindAddress;
    return static_cast<int>(result);
}

int CCmdTransport::FindUsbRoute(const CVCIStatus& status, Route& route)
{
    route.m_strVCIAddress = status.GetAddr(VCI_IF_USB);
    return route.m_strVCIAddress.empty() ? TransportError::Failed : FindBindAddress(route);
}

std::unique_ptr<CClientSocket> CCmdTransport::CreateClientSocket(bool persistent)
{
    return TryCreate<CClientSocket>(persistent);
}

int CCmdTransport::InitializeSocket(CClientSocket& socket, const Route& route, unsigned int port)
{
    return static_cast<int>(socket.Initialize(nullptr, CIFTypes::TCP_SOCKET, route.m_strVCIAddress.c_str(),
                                              route.m_strBindAddress.c_str(), port, false));
}

int CCmdTransport::CloseSocket(std::unique_ptr<CClientSocket> socket, bool atOnce)
{
    return socket ? static_cast<int>(socket->Shutdown(atOnce)) : 0;
}

int CCmdTransport::CreateEventSocket(const Route& route)
{
    m_pServerSocketSession = TryCreate<CServerSocket>(static_cast<IServerEvent*>(this), false);
    if (!m_pServerSocketSession)
        return TransportError::EventSocketNotCreated;
    m_pServerSocketSession->ServeOnly(route.m_strVCIAddress);
    m_pServerSocketSession->LimitFrames(MaxPushedFrameLength);

    const CLock lock(m_mutexDisconnect);
    m_bEventSocketClosed = false;
    return 0;
}

int CCmdTransport::CreateCommandSocket()
{
    const CLock lock(m_mutexActivity);
    m_pClientSocketSession = CreateClientSocket(true);
    return m_pClientSocketSession ? 0 : TransportError::CommandSocketNotCreated;
}

std::unique_ptr<CClientSocket> CCmdTransport::TakeCommandSocket()
{
    const CLock lock(m_mutexActivity);
    return std::move(m_pClientSocketSession);
}

/// Waits for the sinks: never call it with `m_mutexCommand` held.
int CCmdTransport::CloseEventSocket()
{
    const std::unique_ptr<CServerSocket> socket = std::move(m_pServerSocketSession);
    return socket ? socket->Shutdown() : 0;
}

/// Ends what an earlier start, or a disconnect that failed, has left. Waits for the sinks.
void CCmdTransport::CloseLeftoverSockets()
{
    ThreadShutdown();
    // This one first, so that it does not take the device's reaction to the others for a loss.
    CloseEventSocket();

    const CRecursiveLock lock(m_mutexCommand);
    m_bSessionActive = false;
    m_bDisconnectPending = false;
    CloseSocket(TakeCommandSocket(), true);
    CloseSocket(std::move(m_pClientSocket), true);
}

/// False when the time ran out. The events before the close are delivered first, so this too waits for the sinks.
bool CCmdTransport::WaitForEventSocketClose(unsigned int seconds)
{
    const boost::chrono::milliseconds time(GetSocketSecond().count() * seconds);
    CLock lock(m_mutexDisconnect);
    return m_condDisconnect.wait_for(lock, time, [this] { return m_bEventSocketClosed; });
}
