#pragma once

#include "common/core/Locks.h"
#include "common/core/SingleThreadSync.h"
#include "j2534/CopCondition.h"
#include "j2534/FilterList.h"
#include "j2534/J2534.h"
#include "j2534/Operation.h"
#include "j2534/ParameterList.h"
#include "j2534/PduItem.h"
#include "j2534/ReceiveBuffer.h"

#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class CJ2534Channel;
class CJ2534EventProcessor;

/// Gives up the channel's link before deleting it. The event thread calls virtual functions, so it must have ended
/// before any destructor of the channel runs.
struct ChannelDeleter
{
    void operator()(CJ2534Channel* pChannel) const;
};

using ChannelPtr = std::unique_ptr<CJ2534Channel, ChannelDeleter>;

/// Null when memory runs out.
template <class Channel>
ChannelPtr MakeChannel()
{
    return ChannelPtr(MakeOrNull<Channel>().release());
}

/// A pass-thru channel, carried by one D-PDU ComLogicalLink. A protocol class names the link's resource, sets its
/// ComParams, checks its messages and overrides whatever else its protocol needs.
///
/// The application's threads make the calls. The event thread runs AddResultData and, from there, ValidateMessageRead,
/// the received-message adjustment and PerformPostProcessing; it must not wait for a ComPrimitive, whose end only it
/// can report.
///
/// Lock order: m_mutexStopEventProcessor, a protocol class's own lock, the filter list's, m_mutexVCICallback, then any
/// one of the others here. m_mutexPeriodicMsgs is one of those, and nothing is locked while it is held.
class CJ2534Channel : public CJ2534
{
public:
    // The ids of the D-PDU IOCTLs. The server fills them in before the first channel exists.
    static inline UNUM32 PDU_IOCTL_RESET = 0;
    static inline UNUM32 PDU_IOCTL_CLEAR_TX_QUEUE = 0;
    static inline UNUM32 PDU_IOCTL_CLEAR_TX_PENDING = 0;
    static inline UNUM32 PDU_IOCTL_SUSPEND_TX_QUEUE = 0;
    static inline UNUM32 PDU_IOCTL_RESUME_TX_QUEUE = 0;
    static inline UNUM32 PDU_IOCTL_CLEAR_RX_QUEUE = 0;
    static inline UNUM32 PDU_IOCTL_READ_VBATT = 0;
    static inline UNUM32 PDU_IOCTL_SET_PROG_VOLTAGE = 0;
    static inline UNUM32 PDU_IOCTL_READ_PROG_VOLTAGE = 0;
    static inline UNUM32 PDU_IOCTL_GENERIC = 0;
    static inline UNUM32 PDU_IOCTL_SET_BUFFER_SIZE = 0;
    static inline UNUM32 PDU_IOCTL_GET_CABLE_ID = 0;
    static inline UNUM32 PDU_IOCTL_START_MSG_FILTER = 0;
    static inline UNUM32 PDU_IOCTL_STOP_MSG_FILTER = 0;
    static inline UNUM32 PDU_IOCTL_CLEAR_MSG_FILTER = 0;
    static inline UNUM32 PDU_IOCTL_SET_EVENT_QUEUE_PROPERTIES = 0;
    static inline UNUM32 PDU_IOCTL_SEND_BREAK = 0;

    CJ2534Channel();
    virtual ~CJ2534Channel();

    virtual J2534_LONG Initialize(UNUM32 hModule, UNUM32 protocolId, UNUM32 flags, UNUM32 baudRate);

