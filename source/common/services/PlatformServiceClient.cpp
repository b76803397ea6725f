#include "common/services/PlatformServiceClient.h"

#include "common/core/Log.h"
#include "common/net/TraceRoute.h"
#include "common/records/ControlRecords.h"

#include <boost/thread/thread.hpp>

#include <algorithm>
#include <cstdint>
#include <list>
#include <string_view>

bool g_bCombinedClientServer = false;

namespace
{

constexpr int ConnectAttempts = 20;
constexpr int ConnectPauseMs = 250;

/// The time in which three times the request would pass at 500,000 bytes a second.
unsigned int TimeoutFor(const CArchiveBuffer& request)
{
    constexpr unsigned long long BytesPerSecond = 500000;
    unsigned int length = 0;
    request.GetData(length);
    return static_cast<unsigned int>(std::uint64_t{length} * 3U * 1000U / BytesPerSecond);
}

/// An error line. If its format has a "%s", that comes first and takes the remote address.
struct FailureText
{
    template <typename... TNumbers>
    void Log(const char* remote, TNumbers... numbers) const
    {
        if (std::string_view(format).find("%s") != std::string_view::npos)
            LogError(format, remote, numbers...);
        else if constexpr (sizeof...(numbers) != 0)
            LogError(format, numbers...);
        else
            LogError("%s", format);
    }

    const char* format;
};

} // namespace

struct CPlatformServiceClient::ExchangeTexts
{
    FailureText serialize, encrypt, waiting, transport, decrypt, deserialize, result;
};

CPlatformServiceClient::CPlatformServiceClient(CSharedError& sharedError) : m_riSharedError(sharedError) {}

CPlatformServiceClient::~CPlatformServiceClient() = default;

int CPlatformServiceClient::SetTransferParms(const char* remote, const char* bind, unsigned int keySet,
                                             unsigned int keyIndex)
{
    if (remote == nullptr || bind == nullptr)
        return ServiceError::Failed;

    const CLock lock(m_mutexSocket);
    m_transferParms = {remote, bind, keySet, keyIndex};
    return 0;
}

CPlatformServiceClient::TransferParms CPlatformServiceClient::GetTransferParms() const
{
    const CLock lock(m_mutexSocket);
    return m_transferParms;
}

std::string CPlatformServiceClient::GetRemoteAddress() const
{
    const CLock lock(m_mutexSocket);
    return m_transferParms.m_strRemoteAddress;
}

void CPlatformServiceClient::SetSocket(std::unique_ptr<CClientSocket> socket)
{
    const CLock lock(m_mutexSocket);
    m_pClientSocket.swap(socket);
}

int CPlatformServiceClient::Initialize(unsigned int port, bool persistent)
{
    const CRecursiveLock requestLock(m_mutexRequest);
    if (m_pClientSocket)
        return ServiceError::Failed;

    TransferParms parms;
    {
        const CLock lock(m_mutexSocket);
        if (m_transferParms.m_strRemoteAddress.empty() || m_transferParms.m_strBindAddress.empty())
            return ServiceError::Failed;
        if (m_transferParms.m_strRemoteAddress == "localhost")
            m_transferParms.m_strRemoteAddress = "127.0.0.1";
        parms = m_transferParms;
    }

    // Stored before it connects, so that an abort can end the attempt.
    SetSocket(std::make_unique<CClientSocket>(persistent));
    const UNUM32 result = m_pClientSocket->Initialize(this, CIFTypes::TCP_SOCKET, parms.m_strRemoteAddress.c_str(),
                                                      parms.m_strBindAddress.c_str(), port, false);
    if (result != 0)
        CloseConnection(true);
    return static_cast<int>(result);
}

int CPlatformServiceClient::Uninitialize()
{
    const CRecursiveLock lock(m_mutexRequest);
    const bool lost = m_pClientSocket && m_riSharedError.IsSet();
    if (lost)
        LogInfo("PltClt::Uninitialize Transport Error Forcing Shutdown");
    return CloseConnection(lost);
}

int CPlatformServiceClient::CloseConnection(bool force)
{
    const CRecursiveLock lock(m_mutexRequest);
    if (!m_pClientSocket)
        return ServiceError::Failed;

    const UNUM32 result = m_pClientSocket->Shutdown(force);
    SetSocket(nullptr);
    return static_cast<int>(result);
}

int CPlatformServiceClient::SendRecvArchiveBuffer(CArchiveBuffer& out, CArchiveBuffer& in, CSerialize& request,
                                                  CResponse& response, unsigned int timeoutMs)
{
    static constexpr ExchangeTexts Texts{
        {"PltClt::SendRecv_ArchiveBuffer [%s] Error Serializing Object"},
        {"PltClt::SendRecv_ArchiveBuffer [%s] Error Encrypting Object"},
        {"PltClt::SendRecv_ArchiveBuffer [%s] Waiting for VCI to Init Count = %d"},
        {"PltClt::SendRecv_ArchiveBuffer [%s] iRet = %d - ObjId = %d"},
        {"PltClt::SendRecv_ArchiveBuffer [%s] Error Decrypting Object"},
        {"PltClt::SendRecv_ArchiveBuffer [%s] Error DeSerializing Object"},
        {"PltClt::SendRecv_ArchiveBuffer RespObj.m_iRet [%s] iRet = %d"},
    };
    return SendRecv(out, in, request, response, timeoutMs, Texts);
}

