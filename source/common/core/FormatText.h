#pragma once

#include <string>

/// The text that `printf` would print, however long.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
