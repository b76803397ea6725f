#include "common/core/ArchiveBuffer.h"
#include "common/core/Blowfish.h"
#include "common/core/ModuleTypes.h"
#include "common/core/VCIKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<UNUM8>;

Bytes DataOf(const CArchiveBuffer& archive)
{
    unsigned int count = 0;
    const UNUM8* data = archive.GetData(count);
    return Bytes(data, data + count);
}

/// Fills a loading buffer as a socket does.
void Receive(CArchiveBuffer& archive, const Bytes& bytes)
{
    archive.Reset(false);
    ASSERT_TRUE(archive.AllocateData(static_cast<unsigned int>(bytes.size())));
    unsigned int count = 0;
    std::copy(bytes.begin(), bytes.end(), archive.GetData(count));
}
} // namespace

TEST(VCIKeys, NumberIsAddedToEachLittleEndianWord)
{
    Bytes seed(KeySeedSize, 0xFF);
    seed[62] = seed[63] = 0;
    const auto key = CVCIKeys::GetVCIKeySeed(seed.data(), 0x0203);

    // The first word wraps, and carries nothing into the second.
    EXPECT_EQ(Bytes(&key[0], &key[8]), (Bytes{0x02, 0x02, 0, 0, 0x02, 0x02, 0, 0}));
    EXPECT_EQ(Bytes(key.get() + 60, key.get() + 64), (Bytes{0x02, 0x02, 0x01, 0}));
}

TEST(VCIKeys, KeySetSelectsTheFixedKeyOrASeed)
{
    ASSERT_NE(CVCIKeys::GetVCIKey(0, 0), nullptr);
    EXPECT_EQ(CVCIKeys::GetVCIKey(0, 7), CVCIKeys::GetVCIKey(0, 0));
    EXPECT_EQ(CVCIKeys::GetVCIKey(24, 0), GetModuleTypes().back().keySeed);
    EXPECT_EQ(CVCIKeys::GetVCIKey(25, 1), nullptr);
}

TEST(VCIKeys, NumberServesOnlyTheKeySetThatUsedItFirst)
{
    const UNUM8* key = CVCIKeys::GetVCIKey(3, 7);
    ASSERT_NE(key, nullptr);
    const auto expected = CVCIKeys::GetVCIKeySeed(FindModuleType(3)->keySeed, 7);
    EXPECT_TRUE(std::equal(key, key + KeySeedSize, expected.get()));

    EXPECT_EQ(CVCIKeys::GetVCIKey(4, 7), nullptr);
    EXPECT_EQ(CVCIKeys::GetVCIKey(3, 7), key);
}

TEST(BodyCipher, BodyIsPaddedEncipheredAndMarked)
{
    const Bytes record = {0xD1, 0x07, 0, 0, 1, 2, 3, 4, 5};
    CArchiveBuffer sent(true, 9); // the padding has to grow it
    ASSERT_TRUE(sent.Write(record.data(), 9));
    ASSERT_TRUE(sent.Encrypt(2, 1234));

    Bytes expected = {0xD1, 0x87, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0};
    bf cipher;
    ASSERT_EQ(cipher.init(CVCIKeys::GetVCIKey(2, 1234), 56), 0);
    cipher.encrypt(&expected[4]);
    EXPECT_EQ(DataOf(sent), expected);

    CArchiveBuffer received(false, 0);
    Receive(received, expected);
    ASSERT_TRUE(received.Decrypt(2, 1234));
    EXPECT_EQ(DataOf(received), (Bytes{0xD1, 0x07, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0}));
}

TEST(BodyCipher, WholeBlocksGetNoPadding)
{
    for (const UNUM32 size : {4u, 12u})
    {
        CArchiveBuffer archive(true, 64);
        ASSERT_TRUE(archive.Pad(0, size));
        ASSERT_TRUE(archive.Encrypt(0, 0));
        EXPECT_EQ(DataOf(archive).size(), size);
        EXPECT_TRUE(archive.IsEncrypted());
    }
}

TEST(BodyCipher, FailureLeavesTheFrameAndItsMarkAlone)
{
    CArchiveBuffer sent(true, 64);
    ASSERT_TRUE(sent.Pad(0, 3));
    EXPECT_FALSE(sent.Encrypt(0, 0));
    ASSERT_TRUE(sent.Pad(0, 9));
    EXPECT_FALSE(sent.Encrypt(25, 1));
    EXPECT_EQ(DataOf(sent), Bytes(12, 0));

    for (const auto& [size, keySet] : {std::pair{0, 0}, {3, 0}, {11, 0}, {12, 25}})
    {
        CArchiveBuffer received(false, 64);
        Receive(received, Bytes(size, 0x80));
        EXPECT_FALSE(received.Decrypt(keySet, 1)) << size;
        EXPECT_EQ(DataOf(received), Bytes(size, 0x80));
    }
}
