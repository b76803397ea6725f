#include "common/core/ServiceUtilities.h"

#include "platform/Platform.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/tokenizer.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

namespace
{
constexpr char Quiet[] = "-q";
constexpr std::size_t ReadChunk = 4096;

std::string GetVariablesFile()
{
    return platform::DevicePath("/tmp/linuxvars.txt");
}

/// False when `file` is not open or cannot be read to its end.
bool ReadWholeFile(const CFileDescriptor& file, std::string& contents)
{
    if (!file.IsOpen())
        return false;
    char buffer[ReadChunk];
    for (;;)
    {
        const ssize_t length = read(file.Get(), buffer, sizeof buffer);
        if (length == 0)
            return true;
        if (length > 0)
            contents.append(buffer, static_cast<std::size_t>(length));
        else if (errno != EINTR)
            return false;
    }
}

/// Whether the variable reads back from a "name=value" line as itself: a line break or a NUL would end it early, and
/// an "=" in the name would move the end of the name.
bool FitsOneLine(const std::string& name, const std::string& value)
{
    constexpr std::string_view EndsOfValue("\n\0", 2);
    constexpr std::string_view EndsOfName("=\n\0", 3);
    return name.find_first_of(EndsOfName) == std::string::npos && value.find_first_of(EndsOfValue) == std::string::npos;
}

/// Where the variables last when they are kept in a file.
std::string GetLastingCopy()
{
    return platform::DevicePath("/usr/local/bin/linuxvars.hulp");
}
} // namespace

CServiceUtilities::CDeviceTool CServiceUtilities::ChooseLinuxVarsTool(const std::string& name)
{
    if (GetServiceStartType() != 0)
    {
        std::string replacement = platform::DevicePath("/tmp/" + name);
        if (CFileDescriptor program = OpenTrustedFile(replacement); program.IsOpen())
            return {std::move(replacement), std::move(program)};
    }
    return {platform::DevicePath("/usr/local/bin/" + name), {}};
}

/// Reads the device's variables unless the cache has them; the result is that of `ReadLinuxVars`.
int CServiceUtilities::FillLinuxVars()
{
    if (m_bLinuxVarsRead && !m_mapLinuxVars.empty())
        return 0;
    m_bLinuxVarsRead = false;

    // The tool's output stays for later processes.
    const CDeviceTool tool = ChooseLinuxVarsTool("linuxvars_read");
    const std::string path = GetVariablesFile();
    CFileDescriptor output = OpenTrustedFile(path);
    if (!output.IsOpen())
    {
        SystemCallInto(tool, {Quiet}, path);
        output = OpenTrustedFile(path);
    }

    std::string contents;
    if (!ReadWholeFile(output, contents))
        return LinuxVarsError::CannotOpenFile;
    std::istringstream file(contents);
    std::map<std::string, std::string> variables;
    for (std::string line; std::getline(file, line) && !line.empty();)
    {
        const std::size_t equals = line.find('=');
        variables[line.substr(0, equals)] = equals == std::string::npos ? line : line.substr(equals + 1);
    }

    // What was written while the device could not be read stays as it is.
    m_mapLinuxVars.merge(variables);
    m_bLinuxVarsRead = true;
    return m_mapLinuxVars.empty() ? -1 : 0;
}

int CServiceUtilities::StoreLinuxVarsFile()
{
    // The write tool may have taken variables that no line of the file can hold while they were not kept in it.
    if (!std::all_of(m_mapLinuxVars.begin(), m_mapLinuxVars.end(),
                     [](const auto& variable) { return FitsOneLine(variable.first, variable.second); }))
        return -1;

    const std::string path = GetVariablesFile();
    CStdioFile file = OpenStdioFile(platform::CreateFileAnew(path), "w");
    if (!file)
        return LinuxVarsError::CannotOpenFile;
    for (const auto& [name, value] : m_mapLinuxVars)
        std::fprintf(file.get(), "%s=%s\n", name.c_str(), value.c_str());

    // A file that was cut short must not replace the lasting copy, and a copy that fails part way must not cut it:
    // the copy goes to a new name that takes the lasting copy's place once whole. Nor may a file that did not last
    // stay for later calls and processes, which would read it back as stored: without it they ask the read tool again.
    if (!std::ferror(file.get()) && CloseStdioFile(file))
    {
        platform::CWholeFile lasting(GetLastingCopy());
        if (lasting.IsOpen() && SystemCall("cp " + path + ' ' + lasting.GetNewPath()) == 0 && lasting.Commit())
            return 0;
    }
    unlink(path.c_str());
    return -1;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the name is taken by value, as the interface has it.
int CServiceUtilities::ReadLinuxVars(std::string name, std::string& value)
{
    value.clear();
    const int result = FillLinuxVars();
    const auto variable = m_mapLinuxVars.find(name);
    if (variable == m_mapLinuxVars.end())
        return result != 0 ? result : LinuxVarsError::NotFound;
    value = variable->second;
    return 0;
}

int CServiceUtilities::WriteLinuxVars(const std::string& name, const std::string& value)
{
    if (value.empty() || (m_bHULP && !FitsOneLine(name, value)))
        return -1;

    // The lasting copy is rewritten from the cache, and must not lose variables that could not be read.
    const bool unread = FillLinuxVars() == LinuxVarsError::CannotOpenFile;
    if (m_bHULP && unread && access(GetLastingCopy().c_str(), F_OK) == 0)
        return LinuxVarsError::CannotOpenFile;

    if (!m_bHULP)
    {
        if (RunDeviceTool(ChooseLinuxVarsTool("linuxvars_write"), {Quiet, name, value}) != 0)
            return -1;
        m_mapLinuxVars[name] = value;
        return 0;
    }

    // A value that the file did not take does not stay in the cache.
    std::map<std::string, std::string> kept = m_mapLinuxVars;
    m_mapLinuxVars[name] = value;
    const int result = StoreLinuxVarsFile();
    if (result != 0)
        m_mapLinuxVars.swap(kept);
    return result;
}

int CServiceUtilities::ClearLinuxVars(const std::string& names, bool isPrefix)
{
    const CDeviceTool tool = ChooseLinuxVarsTool("linuxvars_erase");
    if (m_mapLinuxVars.empty())
        return 0;

    // A variable leaves the cache only once the tool has erased it on the device.
    if (isPrefix)
    {
        int result = 0;
        auto variable = m_mapLinuxVars.lower_bound(names);
        while (variable != m_mapLinuxVars.end() && boost::starts_with(variable->first, names))
        {
            if (RunDeviceTool(tool, {Quiet, variable->first}) == 0)
                variable = m_mapLinuxVars.erase(variable);
            else
            {
                result = -1;
                ++variable;
            }
        }
        return RunDeviceTool(tool, {Quiet, names}) == 0 ? result : -1;
    }

    const boost::tokenizer<boost::char_separator<char>> listed(names, boost::char_separator<char>(" "));
    std::vector<std::string> arguments = {Quiet};
    arguments.insert(arguments.end(), listed.begin(), listed.end());
    if (RunDeviceTool(tool, arguments) != 0)
        return -1;
    for (const std::string& name : listed)
        m_mapLinuxVars.erase(name);
    return 0;
}
