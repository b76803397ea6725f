#pragma once

#include "common/logging/Appender.h"
#include "platform/FileDescriptor.h"

#include <string>

/// Writes each event as a line to a file that only its owner may read. Without an open file it drops the events.
class CFileAppender : public CLayoutAppender
{
public:
    /// Opens the file at once, and empties it unless `append` is set.
    CFileAppender(const std::string& name, const std::string& fileName, bool append);

    void DoAppend(const CLogEvent& event) override;
    void Close() override { m_file.Close(); }

private:
    CFileDescriptor m_file;
};
