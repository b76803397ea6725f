#include "common/core/IniText.h"
#include "tests/support/DeviceRoot.h"

#include <gtest/gtest.h>

namespace
{

/// Releases the dictionary.
std::string Describe(dictionary* entries)
{
    if (!entries)
        return "failed";
    std::string text;
    for (int i = 0; i < entries->size; ++i)
        if (entries->key[i])
            text += entries->key[i] + (entries->val[i] ? '=' + std::string(entries->val[i]) : "") + '|';
    iniparser_freedict(entries);
    return text;
}

TEST(IniText, LinesAreReadAsInAFile)
{
    for (const char* line :
         {"Key = a b ; c", "k=\" a;b \" x", "k = 'a#b'",  "k=\"open", "k=\"\"",        "k = ''", "k=\"", "k=",
          "k = ;c",        "k==",           " k = a=b#c", "k=\"\"x",  "[ Two Words ]", "[a]b]",  "[ ]",  "[a] = b",
          "; c",           "  # c",         "no sign",    "=v",       "[open"})
    {
        const std::string text = std::string("[First]\r\n") + line + '\n';
        const std::string file = WriteDeviceFile("/tmp/test.ini", text);
        EXPECT_EQ(Describe(iniparser_load_from_buffer(text.c_str(), 0)), Describe(iniparser_load(file.c_str())))
            << line;
    }
}

TEST(IniText, LineEndsAndErrorsFollowTheirOwnRules)
{
    const std::pair<std::string, const char*> cases[] = {
        {" \n\n", ""},
        {"x\nA=1", ":a=1|"},
        {"a=1\\\nb=2\n", ":b=2|"},
        {"a=1\nb=2\\", "failed"},
        {"wrong\na=1\n", ":a=1|"},
        {"wrong\na=1", "failed"},
        {"a=1\nwrong\n; c\n", "failed"},
        {"a=" + std::string(1022, 'x') + "\nb=2\n", "failed"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Describe(iniparser_load_from_buffer(text.c_str(), 0)), expected) << text;
    EXPECT_EQ(Describe(iniparser_load_from_buffer("a=1234", 4)), ":a=12|");
}

} // namespace
