/*
 * Plays a D-PDU library in memory, so that tests can script its answers and inspect what was asked
 * of it. The constructor points the loader's function pointers at the Api functions, which reach
 * the current fake through g_pFake and mostly run through Api::Call under m_mutex. Events are put
 * in a link's queue, a thread runs the callback that announces them, and the reader fetches them
 * with GetEventItem and gives them back with DestroyItem. The private helpers expect the mutex to
 * be held, while the public methods take it themselves.
 */
#include "tests/j2534/FakePdu.h"

#include <gtest/gtest.h>

#include <set>

using Lock = std::unique_lock<std::mutex>;

namespace
{

// The D-PDU functions are plain function pointers without a context, so this is how they find
// their fake. Only one fake can exist at a time.
CFakePdu* g_pFake = nullptr;

/// The one id that the pass-thru side does not look up.
constexpr UNUM32 CanFillerByteHandlingId = 55;

} // namespace

// Holds an item together with all memory its pointers lead to, so that erasing it from m_mapItems
// frees everything at once. The union members share one address, so &event is the right key
// whichever of them is handed out.
struct CFakePdu::Item
{
    ~Item()
    {
        // DestroyItem and DropQueue erase items under the mutex, so a release action must not call
        // back into the fake.
        if (release)
            release();
    }

    /// The address that is handed out, by which the item is known.
    PDU_EVENT_ITEM* Handed() { return external ? external : &event; }

    union {
        PDU_EVENT_ITEM event;
        PDU_PARAM_ITEM param;
        PDU_DATA_ITEM data;
    };
    // Payload of simple items: a status, a reading, or an error code followed by its extra
    // information.
    UNUM32 words[2];
    // A copy of the caller's data, into which result, extraInfo and field point.
    Result source;
    PDU_RESULT_DATA result;
    PDU_EXTRA_INFO extraInfo;
    PDU_PARAM_BYTEFIELD_DATA field;
    PDU_EVENT_ITEM* external = nullptr;
    std::function<void()> release;
};

// Adds the library's own bookkeeping to what tests may see. GetLink returns the Link part only.
struct CFakePdu::LinkState : Link
{
    void* tag = nullptr;
    CALLBACKFNC callback = nullptr;
    std::deque<Item*> queue;
    // ComPrimitives that were started and have not had a status yet.
    std::set<UNUM32> pendingCops;
};

/// The D-PDU functions.
struct CFakePdu::Api
{
    /// Counts the call and runs `body` under the lock, unless the call is to fail.
    template <class Body>
    static T_PDU_ERROR Call(const std::string& function, UNUM32 hLink, bool needsDevice, Body body)
    {
        CFakePdu& fake = *g_pFake;
        Lock lock(fake.m_mutex);
        // Counted before any check, so refused calls show up in Calls as well.
        ++fake.m_mapCalls[function];
        // Comes before the scripted failure, so a lost device hides what Fail has set. Functions
        // that pass false, such as fetching events, go on working after the loss.
        if (needsDevice && fake.m_bLost)
            return PDU_ERR_COMM_PC_TO_VCI_FAILED;
        if (const T_PDU_ERROR failure = fake.m_mapFailures[function])
            return failure;
        const auto link = fake.m_mapLinks.find(hLink);
        if (link == fake.m_mapLinks.end())
            return PDU_ERR_INVALID_HANDLE;

        // A body that returns nothing cannot fail and is answered with PDU_STATUS_NOERROR. The
        // body may destroy the link or release the lock, so neither is touched after it.
        if constexpr (std::is_void_v<decltype(body(fake, *link->second, lock))>)
            return body(fake, *link->second, lock), PDU_STATUS_NOERROR;
        else
            return body(fake, *link->second, lock);
    }

    static T_PDU_ERROR Plain(const char* function)
    {
        return Call(function, PDU_HANDLE_UNDEF, false, [](CFakePdu&, LinkState&, Lock&) {});
    }

