#include "common/records/IFList.h"

#include "common/core/Log.h"
#include "common/records/RecordSupport.h"
#include "common/records/TransferEntries.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <tuple>

#include <arpa/inet.h>

namespace
{
/// Everything that describes an interface; the subnet follows from it.
template <typename Interface>
auto Description(Interface& cif)
{
    return std::tie(cif.m_strAddr, cif.m_strMask, cif.m_strBroadcast, cif.m_strHWAddr, cif.m_eIF, cif.m_strNetworkGuid,
                    cif.m_uiInterfaceWord, cif.m_uiVendorId, cif.m_uiProductId);
}

void PrintUnlessEmpty(const char* label, const std::string& text)
{
    if (!text.empty())
        std::printf("%s = %s\n", label, text.c_str());
}
} // namespace

CIFList::CIF::CIF(const char* address, const char* mask, const char* broadcast, VCI_IF_TYPE type, const char* hwAddress,
                  const std::string& networkGuid, unsigned int interfaceWord, unsigned int vendorId,
                  unsigned int productId)
    : CIF()
{
    m_eIF = type;
    if (address == nullptr || mask == nullptr || broadcast == nullptr || hwAddress == nullptr)
        return;
    Description(*this) =
        std::tie(address, mask, broadcast, hwAddress, type, networkGuid, interfaceWord, vendorId, productId);
    ComputeSubnet();
}

CIFList::CIF& CIFList::CIF::operator=(const CIF& other)
{
    Description(*this) = Description(other);
    m_uiSubnet = other.m_uiSubnet;
    return *this;
}

bool CIFList::CIF::operator!=(const CIF& other) const
{
    return Description(*this) != Description(other);
}

void CIFList::CIF::Clear()
{
    for (std::string* text : {&m_strAddr, &m_strMask, &m_strBroadcast, &m_strHWAddr, &m_strNetworkGuid})
        text->clear();
    m_uiInterfaceWord = m_uiVendorId = m_uiProductId = 0;
}

void CIFList::CIF::Print() const
{
    PrintUnlessEmpty("Address", m_strAddr);
    PrintUnlessEmpty("Mask", m_strMask);
    PrintUnlessEmpty("Broadcast", m_strBroadcast);
    PrintUnlessEmpty("HW Addr", m_strHWAddr);
    std::printf("eIF = %d\n", static_cast<int>(m_eIF));
}

int CIFList::CIF::Serialize(CArchiveBuffer& archive)
{
    const auto updateSubnet = [this](CArchiveBuffer& current) {
        if (!current.IsStoring())
            ComputeSubnet();
        return true;
    };
    return TransferHeader(archive) &&
           TransferValid(archive, m_uiValid, m_strAddr, m_strMask, m_strBroadcast, m_strHWAddr, updateSubnet, m_eIF,
                         m_strNetworkGuid, m_uiInterfaceWord, m_uiVendorId, m_uiProductId);
}

void CIFList::CIF::ComputeSubnet()
{
    m_uiSubnet = ::inet_addr(m_strAddr.c_str()) & ::inet_addr(m_strMask.c_str());
}

CIFList::Interfaces::const_iterator CIFList::Find(unsigned int index) const
{
    return index < m_interfaces.size() ? std::next(m_interfaces.begin(), index) : m_interfaces.end();
}

CIFList::Interfaces::const_iterator CIFList::Find(VCI_IF_TYPE type) const
{
    return std::find_if(m_interfaces.begin(), m_interfaces.end(),
                        [type](const auto& entry) { return entry.second.m_eIF == type; });
}

CIFList::Interfaces::const_iterator CIFList::Find(const char* address) const
{
    return address != nullptr ? m_interfaces.find(address) : m_interfaces.end();
}

template <typename Key, typename Use>
int CIFList::With(Key key, Use use) const
{
    const auto found = Find(key);
    if (found == m_interfaces.end())
        return -1;
    use(found->second);
    return 0;
}

int CIFList::Remove(Interfaces::const_iterator position)
{
    if (position == m_interfaces.end())
        return -1;
    m_interfaces.erase(position);
    return 0;
}

CIFList& CIFList::operator=(const CIFList& other)
{
    if (this != &other)
    {
        Clear();
        *this += other;
    }
    return *this;
}

CIFList& CIFList::operator+=(const CIFList& other)
{
    for (const auto& [address, cif] : other.m_interfaces)
        if (m_interfaces.count(address) == 0)
            AddIF(cif);
    return *this;
}

