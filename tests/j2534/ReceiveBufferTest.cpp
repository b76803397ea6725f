/*
 * Feeds results of the fake library straight into a receive buffer and compares what can be read
 * back. Arrive turns a result into a message and adds it, and ReadAll empties the buffer into
 * pairs of status and data. No device or event thread takes part, so the order of events is exact
 * and the number of live items shows when the buffer lets go of a result. The last test covers the
 * wait objects, through which the buffer knows whether an arrival should wake a reader.
 */
#include "j2534/ReceiveBuffer.h"

#include "tests/j2534/OpenDevice.h"

#include <optional>

namespace
{

// The two parts of a read message that the tests compare; the rest of the large structure would
// only clutter a failure.
struct Delivered
{
    UNUM32 rxStatus;
    Bytes data;

    bool operator==(const Delivered& other) const { return rxStatus == other.rxStatus && data == other.data; }
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages, where the
// flags are easier to read in hexadecimal.
void PrintTo(const Delivered& entry, std::ostream* pStream)
{
    *pStream << std::hex << entry.rxStatus << ' ' << testing::PrintToString(entry.data);
}

class ReceiveBuffer : public testing::Test
{
protected:
    // Returns the status of the step that failed, so a result that cannot become a message never
    // reaches the buffer. The local reference to the item ends with the call; after that only the
    // buffer can keep the item alive.
    J2534_LONG Arrive(UNUM32 protocolId, const CFakePdu::Result& result)
    {
        const CEventItemRef item = m_Pdu.MakeResult(result);
        CJ2534PassThruMsg msg;
        if (const J2534_LONG status = msg.Initialize(protocolId, item, item.GetResult()->NumDataBytes,
                                                     item.GetResult()->pDataBytes, item->Timestamp))
            return status;
        return m_Buffer.AddPassThruMsg(&msg);
    }

    // Stops at any status but success, so an overflow or error entry ends it just as an empty
    // buffer does.
    std::vector<Delivered> ReadAll()
    {
        std::vector<Delivered> entries;
        while (m_Buffer.ReadPassThruMsg(m_Msg) == STATUS_NOERROR)
            entries.push_back({static_cast<UNUM32>(m_Msg.RxStatus), DataOf(m_Msg)});
        return entries;
    }

