#include "tests/support/DeviceRoot.h"
#include "tests/support/FreshStart.h"
#include "tests/support/Project.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

// Each test program runs under scripts/isolate, whole or one test to a process as CTest runs it. A test passes in
// either way: it finds no file and no process-wide object that a test before it left.
int main(int argc, char** argv)
{
    if (!std::getenv("QORN_ISOLATED"))
    {
        // The pass-thru library looks for the D-PDU library on the loader's search path.
        setenv("LD_LIBRARY_PATH", BuildPath("lib").c_str(), 1);
        std::string isolate = SourcePath("scripts/isolate");
        std::vector<char*> command{isolate.data()};
        command.insert(command.end(), argv, argv + argc + 1);
        execv(command[0], command.data());
        std::perror(command[0]);
        return EXIT_FAILURE;
    }

    MakeDeviceDirectory("/tmp");
    testing::InitGoogleMock(&argc, argv);
    StartEachTestAfresh(std::getenv("QORN_VCI_ROOT"));
    const int result = RUN_ALL_TESTS();
    return AllTestsEndedClean() ? result : EXIT_FAILURE;
}
