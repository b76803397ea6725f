/*
 * Checks records against frames written out by hand. A row's text is parsed into bytes and the
 * offsets of its counts; the bytes then go through a blank record and back, and are compared with
 * what a filled record writes. After that the same frame is damaged, by cutting it and by
 * overwriting words, and given to a new blank record each time, so no state carries over from one
 * attempt to the next. Under the address sanitizer a hook notes the largest single allocation,
 * which shows whether a record believed a count before checking it.
 */
#include "tests/support/WireCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#ifdef __SANITIZE_ADDRESS__
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#endif

namespace
{

struct CParsedBytes
{
    std::vector<UNUM8> bytes;
    // Where each word written with '[' starts in `bytes`.
    std::vector<std::size_t> countOffsets;
};

// Parsing stops at the first character that is no digit, so "2]" gives 2. The cast wraps -1 to
// 0xFFFFFFFF, and the low byte goes first: 2040 becomes F8 07 00 00.
void AppendWord(std::vector<UNUM8>& bytes, const std::string& number)
{
    const auto word = static_cast<UNUM32>(std::stoll(number, nullptr, number.rfind("0x", 0) == 0 ? 16 : 10));
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<UNUM8>(word >> shift));
}

// Turns tokens into bytes in order; "00*125" takes its value from the first two characters and its
// count from the fourth on. Skipping white space before the test for the end keeps trailing blanks
// from yielding an empty token. An unknown token throws.
CParsedBytes Parse(const std::string& text)
{
    CParsedBytes parsed;
    std::istringstream input(text);
    for (std::string token; input >> std::ws, !input.eof();)
    {
        // Must be looked at before the token is read, since reading strips the quotes and 'F8'
        // would then pass for the byte F8.
        const bool quoted = input.peek() == '\'';
        input >> std::quoted(token, '\'');
        if (quoted)
            parsed.bytes.insert(parsed.bytes.end(), token.begin(), token.end());
        else if (token[0] == '#' || token[0] == '[')
        {
            if (token[0] == '[')
                parsed.countOffsets.push_back(parsed.bytes.size());
            AppendWord(parsed.bytes, token.substr(1));
        }
        else if (token.size() == 2 || (token.size() > 3 && token[2] == '*'))
            parsed.bytes.insert(parsed.bytes.end(), token.size() == 2 ? 1 : std::stoul(token.substr(3)),
                                static_cast<UNUM8>(std::stoul(token.substr(0, 2), nullptr, 16)));
        else
            throw std::invalid_argument("not a wire token: " + token);
    }
    return parsed;
}

// Atomic because the hook runs on whichever thread allocates.
std::atomic<std::size_t> g_largestAllocation{0};

void WatchAllocations()
{
#ifdef __SANITIZE_ADDRESS__
    // Being static, the hooks are installed once per process; later calls only reset the maximum.
    [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, std::size_t size) {
            g_largestAllocation = std::max(g_largestAllocation.load(), size);
        },
        [](const volatile void*) {});
#endif
    g_largestAllocation = 0;
}

/// Reads the bytes into a new record, which must refuse them without a large allocation.
testing::AssertionResult IsRefused(const CWireCase& row, const std::vector<UNUM8>& bytes)
{
    // An element can be much larger in memory than on the wire, but only by a fixed factor.
    const std::size_t allocationLimit = 4096 + 64 * bytes.size();

    // Made before the watch starts, so that the record's own construction does not count.
    const std::shared_ptr<CSerialize> record = row.makeBlank();
    WatchAllocations();
    if (Reads(*record, bytes))
        return testing::AssertionFailure() << "it was accepted";
    // A frame of 8 bytes allows 4096 + 64 * 8 = 4608. Without the address sanitizer the maximum
    // stays 0 and this check cannot fail.
    if (g_largestAllocation > allocationLimit)
        return testing::AssertionFailure() << g_largestAllocation << " bytes were allocated";
    return testing::AssertionSuccess();
}

// Needs four bytes from `offset` on; the copy leaves the caller's frame intact.
std::vector<UNUM8> WithHugeWord(std::vector<UNUM8> bytes, std::size_t offset)
{
    std::fill_n(bytes.begin() + offset, sizeof(UNUM32), 0xFF);
    return bytes;
}

void ExpectBothDirections(const CWireCase& row, const std::vector<UNUM8>& bytes)
{
    const std::shared_ptr<CSerialize> record = row.makeBlank();
    CArchiveBuffer archive(false, 0);
    ASSERT_TRUE(archive.SetData(bytes.data(), static_cast<UNUM32>(bytes.size())));
    ASSERT_EQ(record->Serialize(archive), 1) << "when read";
    EXPECT_EQ(archive.GetRemaining(), 0U) << "bytes left unread";
    if (!row.makeFilled)
        return;

    // Reading and writing could swap two fields alike and still agree here; the filled record
    // below shows such a swap.
    EXPECT_EQ(Written(*record), bytes) << "as read and written again";
    EXPECT_EQ(Written(*row.makeFilled()), bytes) << "as written";
}

void ExpectBadInputRefused(const CWireCase& row, const CParsedBytes& parsed)
{
    const std::vector<UNUM8>& bytes = parsed.bytes;
    // Starts at the empty frame and stops one byte short of the whole one.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        ASSERT_TRUE(IsRefused(row, {bytes.begin(), bytes.begin() + length})) << "cut to " << length << " bytes";
    for (const std::size_t offset : parsed.countOffsets)
        ASSERT_TRUE(IsRefused(row, WithHugeWord(bytes, offset))) << "huge count at byte " << offset;
    // The result is ignored, as a changed value may be valid. Adding on the left avoids an
    // unsigned wrap for frames under four bytes.
    for (std::size_t offset = 0; offset + sizeof(UNUM32) <= bytes.size(); ++offset)
        Reads(*row.makeBlank(), WithHugeWord(bytes, offset));
}

} // namespace

std::vector<UNUM8> WireBytes(const std::string& text)
{
    return Parse(text).bytes;
}

std::vector<UNUM8> Written(CSerialize& record)
{
    CArchiveBuffer archive(true, CArchiveBuffer::GROW_SIZE);
    if (!record.Serialize(archive))
        return {};
    unsigned int size = 0;
    const UNUM8* const data = archive.GetData(size);
    // Copies the bytes out while the archive still exists.
    return {data, data + size};
}

bool Reads(CSerialize& record, const std::vector<UNUM8>& bytes)
{
    // The block is exactly as large as the frame, so that the address sanitizer sees a read beyond it.
    const auto size = static_cast<UNUM32>(bytes.size());
    CArchiveBuffer archive(false, size);
    // An empty frame skips `SetData` and goes straight to the record.
    return (bytes.empty() || archive.SetData(bytes.data(), size)) && record.Serialize(archive) != 0;
}

void ExpectWireCases(const std::vector<CWireCase>& cases)
{
    for (const CWireCase& row : cases)
    {
        SCOPED_TRACE(row.strName + ": " + row.strBytes);
        const CParsedBytes parsed = Parse(row.strBytes);
        ExpectBothDirections(row, parsed.bytes);
        ExpectBadInputRefused(row, parsed);
    }
}
