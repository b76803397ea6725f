#include "common/core/Utilities.h"

#include "common/core/ProductConfig.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/UntrustedFiles.h"
#include "tests/support/Waiting.h"

#include <gmock/gmock.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Utilities, OnlyKnownModuleTypesHaveABrand)
{
    for (const auto& [id, expected] : {std::pair{1, "QRD"}, {24, "4105-Tavel"}, {0, ""}, {25, ""}})
    {
        std::string brand;
        EXPECT_EQ(CUtilities::GetBrand(id, brand), *expected != '\0') << id;
        EXPECT_EQ(brand, expected);
    }
}

TEST(Utilities, ThreadRunsTheConfiguredDistanceBelowTheTopPriority)
{
    WriteDeviceFile("/etc/vci/config/product-config.ini");
    EXPECT_EQ(CUtilities::InitializeThread(ProductThread::None), 0);
    EXPECT_EQ(CUtilities::InitializeThread(9), -1);
    EXPECT_THAT(RecordedActions(), IsEmpty());

    EXPECT_EQ(CUtilities::InitializeThread(ProductThread::PduSharedCallback), 0);
    EXPECT_THAT(RecordedActions(), ElementsAre("schedule 1 89"));
}

TEST(Utilities, SdCardIsKnownByAMarkerThatNoOtherUserCouldHavePlanted)
{
    constexpr char Marker[] = "/tmp/sd-card-detected";
    EXPECT_FALSE(CUtilities::HasSDCard());
    for (const CUntrustedForm& form : UntrustedForms())
    {
        form.plant(Marker, "");
        EXPECT_EQ(CUtilities::HasSDCard(), form.marks) << form.name;
        RemoveDeviceEntry(Marker);
    }
    // Root may make one that other users cannot read.
    chmod(WriteDeviceFile(Marker).c_str(), 0);
    EXPECT_TRUE(CUtilities::HasSDCard());
}

TEST(Utilities, ErrorIndicatorRaisesTheAlarmAndSignalsTheParent)
{
    WriteDeviceFile("/dev/mirv-led");
    WriteDeviceFile("/dev/mirv-speaker");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        CUtilities::ErrorIndicator(0);

    WaitUntil([] { return !RecordedActions().empty(); });
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    EXPECT_THAT(RecordedActions(), ElementsAre("signal-parent " + std::to_string(SIGUSR1)));
    EXPECT_EQ(ReadDeviceFile("/dev/mirv-led"), std::string("\2\0\0\0\2\0\0\0\2\0\0\0", 12));
    EXPECT_EQ(ReadDeviceFile("/dev/mirv-speaker"),
              std::string("\0\0\0\0\3\0\0\0\xE8\3\0\0\xFE\xFF\xFF\xFF\3\0\0\0", 20));
}
