#pragma once

#include "common/core/Thread.h"
#include "common/records/Serialize.h"

#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <vector>

enum REPRO_STATUS : UNUM32
{
    REPRO_STATUS_IDLE = 0,
    REPRO_STATUS_RUNNING = 1,
    REPRO_STATUS_COMPLETE = 2,
    REPRO_STATUS_ERROR = 3,
};

/// One package to install on the device: the record that carries its files, and the thread that installs them.
///
/// A job runs once, through `ThreadStartup`. While it runs only `m_status` may be read, and its owner must call
/// `ThreadShutdown` before destroying it.
class CRepro : public CResponse, public IThread
{
public:
    /// A binary file, or a script, which has a type as well. Name, type and data travel; the rest is local.
    class CFile : public CSerialize
    {
    public:
        CFile();
        explicit CFile(const char* name);
        /// These two make an empty file when an argument is null or the length is 0.
        CFile(const char* name, const unsigned char* data, unsigned int length);
        CFile(const char* name, const char* type, const unsigned char* data, unsigned int length);
        CFile(const CFile& other);

        /// Copies name, type, data and time-out; whether and where this file was saved stays.
        CFile& operator=(const CFile& other);
        /// Data is compared by identity, so two files that hold data are never equal.
        bool operator==(const CFile& other) const;

        /// A file without a name or data, such as a saved one, cannot be written.
        int Serialize(CArchiveBuffer& archive) override;

        /// Writes the file into `directory`, which ends with "/", in place of whatever has that name there, and
        /// releases the data. 0 or -1.
        int Save(const std::string& directory);

        /// Runs the saved script and deletes it. Gives 0, -1, or the number of the word that the script left in
        /// /tmp/error.txt (12 for FAILED_12), in which case `errorText` is set too.
        int Execute(std::string& errorText);

        /// Empty when the file has none.
        std::string GetName() const { return m_strName.value_or(""); }
        const std::optional<std::string>& GetType() const { return m_strType; }
        /// Empty once the file is saved; the length stays.
        const std::vector<UNUM8>& GetData() const { return m_data; }
        UNUM32 GetLength() const { return m_uiLength; }
        UNUM32 GetXferTimeout() const { return m_uiXferTimeoutMs; }

    private:
        UNUM32 m_uiFormat = 1;
        UNUM32 m_uiLength = 0;
        std::vector<UNUM8> m_data;
        std::optional<std::string> m_strName;
        std::optional<std::string> m_strType;
        bool m_bSaved = false;
        UNUM32 m_uiXferTimeoutMs = 0; ///< 0 for a file read from the wire
        std::string m_strLocation;
    };

    CRepro();
    explicit CRepro(int result);
    /// `type` is "application", "app-component" or "system".
    CRepro(const std::string& name, const std::string& type, const std::string& thirdText, unsigned int reuseDirectory,
           unsigned int thirdWord);
    CRepro(const CRepro& other);
    /// Result, error text and format stay.
    CRepro& operator=(const CRepro& other);

    /// Both copy their arguments and give 0.
    int AddBinaryFile(const unsigned char* data, unsigned int length, const char* name);
    int AddScriptFile(const unsigned char* data, unsigned int length, const char* name, const char* type);

    UNUM32 GetNumberOfBinaryFiles() const { return static_cast<UNUM32>(m_binaryFiles.size()); }
    UNUM32 GetNumberOfScriptFiles() const { return static_cast<UNUM32>(m_scriptFiles.size()); }
    /// The files count from 0; any other index gives `GetNullFile()`.
    CFile& GetBinaryFile(unsigned int index);
    CFile& GetScriptFile(unsigned int index);
    /// In milliseconds; 0 when there is no such file.
    UNUM32 GetBinaryFileXferTimeout(unsigned int index) const;
    /// Shared by the process, and only to be compared with.
    static CFile& GetNullFile();

    /// Empties the job. Its format becomes 0, which tells a reader that the record has no content. Gives 0.
    int Uninitialize();

    int Serialize(CArchiveBuffer& archive) override;

    /// Installs the package and leaves the outcome in `m_status`. Nothing is undone after a failure.
    int Run(int argc, char** argv) override;

    UNUM32 m_uiItem = 0;           ///< the item of the request; only carried
    UNUM32 m_uiSecondWord = 0;     ///< only carried
    UNUM32 m_uiThirdWord = 0;      ///< only carried
    UNUM32 m_uiReuseDirectory = 0; ///< 0: the directory of an application or component is emptied first
    std::atomic<REPRO_STATUS> m_status{REPRO_STATUS_IDLE};
    std::string m_strError; ///< what a script reported; not sent
    std::string m_strName;  ///< the last component of the package's directories
    std::string m_strType;
    std::string m_strThirdText; ///< neither sent nor used
    UNUM32 m_uiFormat = 2;

private:
    /// A deque, so that a file stays where it is when more are added.
    using Files = std::deque<CFile>;
    struct Target;

    bool HasSafeNames() const;
    int SaveFiles();
    int ChooseTarget(Target& target) const;
    int Install(const Target& target);
    bool InstallBinaryFile(const std::string& name, const Target& target) const;
    int RunScripts(const char* resultFormat);

    std::string m_strWorkDir; ///< where the files are first written; ends with "/"
    Files m_binaryFiles;
    Files m_scriptFiles;
};
