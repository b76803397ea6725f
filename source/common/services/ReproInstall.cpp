// Running a reprogramming job: saving its files, installing them and running its scripts.

#include "common/services/Repro.h"

#include "common/core/Log.h"
#include "common/core/ServiceUtilities.h"
#include "platform/FileDescriptor.h"
#include "platform/Platform.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int Failed = -1;
constexpr char ScriptErrorFile[] = "/tmp/error.txt";
constexpr std::size_t MaxErrorWordLength = 4096;
constexpr char VersionFileName[] = "RtVersion.bin";
constexpr char Silently[] = " > /dev/null 2>&1";
constexpr char SyncCommand[] = "sync;sync;sync;";
/// Writable by the owner alone, readable by everyone, and executable by everyone where it is by someone.
constexpr char InstalledMode[] = "u+rwX,go+rX,go-w";

struct PackageType
{
    const char* name;
    const char* logName;
    int (CServiceUtilities::*getInstallRoot)(std::string&);
    int (CServiceUtilities::*getConfigRoot)(std::string&);
    bool isSystem;
};

constexpr PackageType PackageTypes[] = {
    {"application", "APPLICATION_XML_ATTR", &CServiceUtilities::GetAppInstSd, &CServiceUtilities::GetAppConfigDir,
     false},
    {"app-component", "APP_COMPONENT_XML_ATTR", &CServiceUtilities::GetAppCompInstSd,
     &CServiceUtilities::GetAppCompConfigDir, false},
    {"system", "SYSTEM_XML_ATTR", &CServiceUtilities::GetSystemInstSd, &CServiceUtilities::GetSysCompConfigDir, true},
};

/// The log lines around the renewal of a directory.
struct RenewalLines
{
    const char* checking;
    const char* removed;
    const char* creating;
    const char* created;
};

constexpr RenewalLines JobDirectoryLines{
    "RepSrv::Repro.Run Checking For Directory %s",
    "RepSrv::Repro.Run Num Directories Removed = %d",
    "RepSrv::Repro.Run Creating directory %s",
    "RepSrv::Repro.Run Directory Creation iRet = %d",
};
constexpr RenewalLines ConfigDirectoryLines{
    "RepSrv::Repro.Run Checking for Drectory %s",
    "RepSrv::Repro.Run Directory Removed %d",
    "RepSrv::Repro.Run Creating Directory %s",
    "RepSrv::Repro.Run Directory Created bRet = %d",
};

/// Whether `name`, put behind a directory, names an entry of that directory and nothing else.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

/// `path` as one word of a shell command. Every path in a command goes through this: names come from the wire.
std::string Quoted(const std::string& path)
{
    return "'" + boost::algorithm::replace_all_copy(path, "'", "'\\''") + "'";
}

bool RunCommand(const std::string& command)
{
    return CServiceUtilities::GetServiceUtilities()->SystemCall(command) == 0;
}

bool MakeExecutable(const std::string& path)
{
    return RunCommand("chmod 755 " + Quoted(path) + " ");
}

/// The file is always a new one, so that a link planted under its name leads nowhere.
bool WriteNewFile(const std::string& path, const std::vector<UNUM8>& data)
{
    CFileDescriptor file = platform::CreateFileAnew(path);
    if (!file.IsOpen())
        return false;

    for (std::size_t done = 0; done < data.size();)
    {
        const ssize_t written = write(file.Get(), data.data() + done, data.size() - done);
        if (written > 0)
            done += static_cast<std::size_t>(written);
        else if (written == 0 || errno != EINTR)
            return false;
    }
    return file.Close() == 0;
}

/// Leaves an empty directory at `path`, whatever was there.
bool RenewDirectory(const std::string& path, const RenewalLines& lines)
{
    try
    {
        LogInfo(lines.checking, path.c_str());
        if (boost::filesystem::exists(path))
        {
            LogInfo("RepSrv::Repro.Run Removing Directory %s", path.c_str());
            LogInfo(lines.removed, static_cast<int>(boost::filesystem::remove_all(path)));
        }
        LogInfo(lines.creating, path.c_str());
        LogInfo(lines.created, static_cast<int>(boost::filesystem::create_directories(path)));
        return true;
    }
    catch (const boost::filesystem::filesystem_error&)
    {
        LogInfo("RepSrv::Repro.Run Error Removing/Creating Directory %s", path.c_str());
        return false;
    }
}

