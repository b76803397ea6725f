/*
 * Answers the requests of port 9004 from state held in memory. The constructor fills that state
 * from the defaults and registers a handler for each kind of request. The setters and getters of
 * the class work on the same state as the handlers, so what a client stores can be read back in
 * the program and the other way round. The two group stores lock themselves; host information, its
 * figures and the version list share the service's `m_mutex`.
 */
#include "standin/ConfigurationService.h"

#include "common/records/ConfigRecords.h"
#include "common/records/Transfer.h"
#include "standin/DefaultState.h"

#include <algorithm>

namespace standin
{
namespace
{

constexpr UNUM16 ConfigurationPort = 9004;
// The store mode that adds to an item. Any other mode replaces what is stored.
constexpr UNUM32 AppendMode = 2;

/// A request for host information. It is read by hand because its item may announce a size and carry no bytes, which
/// the item's own reader refuses.
struct HostInfoQuery
{
    // Reads the fields in the order in which they are sent, so the order of the arguments is the
    // format. The item's kind is compared only after every field has been read; false means that
    // the query must not be used.
    bool Read(const Request& request)
    {
        const auto length = static_cast<UNUM32>(request.bytes.size());
        CArchiveBuffer archive(false, length);
        UNUM32 requestId = 0, requestFormat = 0, itemId = 0, itemFormat = 0, storeMode = 0;
        return archive.SetData(request.bytes.data(), length) &&
               Transfer(archive, requestId, requestFormat, itemId, itemFormat, name, location, size, storeMode,
                        offset) &&
               itemId == CSerialize::SID_HOST_INFO_ITEM;
    }

