#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

/// Fills a text field of an API structure: cut to fit, terminated, and zero to its end.
template <std::size_t Size>
void SetTextField(char (&field)[Size], std::string_view text)
{
    std::memset(field, 0, Size);
    text.copy(field, Size - 1);
}

/// Reads a field that an application has filled, and perhaps not terminated.
template <std::size_t Size>
std::string GetTextField(const char (&field)[Size])
{
    return std::string(field, strnlen(field, Size - 1));
}
