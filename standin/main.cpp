// vci-standin: plays a VCI on 127.0.0.1 until it is told to end. It prints one line once it listens.
#include "standin/StandIn.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main()
{
    // Blocked before any thread exists, so that only the wait below can take them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (const int endSignal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&endSignals, endSignal);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    try
    {
        standin::Settings settings;
        settings.keepRequests = false;
        const standin::CStandIn device(settings);

        std::printf("vci-standin ready: module type %u, serial number %u\n", settings.moduleType,
                    settings.serialNumber);
        std::fflush(stdout);

        int received = 0;
        sigwait(&endSignals, &received);
        return EXIT_SUCCESS;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "vci-standin: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
