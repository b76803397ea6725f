#pragma once

// The text form of ComParam values: numbers in C notation, separated by white space.

#include "qorn/Types.h"

#include <string>

namespace pdu
{

void SkipSpace(const char*& cursor);

// These take one number as strtoul and strtol do on the target, so they saturate at 32 bits on every machine.
// They fail where no number starts.
bool ParseUnsigned(const char*& cursor, UNUM32& number);
bool ParseSigned(const char*& cursor, SNUM32& number);

/// Takes an unsigned number and keeps the low bits that fit.
template <class T>
bool ParseNumber(const char*& cursor, T& number)
{
    UNUM32 wide = 0;
    if (!ParseUnsigned(cursor, wide))
        return false;
    number = static_cast<T>(wide);
    return true;
}

template <class... T>
bool ParseNumbers(const char*& cursor, T&... numbers)
{
    return (ParseNumber(cursor, numbers) && ...);
}

template <class T>
bool ParseArray(const char*& cursor, T* numbers, UNUM32 count)
{
    for (UNUM32 index = 0; index < count; ++index)
    {
        if (!ParseNumber(cursor, numbers[index]))
            return false;
    }
    return true;
}

/// Appends the numbers in decimal, with a space between them.
template <class... T>
void AppendNumbers(std::string& text, UNUM32 first, T... others)
{
    text += std::to_string(first);
    (text.append(" ").append(std::to_string(UNUM32{others})), ...);
}

/// Appends the numbers in decimal, with a space before each.
template <class T>
void AppendArray(std::string& text, const T* numbers, UNUM32 count)
{
    for (UNUM32 index = 0; index < count; ++index)
        text.append(" ").append(std::to_string(UNUM32{numbers[index]}));
}

} // namespace pdu
