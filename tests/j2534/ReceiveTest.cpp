/*
 * Follows received data the whole way: a test pushes items into the fake library, the event thread
 * turns them into messages in the channel's buffer, and reads take them out, on the test's own
 * thread or on others that block. As arrival is asynchronous, a test that needs its items in the
 * buffer first makes a confirmed write, which comes behind them in the queue. Tests of blocked
 * reads wait until the readers are counted as waiting before they push.
 */
#include "j2534/ReceiveBuffer.h"
#include "tests/j2534/PlainChannel.h"
#include "tests/support/Waiting.h"

#include <boost/thread/thread.hpp>

#include <future>
#include <optional>
#include <tuple>

namespace
{

const Bytes Frame{0, 0, 7, 0xE8, 1};
// Marks a result that packs several records, each with its own timestamp and length, into one
// block of data.
const Bytes PackedFlags{0, 0, 0, 0x20};

class Receive : public WithPlainChannel
{
protected:
    /// The event thread takes the items in order, so a confirmed write comes after all that were pushed before it.
    void AwaitEvents(UNUM32 protocolId = CAN) { ASSERT_EQ(Write({Message(protocolId, Frame)}), STATUS_NOERROR); }
};

} // namespace

TEST_F(Receive, TheStatusOfAReadDependsOnWhatCameInTime)
{
    Connect(CAN);
    EXPECT_EQ(Read(1, 0), ERR_BUFFER_EMPTY);
    const CStopwatch stopwatch;
    EXPECT_EQ(Read(1, 200), ERR_BUFFER_EMPTY);
    // Shows that the read used up its timeout; an early return with the same status would
    // otherwise pass.
    EXPECT_GE(stopwatch.Elapsed().count(), 200);

    // One message for the five asked is a success when the caller would not wait and ERR_TIMEOUT
    // when it would, but the message is handed over in both cases.
    for (const auto& [timeout, status] : {std::pair<UNUM32, J2534_LONG>{0, STATUS_NOERROR}, {200, ERR_TIMEOUT}})
    {
        m_Pdu.PushResult(FirstLink(), {Frame});
        AwaitEvents();
        EXPECT_EQ(Read(5, timeout), status);
        EXPECT_EQ(m_vecRead.size(), 1u);
    }
}

TEST_F(Receive, AWaitingReadEndsWhenItIsCompleteAndKeepsWhatCameBeforeItsDeadline)
{
    Connect(CAN);
    for (const auto& [pushed, timeout, status] :
         {std::tuple<std::size_t, UNUM32, J2534_LONG>{2, 300, ERR_TIMEOUT}, {5, 5000, STATUS_NOERROR}})
    {
        const CStopwatch stopwatch;
        // The timeout is captured by a copy of its own, as C++17 does not let a lambda capture a
        // structured binding.
        auto reader = std::async(std::launch::async, [&, timeout = timeout] { return Read(5, timeout); });
        // Only frames that come while the reader waits show how it is woken; earlier ones give the same outcome.
        EXPECT_TRUE(AwaitWaitingReaders(1));
        for (std::size_t i = 0; i < pushed; ++i)
            m_Pdu.PushResult(FirstLink(), {Frame});
        AwaitEvents();
        EXPECT_EQ(reader.get(), status);
        EXPECT_EQ(m_vecRead.size(), pushed);
        if (status == STATUS_NOERROR)
        {
            // Well below the 5000 of the timeout, so the read can only have ended because it was
            // woken.
            EXPECT_LT(stopwatch.Elapsed().count(), 4000);
        }
    }
}

/// One result brings a message for each of two waiting readers, and one wake-up: the reader that has it passes it on.
TEST_F(Receive, EachWaitingReaderIsWokenForItsMessage)
{
    Connect(CAN);
    // Uses its own message and count, since Read would have both threads write to m_vecRead.
    const auto readOne = [this] {
        PASSTHRU_MSG msg{};
        J2534_ULONG count = 1;
        return PassThruReadMsgs(m_ulChannel, &msg, &count, 5000) == STATUS_NOERROR && count == 1;
    };
    const CStopwatch stopwatch;
    auto first = std::async(std::launch::async, readOne);
    auto second = std::async(std::launch::async, readOne);
    EXPECT_TRUE(AwaitWaitingReaders(2));
    // clang-format off
    m_Pdu.PushResult(FirstLink(), {{2, 0, 0, 0,
                                    0, 0, 0, 0,  4, 0, 0, 7, 0xE8, 9, 9, 9, 9, 9, 9, 9, 9,
                                    0, 0, 0, 0,  4, 0, 0, 7, 0xE8, 9, 9, 9, 9, 9, 9, 9, 9}, PackedFlags});
    // clang-format on
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get());
    EXPECT_LT(stopwatch.Elapsed().count(), 4000);
}

/// A host can end a blocked read by interrupting the reader's thread, which throws inside the wait. The read fails, as
/// no exception may cross the C interface; still counted as waiting, the reader would have later arrivals taken for
/// what it waits for.
TEST_F(Receive, AReaderWhoseWaitEndsInAnExceptionFailsAndNoLongerCountsAsWaiting)
{
    Connect(CAN);
    std::optional<J2534_LONG> status;
    // A boost::thread, because a thread started by std::async offers no interruption point to use.
    // Patience is far longer than the test should take, so the read ends through the interruption
    // and not its timeout.
    boost::thread reader([&status, channel = m_ulChannel] {
        PASSTHRU_MSG msg{};
        J2534_ULONG count = 1;
        status = PassThruReadMsgs(channel, &msg, &count, Patience);
    });
    EXPECT_TRUE(AwaitWaitingReaders(1));
    reader.interrupt();
    // The join has to come before the status is looked at, which the other thread writes.
    reader.join();
    EXPECT_EQ(status, ERR_FAILED);
    EXPECT_EQ(m_Server.CountWaitingReaders(m_ulChannel), 0u);
}

