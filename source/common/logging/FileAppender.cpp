#include "common/logging/FileAppender.h"

#include "common/logging/SelfLog.h"

#include <cstring>
#include <tuple>

#include <fcntl.h>

CFileAppender::CFileAppender(const std::string& name, const std::string& fileName, bool append)
    : CLayoutAppender(name),
      m_file(open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (append ? 0 : O_TRUNC), 0600))
{
}

void CFileAppender::DoAppend(const CLogEvent& event)
{
    if (!m_file.IsOpen())
        return;

    CSelfLog::Guard("Exception in CFileAppender::DoAppend", [&] {
        char line[CLayout::LineBufferSize];
        GetLayout()->Format(event, line);
        std::ignore = write(m_file.Get(), line, std::strlen(line));
    });
}
