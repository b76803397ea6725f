#pragma once

#include "qorn/Types.h"

#include <iniparser/iniparser.h>

/// Reads `size` bytes of INI text (0: up to its NUL) as iniparser reads a file; the caller releases the result with
/// `iniparser_freedict`.
///
/// Unlike in a file, a line that ends in a backslash is dropped, not joined, and a syntax error is forgiven once a
/// later line is stored. Null for an error that stands, and for a line or entry name of more than 1023 characters.
QORN_EXPORT dictionary* iniparser_load_from_buffer(const char* text, unsigned int size);
