#pragma once

#include "common/records/Serialize.h"

#include <boost/thread/xtime.hpp>

#include <list>
#include <map>
#include <string>

/// For each remote VCI address, the local addresses through which it was reached. Takes no lock.
class CBindMap : public CSerialize
{
public:
    struct stBindAddr_t
    {
        boost::xtime timeStamp{};
        std::string strAddress;
    };
    using BindList = std::list<stBindAddr_t>;

    CBindMap() : CSerialize(SID_BIND_MAP) {}

    BindList& operator[](const std::string& remote) { return m_remotes[remote]; }
    void Clear() { m_remotes.clear(); }

    /// The remote's first bind address, or an empty text. An unknown remote is entered with an empty list.
    const std::string& GetBindAddr(const std::string& remote);
    /// Removes the address once from every list, and every remote whose list is then empty.
    /// Takes a copy, so the result of `GetBindAddr` may be passed.
    void ClearAddr(std::string bindAddress);
    /// Appends the remotes that are reached through this bind address alone. Always 0.
    int GetRemoteAddr(const std::string& bindAddress, std::list<std::string>& remotes) const;

    /// Reading replaces the lists of the remotes that it names and keeps the others.
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFormat = 1;
    std::map<std::string, BindList> m_remotes;
};
