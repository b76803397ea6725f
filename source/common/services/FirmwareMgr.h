#pragma once

#include "common/core/Locks.h"
#include "common/records/AppList.h"
#include "common/records/CompList.h"

#include <list>
#include <string>

/// The firmware versions that the host side knows, the maker's (MIRV) and the OEM's. Any thread may call it.
///
/// A library that runs on the device itself ships no version archives: the loaders succeed without loading anything,
/// so the lists stay empty and the product version and date 0.
class CFirmwareMgr
{
public:
    /// The archive kinds.
    static constexpr unsigned int MakerApps = 1;
    static constexpr unsigned int OemApps = 2;
    static constexpr unsigned int MakerComponents = 4;
    static constexpr unsigned int OemComponents = 8;

    static CFirmwareMgr* GetFirmwareMgr();

    CFirmwareMgr();

    CAppList& GetAppListMIRV() { return m_appListMIRV; }
    CCompList& GetAppCompListMIRV() { return m_appCompListMIRV; }
    CAppList& GetAppListOEM() { return m_appListOEM; }
    CCompList& GetAppCompListOEM() { return m_appCompListOEM; }
    CCompList& GetSystemCompList() { return m_systemCompList; }
    CCompList& GetLegacyCompList() { return m_legacyCompList; }
    UNUM32 GetProductVersion() const { return m_uiProductVersion; }
    UNUM32 GetProductDate() const { return m_uiProductDate; }

    /// Puts into `list` the maker's entries of which the OEM has no equal or newer version.
    UNUM32 GetAppList(CAppList& list);
    UNUM32 GetAppCompList(CCompList& list);

    /// Reads a version file: a u32 length, then that many bytes of a `CAppVersion` enciphered for this module type.
    /// 0, or -1 with `version` perhaps partly filled.
    int ReadVersion(const std::string& path, CAppVersion& version);

    UNUM32 GetAppListFromArchive(unsigned int /*kind*/, CAppList&) { return 0; }
    UNUM32 GetCompListFromArchive(unsigned int /*kind*/, const char* /*category*/, CCompList&) { return 0; }
    UNUM32 GetExtFwLocation(std::list<std::string>& /*locations*/) { return 0; }
    UNUM32 AppVersionRecursiveLoad(const std::string& /*directory*/, CAppList&) { return 0; }
    UNUM32 CompVersionRecursiveLoad(const std::string& /*directory*/, CCompList&) { return 0; }

private:
    bool LoadLists();

    boost::recursive_mutex m_mutexLists;
    UNUM32 m_uiProductVersion = 0;
    UNUM32 m_uiProductDate = 0;
    CAppList m_appListMIRV;
    CCompList m_appCompListMIRV;
    CAppList m_appListOEM;
    CCompList m_appCompListOEM;
    CCompList m_systemCompList;
    CCompList m_legacyCompList;
};