    static T_PDU_ERROR ModuleConnect(UNUM32)
    {
        // Connecting again ends the loss. Links that survived it stay offline until PDUConnect.
        return Call("PDUModuleConnect", PDU_HANDLE_UNDEF, false,
                    [](CFakePdu& fake, LinkState&, Lock&) { fake.m_bLost = false; });
    }

    static T_PDU_ERROR ModuleDisconnect(UNUM32)
    {
        return Call("PDUModuleDisconnect", PDU_HANDLE_UNDEF, false, [](CFakePdu& fake, LinkState&, Lock& lock) {
            // Unread items go first, because m_mapItems owns them and would keep them after their
            // queue is gone.
            for (auto& [handle, pLink] : fake.m_mapLinks)
                fake.DropQueue(*pLink);
            // PDU_HANDLE_UNDEF sorts behind the handles given out, so this range covers every link
            // except the module's own entry, which later calls still look up.
            fake.m_mapLinks.erase(fake.m_mapLinks.begin(), fake.m_mapLinks.find(PDU_HANDLE_UNDEF));
            fake.FlushCallbacks(lock);
        });
    }

    static T_PDU_ERROR GetObjectId(T_PDU_OBJT, CHAR8* pName, UNUM32* pId)
    {
        // The object type is ignored: names of all types share one set of ids.
        return Call("PDUGetObjectId", PDU_HANDLE_UNDEF, false,
                    [&](CFakePdu& fake, LinkState&, Lock&) { *pId = fake.IdOf(pName); });
    }

    static T_PDU_ERROR GetStatus(UNUM32, UNUM32 hLink, UNUM32, T_PDU_STATUS* pStatus, UNUM32*, UNUM32*)
    {
        // The link must exist, but the answer is the state of the module whichever link is asked.
        return Call("PDUGetStatus", hLink, false, [&](CFakePdu& fake, LinkState&, Lock&) {
            *pStatus = fake.m_bLost ? PDU_MODST_NOT_AVAIL : PDU_MODST_READY;
        });
    }

    static T_PDU_ERROR GetVersion(UNUM32, PDU_VERSION_DATA* pVersion)
    {
        return Call("PDUGetVersion", PDU_HANDLE_UNDEF, true,
                    [&](CFakePdu&, LinkState&, Lock&) { pVersion->FwVersion = 0x0102C804; });
    }

    static T_PDU_ERROR CreateLink(UNUM32, PDU_RSC_DATA* pResource, UNUM32, void* pTag, UNUM32* pHandle, PDU_FLAG_DATA*)
    {
        return Call("PDUCreateComLogicalLink", PDU_HANDLE_UNDEF, true, [&](CFakePdu& fake, LinkState&, Lock&) {
            auto pLink = std::make_unique<LinkState>();
            pLink->tag = pTag;
            // Ids are turned back into short names here, so tests can compare text and need not
            // know the numbers.
            pLink->busType = Names()[pResource->BusTypeId];
            pLink->protocol = Names()[pResource->ProtocolId];
            for (UNUM32 i = 0; i < pResource->NumPinData; ++i)
                pLink->pins.push_back(pResource->pDLCPinData[i].DLCPinNumber);
            *pHandle = fake.m_uiNextHandle++;
            fake.m_mapLinks[*pHandle] = std::move(pLink);
        });
    }

    static T_PDU_ERROR DestroyLink(UNUM32, UNUM32 hLink)
    {
        return Call("PDUDestroyComLogicalLink", hLink, true, [&](CFakePdu& fake, LinkState& link, Lock& lock) {
            fake.DropQueue(link);
            fake.m_mapLinks.erase(hLink);
            // Waiting comes last because it releases the lock. By then the link is gone, and a
            // callback still running gets PDU_ERR_INVALID_HANDLE when it asks for events.
            fake.FlushCallbacks(lock);
        });
    }

    static T_PDU_ERROR RegisterCallback(UNUM32, UNUM32 hLink, CALLBACKFNC callback)
    {
        return Call("PDURegisterEventCallback", hLink, false, [&](CFakePdu& fake, LinkState& link, Lock& lock) {
            if (link.online)
                return PDU_ERR_CLL_CONNECTED;
            link.callback = callback;
            // After this returns, the previous callback is neither running nor due. Items already
            // queued are not announced to the new one, since Queue only reports an empty queue
            // that fills.
            fake.FlushCallbacks(lock);
            return PDU_STATUS_NOERROR;
        });
    }

