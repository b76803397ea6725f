// bench-peer: the stand-in device of the benchmark, in a process of its own. It reads one command a line on standard
// input and answers each with one line on standard output once it is done, "done" and what the command measured:
//
//   burst COUNT FIRST          puts COUNT CAN frames on the bus as fast as it can, numbered from FIRST
//   paced COUNT FIRST RATE     the same, at RATE frames a second; answers "done SPAN LATEST", the seconds from the
//                              first frame on the bus to the last, and the most that a frame was behind its time
//   bare COUNT PORT            connects to PORT of 127.0.0.1 and sends it COUNT frames of the bytes that a burst
//                              pushes for each frame, one send each
//   sends                      answers "done SENDS BYTES RECORDS CPU": the sends of this process that carried bytes,
//                              those bytes, the records that the device pushed, and the processor seconds of this
//                              process, all since the start or the previous "sends"
//
// Its first line is "bench-peer ready ECHO_PORT": a connection to that port gets back every 64 bytes it sends.
//
// The program is linked with every call of `send` routed through `__wrap_send`, the stand-in's included, so that the
// sends are counted where they are made without a change to the stand-in.
#include "benchmarks/CpuTime.h"
#include "benchmarks/Frames.h"
#include "standin/Events.h"
#include "standin/StandIn.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/socket.h>

extern "C" ssize_t __real_send(int socket, const void* bytes, size_t count, int flags);
extern "C" ssize_t __wrap_send(int socket, const void* bytes, size_t count, int flags);

namespace
{

using Clock = std::chrono::steady_clock;

// Signed, since a send may be counted and taken back across a reading.
std::atomic<long long> g_iSends{0};
std::atomic<long long> g_iSentBytes{0};

} // namespace

/// Counts the send before it is made and takes it back if it carried nothing, so that a count read once the reader has
/// the bytes takes in the send that carried them, even while its thread has not yet returned from it.
extern "C" ssize_t __wrap_send(int socket, const void* bytes, size_t count, int flags)
{
    ++g_iSends;
    g_iSentBytes += static_cast<long long>(count);
    const ssize_t sent = __real_send(socket, bytes, count, flags);
    const long long carried = sent > 0 ? sent : 0;
    if (carried == 0)
        --g_iSends;
    g_iSentBytes -= static_cast<long long>(count) - carried;
    return sent;
}

namespace
{

/// Answers each block of `bench::ExchangeSize` bytes with the same bytes, for one connection after another.
void Echo(int listener)
{
    for (;;)
    {
        const CFileDescriptor connection = standin::Accept(listener);
        if (!connection.IsOpen())
            return;
        UNUM8 block[bench::ExchangeSize];
        while (bench::ReceiveAll(connection.Get(), block, sizeof block) &&
               standin::SendAll(connection.Get(), block, sizeof block))
        {
        }
    }
}

void Burst(standin::CStandIn& device, UNUM32 count, UNUM32 first)
{
    for (UNUM32 number = first; number != first + count; ++number)
        device.vehicle.PutOnBus(bench::NumberedFrame(number));
}

/// Keeps to the rate on average, frame by frame, and catches up after it has been held up. Answers with the seconds
/// from the first frame on the bus to the last, and the most that a frame came after its time.
std::string Paced(standin::CStandIn& device, UNUM32 count, UNUM32 first, double rate)
{
    const Clock::time_point start = Clock::now();
    Clock::time_point firstOnBus;
    Clock::time_point lastOnBus;
    Clock::duration latest{};
    for (UNUM32 sent = 0; sent != count; ++sent)
    {
        const auto due =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sent / rate));
        if (due > Clock::now())
            std::this_thread::sleep_until(due);
        const Clock::time_point put = Clock::now();
        latest = std::max(latest, put - due);
        device.vehicle.PutOnBus(bench::NumberedFrame(first + sent));
        if (sent == 0)
            firstOnBus = put;
        lastOnBus = put;
    }
    const auto seconds = [](Clock::duration duration) { return std::chrono::duration<double>(duration).count(); };
    return "done " + std::to_string(seconds(lastOnBus - firstOnBus)) + " " + std::to_string(seconds(latest));
}

std::string CountSends(standin::CStandIn& device)
{
    static double s_dCpuCounted = 0;
    const std::size_t records = device.traffic.CountPushes();
    device.traffic.ClearRequests();
    const double cpu = bench::CpuSeconds();
    const double spent = cpu - s_dCpuCounted;
    s_dCpuCounted = cpu;
    return "done " + std::to_string(g_iSends.exchange(0)) + " " + std::to_string(g_iSentBytes.exchange(0)) + " " +
           std::to_string(records) + " " + std::to_string(spent);
}

bool Bare(UNUM32 count, UNUM16 port)
{
    const standin::Bytes record = standin::EventFrame(
        bench::BareLinkHandle, standin::ResultEvent(bench::BarePrimitiveHandle, {bench::NumberedFrame(0)}));
    standin::CPushConnection connection(port);
    for (UNUM32 sent = 0; sent != count; ++sent)
    {
        if (!connection.Push(record))
            return false;
    }
    return true;
}

std::string Run(standin::CStandIn& device, const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    UNUM32 count = 0;
    UNUM32 argument = 0;
    words >> command >> count >> argument;
    if (command == "burst")
        Burst(device, count, argument);
    else if (command == "paced")
    {
        double rate = 0;
        if (!(words >> rate) || rate <= 0)
            return "error: no rate";
        return Paced(device, count, argument, rate);
    }
    else if (command == "sends")
        return CountSends(device);
    else if (command == "bare")
        return Bare(count, static_cast<UNUM16>(argument)) ? "done" : "error: the reader went away";
    else
        return "error: unknown command " + command;
    return "done";
}

} // namespace

int main()
{
    try
    {
        standin::Settings settings;
        settings.keepRequests = false;
        standin::CStandIn device(settings);

        UNUM16 echoPort = 0;
        const CFileDescriptor echoListener = standin::Listen(echoPort);
        std::thread(Echo, echoListener.Get()).detach();

        std::printf("bench-peer ready %u\n", echoPort);
        std::fflush(stdout);
        for (std::string line; std::getline(std::cin, line);)
        {
            std::printf("%s\n", Run(device, line).c_str());
            std::fflush(stdout);
        }
        // Ends the echo thread's wait before the listener goes.
        shutdown(echoListener.Get(), SHUT_RDWR);
        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "bench-peer: %s\n", error.what());
        return 1;
    }
}
