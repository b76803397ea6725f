#pragma once

#include "j2534/PduItem.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Bytes = std::vector<UNUM8>;

/// A D-PDU library inside the test, bound in CPDUAPILoader while it exists. It keeps the rules that the pass-thru
/// side must live with: callbacks on a thread of their own and only when a queue turns non-empty, calls that wait for
/// that thread, and items known by their address. An item released twice, or never, fails the test.
class CFakePdu
{
public:
    static constexpr UNUM32 Module = 7;

    struct Cop
    {
        UNUM32 handle;
        T_PDU_COPT type;
        Bytes data;
        Bytes txFlags;
        UNUM32 time;
        SNUM32 sendCycles;
        UNUM32 tempParamUpdate;
    };

    struct Link
    {
        std::string busType;
        std::string protocol;
        std::vector<UNUM32> pins;
        bool online = false;
        std::map<std::string, UNUM32> comParams; ///< those that were set, by short name
        std::vector<PDU_IO_FILTER_DATA> filters;
        std::vector<std::map<std::string, UNUM32>> responseTable;
        std::vector<Cop> sends;
    };

    struct Result
    {
        Bytes data;
        Bytes rxFlags = {0, 0, 0, 0};
        Bytes header = {}; ///< without any, the result has no extra information
        UNUM32 responseId = 0;
        UNUM32 timestamp = 0;
    };

    CFakePdu();
    ~CFakePdu();

    /// Makes every call of `function` (or, for an IOCTL, of its short name) answer `result`; 0 ends that.
    void Fail(const std::string& function, T_PDU_ERROR result);
    /// From now on a send stays pending until the test ends it.
    void HoldSends();
    /// Runs inside each PDUCancelComPrimitive, in place of the CANCELLED status.
    void OnCancel(std::function<void(UNUM32 hCop)> action);

    void PushResult(UNUM32 hLink, const Result& result);
    void PushStatus(UNUM32 hLink, UNUM32 hCop, T_PDU_STATUS status);
    void PushError(UNUM32 hLink, UNUM32 hCop, T_PDU_ERR_EVT code, UNUM32 extra);
    void PushItemWithoutData(UNUM32 hLink, T_PDU_IT type, UNUM32 hCop);
    /// Hands out an item that another owns, such as the real library's code; `release` runs when it is destroyed.
    void PushItem(UNUM32 hLink, PDU_EVENT_ITEM& event, std::function<void()> release);
    /// Cancels all ComPrimitives and refuses further commands. Only with `report` does the module's error item come.
    void LoseDevice(bool report = true);

    /// A result as it comes out of PDUGetEventItem.
    CEventItemRef MakeResult(const Result& result);

    std::vector<UNUM32> Links();
    Link GetLink(UNUM32 hLink);
    int Calls(const std::string& function);
    /// Items that have been handed out or are still queued.
    std::size_t LiveItems();

private:
    struct Item;
    struct LinkState;
    struct Api;

    Item& NewItem(T_PDU_IT type, UNUM32 hCop);
    Item& NewResult(const Result& result);
    void Queue(UNUM32 hLink, Item& item);
    void QueueStatus(UNUM32 hLink, UNUM32 hCop, T_PDU_STATUS status);
    void DropQueue(LinkState& link);
    void FlushCallbacks(std::unique_lock<std::mutex>& lock);
    void RunCallbacks();
    /// The library looks the ids up only once in its process, so a name keeps its id from one fake to the next. The
    /// names are used under the lock of the fake of the time.
    static UNUM32 IdOf(const std::string& name);
    static std::map<UNUM32, std::string>& Names();

    std::mutex m_mutex;
    std::condition_variable m_cndChanged;
    std::map<void*, std::unique_ptr<Item>> m_mapItems;
    std::map<UNUM32, std::unique_ptr<LinkState>> m_mapLinks; ///< the module is the link PDU_HANDLE_UNDEF
    std::map<std::string, T_PDU_ERROR> m_mapFailures;
    std::map<std::string, int> m_mapCalls;
    std::deque<std::function<void()>> m_dequeCallbacks;
    std::function<void(UNUM32)> m_fnOnCancel;
    UNUM32 m_uiNextHandle = 100;
    bool m_bHoldSends = false;
    bool m_bLost = false;
    bool m_bStop = false;
    std::thread m_Thread;
};
