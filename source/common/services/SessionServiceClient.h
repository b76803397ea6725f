#pragma once

#include "common/records/A2DRecords.h"
#include "common/services/Event.h"
#include "common/services/PlatformServiceClient.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CConfig;
class CConfigureA2DStreaming_Send;
class CConnectionStats;
class CGetA2dPinVoltages_Recv;
class CGetA2dPinVoltages_Send;
class CGetSelfTestResults_Recv;
class CLogFiles_Recv;
class CReadA2D_Recv;
class CReadA2D_Send;
class CSessionList;

/// Who opens a session.
namespace SessionClientType
{
constexpr UNUM32 Runtime = 1;
constexpr UNUM32 CommandTransport = 2;
} // namespace SessionClientType

/// The client of the session service. It holds any number of device sessions and passes their events to one listener.
/// Any thread may call it. A request for a session that it does not hold gives -1.
///
/// `Initialize`, `Uninitialize` and `AbortCommunication` hide those of the base on purpose: the base's act on the
/// connection to the service, which the sessions borrow for their keep-alives.
class CSessionServiceClient : public CPlatformServiceClient, public IEvent
{
public:
    class CSessionClient;

    /// The client starts out initialised.
    explicit CSessionServiceClient(CSharedError& sharedError);
    ~CSessionServiceClient() override;

    int Initialize();
    /// Ends every session, in the order of their ids.
    int Uninitialize();

    /// Opens a session. Even when that fails, `listener` becomes the listener of all sessions. The four texts stay as
    /// they are unless the service's reply carries them. `uiIfType` is a `VCI_IF_TYPE`; USB goes without keep-alives.
    int CreateConnection(unsigned int& sessionId, IEvent* listener, std::string& text1, std::string& text2,
                         std::string& text3, std::string& text4, unsigned int uiUniqueId, unsigned int uiClientType,
                         unsigned int uiIfType);

    /// Ends a session and joins its threads, so the caller must hold no lock that the listener takes. A non-zero
    /// `error` becomes the shared error first, and the device is then not told.
    int DeleteConnection(unsigned int sessionId, unsigned int shutdownOpts, int error);
    /// Ends a session as `DeleteConnection` does, but first takes back the error that the transport failure of a
    /// request has left, and only that one (an abort's stays), so that the device is told. For the session of a connect
    /// that has failed at one of its requests while the device has not been found lost. A loss may land meanwhile
    /// without setting the error, or set the same error while it is taken back, so `isLost` is asked afterwards; when
    /// it answers true, the error is set and the device is not told.
    int StopConnection(unsigned int sessionId, unsigned int shutdownOpts, const std::function<bool()>& isLost);

    /// Empties `list` and reads into it the sessions of all the device's clients.
    int GetActiveSessions(CSessionList& list);

    /// Aborts the first session and this client's own exchange, without waiting for either. Without a session it
    /// aborts nothing and gives -1.
    int AbortCommunication();

    int GetConfigVs(unsigned int sessionId, unsigned int group, CConfig& config);
    int RunSelfTestVs(unsigned int sessionId, CGetSelfTestResults_Recv& results);
    int CheckReproItemVs(unsigned int sessionId, unsigned int item, unsigned int& status, std::string& error);
    int SetLogging(unsigned int sessionId, unsigned int mask);
    int GetLogging(unsigned int sessionId, unsigned int* mask);
    int GetLogFiles(unsigned int sessionId, unsigned int which, CLogFiles_Recv& files);

    /// Starts the transport tests of the `CConnectionStats` directions in `mask`; 0 ends them.
    int TestConnection(unsigned int sessionId, unsigned int mask, int socketType, unsigned int packetSize);
    int GetConnectionStats(unsigned int sessionId, CConnectionStats& stats);

    // These three travel in the clear, also on an enciphered session.
    int GetA2D(unsigned int sessionId, CReadA2D_Send& request, CReadA2D_Recv& reply);
    int ConfigureA2DStreaming(unsigned int sessionId, CConfigureA2DStreaming_Send& request,
                              CConfigureA2DStreaming_Recv& reply);
    int GetDlcPinVoltages(unsigned int sessionId, CGetA2dPinVoltages_Send& request, CGetA2dPinVoltages_Recv& reply);

    int OnEvent(unsigned int type, unsigned int subType) override;
    int OnData(CSerialize* record) override;

    // These three serve only with `g_bCombinedClientServer`, and give -1 without.
    int EnableEvents(bool enable);
    int NotifyEvent(unsigned int type, unsigned int subType);
    int NotifyData(CSerialize* record);

private:
    /// Shared, so that a session outlives a request that overlaps its deletion.
    using SessionPtr = std::shared_ptr<CSessionClient>;

    SessionPtr FindSession(unsigned int sessionId) const;
    SessionPtr TakeSession(unsigned int sessionId);
    std::pair<unsigned int, SessionPtr> FirstSession() const;
    void StoreSession(unsigned int sessionId, SessionPtr session);

    template <typename TCall>
    int CallSession(unsigned int sessionId, TCall call);
    template <typename TCall>
    int CallSessionTraced(const char* operation, unsigned int sessionId, TCall call);
    template <typename TCall>
    int CallSessionInTheClear(const char* operation, unsigned int sessionId, TCall call);

    /// Held across starts, joins and exchanges. Nothing that a listener may call takes it.
    boost::recursive_mutex m_mutexClient;
    bool m_bStarted = false;
    const bool m_bNoKeepAlive = false;

    /// Held only for a look-up or a change of the map.
    mutable boost::mutex m_mutexSessions;
    std::map<unsigned int, SessionPtr> m_mapSessions;

    std::atomic<IEvent*> m_pEventListener{nullptr};
    std::atomic<bool> m_bEventsEnabled{false};
};
