#include "pdu-data/ComParamText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace
{

bool ParseWide(const char*& cursor, long long& number)
{
    char* end = nullptr;
    number = std::strtoll(cursor, &end, 0);
    if (end == cursor)
        return false;
    cursor = end;
    return true;
}

} // namespace

void pdu::SkipSpace(const char*& cursor)
{
    while (std::isspace(static_cast<unsigned char>(*cursor)) != 0)
        ++cursor;
}

bool pdu::ParseUnsigned(const char*& cursor, UNUM32& number)
{
    constexpr long long Limit = std::numeric_limits<UNUM32>::max();
    long long wide = 0;
    if (!ParseWide(cursor, wide))
        return false;
    number = static_cast<UNUM32>(wide < -Limit || wide > Limit ? Limit : wide);
    return true;
}

bool pdu::ParseSigned(const char*& cursor, SNUM32& number)
{
    using Limits = std::numeric_limits<SNUM32>;
    long long wide = 0;
    if (!ParseWide(cursor, wide))
        return false;
    number = static_cast<SNUM32>(std::clamp<long long>(wide, Limits::min(), Limits::max()));
    return true;
}