    virtual J2534_LONG PassThruConnect(UNUM32 protocolId, UNUM32 flags, UNUM32 baudRate);
    /// After a failure it can be called again; if IsDeviceLost, that call succeeds.
    virtual J2534_LONG PassThruDisconnect();
    virtual J2534_LONG PassThruReadMsgs(PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout);
    virtual J2534_LONG PassThruWriteMsgs(PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout);
    /// Checks all messages first, then sends each run of equal ProtocolID and TxFlags as one ComPrimitive.
    virtual J2534_LONG PassThruWriteMsgsMultiple(PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout);
    virtual J2534_LONG PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval);
    virtual J2534_LONG PassThruStopPeriodicMsg(UNUM32 msgId);
    virtual J2534_LONG PassThruStartMsgFilter(UNUM32 filterType, PASSTHRU_MSG* pMask, PASSTHRU_MSG* pPattern,
                                              PASSTHRU_MSG* pFlowControl, J2534_ULONG* pFilterId);
    virtual J2534_LONG PassThruStopMsgFilter(UNUM32 filterId);
    virtual J2534_LONG PassThruIoctl(UNUM32 ioctlId, void* pInput, void* pOutput);

    UNUM32 GetProtocolID() const { return m_ulChannelProtocolID; }
    UNUM32 GetModuleHandle() const { return m_hModule; }
    UNUM32 GetLinkHandle() const { return m_hCLL; }

    /// False reports the loss of the device, from any thread: blocked calls return, also those of the companion.
    void SetDeviceConnected(bool connected);
    bool IsDeviceConnected() const { return m_bConnected; }
    bool IsDeviceLost() const { return m_bDeviceLost; }

    CJ2534ReceiveBuffer* GetJ2534ReceiveBuffer() const { return m_pReceiveBuffer; }
    CSingleThreadSync* GetJ2534ReadCon() const { return m_pReadCon; }
    J2534_LONG SetJ2534ReceiveBuffer(CJ2534ReceiveBuffer* pBuffer);
    J2534_LONG SetJ2534ReadCon(CSingleThreadSync* pReadCon);

    // For the callback and the event thread.

    /// m_mutexVCICallback must be held.
    void SignalEventProcessor();
    virtual J2534_LONG AddResultData(const CEventItemRef& item);
    /// `hCop` is the ComPrimitive that the error belongs to, or PDU_HANDLE_UNDEF for the link.
    void SetCopError(UNUM32 errorCode, UNUM32 extraErrorInfo, UNUM32 hCop = PDU_HANDLE_UNDEF);

    // For the parameter list and the filter list. Any thread may use the ComParams.

    /// Leaves *pValue alone when it fails.
    J2534_LONG GetJ2534ParameterValue(UNUM32 parameterId, UNUM32* pValue) const;
    std::vector<UNUM8> GetFunctMsgTable();
    T_PDU_ERROR LinkIoCtl(UNUM32 ioctlId, PDU_DATA_ITEM* pInput = nullptr) const;

    /// Fetches the link's ComParam anew into the cache.
    J2534_LONG GetPDUComParam(UNUM32 id);
    J2534_LONG GetPDUValue(UNUM32 id, UNUM32* pValue);
    /// Copies the value in its own width; for a byte field, *pSize receives that.
    J2534_LONG GetPDUValue(UNUM32 id, void* pValue, UNUM32* pSize);
    /// `pValue` points to a UNUM32 for every numeric type, and to `size` bytes for a byte field; it is never null.
    /// A value that the link has already is sent only with `force`. It takes effect with the next commit.
    J2534_LONG SetPduComParam(UNUM32 id, const void* pValue, UNUM32 size, bool force);
    /// Commits the ComParams. With `wait` it blocks until the device has done so, but succeeds after 2 s regardless.
    virtual J2534_LONG SendUpdateComPrimitive(bool wait);