    static T_PDU_ERROR Connect(UNUM32, UNUM32 hLink)
    {
        return Call("PDUConnect", hLink, true, [&](CFakePdu& fake, LinkState& link, Lock&) {
            link.online = true;
            fake.QueueStatus(hLink, PDU_HANDLE_UNDEF, PDU_CLLST_ONLINE);
        });
    }

    static T_PDU_ERROR Disconnect(UNUM32, UNUM32 hLink)
    {
        return Call("PDUDisconnect", hLink, true, [&](CFakePdu& fake, LinkState& link, Lock&) {
            // Reads and clears the flag in one step, so a second disconnect is refused.
            if (!std::exchange(link.online, false))
                return PDU_ERR_CLL_NOT_CONNECTED;
            fake.QueueStatus(hLink, PDU_HANDLE_UNDEF, PDU_CLLST_OFFLINE);
            return PDU_STATUS_NOERROR;
        });
    }

    static T_PDU_ERROR GetComParam(UNUM32, UNUM32 hLink, UNUM32 id, PDU_PARAM_ITEM** ppItem)
    {
        return Call("PDUGetComParam", hLink, true, [&](CFakePdu& fake, LinkState& link, Lock&) {
            const std::string& name = Names()[id];
            Item& item = fake.NewItem(PDU_IT_PARAM, 0);
            // A value that was set wins, even if it is 0. Otherwise CP_UartConfig reads as 6 and
            // the rest as all ones.
            item.words[0] = link.comParams.count(name) != 0 ? link.comParams[name] : name == "CP_UartConfig" ? 6 : ~0u;
            item.param = {PDU_IT_PARAM, id, PDU_PT_UNUM32, PDU_PC_COM, item.words};
            if (name == "CP_SetPollResponse" || name == "CP_ChangeSpeedMessage")
            {
                // The buffer must have its size before its address is taken. The field offers room
                // for 12 bytes, of which 0 are in use.
                item.source.data.resize(12);
                item.field = {12, 0, item.source.data.data()};
                item.param = {PDU_IT_PARAM, id, PDU_PT_BYTEFIELD, PDU_PC_COM, &item.field};
            }
            *ppItem = &item.param;
        });
    }

    static T_PDU_ERROR SetComParam(UNUM32, UNUM32 hLink, PDU_PARAM_ITEM* pItem)
    {
        return Call("PDUSetComParam", hLink, true, [&](CFakePdu&, LinkState& link, Lock&) {
            // Keeps the first 32 bits of the value whatever its type, under the parameter's short
            // name.
            link.comParams[Names()[pItem->ComParamId]] = *static_cast<UNUM32*>(pItem->pComParamData);
        });
    }

    static T_PDU_ERROR SetResponseTable(UNUM32, UNUM32 hLink, PDU_UNIQUE_RESP_ID_TABLE_ITEM* pTable)
    {
        return Call("PDUSetUniqueRespIdTable", hLink, true, [&](CFakePdu&, LinkState& link, Lock&) {
            // Replaces the former table as a whole, so a table without entries clears it.
            link.responseTable.assign(pTable->NumEntries, {});
            for (UNUM32 i = 0; i < pTable->NumEntries; ++i)
            {
                for (UNUM32 k = 0; k < pTable->pUniqueData[i].NumParamItems; ++k)
                {
                    const PDU_PARAM_ITEM& item = pTable->pUniqueData[i].pParams[k];
                    link.responseTable[i][Names()[item.ComParamId]] = *static_cast<UNUM32*>(item.pComParamData);
                }
            }
        });
    }