bool Unpack(const std::string& archivePath, const std::string& directory)
{
    const std::string untar = "tar xzf " + Quoted(archivePath) + " -C " + Quoted(directory) + Silently;
    LogInfo("RepSrv::CRepro.Run Untarring file %s", untar.c_str());
    if (!RunCommand(untar))
        return false;

    const std::string remove = "rm " + Quoted(archivePath);
    LogInfo("RepSrv::CRepro.Run Deleting File %s", remove.c_str());
    return RunCommand(remove) && RunCommand(SyncCommand);
}

bool MoveInto(const std::string& workDirectory, const std::string& name, const std::string& directory)
{
    // Without the slash, a missing directory would become the file's new name.
    const std::string destination = directory + "/";
    return RunCommand("mv -f " + Quoted(workDirectory + name) + " " + Quoted(destination) + Silently) &&
           MakeExecutable(destination + name) && RunCommand(SyncCommand);
}

/// Whether the file holds no byte.
bool IsEmpty(const CFileDescriptor& file)
{
    struct stat status
    {
    };
    return fstat(file.Get(), &status) == 0 && status.st_size == 0;
}

/// The first whitespace-delimited word, cut at `MaxErrorWordLength` characters.
std::string ReadFirstWord(std::FILE* file)
{
    int c = std::getc(file);
    while (c != EOF && std::isspace(c))
        c = std::getc(file);
    std::string word;
    for (; c != EOF && !std::isspace(c) && word.size() < MaxErrorWordLength; c = std::getc(file))
        word += static_cast<char>(c);
    return word;
}

/// The code of a word in the error file, whose part after the last "_" is `number`. A word there is a failure
/// whatever it holds: a number that is not read whole, or that reads as 0, gives `Failed`.
int ReadErrorNumber(const std::string& number)
{
    int result = 0;
    const char* const end = number.data() + number.size();
    const std::from_chars_result read = std::from_chars(number.data(), end, result);
    return read.ec == std::errc() && read.ptr == end && result != 0 ? result : Failed;
}

/// What a script that exited with 0 left in the error file: nothing, or one word such as FAILED_12. An error file that
/// is there but cannot be believed is a failure, since it may hold one.
int TakeScriptError(const std::string& errorFile, std::string& errorText)
{
    std::string refusal;
    CFileDescriptor descriptor = platform::OpenTrustedFile(errorFile, refusal);
    if (!refusal.empty())
    {
        LogError("RepSrv::Script error file %s refused: %s", errorFile.c_str(), refusal.c_str());
        return Failed;
    }
    if (!descriptor.IsOpen() || IsEmpty(descriptor))
        return 0;
    const CStdioFile file = OpenStdioFile(std::move(descriptor), "r");
    const std::string word = file ? ReadFirstWord(file.get()) : std::string();
    if (!word.empty())
        errorText = word;
    LogError("RepSrv::Script error = %s", errorText.c_str());

    const std::size_t separator = errorText.rfind('_');
    errorText = separator == std::string::npos ? std::string() : errorText.substr(separator + 1);
    const int result = word.empty() ? 0 : ReadErrorNumber(errorText);
    LogError("RepSrv::Script error = %s iRet = %d", errorText.c_str(), result);

    RunCommand("rm " + Quoted(errorFile));
    return result;
}

int RunPreparedScript(const std::string& script, const std::string& arguments, const std::string& errorFile,
                      std::string& errorText)
{
    if (!MakeExecutable(script))
        return Failed;
    if (!RunCommand(Quoted(script) + " " + arguments))
    {
        LogError("RepSrv::Execution of script error = %d", Failed);
        return Failed;
    }
    return TakeScriptError(errorFile, errorText);
}

