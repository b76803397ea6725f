#pragma once

#include "common/records/AppVersion.h"
#include "common/records/Serialize.h"
#include "qorn/Types.h"

#include <deque>
#include <string>

/// The applications of a device. An application's handle is its position in the list, from 0.
/// Look-ups that return an int give 0, or -1 when there is no such application.
class CAppList : public CResponse
{
public:
    class CApp : public CSerialize
    {
    public:
        CApp() : CSerialize(SID_APP) {}
        CApp(const CAppVersion& version, const char* text, bool flag1, bool flag2, unsigned int number1, int number2,
             unsigned int status);

        /// These two look at the version, the reserved text and the first reserved flag, but not at the status.
        bool operator!=(const CApp& other) const;
        UNUM32 GetChecksum() const;

        int Serialize(CArchiveBuffer& archive) override;

        UNUM32 m_uiValid = 1;
        std::string m_strReserved;
        bool m_bReserved1 = false;
        bool m_bReserved2 = false;
        UNUM32 m_uiReserved1 = 0;
        SNUM32 m_iReserved2 = -1;
        CAppVersion m_version;
        UNUM32 m_uiStatus = 0;
    };

    CAppList() : CResponse(SID_APP_LIST) {}
    explicit CAppList(int result) : CAppList() { m_iRet = result; }
    CAppList(const CAppList& other) : CAppList() { *this = other; }

    /// Copies the applications, but neither the valid word nor the result.
    CAppList& operator=(const CAppList& other);
    bool operator!=(const CAppList& other) const;
    /// For a handle that is not in the list, appends an empty application and returns that.
    CApp& operator[](unsigned int handle);

    /// An application of the same name gives way only to a version that is greater as a text, so "1.9" replaces
    /// "1.10". Returns 0 either way.
    int AddApp(const CAppVersion& version, const char* text, bool flag1, bool flag2, unsigned int number1, int number2,
               unsigned int status);
    /// Copies to `out`, from handle 0 on, the applications that `other` lacks or holds in an older version. Returns 0.
    int Compare(const CAppList& other, CAppList& out) const;
    void Clear() { m_apps.clear(); }

    UNUM32 GetNumberOfApps() const { return static_cast<UNUM32>(m_apps.size()); }
    /// An empty record for an unknown handle.
    const CAppVersion& GetVersion(unsigned int handle) const;
    /// `name` points into the list.
    int GetStatus(unsigned int handle, unsigned int& outHandle, const char*& name, unsigned int& status) const;
    int GetAppHandle(unsigned int index, unsigned int& handle) const;

    /// Of several applications with that name, these two take the last.
    int GetVersion(const char* name, CAppVersion& out) const;
    int GetAppHandle(const char* name, unsigned int& handle) const;
    /// Of several applications with that name, takes the first. An unknown name sets `status` to 0.
    int GetStatus(const char* name, unsigned int& status) const;

    UNUM32 GetChecksum() const;
    /// Loading replaces applications from handle 0 on and keeps those beyond.
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValid = 1;

private:
    bool HoldsAtLeast(const CAppVersion& version) const;

    std::deque<CApp> m_apps; ///< A deque, so that appending moves no entry that a caller points into.
};
