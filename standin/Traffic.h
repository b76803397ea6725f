#pragma once

#include "common/core/Locks.h"
#include "common/records/Serialize.h"
#include "standin/Socket.h"

#include <boost/thread/condition_variable.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <limits>
#include <list>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace standin
{

/// One request as it arrived.
struct Request
{
    bool Read(CSerialize& record) const;

    UNUM16 port = 0;
    UNUM32 id = 0; ///< Without the cipher bit.
    bool enciphered = false;
    Bytes bytes; ///< From the identifier on; deciphered, and then with the cipher's padding.
};

/// How the device misbehaves over one request. Only a delayed or held request takes effect.
struct Fault
{
    enum class Kind
    {
        Result,
        Reply,
        Delay,
        Hold,
        HalfFrame,
        Truncated,
        Close,
        Reset
    };

    /// The proper reply, blank, with this result.
    static Fault Result(SNUM32 result) { return {Kind::Result, result, {}}; }
    /// This record, in the clear, in place of the reply.
    static Fault Reply(CSerialize& record) { return Raw(FrameOf(record)); }
    /// These bytes, which need not be a frame, in place of the reply.
    static Fault Raw(const Bytes& bytes) { return {Kind::Reply, 0, bytes}; }
    static Fault Delay(std::chrono::milliseconds time) { return {Kind::Delay, static_cast<SNUM32>(time.count()), {}}; }
    /// Silence until `CTraffic::Release`.
    static Fault Hold() { return {Kind::Hold, 0, {}}; }
    /// Half of a reply, and then silence.
    static Fault HalfFrame() { return {Kind::HalfFrame, 0, {}}; }
    /// A whole frame with the identifier of the proper reply and nothing after it, clear or enciphered as that reply.
    static Fault Truncated() { return {Kind::Truncated, 0, {}}; }
    static Fault Close() { return {Kind::Close, 0, {}}; }
    static Fault Reset() { return {Kind::Reset, 0, {}}; }

    Kind kind;
    SNUM32 value;
    Bytes bytes;
};

/// What all servers of one stand-in share: the cipher values, the requests that came and the faults to come.
/// Any thread may use it. Requests are named by their message identifiers.
class CTraffic
{
public:
    static constexpr std::size_t Always = std::numeric_limits<std::size_t>::max();
    static constexpr UNUM16 AnyPort = 0;

    /// A device that runs for long should not keep its requests.
    CTraffic(UNUM32 keySet, UNUM32 keyIndex, bool keepRequests);

    /// Lets the next `times` such requests suffer the fault. Faults for one request take their turns in order.
    void Script(UNUM32 id, const Fault& fault, std::size_t times = 1, UNUM16 port = AnyPort);
    /// Lets the request that arrives at this place suffer the fault, whatever it is: 0 is the first that arrives after
    /// the construction or the latest `ClearRequests`. It goes before any fault scripted for its identifier.
    void ScriptAt(std::size_t place, const Fault& fault);
    /// Lets the record that the device pushes at this place suffer the fault: 0 is the first pushed after the
    /// construction or the latest `ClearRequests`, on a protocol session's event connection or a session's upstream
    /// connection. A reset ends that connection there, once what was pushed before has been sent; half a frame sends
    /// half of the record and nothing after it on that connection; a reply goes in place of the record.
    /// Throws `std::invalid_argument` for any other kind.
    void ScriptPushAt(std::size_t place, const Fault& fault);
    /// Also forgets the faults scripted by place.
    void ClearScript();
    /// Lets the requests that are held at this moment go on.
    void Release() { ++m_uiReleases; }

    // A request is listed on arrival, before it takes effect.
    std::vector<Request> Requests() const;
    std::vector<Request> Requests(UNUM32 id) const;
    std::size_t Count(UNUM32 id) const;
    /// Waits until `count` such requests are listed; false when the time runs out.
    bool WaitFor(UNUM32 id, std::size_t count = 1, std::chrono::seconds limit = std::chrono::seconds(20)) const;
    void ClearRequests();
    /// The records pushed since the construction or the latest `ClearRequests`.
    std::size_t CountPushes() const;

    /// The latest request of this kind. Throws when there is none that can be read.
    template <typename TRecord>
    TRecord Last() const
    {
        TRecord record;
        const std::vector<Request> requests = Requests(record.m_uiCmd);
        if (requests.empty() || !requests.back().Read(record))
            throw std::runtime_error("no readable request " + std::to_string(record.m_uiCmd));
        return record;
    }

    // For the servers.
    bool Decipher(CArchiveBuffer& frame) const { return frame.Decrypt(m_uiKeySet, m_uiKeyIndex); }
    bool Encipher(CArchiveBuffer& frame) const { return frame.Encrypt(m_uiKeySet, m_uiKeyIndex); }
    UNUM32 CountReleases() const { return m_uiReleases; }
    /// Lists the request and gives the fault that it is to suffer.
    std::optional<Fault> Admit(const Request& request);
    /// Counts a pushed record and gives the fault that it is to suffer.
    std::optional<Fault> AdmitPush();

private:
    struct ScriptedFault
    {
        UNUM32 id;
        UNUM16 port;
        std::size_t times;
        Fault fault;
    };

    std::size_t CountLocked(UNUM32 id) const;

    const UNUM32 m_uiKeySet;
    const UNUM32 m_uiKeyIndex;
    const bool m_bKeepRequests;
    std::atomic<UNUM32> m_uiReleases{0};

    mutable boost::mutex m_mutex;
    mutable boost::condition_variable m_cndArrival;
    std::vector<Request> m_requests;
    std::size_t m_uiArrivals = 0; ///< since the latest `ClearRequests`
    std::list<ScriptedFault> m_script;
    std::map<std::size_t, Fault> m_mapPlacedFaults;
    std::size_t m_uiPushes = 0; ///< since the latest `ClearRequests`
    std::map<std::size_t, Fault> m_mapPushFaults;
};

} // namespace standin
