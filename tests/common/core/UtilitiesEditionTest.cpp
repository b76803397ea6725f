#include "common/core/Utilities.h"

#include "common/core/Blowfish.h"
#include "common/core/VCIKeys.h"
#include "standin/StandIn.h"

#include <boost/algorithm/hex.hpp>
#include <gtest/gtest.h>

namespace
{
class UtilitiesEdition : public testing::Test
{
protected:
    void SetModuleType(const char* moduleType)
    {
        m_device.configuration.Config().Set(standin::ConfigGroup::Vci, "ModuleType", moduleType);
    }

    standin::CStandIn m_device;
};

constexpr UNUM32 KeyNumber = 99;
} // namespace

TEST_F(UtilitiesEdition, NothingWorksUntilTheDeviceNamesItsModuleType)
{
    m_device.configuration.Config().Remove(standin::ConfigGroup::Vci, "ModuleType");
    UNUM32 moduleType = 0;
    std::string text = "0123456789abcdef";
    EXPECT_FALSE(CUtilities::GetCustomerId(moduleType, text));
    EXPECT_FALSE(CUtilities::EncryptString(text, KeyNumber));
    EXPECT_FALSE(CUtilities::DecryptString(text, KeyNumber));
    EXPECT_EQ(text, "0123456789abcdef");

    SetModuleType("7");
    EXPECT_TRUE(CUtilities::GetCustomerId(moduleType, text));
    EXPECT_EQ(moduleType, 7u);
    EXPECT_EQ(text, "4106_BV");
}

TEST_F(UtilitiesEdition, TextIsEncipheredWithTheKeyOfTheModuleType)
{
    SetModuleType("7");
    UNUM8 block[bf::BlockSize] = "hello";
    bf cipher;
    ASSERT_EQ(cipher.init(CVCIKeys::GetVCIKey(7, KeyNumber), 56), 0);
    cipher.encrypt(block);

    std::string text = "hello";
    ASSERT_TRUE(CUtilities::EncryptString(text, KeyNumber));
    EXPECT_EQ(text, boost::algorithm::hex_lower(std::string(block, block + sizeof block)));
}

TEST_F(UtilitiesEdition, TextComesBackWithOrWithoutPadding)
{
    SetModuleType("7");
    for (const auto& [plain, digits] : {std::pair{"12345678", 16u}, {"123456789", 32u}})
    {
        std::string text = plain;
        ASSERT_TRUE(CUtilities::EncryptString(text, KeyNumber));
        EXPECT_EQ(text.size(), digits);
        ASSERT_TRUE(CUtilities::DecryptString(text, KeyNumber));
        EXPECT_EQ(text, plain);
    }

    for (const char* broken : {"", "a", "abcdef"})
    {
        std::string text = broken;
        EXPECT_FALSE(CUtilities::DecryptString(text, KeyNumber));
        EXPECT_EQ(text, broken);
    }
}
