#include "common/logging/Monitor.h"

#include "common/core/FormatText.h"
#include "common/core/VCITime.h"
#include "platform/Platform.h"
#include "platform/StdioFile.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string_view>

#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{

constexpr char strIndent[] = "                                                                    ";
constexpr std::size_t MaxIndent = sizeof strIndent - 1;
static_assert(MaxIndent == 68);

constexpr std::size_t SpacesPerLevel = 2;
constexpr std::size_t ValueColumn = 50;
constexpr UNUM32 EntryRecordsOn = 1;

void WriteWallClock(CMonitorTime& time)
{
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    std::snprintf(time.m_tzTime, sizeof time.m_tzTime, "At %02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(now.tv_usec / 1000));
}

/// The name without its spaces, and with these texts in place of its square brackets.
std::string MakeTagName(std::string_view name, const char* opening = "_", const char* closing = "")
{
    std::string tag;
    for (const char character : name)
    {
        if (character == '[')
            tag += opening;
        else if (character == ']')
            tag += closing;
        else if (character != ' ')
            tag += character;
    }
    return tag;
}

std::string MakeXmlClosingTag(std::string_view name)
{
    const std::size_t type = name.find('[');
    return "</" + MakeTagName(name.substr(0, type), "", "]") + (type == std::string_view::npos ? ">\n" : ">");
}

} // namespace

char CMonitor::m_tzOutputFile[500];
std::FILE* CMonitor::m_pFile = nullptr;
int CMonitor::m_nOutputFormat = 0;
UNUM32 CMonitor::m_nMessageSize = 64;
UNUM32 CMonitor::m_nLogEntryExit = 0;

void CMonitorTime::StartTimer()
{
    WriteWallClock(*this);
    m_uiStart = IVCITime::GetVCITime()->GetTime();
}

void CMonitorTime::EndTimer()
{
    WriteWallClock(*this);
    m_uiEnd = IVCITime::GetVCITime()->GetTime();
}

CMonitor::CMonitor()
{
    StartVCITime();
}

CMonitor::~CMonitor()
{
    if (m_pFile)
        std::fflush(m_pFile);
}

void CMonitor::OpenMonitorOutputFile(const char* path, int mode, int format, unsigned long messageSize,
                                     unsigned long logEntryExit)
{
    CloseMonitorOutputFile();
    if (!path || !*path)
        path = "Log.txt";
    if (std::strlen(path) < sizeof m_tzOutputFile)
    {
        std::strcpy(m_tzOutputFile, path);
        // The caller's file may lie where others can write: a trace goes into no link and into no file that another
        // user could have planted or could reach under a second name, and a replaced one is made anew. A terminal, the
        // console or "/dev/null" is written to as it is, in either mode, and is never removed or emptied.
        const bool replace = mode == MODE_REPLACE;
        m_pFile = OpenStdioFile(platform::OpenOutputFile(m_tzOutputFile, replace ? platform::ExistingFile::Empty
                                                                                 : platform::ExistingFile::Append),
                                replace ? "w" : "a")
                      .release();
    }

    m_nOutputFormat = m_pFile ? format : 0;
    if (messageSize != 0)
        m_nMessageSize = static_cast<UNUM32>(messageSize);
    if (logEntryExit != 0)
        m_nLogEntryExit = static_cast<UNUM32>(logEntryExit);
}

void CMonitor::CloseMonitorOutputFile()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
}

void CMonitor::WriteMonitorStrToFile(const std::string& text)
{
    const CRecursiveLock lock(m_mutexWrite);
    if (!m_pFile)
        return;
    std::fprintf(m_pFile, "%s\n", text.c_str());
    std::fflush(m_pFile);
}

bool CMonitor::ValidatePointer(const void* pointer) const
{
    return pointer != nullptr;
}

const char* CMonitor::GetPointerLabel(const char* name) const
{
    static char label[500];
    // Built aside, because the name may be the previous label.
    const std::string text = name ? (m_nOutputFormat == FORMAT_XML ? "_" : "*") + std::string(name) : "Unknown";
    label[text.copy(label, sizeof label - 1)] = '\0';
    return label;
}

const char* CMonitor::GetIndent() const
{
    const std::size_t levels = m_uiLevel + (m_nOutputFormat == FORMAT_XML ? 1 : 0);
    return strIndent + MaxIndent - std::min(levels * SpacesPerLevel, MaxIndent);
}

void CMonitor::LeaveLevel()
{
    if (m_uiLevel > 0)
        --m_uiLevel;
}

void CMonitor::AppendDataTypePiece(std::string& out, const std::string& tag) const
{
    out += '\n' + std::string(m_uiLevel * SpacesPerLevel, ' ') + tag + '\n';
}

