#include "common/core/Utilities.h"

#include "common/core/ModuleTypes.h"
#include "common/core/ProductConfig.h"
#include "common/core/ServiceUtilities.h"
#include "platform/Platform.h"

#include <csignal>
#include <tuple>

#include <fcntl.h>
#include <sched.h>

namespace
{
// Only the drivers know what these mean.
constexpr SNUM32 LedAlarm[] = {2, 2, 2};
constexpr SNUM32 SpeakerAlarm[] = {0, 3, 1000, -2, 3};
constexpr int SpeakerAlarmSeconds = 16;

template <typename Command>
CFileDescriptor SendToDevice(const char* node, const Command& command)
{
    CFileDescriptor device = platform::OpenDeviceNode(node, O_RDWR);
    if (device.IsOpen())
        std::ignore = write(device.Get(), command, sizeof command);
    return device;
}
} // namespace

std::atomic<UNUM32> CUtilities::m_uiModuleType{0};

bool CUtilities::GetBrand(UNUM32 moduleType, std::string& brand)
{
    const MODULE_TYPE_DEF* info = FindModuleType(moduleType);
    if (!info)
        return false;
    brand = info->brand;
    return true;
}

UNUM32 CUtilities::ComputeDeltaMs(const boost::xtime& start, const boost::xtime& end)
{
    return static_cast<UNUM32>(CServiceUtilities::ComputeDeltaMs(start, end));
}

int CUtilities::InitializeThread(UNUM32 threadId)
{
    if (threadId == ProductThread::None)
        return 0;

    UNUM32 scheduleType = 0;
    UNUM32 priority = 0;
    UNUM32 tickTime = 0;
    if (const int result =
            CProductConfig::GetProductConfig()->GetThreadInfo(threadId, scheduleType, priority, tickTime))
        return result;

    const int policy = static_cast<int>(scheduleType);
    const int result =
        platform::SetThreadScheduling(policy, static_cast<int>(sched_get_priority_max(policy) - priority));
    DisplayProcessThreadInfo(threadId);
    return result;
}

void CUtilities::DisplayProcessThreadInfo(UNUM32) {}

void CUtilities::ErrorIndicator(UNUM32)
{
    const CFileDescriptor led = SendToDevice("/dev/mirv-led", LedAlarm);
    CFileDescriptor speaker = SendToDevice("/dev/mirv-speaker", SpeakerAlarm);
    platform::SignalParent(SIGUSR1);

    for (int second = 0; second < SpeakerAlarmSeconds; ++second)
        sleep(1);
    speaker.Close();
    for (;;)
        sleep(1);
}

bool CUtilities::HasSDCard()
{
    return CServiceUtilities::HasTrustedMarker(platform::DevicePath("/tmp/sd-card-detected"));
}

bool CUtilities::DecryptStringCommonKeys(char*, bool)
{
    return true;
}

bool CUtilities::GetVersionInfo(UNUM32&, UNUM32&)
{
    return false;
}

bool CUtilities::GetVersionInfo(std::string&, std::string&, std::string&, std::string&, UNUM32&, UNUM32&)
{
    return true;
}

bool CUtilities::GetVersionInfo(UNUM32, std::string&, std::string&, std::string&, UNUM32&, UNUM32&)
{
    return true;
}

bool CUtilities::GetVersionInfoCommon(std::string&, std::string&, std::string&, std::string&, UNUM32&, UNUM32&)
{
    return true;
}
