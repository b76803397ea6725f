#pragma once

#include "platform/FileDescriptor.h"

#include <cstdio>
#include <memory>
#include <string>

struct CStdioFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// Owns a C stream and closes it.
using CStdioFile = std::unique_ptr<std::FILE, CStdioFileCloser>;

/// Null when the file cannot be opened. Programs that the host starts do not inherit it.
inline CStdioFile OpenStdioFile(const std::string& path, const char* mode)
{
    return CStdioFile(std::fopen(path.c_str(), (std::string(mode) + 'e').c_str()));
}

/// A stream on `descriptor`; null, and the descriptor closed, when it is not open or the stream cannot be made.
inline CStdioFile OpenStdioFile(CFileDescriptor descriptor, const char* mode)
{
    CStdioFile file(descriptor.IsOpen() ? fdopen(descriptor.Get(), mode) : nullptr);
    if (file)
        descriptor.Release();
    return file;
}

/// Closes a written file; false when buffered bytes could not be stored.
inline bool CloseStdioFile(CStdioFile& file)
{
    return std::fclose(file.release()) == 0;
}