// The block starts with a record count, lowest byte first, and each record has 17 bytes:
// timestamp, length and twelve data bytes. The count claims 200 but four follow. The second is
// dropped for its length of 13 and the fourth because it breaks off after 9 bytes, while the
// third, behind a bad one, must still arrive. The two results pushed afterwards are too short even
// for the count.
TEST_F(Receive, OnlyWholeAndSaneRecordsOfAPackedResultAreDelivered)
{
    Connect(CAN);
    // clang-format off
    m_Pdu.PushResult(FirstLink(), {{200, 0, 0, 0,
                                    1, 2, 3, 4,  4, 0, 0, 1, 1, 9, 9, 9, 9, 9, 9, 9, 9,
                                    0, 0, 0, 0, 13, 0, 0, 2, 2, 9, 9, 9, 9, 9, 9, 9, 9,
                                    5, 0, 0, 0, 12, 0, 0, 3, 3, 1, 2, 3, 4, 5, 6, 7, 8,
                                    0, 0, 0, 0,  4, 0, 0, 4, 4}, PackedFlags});
    // clang-format on
    m_Pdu.PushResult(FirstLink(), {{1}, PackedFlags});
    m_Pdu.PushResult(FirstLink(), {{}, PackedFlags});
    AwaitEvents();

    EXPECT_EQ(Read(5, 0), STATUS_NOERROR);
    ASSERT_EQ(m_vecRead.size(), 2u);
    EXPECT_EQ(DataOf(m_vecRead[0]), (Bytes{0, 0, 1, 1}));
    EXPECT_EQ(m_vecRead[0].Timestamp, 0x04030201u);
    EXPECT_EQ(DataOf(m_vecRead[1]), (Bytes{0, 0, 3, 3, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(Receive, UnusableItemsAreDroppedAndDoNotStopTheEventThread)
{
    Connect(ISO15765);
    for (const T_PDU_IT type : {PDU_IT_RESULT, PDU_IT_STATUS, PDU_IT_ERROR, PDU_IT_INFO})
        m_Pdu.PushItemWithoutData(FirstLink(), type, PDU_HANDLE_UNDEF);
    // Three bytes cannot hold a CAN id. The next result has 4129 bytes, one more than a
    // PASSTHRU_MSG can take.
    m_Pdu.PushResult(FirstLink(), {Bytes(3)});
    m_Pdu.PushResult(FirstLink(), {Bytes(4129), {0, 0, 0, 2}, {1}});
    m_Pdu.PushResult(FirstLink(), {Frame});

    // The good frame was pushed last, so reading it first shows both that the others were dropped
    // and that the thread went on.
    EXPECT_EQ(Read(1), STATUS_NOERROR);
    EXPECT_EQ(DataOf(m_vecRead.at(0)), Frame);
}

TEST_F(Receive, AnOverflowBehindMessagesIsReportedByTheNextRead)
{
    Connect(CAN);
    // Pushes one frame more than the buffer holds, so exactly one is lost.
    for (UNUM32 i = 0; i <= CJ2534ReceiveBuffer::RECEIVE_BUFFER_SIZE; ++i)
        m_Pdu.PushResult(FirstLink(), {Frame});
    AwaitEvents();

    std::size_t total = 0;
    J2534_LONG status = STATUS_NOERROR;
    // A read that reaches the overflow after some messages returns them as a success, even if they
    // are fewer than 300; only the next read, with the overflow in front, reports it.
    while ((status = Read(300)) == STATUS_NOERROR)
        total += m_vecRead.size();
    EXPECT_EQ(status, ERR_BUFFER_OVERFLOW);
    EXPECT_EQ(total, CJ2534ReceiveBuffer::RECEIVE_BUFFER_SIZE);
    EXPECT_EQ(Read(1, 0), ERR_BUFFER_EMPTY);
}

TEST_F(Receive, FramesArriveInOrderWhileAnotherThreadWrites)
{
    constexpr UNUM32 Count = 2000;
    Connect(CAN);
    // The link is looked up here on the test's thread, before the writer starts. Should an
    // assertion below end the test early, the future's destructor still waits for the writer,
    // which uses the test's members.
    auto writer = std::async(std::launch::async, [&, hLink = FirstLink()] {
        for (UNUM32 i = 0; i < Count; ++i)
        {
            // The timestamp serves as a serial number by which the reader checks the order.
            m_Pdu.PushResult(hLink, {Frame, {}, {}, 0, i});
            AwaitEvents();
        }
    });
    for (UNUM32 i = 0; i < Count; ++i)
    {
        ASSERT_EQ(Read(1), STATUS_NOERROR);
        ASSERT_EQ(m_vecRead[0].Timestamp, i);
    }
}

TEST_F(Receive, ASpeedChangeTakesTheDataRateFromTheLink)
{
    ConnectPlain(CAN);
    // Changes the ComParam behind the parameter's back, so DATA_RATE keeps its old value until the
    // event tells the channel to fetch the rate from the link.
    Channel().SetComParam(ComParam::CP_Baudrate, 83333);
    m_Pdu.PushResult(FirstLink(), {{}, {0, 4}});
    EXPECT_TRUE(WaitUntil([&] {
        UNUM32 rate = 0;
        return Channel().GetJ2534ParameterValue(DATA_RATE, &rate) == STATUS_NOERROR && rate == 83333;
    }));
}