bool CIFList::operator!=(const CIFList& other) const
{
    return MapsDiffer(m_interfaces, other.m_interfaces);
}

int CIFList::AddIF(const char* address, const char* mask, const char* broadcast, VCI_IF_TYPE type,
                   const char* hwAddress, const std::string& networkGuid, unsigned int interfaceWord,
                   unsigned int vendorId, unsigned int productId)
{
    if (address == nullptr || mask == nullptr || broadcast == nullptr || hwAddress == nullptr)
    {
        LogError("CIFList::AddIF bAddr = %d, bMask = %d, bBroadcast = %d, bHWAddr = %d", address == nullptr,
                 mask == nullptr, broadcast == nullptr, hwAddress == nullptr);
        return -1;
    }
    const CIF cif(address, mask, broadcast, type, hwAddress, networkGuid, interfaceWord, vendorId, productId);
    m_interfaces[cif.m_strAddr] = cif;
    return 0;
}

int CIFList::AddIF(const CIF& cif)
{
    return AddIF(cif.m_strAddr.c_str(), cif.m_strMask.c_str(), cif.m_strBroadcast.c_str(), cif.m_eIF,
                 cif.m_strHWAddr.c_str(), cif.m_strNetworkGuid, cif.m_uiInterfaceWord, cif.m_uiVendorId,
                 cif.m_uiProductId);
}

int CIFList::GetAddr(unsigned int index, const char*& address) const
{
    return With(index, [&](const CIF& cif) { address = cif.m_strAddr.c_str(); });
}

int CIFList::GetAddr(unsigned int index, VCI_IF_TYPE& type, const char*& address) const
{
    return With(index, [&](const CIF& cif) {
        type = cif.m_eIF;
        address = cif.m_strAddr.c_str();
    });
}

int CIFList::GetMask(unsigned int index, const char*& mask) const
{
    return With(index, [&](const CIF& cif) { mask = cif.m_strMask.c_str(); });
}

int CIFList::GetBroadcast(unsigned int index, const char*& broadcast) const
{
    return With(index, [&](const CIF& cif) { broadcast = cif.m_strBroadcast.c_str(); });
}

int CIFList::GetHWAddr(unsigned int index, const char*& hwAddress) const
{
    return With(index, [&](const CIF& cif) { hwAddress = cif.m_strHWAddr.c_str(); });
}

int CIFList::GetSubnet(unsigned int index, unsigned int& subnet) const
{
    return With(index, [&](const CIF& cif) { subnet = cif.m_uiSubnet; });
}

int CIFList::GetVidPid(unsigned int index, unsigned int& vendorId, unsigned int& productId) const
{
    return With(index, [&](const CIF& cif) {
        vendorId = cif.m_uiVendorId;
        productId = cif.m_uiProductId;
    });
}

int CIFList::GetNetworkGuid(unsigned int index, std::string& networkGuid) const
{
    return With(index, [&](const CIF& cif) { networkGuid = cif.m_strNetworkGuid; });
}

int CIFList::GetType(unsigned int index, const char*& name, VCI_IF_TYPE& type) const
{
    return With(index, [&](const CIF& cif) { type = cif.m_eIF; }) == 0 ? CIFTypes::GetName(type, name) : -1;
}

int CIFList::RemoveIF(unsigned int index)
{
    return Remove(Find(index));
}

int CIFList::GetAddr(VCI_IF_TYPE type, const char*& address) const
{
    return With(type, [&](const CIF& cif) { address = cif.m_strAddr.c_str(); });
}

int CIFList::GetIF(VCI_IF_TYPE type, CIF& out) const
{
    return With(type, [&](const CIF& cif) { out = cif; });
}

int CIFList::RemoveIF(VCI_IF_TYPE type)
{
    return Remove(Find(type));
}

int CIFList::GetIF(const char* address, CIF& out) const
{
    return With(address, [&](const CIF& cif) { out = cif; });
}

bool CIFList::CheckAddr(const char* address) const
{
    return Find(address) != m_interfaces.end();
}

void CIFList::Print() const
{
    for (const auto& entry : m_interfaces)
        entry.second.Print();
}

int CIFList::Serialize(CArchiveBuffer& archive)
{
    const auto addressOf = [](const CIF& cif) { return cif.m_strAddr; };
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, MergedByKey(m_interfaces, addressOf));
}