    static T_PDU_ERROR StartCop(UNUM32, UNUM32 hLink, T_PDU_COPT type, UNUM32 size, UNUM8* pData,
                                PDU_COP_CTRL_DATA* pControl, void*, UNUM32* pHandle)
    {
        return Call("PDUStartComPrimitive", hLink, true, [&](CFakePdu& fake, LinkState& link, Lock&) {
            if (!link.online)
                return PDU_ERR_CLL_NOT_CONNECTED;
            *pHandle = fake.m_uiNextHandle++;
            // Must precede QueueStatus below, which takes the handle out again when the
            // ComPrimitive finishes at once.
            link.pendingCops.insert(*pHandle);

            const PDU_FLAG_DATA& flags = pControl->TxFlag;
            const bool send = pControl->NumSendCycles != 0;
            // Only ComPrimitives that send are recorded. Data and flags are copied, so the caller
            // may reuse its buffers.
            if (send)
                link.sends.push_back({*pHandle, type, Bytes(pData, pData + size),
                                      Bytes(flags.pFlagData, flags.pFlagData + flags.NumFlagBytes), pControl->Time,
                                      pControl->NumSendCycles, pControl->TempParamUpdate});
            // A negative cycle count means there is no end by itself. One send and no receive
            // finishes here at once, while no send and -1 receives stays pending until it is
            // cancelled, given a status or lost with the device. HoldSends keeps sends pending in
            // the same way.
            if (pControl->NumSendCycles >= 0 && pControl->NumReceiveCycles >= 0 && !(send && fake.m_bHoldSends))
                fake.QueueStatus(hLink, *pHandle, PDU_COPST_FINISHED);
            return PDU_STATUS_NOERROR;
        });
    }

    static T_PDU_ERROR CancelCop(UNUM32, UNUM32 hLink, UNUM32 hCop)
    {
        return Call("PDUCancelComPrimitive", hLink, true, [&](CFakePdu& fake, LinkState& link, Lock& lock) {
            // A ComPrimitive that has had its status is no longer pending and cannot be cancelled.
            if (link.pendingCops.count(hCop) == 0)
                return PDU_ERR_INVALID_HANDLE;
            if (!fake.m_fnOnCancel)
                return fake.QueueStatus(hLink, hCop, PDU_COPST_CANCELLED), PDU_STATUS_NOERROR;
            // The action may call PushStatus and the like, which take this mutex again and would
            // deadlock. The handle stays pending until the action reports a status for it.
            lock.unlock();
            fake.m_fnOnCancel(hCop);
            return PDU_STATUS_NOERROR;
        });
    }

    static T_PDU_ERROR IoCtl(UNUM32, UNUM32 hLink, UNUM32 id, PDU_DATA_ITEM* pInput, PDU_DATA_ITEM** ppOutput)
    {
        // The temporary lock lasts until the name is copied and is gone before Call locks again,
        // as the mutex is not recursive. The name then serves as the key for Fail and Calls in
        // place of the function's own.
        const std::string name = (Lock(g_pFake->m_mutex), Names()[id]);
        return Call(name, hLink, true, [&](CFakePdu& fake, LinkState& link, Lock&) {
            if (name == "PDU_IOCTL_CLEAR_MSG_FILTER")
                link.filters.clear();
            if (name == "PDU_IOCTL_START_MSG_FILTER")
            {
                const auto& list = *static_cast<PDU_IO_FILTER_LIST*>(pInput->pData);
                link.filters.insert(link.filters.end(), list.pFilterData, list.pFilterData + list.NumFilters);
            }
            // Whichever command passes a place for output gets an item, and the caller has to
            // release it.
            if (ppOutput != nullptr)
            {
                // Every reading is 101, except that the programming voltage comes without data.
                Item& item = fake.NewItem(PDU_IT_IO_UNUM32, 0);
                item.words[0] = 101;
                item.data = {PDU_IT_IO_UNUM32, name == "PDU_IOCTL_READ_PROG_VOLTAGE" ? nullptr : item.words};
                *ppOutput = &item.data;
            }
        });
    }

