#include "common/core/ProductConfig.h"

#include "tests/support/DeviceRoot.h"

#include <gmock/gmock.h>

using testing::EndsWith;
using testing::HasSubstr;

namespace
{
constexpr char ProductFile[] = "/etc/vci/config/product-config.ini";
constexpr char ThreadFile[] = "/usr/local/data/host-info/thread-config.ini";

using Numbers = std::vector<UNUM32>;

/// Schedule type, priority and tick time; empty for a thread that is not configured.
Numbers ThreadInfo(const CProductConfig& config, UNUM32 id)
{
    Numbers info(3);
    return config.GetThreadInfo(id, info[0], info[1], info[2]) == 0 ? info : Numbers{};
}
} // namespace

TEST(ProductConfig, WithoutItsFileTheDefaultsHoldAndNoThreadIsConfigured)
{
    WriteDeviceFile(ThreadFile,
                    "[THREAD_TUNING]\nPDU_MAIN_SERVER_THREAD-sched_type=2\nPDU_MAIN_SERVER_THREAD-priority=3\n");
    StartFileLog();
    testing::internal::CaptureStderr();
    CProductConfig config;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(config.LoadConfig(), -1);
    EXPECT_TRUE(config.m_bPowerModPresent && config.m_bHasEthernet && config.m_bHasSdCard);
    EXPECT_FALSE(config.m_bDisplayAllModuleTypes || config.m_bAllowReproWithNoOrCorruptSD);
    EXPECT_EQ(config.m_strDeviceLabel, "VCI");
    EXPECT_EQ((Numbers{config.m_uiMaxTcpPorts, config.m_uiMaxNumberOfSessions, config.m_uiSplashRscId,
                       config.m_uiMaxNumLeds}),
              (Numbers{100, 1, 245, 5}));
    EXPECT_EQ(ThreadInfo(config, 4), Numbers{});
    EXPECT_THAT(ReadFileLog(), EndsWith("PrdCfg::No Product Thread Configuration\n"));
}

TEST(ProductConfig, SettingsAreReadInTheirForms)
{
    WriteDeviceFile(ProductFile, "[VCI]\nhas_ethernet = 0\nhas_sd_card = maybe\ndisplay_all_module_types = yes\n"
                                 "[system]\nMAX_TCP_PORTS = 0x20\nallow_repro_with_no_or_corrupt_sd = T\n"
                                 "[MGR]\nOE_label = Some Maker\n");
    const CProductConfig config;

    EXPECT_FALSE(config.m_bHasEthernet);
    EXPECT_TRUE(config.m_bHasSdCard);
    EXPECT_TRUE(config.m_bDisplayAllModuleTypes);
    EXPECT_TRUE(config.m_bAllowReproWithNoOrCorruptSD);
    EXPECT_EQ(config.m_uiMaxTcpPorts, 32u);
    EXPECT_EQ(config.m_strOELabel, "Some Maker");
    EXPECT_EQ(config.m_strDeviceLabel, "VCI");
}

TEST(ProductConfig, ThreadIsTunedOnlyByTypeAndPriorityTogether)
{
    WriteDeviceFile(ProductFile);
    WriteDeviceFile(ThreadFile, "[THREAD_TUNING]\n"
                                "J2534_EVENT_PROCESSOR_THREAD-sched_type = 2\n"
                                "J2534_EVENT_PROCESSOR_THREAD-priority = 3\n"
                                "PDU_SHARED_CALLBACK_THREAD-sched_type = 0\n"
                                "PDU_SHARED_CALLBACK_THREAD-priority = 0\n"
                                "PDU_SHARED_CALLBACK_THREAD-ticktime = 20\n"
                                "PDU_MAIN_SERVER_THREAD-priority = 3\n"
                                "VCI_SERVICE_KEEP_ALIVE_THREAD-sched_type = -1\n"
                                "VCI_SERVICE_KEEP_ALIVE_THREAD-priority = 9\n");
    StartFileLog();
    const CProductConfig config;

    EXPECT_EQ(ThreadInfo(config, 1), (Numbers{2, 3, 0}));
    EXPECT_EQ(ThreadInfo(config, 2), (Numbers{0, 0, 20}));
    EXPECT_EQ(ThreadInfo(config, 4), (Numbers{1, 7, 0}));
    EXPECT_EQ(ThreadInfo(config, 8), (Numbers{1, 4, 0}));
    EXPECT_EQ(ThreadInfo(config, 9), Numbers{});
    EXPECT_THAT(ReadFileLog(), HasSubstr("PrdCfg::ThreadId = PDU_MAIN_QF_OBJ_THREAD\n"));
}
