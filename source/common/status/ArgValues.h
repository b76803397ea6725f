#pragma once

#include "common/records/ArgList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

/// The value of a pair, which lasts until the pair is replaced or removed. Its `data()` is terminated.
inline std::optional<std::string_view> FindText(const CArgList& list, const char* name)
{
    const char* value = nullptr;
    if (list.FindNameValue(name, value) != 0)
        return std::nullopt;
    return value;
}

/// The decimal number with which a value begins, 0 when there is none. Saturates at 32 bits on every machine.
inline std::optional<SNUM32> FindNumber(const CArgList& list, const char* name)
{
    const auto text = FindText(list, name);
    if (!text)
        return std::nullopt;
    return static_cast<SNUM32>(std::clamp<long long>(std::strtoll(text->data(), nullptr, 10), INT32_MIN, INT32_MAX));
}