    static T_PDU_ERROR GetEventItem(UNUM32, UNUM32 hLink, PDU_EVENT_ITEM** ppItem)
    {
        return Call("PDUGetEventItem", hLink, false, [&](CFakePdu&, LinkState& link, Lock&) {
            if (link.queue.empty())
                return PDU_ERR_EVENT_QUEUE_EMPTY;
            *ppItem = link.queue.front()->Handed();
            // The item leaves the queue but stays in m_mapItems until PDUDestroyItem. Taking the
            // last one lets the next event raise a callback again.
            link.queue.pop_front();
            return PDU_STATUS_NOERROR;
        });
    }

    static T_PDU_ERROR DestroyItem(PDU_ITEM* pItem)
    {
        // Does not go through Call, so releasing can neither be made to fail nor be counted.
        const Lock lock(g_pFake->m_mutex);
        EXPECT_EQ(g_pFake->m_mapItems.erase(pItem), 1u) << "an item was released twice";
        return PDU_STATUS_NOERROR;
    }
};

CFakePdu::CFakePdu()
{
    g_pFake = this;
    // The module has an entry like any link, so its events and the calls without a link need no
    // special path.
    m_mapLinks[PDU_HANDLE_UNDEF] = std::make_unique<LinkState>();
    m_Thread = std::thread([this] { RunCallbacks(); });

    CPDUAPILoader::m_fnPDUConstruct = [](CHAR8*, void*) { return Api::Plain("PDUConstruct"); };
    CPDUAPILoader::m_fnPDUDestruct = [] { return Api::Plain("PDUDestruct"); };
    CPDUAPILoader::m_fnPDUModuleConnect = Api::ModuleConnect;
    CPDUAPILoader::m_fnPDUModuleDisconnect = Api::ModuleDisconnect;
    CPDUAPILoader::m_fnPDUGetObjectId = Api::GetObjectId;
    CPDUAPILoader::m_fnPDUGetObjectIds = nullptr;
    CPDUAPILoader::m_fnPDUGetStatus = Api::GetStatus;
    CPDUAPILoader::m_fnPDUGetVersion = Api::GetVersion;
    CPDUAPILoader::m_fnPDUCreateComLogicalLink = Api::CreateLink;
    CPDUAPILoader::m_fnPDUDestroyComLogicalLink = Api::DestroyLink;
    CPDUAPILoader::m_fnPDURegisterEventCallback = Api::RegisterCallback;
    CPDUAPILoader::m_fnPDUConnect = Api::Connect;
    CPDUAPILoader::m_fnPDUDisconnect = Api::Disconnect;
    CPDUAPILoader::m_fnPDUGetComParam = Api::GetComParam;
    CPDUAPILoader::m_fnPDUSetComParam = Api::SetComParam;
    CPDUAPILoader::m_fnPDUSetUniqueRespIdTable = Api::SetResponseTable;
    CPDUAPILoader::m_fnPDUStartComPrimitive = Api::StartCop;
    CPDUAPILoader::m_fnPDUCancelComPrimitive = Api::CancelCop;
    CPDUAPILoader::m_fnPDUIoCtl = Api::IoCtl;
    CPDUAPILoader::m_fnPDUGetEventItem = Api::GetEventItem;
    CPDUAPILoader::m_fnPDUDestroyItem = Api::DestroyItem;
}

// Stops the callback thread, dropping callbacks not yet begun, and then demands that no item is
// left. Unread items count too, so links must be destroyed or the module disconnected before.
CFakePdu::~CFakePdu()
{
    {
        const Lock lock(m_mutex);
        m_bStop = true;
        m_cndChanged.notify_all();
    }
    // Joined without the lock, which the thread needs in order to leave its loop.
    m_Thread.join();
    EXPECT_EQ(m_mapItems.size(), 0u) << "items were never released";
    g_pFake = nullptr;
}

// Body of the callback thread. The loop condition waits for work or the stop flag and then tests
// only the flag.
void CFakePdu::RunCallbacks()
{
    Lock lock(m_mutex);
    while (m_cndChanged.wait(lock, [this] { return m_bStop || !m_dequeCallbacks.empty(); }), !m_bStop)
    {
        const std::function<void()> callback = m_dequeCallbacks.front();
        // The callback calls D-PDU functions that need the mutex, so it has to run without it.
        lock.unlock();
        callback();
        lock.lock();
        // Removed only after the callback has returned, so an empty queue means that none is
        // waiting or running. FlushCallbacks depends on that.
        m_dequeCallbacks.pop_front();
        m_cndChanged.notify_all();
    }
}

