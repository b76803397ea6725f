// qorn-bench: measures libqorn4j32, over libqorn-vci-pdu, against bench-peer in a process of its own. scripts/bench
// builds and runs it; it prints a table, then one line "name value" for each figure.
//
//   qorn-bench PEER_PROGRAM [--quick]
//
// --quick only shows that every measurement works: its figures mean little.
#include "benchmarks/Bare.h"
#include "benchmarks/CpuTime.h"
#include "benchmarks/Frames.h"
#include "benchmarks/PassThruClient.h"
#include "benchmarks/Peer.h"
#include "benchmarks/Statistics.h"
#include "platform/FileDescriptor.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <future>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace bench
{
namespace
{

using Clock = std::chrono::steady_clock;

struct Settings
{
    std::size_t exchanges = 2000;
    std::size_t burst = 5000;
    std::size_t bursts = 7;
    double pacedRate = 21276; // a saturated 1 Mbit/s CAN bus
    double pacedSeconds = 10;
    double pacedTolerance = 0.01; // of the rate and of the length that the paced run must reach
    std::size_t cycles = 200;     // of the memory run, each an open, a burst and a close
    double idleSeconds = 10;
};

Settings QuickSettings()
{
    Settings settings;
    settings.exchanges = 200;
    settings.bursts = 2;
    settings.pacedSeconds = 1;
    settings.cycles = 4;
    settings.idleSeconds = 1;
    return settings;
}

struct Figure
{
    const char* name;
    double value;
    const char* bound;
    bool met;
    std::string detail;
};

/// Channels that can be connected side by side, each of which receives every frame that the stand-in puts on its bus.
struct ChannelKind
{
    J2534_ULONG protocolId;
    J2534_ULONG baudRate;
    J2534_ULONG pins;
};
constexpr ChannelKind ChannelKinds[] = {
    {CAN, 500000, 0},         {J1850VPW, 10400, 0},        {SW_CAN_PS, 33333, 0x0100},   {SCI_A_ENGINE, 7812, 0},
    {CAN_PS, 500000, 0x030B}, {FT_CAN_PS, 125000, 0x010E}, {J2610_PS, 7812, 0x0607},     {SCI_A_TRANS, 7812, 0},
    {SCI_B_ENGINE, 7812, 0},  {SCI_B_TRANS, 7812, 0},      {J1850VPW_PS, 10400, 0x0200},
};
constexpr std::size_t ScalingChannels = 8;

const std::vector<unsigned char> TesterPresent = {0x00, 0x00, 0x07, 0xE0, 0x02, 0x3E, 0x00, 0, 0, 0, 0, 0};
constexpr unsigned ControlUnitAnswer = 0x7E8;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

/// What the peer has sent between two readings, and the processor time that its process took, as it answers "sends".
struct Sends
{
    double sends = 0; ///< that carried bytes, over any connection of the peer
    double bytes = 0;
    double records = 0; ///< that the stand-in pushed
    double cpu = 0;     ///< processor seconds of the peer's process
};

/// One burst, read on one channel or more.
struct BurstRun
{
    /// From the command to the last frame on the slowest channel, or, on one that missed frames, to the end of its
    /// wait for them.
    Clock::duration time{};
    std::size_t faults = 0; ///< over all channels
    Sends sends;
    double cpu = 0; ///< processor seconds of this process, the library's threads and the readers
};

/// The paced run as the peer measured it, where the frames were sent.
struct PacedRun
{
    std::size_t count = 0;
    double seconds = 0; ///< from the first frame on the bus to the last
    double latest = 0;  ///< the most that a frame was behind its time, in seconds
    std::size_t faults = 0;
};

/// Frames lost, doubled or reordered, by the run that read them.
struct Faults
{
    std::size_t receive = 0;
    std::size_t paced = 0;
    std::size_t channels = 0;
    std::size_t memory = 0;

    std::size_t Total() const { return receive + paced + channels + memory; }
};

/// The frames are numbered on across all runs, so that one run's stragglers cannot pass for the next one's.
class CBench
{
public:
    CBench(CPeer& peer, const Settings& settings) : m_peer(peer), m_settings(settings) {}

    std::vector<Figure> Run()
    {
        std::vector<Figure> figures;
        PacedRun paced;
        {
            CDevice device;
            const J2534_ULONG channel = device.Connect(CAN, 500000);
            figures.push_back(RoundTrip(channel));
            figures.push_back(Receive(channel));
            paced = Paced(channel);
            figures.push_back(Idle(m_settings.idleSeconds));
        }
        figures.push_back(Scaling());
        const std::vector<Figure> memory = Memory();
        figures.insert(figures.end(), memory.begin(), memory.end());
        // Made once every run is over, so that it takes in what each of them lost; listed in its place all the same.
        figures.insert(figures.begin() + 2, Lost(paced));
        return figures;
    }

private:
    Figure RoundTrip(J2534_ULONG channel)
    {
        std::vector<double> samples;
        for (std::size_t i = 0; i < m_settings.exchanges / 10; ++i)
            RequestAndAnswer(channel, TesterPresent, ControlUnitAnswer);
        for (std::size_t i = 0; i < m_settings.exchanges; ++i)
        {
            const Clock::time_point start = Clock::now();
            RequestAndAnswer(channel, TesterPresent, ControlUnitAnswer);
            samples.push_back(Seconds(Clock::now() - start));
        }
        const double library = Median(samples);
        const double bare = Seconds(MedianBareExchange(m_peer, m_settings.exchanges));
        const double ratio = library / bare;
        return {"round_trip_ratio", ratio, "at most 8", ratio <= 8,
                Microseconds(library) + " against " + Microseconds(bare)};
    }

    /// Also tells, as medians over the bursts, how many of the peer's sends carried a burst to the library and how many
    /// to the bare reader: the stand-in's writer may merge a backlog of records into one send, where the bare sender
    /// makes one for each frame. And, since both sides share one core, the processor time that each frame took on
    /// either side: here, in the library's threads and the reader or in the bare reader, and in the peer's process
    /// while the stand-in or the bare sender sent it. The kernel's delivery of a frame into the reading socket counts
    /// for the sending side, in both runs alike.
    /// A burst that the stand-in did not push as one record for each frame, in as many sends at least (the peer's other
    /// connections may send meanwhile), is not the burst that the figure is of, and fails it.
    Figure Receive(J2534_ULONG channel)
    {
        std::vector<double> library;
        std::vector<double> bare;
        std::vector<double> librarySends;
        std::vector<double> libraryRecords;
        std::vector<double> libraryBytes;
        std::vector<double> bareSends;
        std::vector<double> libraryCpu;
        std::vector<double> standInCpu;
        std::vector<double> bareCpu;
        std::vector<double> bareSenderCpu;
        const auto perFrame = [this](double seconds) { return seconds / static_cast<double>(m_settings.burst); };
        const auto frames = static_cast<double>(m_settings.burst);
        std::size_t merged = 0;
        for (std::size_t i = 0; i < m_settings.bursts; ++i)
        {
            const BurstRun run = Burst({channel}, m_settings.burst);
            m_faults.receive += run.faults;
            if (run.sends.records != frames || run.sends.sends < frames)
                ++merged;
            library.push_back(m_settings.burst / Seconds(run.time));
            librarySends.push_back(run.sends.sends);
            libraryRecords.push_back(run.sends.records);
            libraryBytes.push_back(run.sends.bytes);
            libraryCpu.push_back(perFrame(run.cpu));
            standInCpu.push_back(perFrame(run.sends.cpu));

            const double cpu = CpuSeconds();
            bare.push_back(BareReceiveRate(m_peer, m_settings.burst));
            bareCpu.push_back(perFrame(CpuSeconds() - cpu));
            const Sends sends = TakeSends();
            bareSends.push_back(sends.sends);
            bareSenderCpu.push_back(perFrame(sends.cpu));
        }
        const double ratio = Median(library) / Median(bare);
        const std::string mergedNote =
            merged == 0 ? "" : "; " + std::to_string(merged) + " bursts not one record and one send for each frame";
        return {"receive_ratio", ratio, "at least 0.6", ratio >= 0.6 && m_faults.receive == 0 && merged == 0,
                PerSecond(Median(library)) + " against " + PerSecond(Median(bare)) + "; a burst of " +
                    std::to_string(m_settings.burst) + " frames went as " + Count(Median(libraryRecords)) +
                    " records of " + Count(Median(libraryBytes)) + " bytes in " + Count(Median(librarySends)) +
                    " sends, to the bare reader in " + Count(Median(bareSends)) + "; processor time a frame " +
                    Microseconds(Median(libraryCpu)) + " here and " + Microseconds(Median(standInCpu)) +
                    " in the stand-in's process, against " + Microseconds(Median(bareCpu)) +
                    " in the bare reader and " + Microseconds(Median(bareSenderCpu)) + " in the bare sender's process" +
                    mergedNote + FaultsNote(m_faults.receive)};
    }

    PacedRun Paced(J2534_ULONG channel)
    {
        PacedRun run;
        run.count = static_cast<std::size_t>(m_settings.pacedRate * m_settings.pacedSeconds);
        const unsigned first = Take(run.count);
        m_peer.Start("paced " + std::to_string(run.count) + " " + std::to_string(first) + " " +
                     std::to_string(m_settings.pacedRate));
        run.faults = ReadNumbered(channel, first, run.count).faults;
        std::istringstream measured(m_peer.Finish());
        if (!(measured >> run.seconds >> run.latest))
            throw std::runtime_error("the peer did not tell how it paced the frames");
        m_faults.paced += run.faults;
        return run;
    }

    /// Counts every fault of every run. A paced run that fell short of its rate or its length was not the run asked
    /// for, and so cannot show that nothing is lost in one.
    Figure Lost(const PacedRun& paced) const
    {
        const double wantedSeconds = static_cast<double>(paced.count - 1) / m_settings.pacedRate;
        const double rate = paced.seconds > 0 ? static_cast<double>(paced.count - 1) / paced.seconds : 0;
        const bool reached = rate >= m_settings.pacedRate * (1 - m_settings.pacedTolerance) &&
                             paced.seconds >= wantedSeconds * (1 - m_settings.pacedTolerance);
        const std::size_t total = m_faults.Total();
        char pace[200];
        std::snprintf(pace, sizeof pace, "%zu paced frames sent in %.3f s at %.0f/s, at most %.1f ms late", paced.count,
                      paced.seconds, rate, paced.latest * 1e3);
        char shortfall[100] = "";
        if (!reached)
            std::snprintf(shortfall, sizeof shortfall, ", more than %.0f %% short of %.0f/s over %.3f s",
                          m_settings.pacedTolerance * 100, m_settings.pacedRate, wantedSeconds);
        return {"frames_lost", static_cast<double>(total), "0", total == 0 && reached,
                std::to_string(m_faults.receive) + " in the receive runs, " + std::to_string(m_faults.paced) +
                    " paced, " + std::to_string(m_faults.channels) + " in the channel runs, " +
                    std::to_string(m_faults.memory) + " in the memory run; " + pace + shortfall};
    }

    /// With the one channel of the run's device.
    static Figure Idle(double seconds)
    {
        const double before = CpuSeconds();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double percent = 100 * (CpuSeconds() - before) / Seconds(Clock::now() - start);
        return {"idle_cpu_percent", percent, "at most 0.5", percent <= 0.5, "one connected channel"};
    }

    /// The channel of the one-channel runs is alone on its device: beside channels that nobody reads, it would pay for
    /// their frames too, and they would keep stale frames for the runs of all channels.
    /// A burst that missed frames on any channel fails the figure, on top of the time that its wait adds.
    Figure Scaling()
    {
        std::vector<double> one;
        {
            CDevice device;
            const J2534_ULONG channel = device.Connect(CAN, 500000);
            for (std::size_t i = 0; i < m_settings.bursts; ++i)
            {
                const BurstRun run = Burst({channel}, m_settings.burst);
                m_faults.channels += run.faults;
                one.push_back(Seconds(run.time) / m_settings.burst);
            }
        }

        CDevice device;
        std::vector<J2534_ULONG> channels;
        std::string kinds;
        for (const ChannelKind& kind : ChannelKinds)
        {
            if (channels.size() == ScalingChannels)
                break;
            if (const J2534_ULONG channel = device.TryConnect(kind.protocolId, kind.baudRate, kind.pins))
            {
                channels.push_back(channel);
                kinds += (kinds.empty() ? "" : " ") + std::to_string(kind.protocolId);
            }
        }
        if (channels.size() < ScalingChannels)
            throw std::runtime_error("only " + std::to_string(channels.size()) + " channels side by side");

        std::vector<double> all;
        for (std::size_t i = 0; i < m_settings.bursts; ++i)
        {
            const BurstRun run = Burst(channels, m_settings.burst);
            m_faults.channels += run.faults;
            // Each frame reaches every channel.
            all.push_back(Seconds(run.time) / static_cast<double>(m_settings.burst * channels.size()));
        }
        const double ratio = Median(all) / Median(one);
        return {"channel_scaling_ratio", ratio, "at most 1.5", ratio <= 1.5 && m_faults.channels == 0,
                Microseconds(Median(all)) + " against " + Microseconds(Median(one)) + " a frame; protocols " + kinds +
                    FaultsNote(m_faults.channels)};
    }

    /// Both figures are read at the same two points. The bytes in use are what the libraries and this program hold.
    /// Resident growth also follows free memory that the allocator keeps, even after it has handed back what it can:
    /// the free end of each arena but the main one stays, and how much of it there is depends on the order in which
    /// the threads freed their blocks. Frames that the cycles missed leave them less to hold, so they fail both figures
    /// too.
    std::vector<Figure> Memory()
    {
        const auto cycle = [this] {
            CDevice device;
            m_faults.memory += Burst({device.Connect(CAN, 500000)}, m_settings.burst).faults;
        };
        for (int i = 0; i < 3; ++i)
            cycle();
        const MemoryReading before = ReadMemory();
        for (std::size_t i = 0; i < m_settings.cycles; ++i)
            cycle();
        const MemoryReading after = ReadMemory();
        const std::string run = std::to_string(m_settings.cycles * m_settings.burst) + " frames, " +
                                std::to_string(m_settings.cycles) + " opens and closes";
        const double resident = static_cast<double>(after.residentKib - before.residentKib);
        const double heap = (after.heapBytes - before.heapBytes) / 1024;
        return {{"memory_growth_kib", resident, "at most 1024", resident <= 1024 && m_faults.memory == 0,
                 run + ", resident " + Kib(static_cast<double>(before.residentKib)) + " before" +
                     FaultsNote(m_faults.memory)},
                {"live_heap_growth_kib", heap, "at most 64", heap <= 64 && m_faults.memory == 0,
                 run + ", in use " + Kib(before.heapBytes / 1024) + " before" + FaultsNote(m_faults.memory)}};
    }

    /// Has the peer put `count` frames on the bus as fast as it can, and reads them on every channel, each on a
    /// thread of its own. A channel that misses frames adds the time that it waited for them.
    BurstRun Burst(const std::vector<J2534_ULONG>& channels, std::size_t count)
    {
        const unsigned first = Take(count);
        TakeSends();
        std::vector<std::future<Reception>> readers;
        const double cpu = CpuSeconds();
        const Clock::time_point start = Clock::now();
        m_peer.Start("burst " + std::to_string(count) + " " + std::to_string(first));
        for (const J2534_ULONG channel : channels)
            readers.push_back(std::async(std::launch::async, ReadNumbered, channel, first, count));
        BurstRun run;
        Clock::time_point end = start;
        for (auto& reader : readers)
        {
            const Reception reception = reader.get();
            run.faults += reception.faults;
            end = std::max(end, reception.end);
        }
        run.time = end - start;
        run.cpu = CpuSeconds() - cpu;
        m_peer.Finish();
        run.sends = TakeSends();
        return run;
    }

    /// What the peer has sent since the previous call.
    Sends TakeSends()
    {
        Sends sends;
        std::istringstream counts(m_peer.Run("sends"));
        if (!(counts >> sends.sends >> sends.bytes >> sends.records >> sends.cpu))
            throw std::runtime_error("the peer did not count its sends");
        return sends;
    }

    unsigned Take(std::size_t count)
    {
        const unsigned first = m_uiNextNumber;
        m_uiNextNumber += static_cast<unsigned>(count);
        return first;
    }

    /// What this process holds at one point of the run.
    struct MemoryReading
    {
        long residentKib = 0;
        /// That the allocator has handed out and not had back, in every thread's arena and in blocks mapped on their
        /// own. Takes in the few blocks that the calling thread's cache in the allocator keeps for reuse.
        double heapBytes = 0;
    };

    /// Has the allocator hand back first the free pages that it can, in every arena.
    static MemoryReading ReadMemory()
    {
        malloc_trim(0);
        MemoryReading reading;
        // Sums the arenas of all threads; the blocks mapped on their own are counted apart from them.
        const struct mallinfo2 heap = mallinfo2();
        reading.heapBytes = static_cast<double>(heap.uordblks + heap.hblkhd);
        reading.residentKib = ResidentKib();
        return reading;
    }

    /// Reads without allocating, so that the reading leaves the heap as it found it.
    static long ResidentKib()
    {
        const CFileDescriptor statm(open("/proc/self/statm", O_RDONLY | O_CLOEXEC));
        if (!statm.IsOpen())
            throw std::runtime_error("cannot open /proc/self/statm");
        char text[128] = {};
        const ssize_t length = read(statm.Get(), text, sizeof text - 1);
        long pages = 0;
        long resident = 0;
        if (length <= 0 || std::sscanf(text, "%ld %ld", &pages, &resident) != 2)
            throw std::runtime_error("cannot read /proc/self/statm");
        return resident * (sysconf(_SC_PAGESIZE) / 1024);
    }

    static std::string Microseconds(double seconds)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
        return text;
    }

    static std::string Kib(double kib)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f KiB", kib);
        return text;
    }

    static std::string PerSecond(double rate)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f/s", rate);
        return text;
    }

    static std::string Count(double count)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", count);
        return text;
    }

    /// Nothing when there is nothing to note.
    static std::string FaultsNote(std::size_t faults)
    {
        return faults == 0 ? "" : "; " + std::to_string(faults) + " frames lost, doubled or reordered";
    }

    CPeer& m_peer;
    const Settings m_settings;
    unsigned m_uiNextNumber = 1;
    Faults m_faults;
};

void Print(const std::vector<Figure>& figures)
{
    std::printf("%-22s %12s  %-13s %-4s %s\n", "figure", "value", "must reach", "", "measured");
    for (const Figure& figure : figures)
        std::printf("%-22s %12.3f  %-13s %-4s %s\n", figure.name, figure.value, figure.bound,
                    figure.met ? "ok" : "MISS", figure.detail.c_str());
    std::printf("\n");
    for (const Figure& figure : figures)
        std::printf("%s %.3f\n", figure.name, figure.value);
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    if (argc < 2 || (argc == 3 && std::strcmp(argv[2], "--quick") != 0) || argc > 3)
    {
        std::fprintf(stderr, "usage: %s PEER_PROGRAM [--quick]\n", argv[0]);
        return 2;
    }
    try
    {
        const bench::Settings settings = argc == 3 ? bench::QuickSettings() : bench::Settings{};
        bench::CPeer peer(argv[1]);
        bench::CBench benchmark(peer, settings);
        bench::Print(benchmark.Run());
        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "qorn-bench: %s\n", error.what());
        return 1;
    }
}
