#include "common/core/Utilities.h"

#include <boost/tokenizer.hpp>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr std::size_t MaxVersionLength = 127;
constexpr std::size_t NibbleDateLength = 8;
constexpr UNUM32 FirstYear = 1970;

bool IsDecimalDigit(char character)
{
    return character >= '0' && character <= '9';
}

/// The low byte of the number that `component` starts with, else the value of a leading letter a to f, else 0.
UNUM8 EncodeComponent(const std::string& component)
{
    UNUM32 value = 0;
    if (!IsDecimalDigit(component[0]))
        CUtilities::BCDToNum(component[0], value);
    for (std::size_t i = 0; i < component.size() && IsDecimalDigit(component[i]); ++i)
        value = value * 10 + (component[i] - '0');
    return static_cast<UNUM8>(value);
}

bool DropLastComponent(std::string& text)
{
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos)
        return false;
    text.erase(dot);
    return true;
}

UNUM32 NumberAt(const std::string& text, std::size_t position)
{
    return static_cast<UNUM32>(std::strtol(text.c_str() + position, nullptr, 10));
}
} // namespace

bool CUtilities::EncodeVersionBCD(const std::string& text, UNUM32& version)
{
    version = 0;
    if (text.empty() || text.size() > MaxVersionLength)
        return false;

    const boost::char_separator<char> delimiters(" \t\n.,");
    for (const std::string& component : boost::tokenizer<boost::char_separator<char>>(text, delimiters))
        version = version << 8 | EncodeComponent(component);
    return true;
}

bool CUtilities::ConvertVersion(UNUM32 version, std::string& text)
{
    const auto byte = [version](int shift) { return static_cast<int>(version >> shift & 0xFF); };
    char buffer[sizeof "255.255.255.255"];
    std::snprintf(buffer, sizeof buffer, "%d.%d.%d.%d", byte(24), byte(16), byte(8), byte(0));
    text = buffer;
    return true;
}

bool CUtilities::ConvertVersion(std::string& text)
{
    return DropLastComponent(text) && DropLastComponent(text);
}

bool CUtilities::EncodeDate(const std::string& text, UNUM32& date)
{
    date = 0;
    const int bitsPerDigit = text.size() < NibbleDateLength ? 8 : 4;
    for (const char digit : text)
    {
        if (!IsDecimalDigit(digit) && (digit < 'A' || digit > 'F'))
            return false;
        UNUM32 value = 0;
        BCDToNum(digit, value);
        date = date << bitsPerDigit | value;
    }
    return true;
}

bool CUtilities::EncodeDate(const std::string& date, std::string& code)
{
    const std::size_t first = date.find('/');
    const std::size_t second = first == std::string::npos ? first : date.find('/', first + 1);
    if (second == std::string::npos)
        return true;

    char buffer[std::size_t{3} * 8 + sizeof "00"];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X00", NumberAt(date, second + 1) - FirstYear, NumberAt(date, 0),
                  NumberAt(date, first + 1));
    code = buffer;
    return true;
}

void CUtilities::BCDToNum(unsigned char digit, UNUM32& value)
{
    if (digit >= '0' && digit <= '9')
        value = digit - '0';
    else if (digit >= 'a' && digit <= 'f')
        value = digit - 'a' + 10;
    else if (digit >= 'A' && digit <= 'F')
        value = digit - 'A' + 10;
}