    // Declared before the buffer and so destroyed after it: items still held by the buffer are
    // released while the library exists.
    CFakePdu m_Pdu;
    CJ2534ReceiveBuffer m_Buffer;
    PASSTHRU_MSG m_Msg{};
};

} // namespace

TEST_F(ReceiveBuffer, AResultBecomesItsMessageAndIndications)
{
    const Bytes frame{0, 0, 7, 0xE0, 0x55, 0x22};
    const Bytes id{0, 0, 7, 0xE0};
    // With an extended address, flag 0x80, an indication carries five bytes, the id and the
    // address.
    const Bytes idAndAddress{0, 0, 7, 0xE0, 0x55};
    const struct
    {
        const char* name;
        UNUM32 protocolId;
        // Holds the data, then the flag bytes, then the header. The highest flag byte comes first
        // and missing ones count as zero, so {0, 0, 1} means 0x100.
        CFakePdu::Result result;
        // One result can give several entries. For flags 0x189 on ISO 15765 the TX_DONE indication
        // comes first, with 0x189 and only the id and address, and then the echoed frame with
        // 0x181, the TX_DONE bit removed. For a break, single wire or bus fault the frame comes
        // first and the indications follow without data.
        std::vector<Delivered> entries;
    } cases[] = {
        {"no flags", CAN, {frame, {}}, {{0, frame}}},
        {"short flags", CAN, {frame, {0, 0, 1}}, {{0x100, frame}}},
        {"nothing at all", CAN, {{}}, {}},
        {"empty echo", CAN, {{}, {0, 0, 0, 1}}, {{1, {}}}},
        {"TX_DONE outside ISO 15765", CAN, {frame, {0, 0, 0, 8}}, {{0, frame}}},
        {"TX_DONE", ISO15765, {frame, {0, 0, 0, 8}}, {{9, id}}},
        {"TX_DONE with echo", ISO15765, {frame, {0, 0, 1, 0x89}}, {{0x189, idAndAddress}, {0x181, frame}}},
        {"TX_DONE of short data", ISO15765, {{1, 2}, {0, 0, 0, 8}}, {{9, {1, 2}}}},
        {"TX_DONE from the header", ISO15765, {{}, {0, 0, 0, 8}, id}, {{9, id}}},
        // Without data there is nothing to echo, whatever the flags say.
        {"TX_DONE marked as echo", ISO15765, {{}, {0, 0, 0, 9}, id}, {{9, id}}},
        {"TX_DONE marked as echo, extended", ISO15765, {{}, {0, 0, 1, 0x89}, idAndAddress}, {{0x189, idAndAddress}}},
        {"first frame marked as echo", ISO15765, {{}, {0, 0, 0, 3}, id}, {{2, id}}},
        {"first frame", ISO15765, {{}, {0, 0, 0, 0x92}, idAndAddress}, {{0x82, idAndAddress}}},
        {"overlong header", ISO15765, {{}, {0, 0, 0, 2}, Bytes(40, 3)}, {{2, Bytes(12, 3)}}},
        {"break", J1850VPW, {frame, {0, 0, 0, 4}}, {{0, frame}, {4, {}}}},
        {"single wire", SW_CAN_PS, {frame, {1, 1}}, {{0x20000, frame}, {0x10000, {}}, {0x20000, {}}}},
        {"bus fault", FT_CAN_PS, {frame, {1}}, {{0, frame}, {0x20000, {}}}},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(Arrive(test.protocolId, test.result), STATUS_NOERROR) << test.name;
        EXPECT_EQ(ReadAll(), test.entries) << test.name;
        // Once its entries have been read, the buffer must hold no part of the result.
        EXPECT_EQ(m_Pdu.LiveItems(), 0u) << test.name;
    }

    // A TX_DONE takes its id from the data or else from the header, and here has neither. A first
    // frame takes it from the header alone, so data does not help in the next line.
    EXPECT_EQ(Arrive(ISO15765, {{}, {0, 0, 0, 8}}), ERR_NULL_PARAMETER);
    EXPECT_EQ(Arrive(ISO15765, {frame, {0, 0, 0, 2}}), ERR_NULL_PARAMETER);
}

TEST_F(ReceiveBuffer, ARawFrameOnAnIsoLinkGetsTheRawProtocol)
{
    // Pairs of the channel's protocol and the one its raw frames are reported under, such as
    // ISO15765 (6) and CAN (5). Protocol 3 has no such partner and keeps its own id.
    const std::pair<UNUM32, UNUM32> cases[] = {{6, 5},           {0x8007, 0x8008}, {0x10001, 0x800F},
                                               {0x9405, 0x9005}, {0x9570, 0x9490}, {3, 3}};
    for (const auto& [channelProtocol, expected] : cases)
    {
        Arrive(channelProtocol, {{1, 2, 3, 4}, {}, {}, 0x11898, 77});
        ASSERT_EQ(m_Buffer.ReadPassThruMsg(m_Msg), STATUS_NOERROR);
        EXPECT_EQ(m_Msg.ProtocolID, expected);
        EXPECT_EQ(m_Msg.Timestamp, 77u);
        EXPECT_EQ(m_Msg.ExtraDataIndex, 4u);
    }
}

TEST_F(ReceiveBuffer, EachLostMessageReadsAsAnOverflowInItsPlaceAndCostsNoMemory)
{
    constexpr UNUM32 Size = CJ2534ReceiveBuffer::RECEIVE_BUFFER_SIZE;

    // Results that make no entry must not count, and one that makes an indication counts once.
    Arrive(CAN, {{}});
    // Takes a place in the buffer but holds no item, which is why Size - 1 items are alive below
    // although the buffer is full.
    Arrive(ISO15765, {{}, {0, 0, 0, 2}, {1, 2, 3, 4}});
    for (UNUM32 i = 1; i < Size; ++i)
        Arrive(CAN, {{1}});
    // The buffer is full now, so this frame and the TX_DONE after it are both lost. Each must
    // later read as one overflow.
    Arrive(CAN, {{2}});
    Arrive(ISO15765, {{0, 0, 7, 0xE0}, {0, 0, 0, 8}});
    EXPECT_EQ(m_Pdu.LiveItems(), Size - 1);

    // Frees one place, so the 3 is stored, but behind the two losses that happened before it came.
    ASSERT_EQ(m_Buffer.ReadPassThruMsg(m_Msg), STATUS_NOERROR);
    Arrive(CAN, {{3}});
    for (UNUM32 i = 1; i < Size; ++i)
        ASSERT_EQ(m_Buffer.ReadPassThruMsg(m_Msg), STATUS_NOERROR) << i;

    // With true the read only looks: two lost messages still give two overflows in the reads that
    // follow.
    EXPECT_EQ(m_Buffer.ReadPassThruMsg(m_Msg, true), ERR_BUFFER_OVERFLOW);
    EXPECT_EQ(m_Buffer.ReadPassThruMsg(m_Msg), ERR_BUFFER_OVERFLOW);
    EXPECT_EQ(m_Buffer.ReadPassThruMsg(m_Msg), ERR_BUFFER_OVERFLOW);
    EXPECT_EQ(ReadAll(), (std::vector<Delivered>{{0, {3}}}));
    EXPECT_EQ(m_Buffer.ReadPassThruMsg(m_Msg), ERR_BUFFER_EMPTY);
}

TEST_F(ReceiveBuffer, AnErrorEntryReadsAsAFailure)
{
    const PDU_ERROR_DATA error{PDU_ERR_EVT_RX_ERROR, 5};
    CJ2534PassThruMsg msg;
    msg.Initialize(CAN, &error, 0);
    // The flag makes the entry look like an echo, yet reading it must still fail. The read also
    // removes the entry, so the next one finds the buffer empty.
    msg.SetRxStatus(TX_MSG_TYPE);
    m_Buffer.AddPassThruMsg(&msg);
    EXPECT_EQ(m_Buffer.ReadPassThruMsg(m_Msg), ERR_FAILED);
    EXPECT_EQ(m_Buffer.ReadPassThruMsg(m_Msg), ERR_BUFFER_EMPTY);
}

TEST_F(ReceiveBuffer, ClearingAndSuspendingReleaseTheItems)
{
    Arrive(CAN, {{1}});
    m_Buffer.Clear();
    // While suspended the buffer discards what arrives, so the 2 is not kept for later: after
    // Resume only the 3 can be read.
    m_Buffer.Suspend();
    Arrive(CAN, {{2}});
    EXPECT_EQ(m_Pdu.LiveItems(), 0u);

    m_Buffer.Resume();
    Arrive(CAN, {{3}});
    EXPECT_EQ(ReadAll(), (std::vector<Delivered>{{0, {3}}}));
}

/// A waiting reader is woken once it can have what it asked for; one that is not waiting looks for itself.
TEST_F(ReceiveBuffer, AReaderIsDueOnceItsMessagesHaveCome)
{
    using CWait = CJ2534ReceiveBuffer::CWait;
    const Bytes frame{0, 0, 7, 0xE0, 0x55};
    EXPECT_EQ(Arrive(CAN, {frame}), STATUS_NOERROR);
    EXPECT_FALSE(m_Buffer.IsReaderDue()) << "no reader waits";
    // One message is enough to keep a reader from waiting even though it asked for two; it is
    // expected to take what is there first.
    EXPECT_FALSE(CWait(m_Buffer, 2).IsWaiting()) << "a message is there to be read";
    ReadAll();

    // Held in an optional so that the test can choose when the wait ends.
    std::optional<CWait> first(std::in_place, m_Buffer, 2);
    ASSERT_TRUE(first->IsWaiting());
    Arrive(CAN, {frame});
    EXPECT_FALSE(m_Buffer.IsReaderDue()) << "one of two";
    Arrive(CAN, {frame});
    EXPECT_TRUE(m_Buffer.IsReaderDue()) << "both";

    ASSERT_FALSE(CWait(m_Buffer, 1).IsWaiting()) << "a second reader finds the messages";
    ReadAll();
    // The first wait is still open, although its messages were read by others, so two readers wait
    // from here on.
    std::optional<CWait> second(std::in_place, m_Buffer, 5);
    ASSERT_TRUE(second->IsWaiting());
    EXPECT_FALSE(m_Buffer.IsReaderDue()) << "two readers wait for nothing yet";
    // One message meets neither the 2 nor the 5 asked for, but with several readers waiting any
    // arrival is worth a wake-up.
    Arrive(CAN, {frame});
    EXPECT_TRUE(m_Buffer.IsReaderDue()) << "two readers wait";
    first.reset();
    second.reset();
    EXPECT_FALSE(m_Buffer.IsReaderDue()) << "none waits again";
    ReadAll();

    // A reader that gives up leaves the other's mark.
    first.emplace(m_Buffer, 1);
    // Had its 100 replaced the first reader's mark of 1 for good, the single arrival below would
    // wake nobody.
    second.emplace(m_Buffer, 100);
    ASSERT_TRUE(first->IsWaiting() && second->IsWaiting());
    second.reset();
    Arrive(CAN, {frame});
    EXPECT_TRUE(m_Buffer.IsReaderDue()) << "the remaining reader lacked one";
    first.reset();
    ReadAll();

    // A lone reader is woken once for each wait, and once more after the buffer has been cleared, which may have taken
    // the signal.
    first.emplace(m_Buffer, 1);
    ASSERT_TRUE(first->IsWaiting());
    Arrive(CAN, {frame});
    EXPECT_TRUE(m_Buffer.IsReaderDue());
    // The reader has had its signal for this wait, and a second one would tell it nothing new.
    Arrive(CAN, {frame});
    EXPECT_FALSE(m_Buffer.IsReaderDue()) << "already woken";
    m_Buffer.Clear();
    Arrive(CAN, {frame});
    EXPECT_TRUE(m_Buffer.IsReaderDue()) << "after the clear";
    first.reset();
    ReadAll();
    first.emplace(m_Buffer, 1);
    ASSERT_TRUE(first->IsWaiting());
    Arrive(CAN, {frame});
    EXPECT_TRUE(m_Buffer.IsReaderDue()) << "in a new wait";
}