// Waits until no callback is due or running, and lets go of the lock meanwhile. On the callback
// thread this would wait forever for its own entry.
void CFakePdu::FlushCallbacks(Lock& lock)
{
    m_cndChanged.wait(lock, [this] { return m_dequeCallbacks.empty(); });
}

std::map<UNUM32, std::string>& CFakePdu::Names()
{
    static std::map<UNUM32, std::string> names{{CanFillerByteHandlingId, "CP_CanFillerByteHandling"}};
    return names;
}

UNUM32 CFakePdu::IdOf(const std::string& name)
{
    // Without this, the name could take the first free low id if it is asked for before 55 is
    // reached.
    if (name == "CP_CanFillerByteHandling")
        return CanFillerByteHandlingId;
    // Walks up from 1 and takes the first id that is free or already has this name. If 1 belongs
    // to A, then B gets 2, and gets 2 again next time.
    for (UNUM32 id = 1;; ++id)
        if (Names().try_emplace(id, name).first->second == name)
            return id;
}

CFakePdu::Item& CFakePdu::NewItem(T_PDU_IT type, UNUM32 hCop)
{
    // The new item is zeroed, so fields that nobody fills in later read as 0 or null.
    auto pItem = std::make_unique<Item>();
    pItem->event = {type, hCop, nullptr, 0, pItem->words};
    void* pAddress = &pItem->event;
    return *(m_mapItems[pAddress] = std::move(pItem));
}

CFakePdu::Item& CFakePdu::NewResult(const Result& result)
{
    // Handles are given out from 100 on, so 1 belongs to no ComPrimitive.
    Item& item = NewItem(PDU_IT_RESULT, 1);
    // The copy is made first because the pointers below must lead into the item and not into the
    // caller's result.
    Result& source = item.source = result;
    item.extraInfo = {static_cast<UNUM32>(source.header.size()), 0, source.header.data(), nullptr};
    item.result.RxFlag = {static_cast<UNUM32>(source.rxFlags.size()), source.rxFlags.data()};
    item.result.UniqueRespIdentifier = source.responseId;
    item.result.pExtraInfo = source.header.empty() ? nullptr : &item.extraInfo;
    item.result.NumDataBytes = static_cast<UNUM32>(source.data.size());
    item.result.pDataBytes = source.data.data();
    item.event.Timestamp = source.timestamp;
    item.event.pData = &item.result;
    return item;
}

void CFakePdu::Queue(UNUM32 hLink, Item& item)
{
    LinkState& link = *m_mapLinks.at(hLink);
    link.queue.push_back(&item);
    // Three events pushed without a read cause a single callback, so the reader has to fetch until
    // the queue is empty.
    if (link.queue.size() > 1 || link.callback == nullptr)
        return;
    // Handle, tag and function are copied, so a callback still waiting does not depend on the
    // link.
    m_dequeCallbacks.push_back([callback = link.callback, hLink, tag = link.tag] {
        callback(PDU_EVT_DATA_AVAILABLE, Module, hLink, tag, nullptr);
    });
    m_cndChanged.notify_all();
}

void CFakePdu::QueueStatus(UNUM32 hLink, UNUM32 hCop, T_PDU_STATUS status)
{
    // Any status ends the pending state. For PDU_HANDLE_UNDEF or a handle already ended this does
    // nothing.
    m_mapLinks.at(hLink)->pendingCops.erase(hCop);
    Item& item = NewItem(PDU_IT_STATUS, hCop);
    item.words[0] = status;
    Queue(hLink, item);
}

void CFakePdu::DropQueue(LinkState& link)
{
    // Erases under the address that was handed out, which for an external item is not that of its
    // own event. Items already fetched are not in the queue and stay valid.
    for (Item* pItem : std::exchange(link.queue, {}))
        m_mapItems.erase(pItem->Handed());
}