/// Removes the error file when nothing was written into it.
void RemoveUnusedErrorFile(const std::string& errorFile)
{
    struct stat status
    {
    };
    if (lstat(errorFile.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0)
        unlink(errorFile.c_str());
}

int RunScript(const std::string& script, const std::string& arguments, std::string& errorText)
{
    // The script reports into a new file of this process, which nobody else can have put there or can replace: a file
    // left by an earlier script would be blamed on this one, and a fifo would stop the script.
    const std::string errorFile = platform::DevicePath(ScriptErrorFile);
    if (!platform::CreateFileAnew(errorFile).IsOpen())
    {
        LogError("RepSrv::Cannot create %s", errorFile.c_str());
        return Failed;
    }
    const int result = RunPreparedScript(script, arguments, errorFile, errorText);
    RemoveUnusedErrorFile(errorFile);
    return result;
}

} // namespace

/// Where a package goes.
struct CRepro::Target
{
    bool isSystem = false;
    std::string installRoot;
    std::string jobDirectory;
    std::string configDirectory;
};

int CRepro::CFile::Save(const std::string& directory)
{
    return Traced("CFile::Save", [&] {
        LogInfo("CFile::Save Size = %d", m_uiLength);
        if (m_strType)
            LogInfo("CFile::Save Type = %s", m_strType->c_str());
        if (m_data.empty() || !IsPlainName(GetName()) || !WriteNewFile(directory + GetName(), m_data))
            return Failed;

        m_bSaved = true;
        m_data = std::vector<UNUM8>();
        m_strLocation = directory;
        return 0;
    });
}

int CRepro::CFile::Execute(std::string& errorText)
{
    if (!m_bSaved)
        return Failed;

    CServiceUtilities* utilities = CServiceUtilities::GetServiceUtilities();
    std::string componentRoot;
    std::string applicationRoot;
    if (const int result = utilities->GetAppCompInstSd(componentRoot))
        return result;
    utilities->GetAppInstSd(applicationRoot);

    const std::string script = m_strLocation + GetName();
    const int result = RunScript(script, Quoted(applicationRoot) + " " + Quoted(componentRoot), errorText);
    RunCommand("rm " + Quoted(script));
    return result;
}

int CRepro::Run(int /*argc*/, char** /*argv*/)
{
    m_status = REPRO_STATUS_RUNNING;
    LogInfo("RepSrv::CRepro.Run Entering Name = %s Type = %s", m_strName.c_str(), m_strType.c_str());
    ThreadStartupSync();

    Target target;
    int result = HasSafeNames() ? SaveFiles() : Failed;
    if (result == 0)
        result = ChooseTarget(target);

    if (result == 0 && target.isSystem && !m_scriptFiles.empty())
    {
        // The scripts do all the work, and find the binary files in the work directory.
        LogInfo("RepSrv::Repro.Run Running SYSTEM_XML_ATTR Script Files");
        result = RunScripts("RepSrv::Repro.Run FileExecute = %d");
        LogInfo("RepSrv::Repro Finished with Script File. Nothing more to do");
    }
    else
    {
        if (result == 0)
            result = Install(target);
        LogInfo("RepSrv::Repro.Run Updating ReproStatus iRet = %d", result);
    }

    m_status = result == 0 ? REPRO_STATUS_COMPLETE : REPRO_STATUS_ERROR;
    LogInfo("RepSrv::CRepro.Run Leaving ReproStatus = %s",
            result == 0 ? "REPRO_STATUS_COMPLETE" : "REPRO_STATUS_ERROR");
    return result;
}

bool CRepro::HasSafeNames() const
{
    const auto isPlain = [](const CFile& file) { return IsPlainName(file.GetName()); };
    // GNU tar decodes escapes in the directory it is given, however that is quoted: "\056\056" is ".." to it.
    const bool hasEscapes = m_strName.find('\\') != std::string::npos;
    return IsPlainName(m_strName) && !hasEscapes && std::all_of(m_binaryFiles.begin(), m_binaryFiles.end(), isPlain) &&
           std::all_of(m_scriptFiles.begin(), m_scriptFiles.end(), isPlain);
}

