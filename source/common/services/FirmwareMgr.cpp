#include "common/services/FirmwareMgr.h"

#include "common/core/ArchiveBuffer.h"
#include "common/core/ProcessObject.h"
#include "common/core/Utilities.h"
#include "platform/StdioFile.h"

#include <boost/endian/conversion.hpp>

#include <cstdint>
#include <cstdio>

#include <sys/stat.h>

namespace
{

/// Reads the length word and the bytes that it announces, and leaves the cursor of `archive` behind them.
bool LoadRecord(const std::string& path, CArchiveBuffer& archive)
{
    const CStdioFile file(std::fopen(path.c_str(), "rbe"));
    unsigned char word[CArchiveBuffer::SERIALIZATION_SIZE];
    struct stat status = {};
    if (!file || std::fread(word, 1, sizeof word, file.get()) != sizeof word || fstat(fileno(file.get()), &status) != 0)
        return false;

    const UNUM32 length = boost::endian::load_little_u32(word);
    const std::int64_t bytesLeft = std::int64_t{status.st_size} - CArchiveBuffer::SERIALIZATION_SIZE;
    if (length < CArchiveBuffer::ID_SIZE || length > bytesLeft || !archive.AllocateData(length))
        return false;

    unsigned int allocated = 0;
    return std::fread(archive.GetData(allocated), 1, length, file.get()) == length;
}

} // namespace

CFirmwareMgr* CFirmwareMgr::GetFirmwareMgr()
{
    static CProcessObject<CFirmwareMgr> manager;
    return manager.Get();
}

CFirmwareMgr::CFirmwareMgr()
{
    // After a failure the manager works with the lists loaded so far.
    LoadLists();
}

bool CFirmwareMgr::LoadLists()
{
    return GetAppListFromArchive(MakerApps, m_appListMIRV) == 0 &&
           GetCompListFromArchive(MakerComponents, "app-component", m_appCompListMIRV) == 0 &&
           GetCompListFromArchive(MakerComponents, "system", m_systemCompList) == 0 &&
           GetCompListFromArchive(MakerComponents, "legacy", m_legacyCompList) == 0 &&
           GetAppListFromArchive(OemApps, m_appListOEM) == 0 &&
           GetCompListFromArchive(OemComponents, "app-component", m_appCompListOEM) == 0;
}

UNUM32 CFirmwareMgr::GetAppList(CAppList& list)
{
    const CRecursiveLock lock(m_mutexLists);
    return m_appListMIRV.Compare(m_appListOEM, list);
}

UNUM32 CFirmwareMgr::GetAppCompList(CCompList& list)
{
    const CRecursiveLock lock(m_mutexLists);
    return m_appCompListMIRV.Compare(m_appCompListOEM, list);
}

int CFirmwareMgr::ReadVersion(const std::string& path, CAppVersion& version)
{
    CArchiveBuffer archive(false, CArchiveBuffer::GROW_SIZE);
    UNUM32 moduleType = 0;
    if (!CUtilities::GetModuleType(moduleType) || !LoadRecord(path, archive) || !archive.Decrypt(moduleType, 0))
        return -1;

    archive.Reset(false);
    return version.Serialize(archive) ? 0 : -1;
}
