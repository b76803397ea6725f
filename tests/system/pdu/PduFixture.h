#pragma once

#include "standin/StandIn.h"
#include "tests/support/Waiting.h"
#include "tests/system/pdu/PduLibrary.h"

#include <gmock/gmock.h>

#include <functional>
#include <future>
#include <mutex>
#include <ostream>
#include <vector>

#define ASSERT_OK(call) ASSERT_EQ(call, 0U)
#define EXPECT_OK(call) EXPECT_EQ(call, 0U)

constexpr UNUM32 Undefined = PDU_HANDLE_UNDEF;
/// A handle that nothing has.
constexpr UNUM32 Unknown = 999;
/// Resource 1 is diagnostics on CAN at pins 6 and 14.
constexpr UNUM32 CanResource = 1;

/// What an event item said. `code` is its state, error or information, or the first byte of a result.
struct Seen
{
    bool operator==(const Seen& other) const { return code == other.code && hCoP == other.hCoP && tag == other.tag; }

    UNUM32 code;
    UNUM32 hCoP = Undefined;
    void* tag = nullptr;
};

std::ostream& operator<<(std::ostream& stream, const Seen& seen);

/// A list that callbacks append to.
template <typename Entry>
class CRecorder
{
public:
    void Add(const Entry& entry)
    {
        const std::lock_guard lock(m_mutex);
        m_entries.push_back(entry);
    }

    std::vector<Entry> Get() const
    {
        const std::lock_guard lock(m_mutex);
        return m_entries;
    }

    /// Waits for `count` entries, and gives what there is.
    std::vector<Entry> Await(std::size_t count) const
    {
        WaitUntil([&] { return Get().size() >= count; });
        return Get();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

/// Holds a callback up until the test opens it.
class CBarrier
{
public:
    void Pass()
    {
        m_bReached = true;
        WaitUntil([this] { return m_bOpen.load(); });
    }
    bool AwaitArrival() const
    {
        return WaitUntil([this] { return m_bReached.load(); });
    }
    void Open() { m_bOpen = true; }

private:
    std::atomic<bool> m_bReached{false};
    std::atomic<bool> m_bOpen{false};
};

struct CDevice
{
    standin::CStandIn device;
};

/// The stand-in device and the loaded library, with neither API constructed.
class Library : public testing::Test, public CDevice, public CPduLibrary
{
public:
    using VCIEvent = std::pair<UNUM32, UNUM32>; ///< handle and type

    void TearDown() override;

    /// Constructs the D-PDU API with this object as its tag, and sets `hMod` to the local module.
    void Construct();
    UNUM32 CreateLink(void* tag = nullptr);
    /// An online link, with the event that says so taken.
    UNUM32 OpenLink(void* tag = nullptr);
    /// Starts a ComPrimitive that receives for ever.
    UNUM32 Listen(UNUM32 hCLL, void* tag = nullptr);
    UNUM32 Send(UNUM32 hCLL, standin::Bytes data, void* tag = nullptr, UNUM32* phCoP = nullptr);
    UNUM32 IoCtl(UNUM32 hCLL, std::string name, PDU_DATA_ITEM* input = nullptr, PDU_DATA_ITEM** output = nullptr);
    UNUM32 IdOf(T_PDU_OBJT type, std::string shortName);
    UNUM32 StatusOf(UNUM32 hCLL, UNUM32 hCoP = Undefined);
    /// Code and extra information.
    std::pair<UNUM32, UNUM32> LastError(UNUM32 module, UNUM32 hCLL);

    /// Empties a queue, and goes on doing so until it has given `count` items.
    std::vector<Seen> Take(UNUM32 hCLL, std::size_t count = 0) { return TakeFrom(hMod, hCLL, count); }
    std::vector<Seen> TakeFrom(UNUM32 module, UNUM32 hCLL, std::size_t count = 0);
    /// The device's handle of the link that was created as the `index`th of those that exist.
    UNUM32 DeviceLink(std::size_t index = 0) { return device.vehicle.Links().at(index).handle; }

    /// Calls `onEvent`.
    static void Callback(T_PDU_EVT_DATA eventType, UNUM32 module, UNUM32 hCLL, void* cllTag, void* apiTag);
    /// With this object as its tag: adds to `vciEvents` and calls `onVCIEvent`.
    static void VCICallback(UNUM32 hVCI, VCI_EVENT_TYPE type, void* tag);

    std::function<void(UNUM32 module, UNUM32 hCLL, void* cllTag)> onEvent;
    std::function<void()> onVCIEvent = [] {};
    CRecorder<VCIEvent> vciEvents;
    UNUM32 hMod = Undefined;
};

/// The same with the local module connected.
class ConnectedModule : public Library
{
public:
    void SetUp() override
    {
        Construct();
        ASSERT_OK(PDUModuleConnect(hMod));
    }
};

template <typename Item>
PDU_ITEM* AsItem(Item* item)
{
    return reinterpret_cast<PDU_ITEM*>(item);
}

template <typename Call>
auto InBackground(Call call)
{
    return std::async(std::launch::async, call);
}
