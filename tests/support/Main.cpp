#include "tests/support/DeviceRoot.h"
#include "tests/support/Project.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

// CTest runs every test in a process of its own, under scripts/isolate. Tests may rely on that: many use the
// library's process-wide objects. To run one by hand, name it with --gtest_filter.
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
    return RUN_ALL_TESTS();
}
