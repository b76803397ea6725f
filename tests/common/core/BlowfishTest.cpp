#include "common/core/Blowfish.h"

#include <boost/algorithm/hex.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<UNUM8> FromHex(const std::string& digits)
{
    std::vector<UNUM8> bytes;
    boost::algorithm::unhex(digits, std::back_inserter(bytes));
    return bytes;
}
} // namespace

TEST(Blowfish, PassesThePublishedVectors)
{
    EXPECT_EQ(bf().autotest(), 0);
}

TEST(Blowfish, ModesGiveTheirKnownAnswers)
{
    const auto key = FromHex("0123456789ABCDEFF0E1D2C3B4A59687");
    const auto iv = FromHex("FEDCBA9876543210");
    const std::string text = "7654321 Now is the time ";
    const std::vector<UNUM8> plain(text.begin(), text.end());
    bf cipher;
    ASSERT_EQ(cipher.init(key.data(), 16), 0);

    // A refused key must leave the schedule alone.
    const std::vector<UNUM8> longKey(57, 1);
    EXPECT_EQ(cipher.init(longKey.data(), 57), -1);
    EXPECT_EQ(cipher.init(longKey.data(), 0), -1);

    for (const auto& [mode, answer] : {std::pair{"ecb", "2afd7daa60626ba38616468cc29cf6e1291e817cc740982d"},
                                       {"cbc", "6b77b4d63006dee605b156e27403979358deb9e7154616d9"},
                                       {"cfb", "e73214a2822139caf26ecf6d2eb9e76e3da3de04d1517200"},
                                       {"ofb", "e73214a2822139ca62b343cc5b65587310dd908d0c241b22"}})
    {
        auto data = plain;
        ASSERT_EQ(cipher.sencrypt(data.data(), 24, mode, iv.data()), 0);
        EXPECT_EQ(data, FromHex(answer)) << mode;
        ASSERT_EQ(cipher.sdecrypt(data.data(), 24, mode, iv.data()), 0);
        EXPECT_EQ(data, plain) << mode;
    }
}

TEST(Blowfish, ArgumentsAreCheckedInOrder)
{
    UNUM8 data[16] = {};
    bf cipher;
    ASSERT_EQ(cipher.init(data, 8), 0);

    EXPECT_EQ(cipher.sencrypt(nullptr, 12, nullptr, nullptr), -4);
    EXPECT_EQ(cipher.sencrypt(data, 12, nullptr, nullptr), -1);
    EXPECT_EQ(cipher.sdecrypt(data, -8, "ecb", nullptr), -1);
    EXPECT_EQ(cipher.sencrypt(data, 8, nullptr, nullptr), -2);
    EXPECT_EQ(cipher.sencrypt(data, 8, "ctr", nullptr), -3);
    EXPECT_EQ(cipher.sencrypt(data, 0, "ecb", nullptr), 0);
}