    std::string name;
    UNUM32 location = 0;
    UNUM32 size = 0; ///< 0 asks for all there is.
    UNUM32 offset = 0;
};

} // namespace

// A missing group and a missing name both give no value. The text is copied into the result while
// the lock is still held, so the pointer never outlives it.
std::optional<std::string> CGroupStore::Get(UNUM32 group, const std::string& name) const
{
    const CLock lock(m_mutex);
    const auto found = m_groups.find(group);
    const char* value = nullptr;
    if (found == m_groups.end() || found->second.FindNameValue(name.c_str(), value) != 0)
        return std::nullopt;
    return value;
}

// Creates the group when it is missing. Its list is then default-constructed, without the list
// name that the default groups are given.
void CGroupStore::Set(UNUM32 group, const std::string& name, const std::string& value)
{
    const CLock lock(m_mutex);
    m_groups[group].SetNameValue(name.c_str(), value.c_str());
}

// Looks the group up with `find`, because `operator[]` would create an unknown one. A group that
// loses its last name stays in the store and can still be selected.
void CGroupStore::Remove(UNUM32 group, const std::string& name)
{
    const CLock lock(m_mutex);
    if (const auto found = m_groups.find(group); found != m_groups.end())
        found->second.RemoveNameValue(name.c_str());
}

void CGroupStore::RemoveGroup(UNUM32 group)
{
    const CLock lock(m_mutex);
    m_groups.erase(group);
}

// Group ids are single bits, so a mask can ask for several: 0x05 gives Ethernet (0x01) and Usb
// (0x04), and 0 gives none. The result is a copy, which the caller may walk without the lock.
CGroupStore::Groups CGroupStore::Select(UNUM32 mask) const
{
    const CLock lock(m_mutex);
    Groups selected;
    std::copy_if(m_groups.begin(), m_groups.end(), std::inserter(selected, selected.end()),
                 [mask](const auto& group) { return (group.first & mask) != 0; });
    return selected;
}

// One lock covers all the groups, so that no `Select` sees half of a client's change. An id that
// is not there yet is created.
void CGroupStore::Merge(const Groups& groups)
{
    const CLock lock(m_mutex);
    for (const auto& [id, list] : groups)
        m_groups[id] += list;
}

CConfigurationService::CConfigurationService(CTraffic& traffic, const Settings& settings)
    : CService(traffic, ConfigurationPort, "configuration", settings), m_config(DefaultConfig(settings)),
      m_io(DefaultIo()), m_versions(DefaultVersionList(settings))
{
    // The handlers capture `this`. That is why the destructor calls `Stop` in its own body, while
    // the members still exist.
    ServeQueries(m_server);
    ServeGroups();
    ServeHostInfo();
    m_server.On<CGetVersionList_Send, CGetVersionList_Recv>([this](auto&, auto& reply) {
        const CLock lock(m_mutex);
        reply.m_versions = m_versions;
    });
}

// The handlers put on another server still read this service's groups, so the service must outlive
// their use.
void CConfigurationService::ServeQueries(CServer& server)
{
    server.On<CGetConfigNEW_Send, CConfig>([this](auto& request, auto& reply) {
        for (const auto& [id, list] : m_config.Select(request.m_uiGroup))
            reply.AddConfig(id, list);
    });
    // The range is the whole array, with its terminating zero: 17 characters for a text of 16.
    server.On<CStartSelfTest_Send, CGetSelfTestResults_Recv>(
        [](auto&, auto& reply) { reply.m_results.assign(std::begin(SelfTestReport), std::end(SelfTestReport)); });
}

void CConfigurationService::ServeGroups()
{
    // A request without a configuration changes nothing and still gets the ordinary reply. I/O
    // groups are treated alike.
    m_server.On<CSetConfig_Send, CSetConfig_Recv>([this](auto& request, auto&) {
        if (request.m_pConfig != nullptr)
            m_config.Merge(request.m_pConfig->GetGroups());
    });
    m_server.On<CSetIo_Send, CSetIo_Recv>([this](auto& request, auto&) {
        if (request.m_pIo != nullptr)
            m_io.Merge(request.m_pIo->GetGroups());
    });
    m_server.On<CGetIo_Send, CGetIo_Recv>([this](auto& request, auto& reply) {
        for (const auto& [id, list] : m_io.Select(request.m_io.GetIoItems()))
            reply.m_io.AddIo(id, list);
    });
}

void CConfigurationService::ServeHostInfo()
{
    m_server.On<CStoreHostInfoItem_Send, CStoreHostInfoItem_Recv>([this](auto& request, auto&) {
        const CHostInfoItem& item = request.m_item;
        const CLock lock(m_mutex);
        // The entry is created even when no data follows, so a store without bytes leaves an empty
        // item that can be found. Storing "ab" and then "cd" in append mode gives "abcd"; in
        // another mode it gives "cd".
        Bytes& stored = m_hostInfo[{item.m_eLocation, item.m_strName}];
        if (item.m_uiStoreMode != AppendMode)
            stored.clear();
        if (item.GetData() != nullptr)
            stored.insert(stored.end(), item.GetData(), item.GetData() + item.GetSize());
    });
    // Registered raw, so that `HostInfoQuery` reads the request instead of the item's own reader.
    m_server.OnRaw(CSerialize::SID_GET_HOST_INFO_ITEM_SEND, [this](Call& call) { return ReadHostInfo(call); });
    m_server.On<CDeleteHostInfoItem_Send, CDeleteHostInfoItem_Recv>([this](auto& request, auto& reply) {
        const CLock lock(m_mutex);
        // With the default location this removes one item at most, the first that matches, even if
        // another location has the same name.
        const auto found = FindHostInfo(request.m_item.m_eLocation, request.m_item.m_strName);
        if (found != m_hostInfo.end())
            m_hostInfo.erase(found);
        else
            reply.m_iRet = NoSuchItem;
    });
    m_server.On<CGetHostInfoList_Send, CGetHostInfoList_Recv>([this](auto& request, auto& reply) {
        const CLock lock(m_mutex);
        // The name of the list is only echoed. It does not filter: every stored item is reported
        // with its location, name and size.
        reply.m_list.m_strName = request.m_strListName;
        for (const auto& [key, data] : m_hostInfo)
            reply.m_list.m_entries.push_back(
                {static_cast<SNUM32>(key.first), key.second, static_cast<UNUM32>(data.size())});
    });
    m_server.On<CGetHostInfoStats_Send, CGetHostInfoStats_Recv>([this](auto&, auto& reply) {
        const CLock lock(m_mutex);
        reply.m_stats.m_values = m_hostInfoStats;
    });
}

// A scripted result goes out before the request is even read. False means that the request could
// not be read or the reply not written.
bool CConfigurationService::ReadHostInfo(Call& call) const
{
    CGetHostInfoItem_Recv reply;
    if (call.scriptedResult)
        return CServer::WriteResult(reply, *call.scriptedResult, call.reply);
    HostInfoQuery query;
    if (!query.Read(call.request))
        return false;

    // Held until the reply is written, because `data` refers to bytes inside the map.
    const CLock lock(m_mutex);
    const auto found = FindHostInfo(query.location, query.name);
    if (found == m_hostInfo.end())
        return CServer::WriteResult(reply, NoSuchItem, call.reply);

    const Bytes& data = found->second;
    const auto stored = static_cast<UNUM32>(data.size());
    // Clamping the offset first keeps the subtraction below from wrapping. With 10 bytes stored,
    // offset 4 and size 0 give 6 bytes, offset 4 and size 3 give 3, and offset 12 gives none.
    const UNUM32 begin = std::min(query.offset, stored);
    const UNUM32 count = query.size == 0 ? stored - begin : std::min(query.size, stored - begin);
    // Reports the location where the item was found, which differs from the one asked for when
    // that was the default.
    reply.m_item = CHostInfoItem(static_cast<VCI_HOST_INFO_LOCATION>(found->first.first), query.name.c_str(), count,
                                 data.data() + begin);
    return reply.Serialize(call.reply) != 0;
}

/// The default location stands for either.
CConfigurationService::HostInfo::const_iterator CConfigurationService::FindHostInfo(UNUM32 location,
                                                                                    const std::string& name) const
{
    // A search by key cannot match any location, hence the walk. The map sorts by location first,
    // so of two items with one name the lower location wins. The caller must hold `m_mutex` for as
    // long as it uses the iterator.
    return std::find_if(m_hostInfo.begin(), m_hostInfo.end(), [&](const auto& entry) {
        return entry.first.second == name &&
               (entry.first.first == location || location == CHostInfoItem::DefaultLocation);
    });
}

// An item stored without bytes gives an empty value, not a missing one.
std::optional<Bytes> CConfigurationService::GetHostInfo(UNUM32 location, const std::string& name) const
{
    const CLock lock(m_mutex);
    const auto found = FindHostInfo(location, name);
    if (found == m_hostInfo.end())
        return std::nullopt;
    return found->second;
}

// Replaces the whole item and takes the location as it is: the default location is a key of its
// own here.
void CConfigurationService::SetHostInfo(UNUM32 location, const std::string& name, const Bytes& data)
{
    const CLock lock(m_mutex);
    m_hostInfo[{location, name}] = data;
}

void CConfigurationService::SetHostInfoStats(const std::array<UNUM32, 4>& stats)
{
    const CLock lock(m_mutex);
    m_hostInfoStats = stats;
}

void CConfigurationService::SetVersionList(const CArgList& versions)
{
    const CLock lock(m_mutex);
    m_versions = versions;
}

} // namespace standin
