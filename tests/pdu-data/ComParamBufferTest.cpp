/*
 * Checks a buffer that holds ComParams by id: their order, their changed flags, copying between
 * buffers and the reference count. The helpers parse each ComParam from text, fill a buffer with
 * them and print a walk over it as one string. One comparison of that string covers order, values
 * and changed flags together.
 */
#include "pdu-data/ComParamBuffer.h"

#include "pdu-data/PDUComParamUtil.h"

#include <gtest/gtest.h>

namespace
{

std::unique_ptr<CPDUComParam> ComParam(UNUM32 id, T_PDU_PC comParamClass, const char* text = "0",
                                       T_PDU_PT dataType = PDU_PT_UNUM32)
{
    auto comParam = CPDUComParamUtil::CreateComParam(dataType);
    // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT; a
    // refused text is reported and the object still returned.
    EXPECT_TRUE(comParam->SetDefaultData(id, dataType, comParamClass, text));
    return comParam;
}

/// "id=value" for each ComParam of a walk, with a star for a changed one.
std::string Contents(const CComParamBuffer& buffer)
{
    std::string contents;
    CComParamBuffer::Position position;
    UNUM32 index = 0;
    if (!buffer.GetFirstComParamPos(position, index))
        return "empty";
    // The position from GetFirstComParamPos already stands on the first ComParam, so this call
    // yields that one before it moves on.
    while (const CPDUComParam* comParam = buffer.GetNextComParam(position, index))
    {
        std::string value;
        comParam->GetDataAsString(value);
        contents +=
            std::to_string(comParam->GetPDUData().ComParamId) + "=" + value + (comParam->HasChanged() ? "* " : " ");
    }
    return contents;
}

/// The odd ids are physical.
CComParamBuffer Buffer(std::initializer_list<UNUM32> ids, const char* text)
{
    CComParamBuffer buffer;
    for (const UNUM32 id : ids)
        EXPECT_TRUE(buffer.AddComParam(ComParam(id, id % 2 != 0 ? PDU_PC_BUSTYPE : PDU_PC_TIMING, text)));
    return buffer;
}

TEST(ComParamBuffer, ComParamsLieInTheOrderOfTheirIds)
{
    CComParamBuffer buffer = Buffer({5, 3, 300, 0}, "7");
    EXPECT_EQ(Contents(buffer), "0=7 3=7 5=7 300=7 ");
    EXPECT_EQ(buffer.GetCount(), 4U);
    EXPECT_EQ(buffer.GetHighestId(), 300U);
    EXPECT_EQ(buffer.GetReserveSize(), 350U);
    // 4 lies in the gap between 3 and 5, and 301 just past the highest id.
    EXPECT_EQ(buffer.GetComParam(4), nullptr);
    EXPECT_EQ(buffer.GetComParam(301), nullptr);

    // The duplicate carries the text "0", so replacing the old entry would show as 3=0 in the walk
    // below.
    EXPECT_FALSE(buffer.AddComParam(ComParam(3, PDU_PC_COM)));
    EXPECT_FALSE(buffer.AddComParam(ComParam(0xFFFFFFFF, PDU_PC_COM)));
    EXPECT_FALSE(buffer.AddComParam(nullptr));
    EXPECT_EQ(Contents(buffer), "0=7 3=7 5=7 300=7 ");

    buffer.Clear();
    EXPECT_EQ(Contents(buffer), "empty");
}

TEST(ComParamBuffer, ChangesStayInOneCopyAndAreResetByGroup)
{
    const CComParamBuffer original = Buffer({1, 2, 4}, "7");
    CComParamBuffer buffer = Buffer({9}, "0");
    // The assignment must drop id 9, which the buffer held before.
    buffer = original;
    const auto physical = ComParam(1, PDU_PC_BUSTYPE, "8");
    const auto logical = ComParam(2, PDU_PC_TIMING, "9");
    ASSERT_TRUE(buffer.SetComParam(&physical->GetPDUData()) && buffer.SetComParam(&logical->GetPDUData()));
    EXPECT_FALSE(buffer.SetComParam(&ComParam(3, PDU_PC_COM)->GetPDUData()));
    EXPECT_FALSE(buffer.SetComParam(nullptr));
    EXPECT_TRUE(buffer.HasChanged(&logical->GetPDUData()));
    EXPECT_EQ(Contents(original), "1=7 2=7 4=7 ");

    // Each reset runs on a fresh copy, so it starts with both 1 and 2 flagged. A reset takes away
    // the star but leaves the new values 8 and 9.
    const auto after = [&](auto reset) {
        CComParamBuffer copy(buffer);
        reset(copy);
        return Contents(copy);
    };
    EXPECT_EQ(after([](auto& copy) { copy.ResetPhysicalChangedFlag(); }), "1=8 2=9* 4=7 ");
    EXPECT_EQ(after([](auto& copy) { copy.ResetLogicalChangedFlag(); }), "1=8* 2=9 4=7 ");
    EXPECT_EQ(after([](auto& copy) { copy.ResetChangedFlag(); }), "1=8 2=9 4=7 ");
    EXPECT_EQ(after([&](auto& copy) { copy.ResetChangedFlag(&logical->GetPDUData()); }), "1=8* 2=9 4=7 ");
}

TEST(ComParamBuffer, AGroupCopyStopsAtTheFirstIdThatTheSourceLacks)
{
    const CComParamBuffer source = Buffer({0, 1, 2, 3, 6}, "9");
    CComParamBuffer buffer = Buffer({1, 2, 3, 4, 6}, "7");
    // Id 2 takes 9. The source lacks 4, which ends the walk, so 6 stays 7 although the source has
    // 6=9. Id 0 is not added, and copied values get no star.
    buffer.CopyLogicalComParams(source);
    EXPECT_EQ(Contents(buffer), "1=7 2=9 3=7 4=7 6=7 ");
    buffer.CopyPhysicalComParams(source);
    EXPECT_EQ(Contents(buffer), "1=9 2=9 3=9 4=7 6=7 ");
}

TEST(ComParamBuffer, OnlyAByteFieldGivesBytes)
{
    CComParamBuffer buffer = Buffer({1}, "7");
    ASSERT_TRUE(buffer.AddComParam(ComParam(2, PDU_PC_COM, "4 2 8 9", PDU_PT_BYTEFIELD)));
    UNUM8* bytes = nullptr;
    EXPECT_EQ(buffer.GetByteFieldParam(1, &bytes), 0U);
    EXPECT_EQ(buffer.GetByteFieldParam(3, &bytes), 0U);
    // The result is the actual count 2, not the maximum 4 that the text begins with.
    ASSERT_EQ(buffer.GetByteFieldParam(2, &bytes), 2U);
    EXPECT_EQ(bytes[1], 9);
}

TEST(ComParamBuffer, TheReferenceCountIsAssignedButNotCopyConstructed)
{
    CComParamBuffer buffer;
    buffer.IncrRefCount();
    buffer.IncrRefCount();
    CComParamBuffer copy(buffer);
    EXPECT_TRUE(copy.DecrRefCount());
    copy = buffer;
    // Two decrements are needed to get true, so the assignment took over the count of 2; the
    // constructed copy gave true at once.
    EXPECT_FALSE(copy.DecrRefCount());
    EXPECT_TRUE(copy.DecrRefCount());
}

} // namespace
