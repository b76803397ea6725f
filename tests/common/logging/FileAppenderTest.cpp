#include "common/logging/FileAppender.h"

#include "common/logging/VCILogger.h"
#include "tests/support/DeviceRoot.h"

#include <gmock/gmock.h>

using testing::MatchesRegex;

TEST(FileAppender, AppendsOrReplacesUntilItIsClosed)
{
    const std::string line = "[0-9]+\t[0-9]{1,2}\\.[0-9]{6}\tERROR\tlogger\tnew\n";
    for (const bool append : {true, false})
    {
        CFileAppender appender("file", WriteDeviceFile("/tmp/events", "old\n"), append);
        CVCILogger logger("logger", CVCILogger::VCILOG_ALL, -1, true);
        logger.AddAppender(appender);
        logger.Log(CVCILogger::VCILOG_ERROR, "new");
        appender.Close();
        logger.Log(CVCILogger::VCILOG_ERROR, "dropped");

        EXPECT_THAT(ReadDeviceFile("/tmp/events"), MatchesRegex(append ? "old\n" + line : line));
    }
}