int CPlatformServiceClient::SendRecvArchiveBuffer(CArchiveBuffer& out, CArchiveBuffer& in, CResponse& request,
                                                  CResponse& response, unsigned int timeoutMs)
{
    static constexpr FailureText Unserializable{"PltClt::SendRecv_ArchiveBuffer_1 Error Serializing Object"};
    static constexpr ExchangeTexts Texts{
        Unserializable,
        Unserializable,
        {"PltClt::SendRecv_ArchiveBuffer [%s] Waiting for VCI to Init - Count = %d"},
        {"PltClt::SendRecv_ArchiveBuffer_1 %d - ObjId = %d"},
        {"PltClt::SendRecv_ArchiveBuffer_1 Error Decrypting Object"},
        Unserializable,
        {"PltClt::SendRecv_ArchiveBuffer_1 RespObj.m_iRet iRet = %d"},
    };
    return SendRecv(out, in, request, response, timeoutMs, Texts);
}

int CPlatformServiceClient::SendRecv(CArchiveBuffer& out, CArchiveBuffer& in, CSerialize& request, CResponse& response,
                                     unsigned int timeoutMs, const ExchangeTexts& texts)
{
    const CRecursiveLock lock(m_mutexRequest);
    if (!m_pClientSocket)
        return ServiceError::Failed;
    if (const int error = m_riSharedError.Get())
        return error;

    const TransferParms parms = GetTransferParms();
    const char* const remote = parms.m_strRemoteAddress.c_str();
    const auto fail = [remote](const FailureText& text) {
        text.Log(remote);
        return ServiceError::Failed;
    };

    if (!request.Serialize(out))
        return fail(texts.serialize);
    if (parms.m_uiKeySet != 0 && parms.m_uiKeyIndex != 0 && !out.Encrypt(parms.m_uiKeySet, parms.m_uiKeyIndex))
        return fail(texts.encrypt);

    if (timeoutMs == ComputedTimeout)
        timeoutMs = TimeoutFor(out);
    if (const UNUM32 error = SendRecvWhenListening(out, in, timeoutMs, texts, remote))
    {
        texts.transport.Log(remote, error, request.m_uiCmd);
        m_riSharedError.SetByFailure();
        return ServiceError::CommunicationLost;
    }

    if (in.IsEncrypted())
    {
        if (!in.Decrypt(parms.m_uiKeySet, parms.m_uiKeyIndex))
            return fail(texts.decrypt);
        in.Reset(false);
    }
    if (!response.Serialize(in))
        return fail(texts.deserialize);

    if (response.m_iRet != 0)
        texts.result.Log(remote, response.m_iRet);
    return response.m_iRet;
}

UNUM32 CPlatformServiceClient::SendRecvWhenListening(CArchiveBuffer& out, CArchiveBuffer& in, unsigned int timeoutMs,
                                                     const ExchangeTexts& texts, const char* remote)
{
    for (int attemptsLeft = ConnectAttempts; attemptsLeft > 0; --attemptsLeft)
    {
        const UNUM32 result = m_pClientSocket->SendRecv_ArchiveBuffer(out, in, timeoutMs);
        if (result != ClientSocketError::ConnectionRefused)
            return result;
        texts.waiting.Log(remote, attemptsLeft);
        boost::this_thread::sleep_for(boost::chrono::milliseconds(ConnectPauseMs));
    }
    return ClientSocketError::ConnectionRefused;
}

int CPlatformServiceClient::AbortCommunication()
{
    LogInfo("PltClt::AbortCommunication Entering");
    {
        const CLock lock(m_mutexSocket);
        if (m_pClientSocket)
        {
            LogInfo("PltClt::AbortCommunication [%s]", m_transferParms.m_strRemoteAddress.c_str());
            m_riSharedError.SetReported(ServiceError::CommunicationLost);
            m_pClientSocket->m_bAbort = true;
        }
        else
        {
            LogInfo("PltClt::AbortCommunication m_pClientSocket == NULL");
        }
    }
    LogInfo("PltClt::AbortCommunication Leaving");
    return 0;
}

int CPlatformServiceClient::GetServiceVersion(VCI_VERSION_ITEM& item)
{
    const CRecursiveLock lock(m_mutexRequest);
    CGetServiceVersion_Send request;
    CGetServiceVersion_Recv reply;
    const int result = Exchange(request, reply);
    if (result == 0)
        item = m_ServiceVersion = reply.m_version;
    return result;
}

int CPlatformServiceClient::ShutdownService(const char*, const char*, unsigned int port)
{
    const CRecursiveLock lock(m_mutexRequest);
    // A connection that the caller has prepared stays open.
    if (m_pClientSocket)
        return ServiceError::Failed;

    CShutdown_Send request(false);
    CShutdown_Recv reply;
    return Request(port, request, reply);
}

int CPlatformServiceClient::CheckAddress(const char* remote, std::string& local)
{
    const CRecursiveLock lock(m_mutexRequest);
    const auto cached = remote != nullptr ? m_mapAddressCache.find(remote) : m_mapAddressCache.end();
    if (cached == m_mapAddressCache.end())
        return ServiceError::Failed;
    local = cached->second;
    return 0;
}

int CPlatformServiceClient::TraceRoute(char* remote, std::string& local)
{
    const CRecursiveLock lock(m_mutexRequest);
    if (remote == nullptr)
        return ServiceError::Failed;
    if (CheckAddress(remote, local) == 0)
        return 0;

    const auto isOnSubnet = [&local](const std::string& address) {
        return IsAddressOnSubnet(address.c_str(), local) != 0;
    };
    if (!isOnSubnet(remote))
    {
        std::list<std::string> hops;
        TraceRoute_fn(remote, hops);
        if (std::none_of(hops.begin(), hops.end(), isOnSubnet))
            return ServiceError::Failed;
    }
    m_mapAddressCache[remote] = local;
    return 0;
}

int CPlatformServiceClient::OnErrorDetected(int)
{
    return 0;
}
