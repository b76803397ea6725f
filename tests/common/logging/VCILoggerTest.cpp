#include "common/logging/VCILogger.h"

#include "common/logging/Context.h"

#include <boost/thread/thread.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

namespace
{
class CTestAppender : public CSessionAppender
{
public:
    explicit CTestAppender(UNUM32 sessionId = 0) : CSessionAppender("test"), m_uiSessionId(sessionId) {}

    void DoAppend(const CLogEvent& event) override { m_onAppend(event); }
    void Close() override {}
    UNUM32 GetSessionId() const override { return m_uiSessionId; }

    std::function<void(const CLogEvent&)> m_onAppend;
    UNUM32 m_uiSessionId;
};

std::string Format(const CLogEvent& event)
{
    char line[CLayout::LineBufferSize];
    CBasicLayout().Format(event, line);
    return line;
}
} // namespace

TEST(BasicLayout, PrintsTheTimeSinceTheReference)
{
    CLogEvent event("hello", "name", CVCILogger::VCILOG_DATA);
    event.m_uiThreadId = 7;
    event.m_timeReference = {10, 900'000'000};
    event.m_timeEvent = {12, 100'000'000};
    EXPECT_EQ(Format(event), "7\t1.200000\tDATA\tname\thello\n");

    event.m_usCategory = CVCILogger::VCILOG_CALLSTACK | CVCILogger::VCILOG_ERROR;
    event.m_timeEvent = {12, 900'500'000};
    EXPECT_EQ(Format(event), "7\t2.000500\t\tname\thello\n");
}

TEST(BasicLayout, LongestLineFitsItsBuffer)
{
    CLogEvent event(std::string(200, 'm').c_str(), std::string(40, 'n').c_str(), CVCILogger::VCILOG_CALLSTACK);
    event.m_uiThreadId = 0xFFFFFFFF;
    event.m_timeEvent = {0x80000000, 0};
    EXPECT_EQ(Format(event), "4294967295\t-2147483648.000000\tCALLSTACK\t" + std::string(31, 'n') + "\t" +
                                 std::string(191, 'm') + "\n");
}

TEST(LayoutAppender, AlwaysHoldsALayout)
{
    CTestAppender appender;
    CLayout* first = appender.GetLayout();
    appender.SetLayout(first);
    EXPECT_EQ(appender.GetLayout(), first);
    EXPECT_NE(dynamic_cast<CBasicLayout*>(appender.GetLayout()), nullptr);

    appender.SetLayout(nullptr);
    EXPECT_NE(appender.GetLayout(), first);
    EXPECT_NE(dynamic_cast<CBasicLayout*>(appender.GetLayout()), nullptr);
}

TEST(VCILogger, RegistryKeepsTheFirstLoggerOfAName)
{
    EXPECT_FALSE(CVCILogger::CreateLogger("", CVCILogger::VCILOG_ALL, -1, true));
    ASSERT_TRUE(CVCILogger::CreateLogger("a", CVCILogger::VCILOG_ERROR, -1, true));
    ASSERT_TRUE(CVCILogger::CreateLogger("a", CVCILogger::VCILOG_ALL, -1, false));
    ASSERT_TRUE(CVCILogger::CreateLogger("b", CVCILogger::VCILOG_ALL, -1, true));
    EXPECT_EQ(CVCILogger::GetLogger("a")->GetCategoryMask(), CVCILogger::VCILOG_ERROR);

    CVCILogger::DeleteLogger("unknown");
    CVCILogger::DeleteLogger("a");
    EXPECT_EQ(CVCILogger::GetLogger("a"), nullptr);
    EXPECT_NE(CVCILogger::GetLogger("b"), nullptr);
    CVCILogger::Shutdown();
    EXPECT_EQ(CVCILogger::GetLogger("b"), nullptr);
}

TEST(VCILogger, ThrowingAppenderIsReportedAndLeavesTheLoggerUsable)
{
    CVCILogger logger("name", CVCILogger::VCILOG_ALL, -1, true);
    CTestAppender appender;
    appender.m_onAppend = [](const CLogEvent&) { throw std::runtime_error("broken"); };
    logger.AddAppender(appender);

    testing::internal::CaptureStdout();
    logger.Log(CVCILogger::VCILOG_ERROR, "first");
    logger.RemoveAppender(appender);
    logger.Log(CVCILogger::VCILOG_ERROR, "second");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exception in CVCILogger::Log");
}

TEST(VCILogger, QueuedEventsAreDeliveredInOrderBeforeTheWorkerStops)
{
    CVCILogger logger("name", CVCILogger::VCILOG_ALL, -1, false);
    std::vector<std::string> messages;
    CTestAppender appender;
    appender.m_onAppend = [&](const CLogEvent& event) { messages.push_back(event.m_szMessage); };
    logger.AddAppender(appender);

    logger.Log(CVCILogger::VCILOG_DEBUG, "one");
    logger.Log(CVCILogger::VCILOG_DEBUG, "two");
    EXPECT_TRUE(messages.empty());
    logger.Stop();
    logger.Run();
    EXPECT_EQ(messages, (std::vector<std::string>{"one", "two"}));
}

TEST(VCILogger, WorkerMissesNoWakeUp)
{
    CVCILogger logger("name", CVCILogger::VCILOG_ALL, -1, false);
    std::atomic<int> delivered = 0;
    CTestAppender appender;
    appender.m_onAppend = [&](const CLogEvent&) { ++delivered; };
    logger.AddAppender(appender);
    boost::thread worker([&] { logger.Run(); });

    // Each event is logged just as the worker goes back to waiting.
    constexpr int Events = 500;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int sent = 1; sent <= Events; ++sent)
    {
        logger.Log(CVCILogger::VCILOG_DEBUG, "ping");
        while (delivered < sent && std::chrono::steady_clock::now() < deadline)
            boost::this_thread::yield();
    }
    EXPECT_LT(std::chrono::steady_clock::now(), deadline);

    logger.Stop();
    worker.join();
    EXPECT_EQ(delivered, Events);
}

TEST(Context, PrefersTheSessionLogger)
{
    CContext context;
    EXPECT_EQ(context.Initialize(true), 0);
    EXPECT_EQ(context.GetLogger(), nullptr);

    ASSERT_TRUE(CVCILogger::CreateLogger("client-system", CVCILogger::VCILOG_ALL, -1, true));
    context.Initialize(true);
    EXPECT_EQ(context.GetLogger(), CVCILogger::GetLogger("client-system"));

    CVCILogger session("session", CVCILogger::VCILOG_ERROR, -1, true);
    context.SetSessionLogger(&session);
    EXPECT_EQ(context.GetLogger(), &session);
    CVCILogger::Shutdown();
}

TEST(Context, KeepsTheLastLogServerThatWasAccepted)
{
    CContext context;
    EXPECT_EQ(context.GetLoggerSessionID(), 0u);
    EXPECT_EQ(context.SetLoggerInfo("10.0.0.1", 1, 2, std::make_unique<CTestAppender>(3)), 0);
    EXPECT_EQ(context.SetLoggerInfo("10.0.0.2", 8081, 22136, std::make_unique<CTestAppender>(4)), 0);
    EXPECT_EQ(context.SetLoggerInfo(nullptr, 5, 6, std::make_unique<CTestAppender>(7)), -1);

    EXPECT_EQ(context.GetLoggerHost(), "10.0.0.2");
    EXPECT_EQ(context.GetLoggerPort(), 8081);
    EXPECT_EQ(context.GetLoggerSessionPort(), 22136);
    EXPECT_EQ(context.GetLoggerSessionID(), 4u);
}
