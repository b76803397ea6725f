// The identification client's requests to the identification service.

#include "common/services/IdentClient.h"

#include "common/core/Log.h"
#include "common/records/IdentRecords.h"
#include "common/records/SessionRecords.h"
#include "common/records/WifiRecords.h"

#include <boost/chrono/duration.hpp>

namespace
{

/// Joining or leaving a wireless network takes far longer than the socket's usual wait.
constexpr unsigned int WifiLinkTimeoutMs = 45000;
constexpr boost::chrono::seconds OrderlyShutdownTimeout{10};

} // namespace

std::optional<UNUM32> CIdentClient::TryExchange(CSerialize& request, CResponse& reply, unsigned int timeoutMs)
{
    CArchiveBuffer out(true, CArchiveBuffer::GROW_SIZE);
    CArchiveBuffer in(false, CArchiveBuffer::GROW_SIZE);
    if (!m_pClientSocket || !request.Serialize(out))
        return std::nullopt;
    if (const UNUM32 result = m_pClientSocket->SendRecv_ArchiveBuffer(out, in, timeoutMs))
        return result;
    if (!reply.Serialize(in))
        return std::nullopt;
    return reply.m_iRet;
}

UNUM32 CIdentClient::Exchange(CSerialize& request, CResponse& reply, unsigned int timeoutMs)
{
    return TryExchange(request, reply, timeoutMs).value_or(QUV_RT_ERR_GENERAL);
}

UNUM32 CIdentClient::Connect()
{
    LogInfo("CIdentClient::Connect() Entering");
    return 0;
}

UNUM32 CIdentClient::Disconnect()
{
    LogInfo("CIdentClient::Disconnect() Entering");
    CRecursiveLock lock(m_mutexIdent);
    std::optional<UNUM32> result;
    if (m_pClientSocket)
    {
        LogInfo("CIdentClient::Disconnect Disconnecting from Ident Service");
        m_bDisconnectPending = true;
        m_bServiceClosed = false;
        CIdentDisconnect_Send request;
        CIdentDisconnect_Recv reply;
        result = TryExchange(request, reply, 0);
    }
    if (!result)
    {
        LogInfo("CIdentClient::Disconnect() Leaving QUV_RT_ERR_GENERAL");
        return QUV_RT_ERR_GENERAL;
    }

    LogInfo("CIdentClient::Disconnect Waiting for orderly shutdown iRet = %d", *result);
    bool timedOut = false;
    if (*result == 0)
    {
        timedOut = !m_cndDisconnect.wait_for(lock, OrderlyShutdownTimeout, [this] { return m_bServiceClosed; });
        LogInfo("CIdentClient::Disconnect Timeout Reached = %d", timedOut);
    }

    // The server socket's thread may be waiting for the lock.
    lock.unlock();
    CloseSockets(timedOut);
    lock.lock();

    m_uiUsbError = 0;
    m_uiUniqueId = 0;
    m_uiClientId = 0;
    m_statusMap.Clear();
    LogInfo("CIdentClient::Disconnect Leaving iRet = %d", *result);
    return *result;
}

void CIdentClient::CloseSockets(bool abort)
{
    m_pClientSocket->Shutdown(abort);
    m_pClientSocket.reset();
    if (m_pServerSocket)
        m_pServerSocket->Shutdown();
    m_pServerSocket.reset();
}

UNUM32 CIdentClient::EnableLogging(bool enable)
{
    CSetLogging_Send request(enable ? 1 : 0);
    CSetLogging_Recv reply;
    return Exchange(request, reply);
}

UNUM32 CIdentClient::WifiConnect(unsigned int argument, std::string& connection)
{
    CWifiConnect_Send request(argument, m_uiClientId);
    CWifiConnect_Recv reply;
    const UNUM32 result = Exchange(request, reply, WifiLinkTimeoutMs);
    if (result == 0)
        connection = reply.m_strConnection;
    return result;
}

UNUM32 CIdentClient::WifiDisconnect(unsigned int argument)
{
    CWifiDisconnect_Send request(argument, m_uiClientId);
    CWifiDisconnect_Recv reply;
    return Exchange(request, reply, WifiLinkTimeoutMs);
}

UNUM32 CIdentClient::SetWifiCredentials(unsigned int first, unsigned int second, const std::string& text1,
                                        const std::string& text2, const std::string& text3, const std::string& text4)
{
    CWifiCredentials_Send request;
    request.m_uiFirst = first;
    request.m_uiSecond = second;
    request.m_texts = {text1, text2, text3, text4};
    CWifiCredentials_Recv reply;
    return Exchange(request, reply);
}

UNUM32 CIdentClient::EnableAutoWifi(bool enable)
{
    CWifiEnable_Send request(enable, m_uiClientId);
    CWifiEnable_Recv reply;
    return Exchange(request, reply);
}

UNUM32 CIdentClient::EnableManualScan(bool enable)
{
    CWifiEnableManualScan_Send request(enable, m_uiClientId);
    CWifiEnableManualScan_Recv reply;
    return Exchange(request, reply);
}

UNUM32 CIdentClient::GetAutoWifoInfo(std::list<QUV_RT_ADAPT_INFO_ITEM>& adapters, bool& flag1, bool& flag2, bool& flag3)
{
    CWifiAdapterInfo_Send request;
    CWifiAdapterInfo_Recv reply;
    const std::optional<UNUM32> result = TryExchange(request, reply, 0);
    if (!result)
        return QUV_RT_ERR_GENERAL;

    if (*result == 0)
    {
        adapters = reply.m_adapters;
        flag1 = reply.m_bFlag1;
        flag2 = reply.m_bFlag2;
        flag3 = reply.m_bFlag3;
    }
    LogInfo("CIdentClient::GetAutoWifoInfo Leaving iRet = %d", *result);
    return *result;
}

UNUM32 CIdentClient::GetWifiIf(CIFList::CIF& wifiInterface)
{
    CWifiAdapterIfInfo_Send request;
    CWifiAdapterIfInfo_Recv reply;
    const UNUM32 result = Exchange(request, reply);
    if (result == 0)
        wifiInterface = reply.m_interface;
    return result;
}
