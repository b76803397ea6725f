#pragma once

#include "common/records/IFTypes.h"
#include "common/records/Serialize.h"
#include "qorn/VCITypes.h"

#include <map>
#include <string>

/// The network interfaces of a device or of this host. An index counts in the byte order of the address texts.
/// Operations that return an int give 0, or -1 when there is no such interface.
/// Texts handed out point into the list and last until it changes.
class CIFList : public CResponse
{
public:
    class CIF : public CSerialize
    {
    public:
        CIF() : CSerialize(SID_IF) {}
        /// Keeps only the type when one of the four text pointers is null.
        CIF(const char* address, const char* mask, const char* broadcast, VCI_IF_TYPE type, const char* hwAddress,
            const std::string& networkGuid, unsigned int interfaceWord = 0, unsigned int vendorId = 0,
            unsigned int productId = 0);
        CIF(const CIF& other) : CIF() { *this = other; }

        /// Both leave the valid word out.
        CIF& operator=(const CIF& other);
        bool operator!=(const CIF& other) const;

        /// Keeps the type and the subnet.
        void Clear();
        void Print() const;
        int Serialize(CArchiveBuffer& archive) override;

        UNUM32 m_uiValid = 1;
        std::string m_strAddr;
        std::string m_strMask;
        std::string m_strBroadcast;
        std::string m_strHWAddr;
        std::string m_strNetworkGuid;
        UNUM32 m_uiInterfaceWord = 0; ///< The identification service's own; only carried here.
        VCI_IF_TYPE m_eIF{};
        UNUM32 m_uiSubnet = 0; ///< Address AND mask, in network byte order; derived, never sent.
        UNUM32 m_uiVendorId = 0;
        UNUM32 m_uiProductId = 0;

    private:
        void ComputeSubnet();
    };

    CIFList() : CResponse(SID_IF_LIST) {}
    CIFList(const CIFList& other) : CIFList() { *this = other; }

    /// Copies the interfaces, but neither the valid word nor the result.
    CIFList& operator=(const CIFList& other);
    /// Adds the interfaces whose address is not held yet.
    CIFList& operator+=(const CIFList& other);
    bool operator!=(const CIFList& other) const;

    UNUM32 GetNumberOfIFs() const { return static_cast<UNUM32>(m_interfaces.size()); }
    void Clear() { m_interfaces.clear(); }

    /// Replaces an interface of the same address. -1 when one of the four text pointers is null.
    int AddIF(const char* address, const char* mask, const char* broadcast, VCI_IF_TYPE type, const char* hwAddress,
              const std::string& networkGuid, unsigned int interfaceWord = 0, unsigned int vendorId = 0,
              unsigned int productId = 0);
    int AddIF(const CIF& cif);

    int GetAddr(unsigned int index, const char*& address) const;
    int GetAddr(unsigned int index, VCI_IF_TYPE& type, const char*& address) const;
    int GetMask(unsigned int index, const char*& mask) const;
    int GetBroadcast(unsigned int index, const char*& broadcast) const;
    int GetHWAddr(unsigned int index, const char*& hwAddress) const;
    int GetSubnet(unsigned int index, unsigned int& subnet) const;
    int GetVidPid(unsigned int index, unsigned int& vendorId, unsigned int& productId) const;
    int GetNetworkGuid(unsigned int index, std::string& networkGuid) const;
    /// A type without a name gives -1 too, with `type` written.
    int GetType(unsigned int index, const char*& name, VCI_IF_TYPE& type) const;
    int RemoveIF(unsigned int index);

    /// These take the first interface of that type.
    int GetAddr(VCI_IF_TYPE type, const char*& address) const;
    int GetIF(VCI_IF_TYPE type, CIF& out) const;
    int RemoveIF(VCI_IF_TYPE type);

    int GetIF(const char* address, CIF& out) const;
    bool CheckAddr(const char* address) const;

    void Print() const;
    /// Loading merges into the interfaces already held.
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValid = 1;

private:
    using Interfaces = std::map<std::string, CIF, std::less<>>;

    Interfaces::const_iterator Find(unsigned int index) const;
    Interfaces::const_iterator Find(VCI_IF_TYPE type) const;
    Interfaces::const_iterator Find(const char* address) const;

    /// Calls `use` with the interface that `key` finds; -1 when it finds none.
    template <typename Key, typename Use>
    int With(Key key, Use use) const;
    int Remove(Interfaces::const_iterator position);

    Interfaces m_interfaces;
};
