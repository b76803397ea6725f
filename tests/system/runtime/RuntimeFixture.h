#pragma once

#include "common/core/Locks.h"
#include "qorn/RuntimeApi.h"
#include "standin/StandIn.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/LoadedLibrary.h"
#include "tests/support/Waiting.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

/// An export of the fixture's library: `RT(SetLED)(hVCI, ...)`.
#define RT(name) LIBRARY_FUNCTION(*m_pLibrary, QuvRt##name)

/// Tells a result that is QUV_RT_NO_ERROR, and shows any other in hexadecimal.
inline testing::AssertionResult Succeeds(UNUM32 result)
{
    if (result == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << (testing::Message() << "result 0x" << std::hex << result);
}

#define EXPECT_OK(call) EXPECT_TRUE(Succeeds(call))
#define ASSERT_OK(call) ASSERT_TRUE(Succeeds(call))

constexpr char RuntimeLibrary[] = "libqorn-vci-rt-p.so";
constexpr UNUM32 UnknownHandle = 777;

struct Event
{
    bool operator==(const Event& other) const
    {
        return hVCI == other.hVCI && type == other.type && subType == other.subType;
    }
    friend std::ostream& operator<<(std::ostream& out, const Event& event)
    {
        return out << event.hVCI << ':' << event.type << '/' << event.subType;
    }

    UNUM32 hVCI;
    UNUM32 type;
    UNUM32 subType;
};

/// An application's callback, with this object as its tag. It lists each event and then runs the reaction.
class CListener
{
public:
    static void Callback(UNUM32 hVCI, UNUM32 type, UNUM32 subType, void* tag)
    {
        auto& listener = *static_cast<CListener*>(tag);
        const Event event{hVCI, type, subType};
        CLock lock(listener.m_mutex);
        listener.m_events.push_back(event);
        const auto reaction = listener.m_reaction;
        lock.unlock();
        if (reaction)
            reaction(event);
    }

    /// What the reaction refers to must last until the runtime is destructed.
    void React(std::function<void(const Event&)> reaction)
    {
        const CLock lock(m_mutex);
        m_reaction = std::move(reaction);
    }

    std::vector<Event> Events()
    {
        const CLock lock(m_mutex);
        return m_events;
    }

    /// The events so far, once there are `count` or the deadline has passed.
    std::vector<Event> Await(std::size_t count)
    {
        WaitUntil([&] { return Events().size() >= count; });
        return Events();
    }

private:
    boost::mutex m_mutex;
    std::vector<Event> m_events;
    std::function<void(const Event&)> m_reaction;
};

/// The buffer of a list call, of exactly this size so that the sanitizer sees an overrun.
template <typename TList>
class CListBuffer
{
public:
    static constexpr UNUM8 Filler = 0xAA;

    explicit CListBuffer(std::size_t bytes) : size(static_cast<UNUM32>(bytes)), m_bytes(bytes, Filler) {}

    TList* Get() { return reinterpret_cast<TList*>(m_bytes.data()); }
    TList* operator->() { return Get(); }
    bool IsUntouched() const { return m_bytes == std::vector<UNUM8>(m_bytes.size(), Filler); }

    UNUM32 size;

private:
    std::vector<UNUM8> m_bytes;
};

/// The built library, loaded beside the stand-in device.
class LoadedRuntime : public testing::Test
{
protected:
    LoadedRuntime() { MakeDeviceDirectory("/etc/vci/config"); }

    ~LoadedRuntime() override
    {
        m_device.traffic.ClearScript();
        m_device.traffic.Release();
        if (m_pLibrary)
            RT(Destruct)();
    }

    void ConstructAndConnect()
    {
        ASSERT_OK(RT(Construct)(nullptr));
        ASSERT_OK(Connect());
    }

    UNUM32 Connect() { return RT(Connect)(m_uiSerial, VCI_IF_LOCAL, &m_hVCI); }

    UNUM32 Listen(UNUM32 hVCI, UNUM32 mask, CListener& listener)
    {
        return RT(SetEventCallback)(hVCI, mask, CListener::Callback, &listener);
    }

    static std::string ReadLibraryLog() { return ReadDeviceFile("/tmp/host-info/QUV-RT-Client-shared.log"); }

    /// Goes through the size convention of `call(size*, list*)`, which needs `needed` bytes, and gives the filled list.
    template <typename TList, typename TCall>
    static CListBuffer<TList> FetchList(std::size_t needed, bool writesSize, TCall call,
                                        UNUM32 nullResult = QUV_RT_ERR_INVALID_ARGUMENT)
    {
        UNUM32 size = 0;
        EXPECT_EQ(call(&size, nullptr), QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE);
        EXPECT_EQ(size, needed);
        EXPECT_EQ(call(&size, nullptr), nullResult);

        CListBuffer<TList> cramped(needed - 1);
        EXPECT_EQ(call(&cramped.size, cramped.Get()), QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE);
        EXPECT_EQ(cramped.size, needed);
        EXPECT_TRUE(cramped.IsUntouched());

        CListBuffer<TList> roomy(needed + 100);
        EXPECT_OK(call(&roomy.size, roomy.Get()));
        EXPECT_EQ(roomy.size, writesSize ? needed : needed + 100);

        CListBuffer<TList> exact(needed);
        if (call(&exact.size, exact.Get()) != 0)
            throw std::runtime_error("a buffer of the size asked for was refused");
        return exact;
    }

    standin::CStandIn m_device;
    const UNUM32 m_uiSerial = m_device.settings.serialNumber;
    CListener m_listener;
    CListener m_systemListener;
    std::unique_ptr<CLoadedLibrary> m_pLibrary = std::make_unique<CLoadedLibrary>(RuntimeLibrary);
    UNUM32 m_hVCI = 0;
};

/// The same, constructed and with one open handle.
class ConnectedRuntime : public LoadedRuntime
{
protected:
    void SetUp() override { ConstructAndConnect(); }
};
