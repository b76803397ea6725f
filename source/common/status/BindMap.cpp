#include "common/status/BindMap.h"

#include "common/core/Log.h"
#include "common/core/ServiceUtilities.h"
#include "common/records/TransferEntries.h"
#include "common/status/NullObjs.h"

#include <algorithm>
#include <cstdint>

namespace
{

constexpr UNUM32 TimeStampSize = 16;

/// An i64 of seconds, an i32 of nanoseconds and four bytes without meaning, whatever `xtime` is on this machine.
bool TransferTimeStamp(CArchiveBuffer& archive, boost::xtime& time)
{
    const auto seconds = static_cast<std::uint64_t>(time.sec);
    auto low = static_cast<UNUM32>(seconds);
    auto high = static_cast<UNUM32>(seconds >> 32);
    UNUM32 padding = 0;
    if (!Transfer(archive, low, high, As<SNUM32>(time.nsec), padding))
        return false;
    time.sec = static_cast<boost::xtime::xtime_sec_t>(std::uint64_t{high} << 32 | low);
    return true;
}

/// The number of entries travels before the remote address.
bool TransferRemote(CArchiveBuffer& archive, std::string& remote, CBindMap::BindList& entries)
{
    auto count = static_cast<UNUM32>(entries.size());
    if (!Transfer(archive, Count(count, TimeStampSize + sizeof(UNUM32)), remote))
        return false;
    entries.resize(count);
    for (CBindMap::stBindAddr_t& entry : entries)
        if (!TransferTimeStamp(archive, entry.timeStamp) || !Transfer(archive, entry.strAddress))
            return false;
    return true;
}

} // namespace

const std::string& CBindMap::GetBindAddr(const std::string& remote)
{
    // Entries do not age. The only one passed over is stamped exactly a millisecond ahead, modulo 2^32.
    constexpr UNUM32 InvalidAgeMs = 0xFFFFFFFF;

    boost::xtime now{};
    boost::xtime_get(&now, boost::TIME_UTC_);
    for (const stBindAddr_t& entry : m_remotes[remote])
        if (static_cast<UNUM32>(CServiceUtilities::ComputeDeltaMs(entry.timeStamp, now)) != InvalidAgeMs)
            return entry.strAddress;
    return CNullObjs::NullAddr();
}

void CBindMap::ClearAddr(std::string bindAddress)
{
    LogInfo("CBindMap::ClearAddr Entering [%s]", bindAddress.c_str());
    for (auto remote = m_remotes.begin(); remote != m_remotes.end();)
    {
        BindList& entries = remote->second;
        const auto match = std::find_if(entries.begin(), entries.end(),
                                        [&](const stBindAddr_t& entry) { return entry.strAddress == bindAddress; });
        if (match != entries.end())
        {
            LogInfo("CBindMap::ClearAddr Removing addr from List");
            entries.erase(match);
        }
        if (entries.empty())
        {
            LogInfo("CBindMap::ClearAddr List empty removing");
            remote = m_remotes.erase(remote);
        }
        else
            ++remote;
    }
}

int CBindMap::GetRemoteAddr(const std::string& bindAddress, std::list<std::string>& remotes) const
{
    LogInfo("CBindMap::GetRemoteAddr Entering [%s]", bindAddress.c_str());
    for (const auto& [remote, entries] : m_remotes)
    {
        LogInfo("CBindMap::GetRemoteAddr Remote Addr [%s]", remote.c_str());
        for (const stBindAddr_t& entry : entries)
        {
            LogInfo("CBindMap::GetRemoteAddr Bind Addr [%s]", entry.strAddress.c_str());
            if (entry.strAddress != bindAddress)
                continue;
            if (entries.size() == 1)
                remotes.push_back(remote);
            else
                LogInfo("CBindMap::GetRemoteAddr More than one Bind IF Detected %d", static_cast<int>(entries.size()));
        }
    }
    for (const std::string& remote : remotes)
        LogInfo("CBindMap::GetRemoteAddr Affected %s", remote.c_str());
    LogInfo("CBindMap::GetRemoteAddr Leaving");
    return 0;
}

int CBindMap::Serialize(CArchiveBuffer& archive)
{
    const auto write = [&](auto& entry) {
        std::string remote = entry.first;
        return TransferRemote(archive, remote, entry.second);
    };
    const auto read = [&](UNUM32) {
        std::string remote;
        BindList entries;
        if (!TransferRemote(archive, remote, entries))
            return false;
        m_remotes[remote] = std::move(entries);
        return true;
    };
    const auto remotes = [&](CArchiveBuffer&) { return TransferEntries(archive, m_remotes, write, read); };
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, remotes);
}