protected:
    /// The room that GetPduPinData and GetPduCllCreateFlags may fill.
    static constexpr UNUM32 MaxPins = 2;
    static constexpr UNUM32 FlagBytes = 4;

    static constexpr const char* NoPinsToUse = "Error getting J1962 Pins value to use.";
    static constexpr const char* ValueRefused = "Error setting J2534 Parameter value.";

    /// A numeric ComParam to be set, and how its failure is reported.
    struct ComParamSetting
    {
        ComParam comParam;
        UNUM32 value;
        UNUM32 location;
        const char* message;
        const char* function = nullptr; ///< the name to report under, if not the operation's
    };

    /// One SET_CONFIG that copies values of this channel to a new companion. Parameters that this channel lacks are
    /// left out, and so is J1962_PINS if the companion is on those pins already.
    struct CompanionConfig
    {
        std::initializer_list<UNUM32> parameterIds;
        const char* message = "Error connecting to Channel.";
    };

    // What every protocol class supplies.

    virtual J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* pResource) = 0;
    virtual J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* pResource) = 0;
    /// Runs on each new link, before it is connected and before the parameter list is downloaded.
    virtual J2534_LONG SetProtocolConnectionComParameters() = 0;
    /// For a message to be sent, `rxStatus` is 0.
    virtual J2534_LONG ValidateMessage(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus);

    // What a protocol class may override.

    /// Fills pDLCPinData, which has room for MaxPins, and sets NumPinData.
    virtual J2534_LONG GetPduPinData(PDU_RSC_DATA* pResource);
    /// Fills pFlagData, which has room for FlagBytes, and sets NumFlagBytes.
    virtual J2534_LONG GetPduCllCreateFlags(PDU_FLAG_DATA* pFlags);
    virtual J2534_LONG ValidateJ2534ProtocolID(UNUM32 protocolId);
    virtual J2534_LONG ValidateMessageRead(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus);
    virtual J2534_LONG ValidateMessageWrite(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus);
    virtual J2534_LONG ValidateMessageProtocolID(UNUM32 protocolId, bool& rawCanOnIsoLink);
    virtual J2534_LONG ValidateDataSize(UNUM32 dataSize, UNUM32 min, UNUM32 max);
    /// Runs on the application's own message, after its checks.
    virtual J2534_LONG PerformProtocolAdjustments(PASSTHRU_MSG* pMsg);
    /// Runs on a received message after its checks; a failure drops it.
    virtual J2534_LONG PerformProtocolAdjustments(CJ2534PassThruMsg* pMsg);
    /// Runs once a received message is queued.
    virtual J2534_LONG PerformPostProcessing(CJ2534PassThruMsg* pMsg);
    /// Completes a ComPrimitive. `pData` is a copy of the message's *pSize bytes with room for one more, and TxFlag
    /// has FlagBytes bytes.
    virtual J2534_LONG AdjustCop(PASSTHRU_MSG* pMsg, UNUM32* pSize, UNUM8* pData, PDU_COP_CTRL_DATA* pControl);

    virtual J2534_LONG PassThruIoctl_GET_CONFIG(void* pInput);
    virtual J2534_LONG PassThruIoctl_SET_CONFIG(void* pInput);
    virtual J2534_LONG PassThruIoctl_FIVE_BAUD_INIT(void* pInput, void* pOutput);
    virtual J2534_LONG PassThruIoctl_FAST_INIT(void* pInput, void* pOutput);
    virtual J2534_LONG PassThruIoctl_CLEAR_TX_BUFFER();
    virtual J2534_LONG PassThruIoctl_CLEAR_RX_BUFFER();
    virtual J2534_LONG PassThruIoctl_CLEAR_PERIODIC_MSGS();
    virtual J2534_LONG PassThruIoctl_CLEAR_MSG_FILTERS();
    virtual J2534_LONG PassThruIoctl_CLEAR_FUNCT_MSG_LOOKUP_TABLE();
    virtual J2534_LONG PassThruIoctl_ADD_TO_FUNCT_MSG_LOOKUP_TABLE(void* pInput);
    virtual J2534_LONG PassThruIoctl_DELETE_FROM_FUNCT_MSG_LOOKUP_TABLE(void* pInput);
    virtual J2534_LONG PassThruIoctl_SW_CAN_HS();
    virtual J2534_LONG PassThruIoctl_SW_CAN_NS();
    virtual J2534_LONG PassThruIoctl_SET_POLL_RESPONSE(void* pInput);
    virtual J2534_LONG PassThruIoctl_BECOME_MASTER(void* pInput);
    virtual J2534_LONG PassThruIoctl_START_REPEAT_MESSAGE(void* pInput, void* pOutput);
    virtual J2534_LONG PassThruIoctl_QUERY_REPEAT_MESSAGE(void* pInput, void* pOutput);
    virtual J2534_LONG PassThruIoctl_STOP_REPEAT_MESSAGE(void* pInput);
    virtual J2534_LONG PassThruIoctl_PROTECT_J1939_ADDR(void* pInput);
    virtual J2534_LONG PassThruIoctl_J1850PWM_TERMINATION(void* pInput);

    // The link.

    /// Creates and connects the link on m_ulJ1962Pins. A failure leaves no link behind.
    virtual J2534_LONG ConnectToVehicle();
    virtual J2534_LONG DisconnectFromVehicle();
    /// What SET_CONFIG does for J1962_PINS once it has taken all its entries: closes the present link and companion,
    /// if any, and connects on `pins`. If the new connection fails, the channel is left without pins.
    J2534_LONG ConnectOnPins(UNUM32 pins);
    /// Gives up the link and the pins whatever the device answers, and reports nothing. For a call that fails after
    /// it has connected.
    void AbandonConnection();

    /// These serve GetPduResourceBusTypeId and GetPduResourceProtocolId, and report at `location` + 1 and + 2.
    static J2534_LONG LookUpBusType(const char* function, UNUM32 location, const char* name, PDU_RSC_DATA* pResource);
    static J2534_LONG LookUpProtocol(const char* function, UNUM32 location, const char* name, PDU_RSC_DATA* pResource);
    /// Serves GetPduPinData.
    static J2534_LONG GivePins(const char* function, UNUM32 location, PDU_RSC_DATA* pResource,
                               std::initializer_list<UNUM32> pins);
    UNUM32 GetFirstPin() const { return (m_ulJ1962Pins >> 8) & 0xFF; }
    UNUM32 GetSecondPin() const { return m_ulJ1962Pins & 0xFF; }
    /// For a bus of one wire, whose pin the application may give in either place.
    UNUM32 GetOnlyPin() const { return GetFirstPin() != 0 ? GetFirstPin() : GetSecondPin(); }

    /// Serves ValidateMessage. An `exempt` message may have any size.
    J2534_LONG CheckSize(const char* function, UNUM32 location, UNUM32 dataSize, UNUM32 min, UNUM32 max,
                         bool exempt = false);

    // SET_CONFIG.

    /// Where a SET_CONFIG reports: the checks of the list at `list` and the step after it, the connection on new pins
    /// at `connect`.
    struct ConfigLocations
    {
        UNUM32 list;
        UNUM32 connect;
    };

    /// The SET_CONFIG of every protocol. Checks the list, keeps J1962_PINS for the end and gives each other entry in
    /// turn to TakeConfig; the first failure ends the call, and the entries before it stay taken. Then connects on new
    /// pins, if there are any, and calls `commit` if there is a link, telling it whether the link is new. When that
    /// fails, a link made here is given up. With `overrides`, the application's override rows may first replace each
    /// value, in the caller's list.
    J2534_LONG SetConfig(CJ2534Operation& op, const SCONFIG_LIST* pList, ConfigLocations locations,
                         const std::function<J2534_LONG(bool newLink)>& commit, bool overrides = false);
    /// Takes one entry of SET_CONFIG other than J1962_PINS: the parameter list stores it, and DATA_RATE is also the
    /// baud rate. A protocol that keeps parameters of its own, or refuses some, overrides it.
    virtual J2534_LONG TakeConfig(CJ2534Operation& op, const SCONFIG& config);
    /// Downloads and commits the parameter list. Reports at `location` and the step after it.
    J2534_LONG CommitParameters(CJ2534Operation& op, UNUM32 location, bool wait = false);

    J2534_LONG SetComParam(ComParam comParam, UNUM32 value, bool force = false);
    /// Sets them in order and stops at the first failure.
    J2534_LONG SetComParams(CJ2534Operation& op, std::initializer_list<ComParamSetting> settings);

    // ComPrimitives.

    /// Sends `numMsgs` messages with the flags of the first, every `cycleTime` ms unless that is 0. If `timeout` is
    /// not 0, the caller must wait for the handle.
    virtual J2534_LONG SendSendOnlyComPrimitive(PASSTHRU_MSG* pMsg, UNUM32* pHandle, UNUM32 cycleTime, UNUM32 timeout,
                                                bool rawCanOnIsoLink, UNUM32 numMsgs);
    /// `pMsg` may be null. Waits 5 s for the end and succeeds however that was, unless the device is lost;
    /// m_eStartCommOutcome tells more.
    virtual J2534_LONG SendStartComComPrimitive(PASSTHRU_MSG* pMsg, bool expectResponse);
    virtual J2534_LONG SendRecvOnlyPrimitive();

    // Periodic messages.

    virtual J2534_LONG StartPeriodicMsgEx(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval);
    virtual J2534_LONG StopPeriodicMsgEx(UNUM32 msgId);
    /// PassThruStartPeriodicMsg for a class whose periodic messages run on a companion: a second channel, with a link
    /// of its own, that delivers into this one's receive buffer. The first call creates and configures it.
    J2534_LONG StartPeriodicMsgOnCompanion(ChannelPtr (*create)(), std::initializer_list<CompanionConfig> configs,
                                           PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval);

    UNUM32 m_hModule = 0;
    std::atomic<UNUM32> m_hCLL{0}; ///< 0 while there is no link
    UNUM32 m_ulChannelProtocolID = 0;
    UNUM32 m_ulConnectFlags = 0;
    std::atomic<UNUM32> m_ulBaudRate{0};
    std::atomic<UNUM32> m_ulJ1962Pins{0}; ///< 0 while not set
    std::atomic<bool> m_bConnected{false};
    bool m_bPeriodicOnly = false; ///< this is a companion

    /// Both exist from PassThruConnect on.
    std::unique_ptr<CJ2534ParameterList> m_pParameterList;
    std::unique_ptr<CJ2534FilterList> m_pFilterList;

    boost::recursive_mutex m_mutexStartComm;
    UNUM32 m_hStartCommCoP = 0;                           ///< under m_mutexStartComm
    CopOutcome m_eStartCommOutcome = CopOutcome::Pending; ///< for the thread that started it

    /// The functional addresses of a J1850 PWM channel. Take no other lock while holding this one.
    boost::mutex m_mutexFunctMsgTable;
    std::vector<UNUM8> m_vecFunctMsgTable;