void CMonitor::AppendVariablePiece(std::string& out, const std::string& tag) const
{
    std::string piece = std::string(m_uiLevel * SpacesPerLevel, ' ') + tag;
    piece.resize(std::max(piece.size(), ValueColumn), ' ');
    out += piece;
}

void CMonitor::Display_FunctionBeforeCall(const char* name, std::string& out, const CMonitorTime& time)
{
    if (m_nLogEntryExit != EntryRecordsOn || !name || !m_pFile)
        return;

    const auto thread = static_cast<SNUM32>(pthread_self());
    if (m_nOutputFormat == FORMAT_XML)
        out += FormatText("  <FUNCTION_%s> %s, %s I:%d  </FUNCTION_%s>", name, time.m_tzTime, name, thread, name);
    else
        out += FormatText("\n%s, %s I:%d", time.m_tzTime, name, thread);
    WriteMonitorStrToFile(out);
    out.clear();
}

void CMonitor::Display_FunctionBeforeCallBegin(const char* name, std::string& out, const CMonitorTime& time)
{
    if (m_nLogEntryExit != EntryRecordsOn)
        return;
    ++m_uiLevel;
    if (!name || !m_pFile)
        return;

    const std::string call = FormatText("%s, %s I:%d", time.m_tzTime, name, getpid());
    if (m_nOutputFormat == FORMAT_XML)
        out += FormatText("  <FUNCTION_%s> %s\n", name, call.c_str());
    else if (m_nOutputFormat == FORMAT_HTML)
        out += "<hr><a name=\"_Function\"></a><h2>" + call + " </h2>\n";
    else
        out += call + " \n";
}

void CMonitor::Display_FunctionBeforeCallEnd(const char* name, std::string& out)
{
    if (m_nLogEntryExit == EntryRecordsOn)
        Display_FunctionEnd(name, out);
}

void CMonitor::Display_FunctionBegin(const char* name, std::string& out, const CMonitorTime& time)
{
    ++m_uiLevel;
    if (!name || !m_pFile)
        return;

    const UNUM32 duration = time.m_uiEnd - time.m_uiStart;
    const std::string call = FormatText("%s, %s O:%d took ", time.m_tzTime, name, getpid());
    if (m_nOutputFormat == FORMAT_XML)
        out += FormatText("  <FUNCTION_%s>\n    <Time>%s%d us </Time>\n", name, call.c_str(), SNUM32(duration));
    else if (m_nOutputFormat == FORMAT_HTML)
        out += FormatText("<hr><a name=\"_Function\"></a><h2>%s%d us </h2>\n", call.c_str(), SNUM32(duration));
    else
        out += FormatText("%s%u us \n", call.c_str(), duration);
}

void CMonitor::Display_FunctionEnd(const char* name, std::string& out)
{
    if (name && m_pFile && m_nOutputFormat == FORMAT_XML)
        out += FormatText("  </FUNCTION_%s>\n", name);
    LeaveLevel();
}

void CMonitor::Display_DataTypeBegin(const char* name, std::string& out)
{
    ++m_uiLevel;
    if (!name)
        return;

    if (m_nOutputFormat == FORMAT_XML)
        AppendDataTypePiece(out, '<' + MakeTagName(name) + '>');
    else if (m_nOutputFormat == FORMAT_HTML)
        AppendDataTypePiece(out, "<tr>" + MakeTagName(name) + "</tr>");
    else
        AppendDataTypePiece(out, name);
}

void CMonitor::Display_DataTypeEnd(const char* name, std::string& out)
{
    if (name && m_nOutputFormat == FORMAT_XML)
        AppendDataTypePiece(out, "</" + MakeTagName(name) + '>');
    else if (name && m_nOutputFormat == FORMAT_TEXT)
        out += '\n';
    LeaveLevel();
}

void CMonitor::Display_VariableBegin(const char* name, std::string& out)
{
    ++m_uiLevel;
    if (!name)
        return;

    if (m_nOutputFormat == FORMAT_XML)
        AppendVariablePiece(out, '<' + MakeTagName(name, " type=\"", "\"") + '>');
    else if (m_nOutputFormat == FORMAT_HTML)
        AppendVariablePiece(out, "<dl compact><dt><b>" + MakeTagName(name) + ":</b></dt>");
    else
        AppendVariablePiece(out, std::string(name) + ':');
}

void CMonitor::Display_VariableEnd(const char* name, std::string& out)
{
    if (name && m_nOutputFormat == FORMAT_XML)
        AppendVariablePiece(out, MakeXmlClosingTag(name));
    else if (name && m_nOutputFormat == FORMAT_HTML)
        AppendVariablePiece(out, "<dd>" + MakeTagName(name) + ":</dd></dl>\n");
    LeaveLevel();
}
