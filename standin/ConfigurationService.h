#pragma once

#include "common/records/ArgList.h"
#include "standin/Service.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>

class CConfig;
class CHostInfoItem;

namespace standin
{

namespace ConfigGroup
{
constexpr UNUM32 Ethernet = 0x01;
constexpr UNUM32 Wifi = 0x02;
constexpr UNUM32 Usb = 0x04;
constexpr UNUM32 Vci = 0x10;
constexpr UNUM32 ConnectionStatus = 0x20;
} // namespace ConfigGroup

namespace IoGroup
{
constexpr UNUM32 Leds = 0x002;
constexpr UNUM32 Speaker = 0x004;
constexpr UNUM32 AccessPoints = 0x008;
constexpr UNUM32 Wireless = 0x010;
constexpr UNUM32 Fpga = 0x080;
constexpr UNUM32 Power = 0x100;
constexpr UNUM32 Vpp = 0x200;
constexpr UNUM32 Pendant = 0x400;
constexpr UNUM32 Temperature = 0x800;
} // namespace IoGroup

/// Groups of names and values. What a client sets is merged in and read back; nothing is ever acted on.
class CGroupStore
{
public:
    using Groups = std::map<UNUM32, CArgList>;

    explicit CGroupStore(Groups groups) : m_groups(std::move(groups)) {}

    std::optional<std::string> Get(UNUM32 group, const std::string& name) const;
    void Set(UNUM32 group, const std::string& name, const std::string& value);
    void Remove(UNUM32 group, const std::string& name);
    void RemoveGroup(UNUM32 group);

    /// The groups whose bits are set in `mask`.
    Groups Select(UNUM32 mask) const;
    void Merge(const Groups& groups);

private:
    mutable boost::mutex m_mutex;
    Groups m_groups;
};

/// Port 9004: configuration and I/O groups, host information, the version list and the self test.
class CConfigurationService : public CService
{
public:
    /// The result for host information that is not stored.
    static constexpr SNUM32 NoSuchItem = -1;
    static constexpr char SelfTestReport[] = "self test passed";

    CConfigurationService(CTraffic& traffic, const Settings& settings);
    ~CConfigurationService() { Stop(); }

    /// Both start out complete and valid; see DefaultState.cpp.
    CGroupStore& Config() { return m_config; }
    CGroupStore& Io() { return m_io; }

    std::optional<Bytes> GetHostInfo(UNUM32 location, const std::string& name) const;
    void SetHostInfo(UNUM32 location, const std::string& name, const Bytes& data);
    /// The four figures of the space query. They are only reported: no store is refused and none changes them.
    void SetHostInfoStats(const std::array<UNUM32, 4>& stats);

    void SetVersionList(const CArgList& versions);

    /// Has a port answer the two requests that a session may also ask: the configuration and the self test.
    void ServeQueries(CServer& server);

private:
    using HostInfo = std::map<std::pair<UNUM32, std::string>, Bytes>;

    void ServeGroups();
    void ServeHostInfo();
    bool ReadHostInfo(Call& call) const;
    HostInfo::const_iterator FindHostInfo(UNUM32 location, const std::string& name) const;

    CGroupStore m_config;
    CGroupStore m_io;
    HostInfo m_hostInfo; ///< By location and name.
    std::array<UNUM32, 4> m_hostInfoStats{16 << 20, 32 << 20, 24 << 20, 64 << 20};
    CArgList m_versions;
};

} // namespace standin