int CRepro::SaveFiles()
{
    int result = 0;
    LogInfo("RepSrv::CRepro.Run Number of Binary Files = %d", GetNumberOfBinaryFiles());
    for (auto file = m_binaryFiles.begin(); result == 0 && file != m_binaryFiles.end(); ++file)
    {
        result = file->Save(m_strWorkDir);
        LogInfo("RepSrv::CRepro.Run Saving Binary File %s iRet = %d", file->GetName().c_str(), result);
    }

    LogInfo("RepSrv::CRepro.Run Number of Script Files = %d", GetNumberOfScriptFiles());
    for (auto file = m_scriptFiles.begin(); result == 0 && file != m_scriptFiles.end(); ++file)
    {
        result = file->Save(m_strWorkDir);
        LogInfo("RepSrv::Repro.Run Saving Script File %s/%s iRet = %d", m_strWorkDir.c_str(), file->GetName().c_str(),
                result);
    }
    return result;
}

int CRepro::ChooseTarget(Target& target) const
{
    const PackageType* type = std::find_if(std::begin(PackageTypes), std::end(PackageTypes),
                                           [this](const PackageType& row) { return m_strType == row.name; });
    if (type == std::end(PackageTypes))
    {
        LogInfo("RepSrv::Repro.Run Unsupported Type = %s", m_strType.c_str());
        return Failed;
    }
    LogInfo("RepSrv::Repro.Run Type = %s", type->logName);

    CServiceUtilities* utilities = CServiceUtilities::GetServiceUtilities();
    std::string configRoot;
    if (const int result = (utilities->*type->getInstallRoot)(target.installRoot))
        return result;
    if (const int result = (utilities->*type->getConfigRoot)(configRoot))
        return result;

    target.isSystem = type->isSystem;
    target.jobDirectory = target.installRoot + "/" + m_strName;
    target.configDirectory = configRoot + "/" + m_strName;
    LogInfo("RepSrv::Repro.Run ReproDir = %s", target.jobDirectory.c_str());
    LogInfo("RepSrv::Repro.Run strReproConfigDir = %s", target.configDirectory.c_str());
    return 0;
}

int CRepro::Install(const Target& target)
{
    if (!target.isSystem && m_uiReuseDirectory == 0)
    {
        if (m_binaryFiles.empty() && m_scriptFiles.empty())
            LogInfo("RepSrv::Repro.Run Empty Manifest File. Don't create directories");
        else if (!RenewDirectory(target.jobDirectory, JobDirectoryLines))
            return Failed;
    }

    LogInfo("RepSrv::CRepro.Run Location = %s Number of Binary Files = %d", m_strWorkDir.c_str(),
            GetNumberOfBinaryFiles());
    for (const CFile& file : m_binaryFiles)
    {
        if (!InstallBinaryFile(file.GetName(), target))
            return Failed;
        // The whole install root, not only this package, so that no user but its owner can change what is installed
        // there; a failure here does not fail the job.
        LogInfo("RepSrv::CRepro.Run Changing the Permissions on the Directory Tree");
        RunCommand("chmod " + std::string(InstalledMode) + " -R " + Quoted(target.installRoot) + Silently);
    }

    if (m_scriptFiles.empty())
        return 0;
    LogInfo("RepSrv::Repro.Run Running Script Files");
    return RunScripts("RepSrv::Repro.Run FileExecute iRet = %d");
}

bool CRepro::InstallBinaryFile(const std::string& name, const Target& target) const
{
    LogInfo("RepSrv::CRepro.Run Binary File Name = %s", name.c_str());
    if (name.find("tgz") != std::string::npos)
        return Unpack(m_strWorkDir + name, target.jobDirectory);
    if (name.find("md5") != std::string::npos)
        return true; // stays in the work directory, unchecked
    if (name != VersionFileName)
        return MoveInto(m_strWorkDir, name, target.jobDirectory);

    LogInfo("RepSrv::CRepro.Run Found Version File");
    if (!RenewDirectory(target.configDirectory, ConfigDirectoryLines))
        return false;
    LogInfo("RepSrv::CRepro.Run Found %s, Dest Dir = %s", VersionFileName, target.configDirectory.c_str());
    return MoveInto(m_strWorkDir, name, target.configDirectory);
}

int CRepro::RunScripts(const char* resultFormat)
{
    for (CFile& script : m_scriptFiles)
    {
        LogInfo("RepSrv::Repro.Run Exectuing Script File %s iRet = %d", script.GetName().c_str(), 0);
        const int result = script.Execute(m_strError);
        LogInfo(resultFormat, result);
        if (result != 0)
            return result;
    }
    return 0;
}
