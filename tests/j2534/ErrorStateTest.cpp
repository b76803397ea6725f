/*
 * Checks the state and helpers that the pass-thru calls share: the last error and its text, the
 * log, protocol typing and override matching. Failures are recorded by J2534LogError or by a
 * CJ2534Operation, SetLastError then stores the status, and LastError reads back the text made
 * from both. This state is static and not tied to a device, so each test sets the status it relies
 * on first.
 */
#include "j2534/Operation.h"
#include "j2534/Override.h"
#include "tests/j2534/OpenDevice.h"

#include <stdexcept>

TEST(ErrorState, DescribesTheLastStatusWithTheLastRecordedFailure)
{
    CJ2534::J2534LogError("f", "Inner.", ERR_FAILED, 0x0C0A00AB, 0xA4, true);
    // The expectations below still carry the codes of the inner failure, so this outer report must
    // not replace them.
    CJ2534::J2534LogError("g", "Outer.", ERR_FAILED, 0x14060004, 0, false);

    // ERR_FAILED yields the recorded message itself. The other known errors yield their fixed text
    // behind the recorded codes, while success and unknown numbers come without codes.
    const std::pair<J2534_LONG, const char*> cases[] = {
        {STATUS_NOERROR, "Function call successful"},
        {ERR_FAILED, "(0C0A00AB:000000A4) Inner.\r\n"},
        {ERR_INVALID_DEVICE_ID, "(0C0A00AB:000000A4) Device ID invalid"},
        {ERR_BUFFER_OVERFLOW, "(0C0A00AB:000000A4) Indicates a buffer overflow occurred and messages were lost"},
        {27, "UNKNOWN Error Code"},
        {-1, "UNKNOWN Error Code"},
    };
    for (const auto& [status, description] : cases)
    {
        CJ2534::SetLastError(status);
        EXPECT_EQ(LastError(), description);
    }

    CJ2534::SetLastError(CJ2534::J2534LogError("f", std::string(500, 'x').c_str(), ERR_FAILED, 1, 2, true));
    // The prefix takes 20 characters and 59 of the 500 remain, 79 in all, which with the
    // terminator fills 80 bytes. The line end is cut off too.
    EXPECT_EQ(LastError(), "(00000001:00000002) " + std::string(59, 'x'));
    EXPECT_EQ(PassThruGetLastError(nullptr), ERR_NULL_PARAMETER);
}

TEST(ErrorState, ACallThatEndsLaterDoesNotEndTheDisconnectedState)
{
    CJ2534::SetLastError(ERR_DEVICE_NOT_CONNECTED);
    // The late status is returned to its own caller, but must not hide that the device is gone.
    EXPECT_EQ(CJ2534::UpdateLastError(ERR_BUFFER_EMPTY), ERR_BUFFER_EMPTY);
    EXPECT_TRUE(CJ2534::IsDisconnectedState());
}

TEST(ErrorState, AnExceptionIsReportedForTheInnermostOperation)
{
    for (const UNUM32 location : {0x02000007u, 0x03000007u})
    {
        CJ2534::SetLastError(CJ2534Operation::CatchExceptions("Unhandled exception.", true, [&]() -> J2534_LONG {
            const CJ2534Operation outer("outer", 0x14000005);
            // Unwinding destroys inner and then outer before the exception is handled, so the
            // location of inner has to be remembered on the way out.
            const CJ2534Operation inner("inner", location);
            throw std::runtime_error("");
        }));
        EXPECT_EQ(LastError(), std::string(CJ2534Text("(%08X:00000000) Unhandled exception.\r\n", location)));
    }
}

TEST(ErrorState, TheLogIsSilentUnlessSwitchedOnAndTakesNoTextForAFormat)
{
    const auto run = [] {
        testing::internal::CaptureStdout();
        CJ2534Operation("Good()").Debug("%s");
        CJ2534Operation("Bad()").Pass(ERR_TIMEOUT, 0x0A, "100%d", 0x11);
        return testing::internal::GetCapturedStdout();
    };
    EXPECT_EQ(run(), "");
    CJ2534::SetVciLogger(true);
    // The dots after Good and Bad match the parentheses, which would form a group in the
    // expression. Debug adds no line end, so the Leaving entry follows directly after its text.
    EXPECT_THAT(run(),
                testing::MatchesRegex("[0-9]+, Entering Good..\r\n[0-9]+, In Good..: %s[0-9]+, Leaving Good..\r\n"
                                      "[0-9]+, Entering Bad..\r\n[0-9]+, Bad.. - 0000000A:00000011 100%d \r\n"));
}

TEST(ProtocolTyping, FoldsKnownProtocolsAndRefusesTheGaps)
{
    // Pairs of protocol id and expected type. Both 0x9000 and 0x907F fold to 5 and the next id,
    // 0x9080, to 1, which pins the edge between two ranges.
    const std::pair<UNUM32, UNUM32> known[] = {
        {10, 10},           {0x8000, 1}, {0x8006, 7},      {0x8007, 0x8007}, {0x800F, 5}, {0x8010, 6},
        {0x10001, 0x10000}, {0x9000, 5}, {0x907F, 5},      {0x9080, 1},      {0x91DF, 2}, {0x9240, 3},
        {0x939F, 4},        {0x947F, 6}, {0x9480, 0x8008}, {0x9560, 6},      {0x96BF, 7}};
    UNUM32 type = 0;
    for (const auto& [protocolId, expected] : known)
    {
        EXPECT_EQ(CJ2534::GetProtocolType(protocolId, &type), STATUS_NOERROR) << protocolId;
        EXPECT_EQ(type, expected) << protocolId;
    }
    for (const UNUM32 protocolId : {0, 11, 0x800A, 0x800E, 0x9100, 0x96C0, 0xC000, 0x10003})
    {
        EXPECT_EQ(CJ2534::GetProtocolType(protocolId, &type), ERR_INVALID_PROTOCOL_ID) << protocolId;
        // A refused id is still written to the output, unchanged.
        EXPECT_EQ(type, protocolId);
    }

    char name[16];
    EXPECT_EQ(CJ2534::GetProtocolName(0x10001, name), STATUS_NOERROR);
    EXPECT_STREQ(name, "FGA7274");
    EXPECT_EQ(CJ2534::GetProtocolName(SW_CAN_PS, name), ERR_INVALID_PROTOCOL_ID);
    // The buffer still holds the earlier name, so this shows that a refusal clears it.
    EXPECT_STREQ(name, "");
}

TEST(Override, MatchesByNameAndByVersionIfItHasOne)
{
    const auto matches = [](const char* name, const char* version) {
        const OverrideRecord record{OverrideRecord::Unused, name, version, 0, 0, 0, 0, nullptr};
        return Override::MatchApplication(&record);
    };
    EXPECT_TRUE(matches("", nullptr));
    EXPECT_TRUE(matches("", ""));
    // Differs from the first accepted case only in its version, so it is the version that refuses
    // it.
    EXPECT_FALSE(matches("", "1.0"));
    EXPECT_FALSE(matches("tool", nullptr));
}
