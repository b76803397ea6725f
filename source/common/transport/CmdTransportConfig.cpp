// The VCI commands on what the configuration service stores: configuration items and host information.
#include "common/transport/CmdTransport.h"

#include "common/records/Config.h"
#include "common/records/HostInfo.h"
#include "common/transport/ConfigItems.h"
#include "common/transport/Exchange.h"
#include "pdu-data/VCIConfigRecords.h"

#include <algorithm>
#include <utility>

namespace
{

bool IsHostInfoKey(const std::string& name, VCI_HOST_INFO_LOCATION location)
{
    return location <= VCI_HOST_INFO_SECONDARY && !name.empty();
}

/// The head, then the entries, then their names.
int LayOutHostInfo(const std::list<stHostInfoItem>& entries, unsigned int& size, VCI_HOST_INFO_LIST* list)
{
    std::size_t needed = sizeof *list;
    for (const stHostInfoItem& entry : entries)
        needed += sizeof(VCI_HOST_INFO_ITEM) + entry.strName.size() + 1;
    if (size < needed)
    {
        size = static_cast<unsigned int>(needed);
        return VCI_INSUFFICIENT_BUFFER_SIZE;
    }
    if (!list)
        return VCI_INVALID_PARAMETER;

    auto* item = reinterpret_cast<VCI_HOST_INFO_ITEM*>(list + 1);
    auto* name = reinterpret_cast<char*>(item + entries.size());
    *list = {static_cast<UNUM32>(entries.size()), entries.empty() ? nullptr : item};
    for (const stHostInfoItem& entry : entries)
    {
        *item++ = {static_cast<VCI_HOST_INFO_LOCATION>(entry.iLocation), name};
        name = std::copy_n(entry.strName.c_str(), entry.strName.size() + 1, name);
    }
    return 0;
}

} // namespace

/// Whether an interface of this machine still reaches the VCI.
int CCmdTransport::CheckRoute() const
{
    Route route{m_route.m_strVCIAddress, {}};
    return FindBindAddress(route);
}

int CCmdTransport::SetConfigItems(const std::list<VCI_CONFIG_ITEM>& items)
{
    return WithSession(TransportError::SetConfigNotReady, [&] {
        CConfig config;
        if (const int result = ConfigItems::ToGroups(items, config))
            return result;
        if (const int result = CheckRoute())
            return result;
        return m_VCIServiceClient.SetConfig(m_uiSessionId, config, true);
    });
}

int CCmdTransport::GetConfigItems(std::list<VCI_CONFIG_ITEM>& items)
{
    if (!m_bLegacy)
        return GetConfigItems_Ver2(items);

    return WithPduSession(TransportError::GetConfigNotReady, [&] {
        CGetConfig_Send request(items);
        CGetConfig_Recv reply;
        const int result = SendRecvArchiveBuffer(request, reply, MinimumTimeout);
        if (result == 0)
            items = std::move(reply.m_items);
        return result;
    });
}

int CCmdTransport::GetConfigItems_Ver2(std::list<VCI_CONFIG_ITEM>& items)
{
    return WithConfigService(TransportError::GetConfigNotReady, [&] {
        CConfig config;
        const int result = m_VCIServiceClient.GetConfig(ConfigItems::AllGroups, config);
        if (result == 0)
            items = ConfigItems::FromGroups(config);
        return result;
    });
}

int CCmdTransport::VCIStoreHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location, unsigned int& size,
                                    const unsigned char* data)
{
    return WithConfigService(TransportError::StoreHostInfoNotReady, [&] {
        if (!IsHostInfoKey(name, location) || !data || size == 0)
            return TransportError::Failed;
        CHostInfoItem item(location, name.c_str(), size, data);
        return m_VCIServiceClient.StoreHostInfoItem(item);
    });
}

int CCmdTransport::VCIRetrieveHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location, unsigned int& size,
                                       unsigned char* data)
{
    return WithConfigService(TransportError::RetrieveHostInfoNotReady, [&]() -> int {
        if (!IsHostInfoKey(name, location))
            return TransportError::Failed;
        CHostInfoItem item(location, name.c_str(), 0, nullptr);
        if (const int result = m_VCIServiceClient.GetHostInfoItem(item))
            return result;

        if (item.GetSize() != 0 && !item.GetData())
            return TransportError::Failed;
        if (size < item.GetSize())
        {
            size = item.GetSize();
            return VCI_INSUFFICIENT_BUFFER_SIZE;
        }
        if (!data)
            return VCI_INVALID_PARAMETER;
        size = item.GetSize();
        std::copy_n(item.GetData(), size, data);
        return 0;
    });
}

int CCmdTransport::VCIRetrieveHostInfoList(unsigned int& size, VCI_HOST_INFO_LIST* list)
{
    return WithConfigService(TransportError::RetrieveHostInfoNotReady, [&] {
        CHostInfoList stored;
        const int result = m_VCIServiceClient.GetHostInfoList(stored);
        return result != 0 ? result : LayOutHostInfo(stored.m_entries, size, list);
    });
}

int CCmdTransport::VCIDeleteHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location)
{
    return WithConfigService(TransportError::DeleteHostInfoNotReady, [&] {
        if (!IsHostInfoKey(name, location))
            return TransportError::Failed;
        CHostInfoItem item(location, name.c_str(), 0, nullptr);
        return m_VCIServiceClient.DeleteHostInfoItem(item);
    });
}