private:
    friend struct ChannelDeleter;

    static constexpr UNUM32 MaxComParams = 200;

    class CWriteClock;

    J2534_LONG CreateLists(CJ2534Operation& op);
    J2534_LONG CreateLink(CJ2534Operation& op);
    J2534_LONG BringLinkOnline(CJ2534Operation& op);
    J2534_LONG SetConnectionComParameters();
    J2534_LONG StartEventProcessor(CJ2534Operation& op);
    void StopEventProcessor();
    /// Null once the link is closed; stopped while it is being closed.
    std::shared_ptr<CJ2534EventProcessor> GetEventProcessor() const;
    T_PDU_ERROR DestroyLink();
    bool DetectDeviceLoss();

    PDU_PARAM_ITEM* FindComParam(UNUM32 id);
    void ReleaseComParams();
    static J2534_LONG CheckConfigList(CJ2534Operation& op, UNUM32 location, const SCONFIG_LIST* pList);
    J2534_LONG ApplyConfig(CJ2534Operation& op, UNUM32 location, std::optional<UNUM32> pins,
                           const std::function<J2534_LONG()>& commit);
    J2534_LONG ClearAfterFormatChange(CJ2534Operation& op);
    bool IsMixedFormat() const;

    J2534_LONG BeginWrite(CJ2534Operation& op, const PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32& count);
    J2534_LONG PrepareMessage(CJ2534Operation& op, PASSTHRU_MSG& msg, bool& rawCanOnIsoLink);
    J2534_LONG WriteSingle(CJ2534Operation& op, PASSTHRU_MSG& msg, J2534_ULONG& sent, const CWriteClock& clock);
    J2534_LONG WriteRun(CJ2534Operation& op, PASSTHRU_MSG* pMsg, UNUM32 count, J2534_ULONG& sent,
                        const CWriteClock& clock);
    J2534_LONG WithdrawRun(CJ2534Operation& op, UNUM32 hCop, UNUM32 count, J2534_ULONG& sent, UNUM32 timeout);
    J2534_LONG ConcludeWrite(CJ2534Operation& op, UNUM32 hCop, CopOutcome outcome, const CWriteClock& clock);
    struct CopError
    {
        UNUM32 code;
        UNUM32 extraInfo;
    };
    /// The error recorded since the write began, if it is that of the link or of this ComPrimitive; else code 0.
    CopError CopErrorOf(UNUM32 hCop) const;

    J2534_LONG FollowCop(CJ2534Operation& op, UNUM32 location, UNUM32 hCop, bool awaited, bool send);
    CopOutcome WaitForCop(UNUM32 hCop, UNUM32 milliseconds);
    CopOutcome StopWaitingForCop(UNUM32 hCop, bool send);
    CopOutcome AwaitCop(UNUM32 hCop, UNUM32 milliseconds, bool send);

    J2534_LONG AddPackedResult(const CEventItemRef& item);
    J2534_LONG CreatePassThruMessageFromPDUDataBytes(const CEventItemRef& item, UNUM32 numBytes, UNUM8* pBytes,
                                                     UNUM32 timestamp);
    J2534_LONG ReadMessages(CJ2534Operation& op, PASSTHRU_MSG* pMsg, UNUM32 requested, J2534_ULONG& count,
                            UNUM32 timeout);

    J2534_LONG ConnectCompanion(CJ2534Operation& op, CJ2534Channel& companion,
                                std::initializer_list<CompanionConfig> configs);
    void SetCompanion(std::shared_ptr<CJ2534Channel> pCompanion);
    /// Null while there is none. Whoever lets go of the last copy ends the companion, which waits for the callback
    /// thread, so no lock may be held then.
    std::shared_ptr<CJ2534Channel> GetCompanion() const;
    /// The channel that carries the periodic messages, held as `GetCompanion` holds the companion: this one, the
    /// companion, or null before the first message; with `ownWhenNone`, this one from then on when there is none yet.
    std::shared_ptr<CJ2534Channel> GetPeriodicChannel(bool ownWhenNone);
    J2534_LONG DispatchIoctl(UNUM32 ioctlId, void* pInput, void* pOutput);

    // Each takes m_mutexPeriodicMsgs for itself.
    std::size_t CountPeriodicMsgs() const;
    /// None while the list is empty.
    std::optional<UNUM32> FirstPeriodicMsg() const;
    bool HasPeriodicMsg(UNUM32 msgId) const;
    /// Its first entry, if it is still there.
    void ErasePeriodicMsg(UNUM32 msgId);
    void ClearPeriodicMsgs();

    CJ2534ReceiveBuffer m_ReceiveBuffer;
    CSingleThreadSync m_ReadCon;
    CJ2534ReceiveBuffer* m_pReceiveBuffer = &m_ReceiveBuffer; ///< a companion's is its owner's
    CSingleThreadSync* m_pReadCon = &m_ReadCon;               ///< likewise

    /// Changed under m_mutexVCICallback and m_mutexEventProcessor, read under either. A call that uses it outside
    /// m_mutexVCICallback holds it through GetEventProcessor, since a disconnection on another thread may stop it.
    std::shared_ptr<CJ2534EventProcessor> m_pEventProcessor;
    mutable boost::mutex m_mutexEventProcessor;
    /// Held across the whole of StopEventProcessor, before m_mutexVCICallback. Nothing on the event thread takes it.
    boost::mutex m_mutexStopEventProcessor;
    CCopCondition m_WriteCon;
    UNUM32 m_hRecvOnlyCoP = 0;
    /// The link's last error event since the present write began. An earlier ComPrimitive's error may come late, so
    /// the write looks at its handle too. The lock keeps the three together; nothing is locked while it is held.
    mutable boost::mutex m_mutexCopError;
    std::atomic<UNUM32> m_ulCopErrorCode{0};
    std::atomic<UNUM32> m_ulCopExtraErrorInfo{0};
    std::atomic<UNUM32> m_hCopErrorCoP{PDU_HANDLE_UNDEF};

    /// The present link's ComParams by id, fetched on first use. The lock is held across their D-PDU calls.
    boost::recursive_mutex m_mutexComParams;
    std::array<PduItemPtr<PDU_PARAM_ITEM>, MaxComParams> m_apParamItems;

    /// Orders the report of a loss against the end of a connection and the change of the companion.
    mutable boost::mutex m_mutexConnected;
    std::atomic<bool> m_bDeviceLost{false};
    /// Changed and read under m_mutexConnected. A call that uses it outside the lock holds it through GetCompanion,
    /// since a disconnection on another thread may let it go.
    std::shared_ptr<CJ2534Channel> m_pCompanion;

    /// Null before the first periodic message; then this or the companion. Changed and read under m_mutexConnected.
    CJ2534Channel* m_pPeriodicChannel = nullptr;
    /// The handles of their ComPrimitives, which serve as MsgIDs. The lock is held for a look-up or a change alone,
    /// never across a D-PDU call, since a disconnection on another thread empties the list.
    std::vector<UNUM32> m_lstPeriodicMsgs;
    mutable boost::mutex m_mutexPeriodicMsgs;
};