void CFakePdu::Fail(const std::string& function, T_PDU_ERROR result)
{
    const Lock lock(m_mutex);
    m_mapFailures[function] = result;
}

void CFakePdu::HoldSends()
{
    const Lock lock(m_mutex);
    m_bHoldSends = true;
}

void CFakePdu::OnCancel(std::function<void(UNUM32)> action)
{
    const Lock lock(m_mutex);
    m_fnOnCancel = std::move(action);
}

void CFakePdu::PushResult(UNUM32 hLink, const Result& result)
{
    const Lock lock(m_mutex);
    Queue(hLink, NewResult(result));
}

void CFakePdu::PushStatus(UNUM32 hLink, UNUM32 hCop, T_PDU_STATUS status)
{
    const Lock lock(m_mutex);
    QueueStatus(hLink, hCop, status);
}

void CFakePdu::PushError(UNUM32 hLink, UNUM32 hCop, T_PDU_ERR_EVT code, UNUM32 extra)
{
    const Lock lock(m_mutex);
    Item& item = NewItem(PDU_IT_ERROR, hCop);
    // The payload pointer leads to both words, so they are read as the error code and, right
    // behind it, the extra information.
    item.words[0] = code;
    item.words[1] = extra;
    Queue(hLink, item);
}

void CFakePdu::PushItemWithoutData(UNUM32 hLink, T_PDU_IT type, UNUM32 hCop)
{
    const Lock lock(m_mutex);
    Item& item = NewItem(type, hCop);
    // Bypasses QueueStatus, so even a status item leaves its ComPrimitive pending.
    item.event.pData = nullptr;
    Queue(hLink, item);
}

void CFakePdu::PushItem(UNUM32 hLink, PDU_EVENT_ITEM& event, std::function<void()> release)
{
    const Lock lock(m_mutex);
    // NewItem is of no use here, as it files the item under its own event and not under the
    // address the reader will give back.
    auto pItem = std::make_unique<Item>();
    pItem->external = &event;
    pItem->release = std::move(release);
    Item& item = *pItem;
    m_mapItems[&event] = std::move(pItem);
    Queue(hLink, item);
}

void CFakePdu::LoseDevice(bool report)
{
    {
        const Lock lock(m_mutex);
        m_bLost = true;
        for (auto& [hLink, pLink] : m_mapLinks)
        {
            pLink->online = false;
            // The set is emptied before the loop, because QueueStatus erases from it and would
            // invalidate the iteration.
            for (const UNUM32 hCop : std::exchange(pLink->pendingCops, {}))
                QueueStatus(hLink, hCop, PDU_COPST_CANCELLED);
        }
    }
    // Outside the block above, since PushError takes the mutex itself.
    if (report)
        PushError(PDU_HANDLE_UNDEF, PDU_HANDLE_UNDEF, PDU_ERR_EVT_LOST_COMM_TO_VCI, 0);
}

CEventItemRef CFakePdu::MakeResult(const Result& result)
{
    const Lock lock(m_mutex);
    // The item enters no queue, so the returned reference is its only way back and must be gone
    // before the fake is.
    return CEventItemRef(PduItemPtr<PDU_EVENT_ITEM>(&NewResult(result).event));
}

std::vector<UNUM32> CFakePdu::Links()
{
    const Lock lock(m_mutex);
    std::vector<UNUM32> handles;
    for (const auto& [hLink, pLink] : m_mapLinks)
        handles.push_back(hLink);
    // Removes the module's entry, which sorts last. The others remain in the order of their
    // creation.
    handles.pop_back();
    return handles;
}

CFakePdu::Link CFakePdu::GetLink(UNUM32 hLink)
{
    const Lock lock(m_mutex);
    // Returns a copy, so the test can read it while other threads go on changing the link. An
    // unknown handle throws.
    return *m_mapLinks.at(hLink);
}

int CFakePdu::Calls(const std::string& function)
{
    const Lock lock(m_mutex);
    return m_mapCalls[function];
}

std::size_t CFakePdu::LiveItems()
{
    const Lock lock(m_mutex);
    return m_mapItems.size();
}
