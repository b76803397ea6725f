#include "common/logging/SelfLog.h"

#include <cstdio>

namespace
{
void Print(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
} // namespace

void CSelfLog::Error(std::string_view text)
{
    Print(text);
}

void CSelfLog::Debug(std::string_view text)
{
    Print(text);
}
