#include "common/records/Registry.h"

#include "common/core/Log.h"
#include "common/records/RecordSupport.h"
#include "common/records/TransferEntries.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <utility>

namespace
{
using CKey = CRegistry::CKey;
using CValue = CKey::CValue;
using LineWriter = void (*)(const std::string& line);

constexpr char PathSeparator = '|';
constexpr unsigned int RootIndent = 2;
constexpr unsigned int SubKeyIndent = 4;

template <typename Value>
auto Contents(Value& value)
{
    return std::tie(value.m_strDefaultData, value.m_strName, value.m_strData, value.m_uiType);
}

void LogLine(const std::string& line)
{
    LogInfo("%s", line.c_str());
}

void PrintLine(const std::string& line)
{
    std::puts(line.c_str());
}

std::string Describe(const CValue& value, unsigned int depth)
{
    return std::string(depth, '+') + "+>Value = " + value.m_strName + ", ValueData = " + value.m_strData +
           ", Type = " + std::to_string(static_cast<SNUM32>(value.m_uiType));
}

void WriteTree(const CKey& key, unsigned int depth, LineWriter write)
{
    write(std::string(depth, '!') + "KeyName = " + key.m_strName);
    for (const auto& entry : key.GetValueDataMap())
        write(Describe(entry.second, depth));
    for (const auto& entry : key.GetSubKeyMap())
        WriteTree(entry.second, depth + SubKeyIndent, write);
}

template <typename Map>
bool AreAllValid(const Map& entries)
{
    return std::all_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.second.Validate() == 0; });
}
} // namespace

CValue::CValue(const char* name, const char* data, unsigned int type)
    : CSerialize(SID_REGISTRY_VALUE), m_uiType(type), m_strDefaultData("def-value-data"), m_strName(TextOrEmpty(name)),
      m_strData(TextOrEmpty(data))
{
}

CValue::CValue(const char* defaultData) : CSerialize(SID_REGISTRY_VALUE), m_strDefaultData(TextOrEmpty(defaultData)) {}

CValue& CValue::operator=(const CValue& other)
{
    Contents(*this) = Contents(other);
    return *this;
}

bool CValue::operator!=(const CValue& other) const
{
    return Contents(*this) != Contents(other);
}

void CValue::SetValueData(const char* data)
{
    if (data != nullptr)
        m_strData = data;
}

int CValue::Validate() const
{
    return m_strName.empty() || m_strData.empty() || m_strDefaultData.empty() ? -1 : 0;
}

void CValue::Log(unsigned int depth) const
{
    LogLine(Describe(*this, depth));
}

void CValue::Print(unsigned int depth) const
{
    PrintLine(Describe(*this, depth));
}

int CValue::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) &&
           TransferValid(archive, m_uiValid, m_strDefaultData, m_strName, m_strData, m_uiType);
}

CKey::CKey(const char* name) : CSerialize(SID_REGISTRY_KEY), m_strName(TextOrEmpty(name)) {}

CKey::CKey(const CKey& other) : CSerialize(SID_REGISTRY_KEY), m_strName(other.m_strName)
{
    for (const auto& entry : other.m_values)
        AddValue(entry.second);
    for (const auto& entry : other.m_subKeys)
        AddSubKey(entry.second);
}

CKey& CKey::operator=(const CKey& other)
{
    if (this != &other)
    {
        // Copied first: either key may lie below the other.
        CKey copy(other);
        TakeContents(copy);
    }
    return *this;
}

void CKey::TakeContents(CKey& source)
{
    m_strName = source.m_strName;
    m_values = std::move(source.m_values);
    m_subKeys = std::move(source.m_subKeys);
}

bool CKey::operator!=(const CKey& other) const
{
    return MapsDiffer(m_values, other.m_values) || MapsDiffer(m_subKeys, other.m_subKeys);
}

int CKey::AddValue(const CValue& value)
{
    m_values[value.m_strName] = value;
    return 0;
}

int CKey::AddSubKey(const CKey& key)
{
    CKey copy(key);
    m_subKeys[copy.m_strName].TakeContents(copy);
    return 0;
}

int CKey::Validate() const
{
    return !m_strName.empty() && AreAllValid(m_subKeys) && AreAllValid(m_values) ? 0 : -1;
}

void CKey::Clear()
{
    m_strName.clear();
    m_values.clear();
    m_subKeys.clear();
}

void CKey::Log(unsigned int depth) const
{
    WriteTree(*this, depth, LogLine);
}

void CKey::Print(unsigned int depth) const
{
    WriteTree(*this, depth, PrintLine);
}

bool CKey::SerializeAt(CArchiveBuffer& archive, unsigned int depth)
{
    const auto writeSubKey = [&](auto& entry) { return entry.second.SerializeAt(archive, depth + 1); };
    const auto readSubKey = [&](UNUM32) {
        CKey key;
        if (depth >= MaxDepth || !key.SerializeAt(archive, depth + 1))
            return false;
        m_subKeys[key.m_strName].TakeContents(key);
        return true;
    };
    const auto subKeys = [&](CArchiveBuffer&) { return TransferEntries(archive, m_subKeys, writeSubKey, readSubKey); };
    const auto nameOf = [](const CValue& value) { return value.m_strName; };

    return TransferHeader(archive) &&
           TransferValid(archive, m_uiValid, m_strName, MergedByKey(m_values, nameOf), subKeys);
}

CRegistry& CRegistry::operator=(const CRegistry& other)
{
    m_rootKey = other.m_rootKey;
    return *this;
}

int CRegistry::AddKey(const CKey& key)
{
    const int result = key.Validate();
    return result != 0 ? result : m_rootKey.AddSubKey(key);
}

CKey& CRegistry::GetKey(std::string& path)
{
    CKey* key = &m_rootKey;
    do
    {
        CKey::SubKeyMap& subKeys = key->GetSubKeyMap();
        const auto found = path.empty() ? subKeys.end() : subKeys.find(FindFirstKey(path));
        if (found == subKeys.end())
            return m_nullKey = CKey("null-key");
        key = &found->second;
    } while (!path.empty());
    return *key;
}

std::string CRegistry::FindFirstKey(std::string& path)
{
    const std::size_t separator = path.find(PathSeparator);
    std::string first = path.substr(0, separator);
    path.erase(0, separator != std::string::npos ? separator + 1 : path.size());
    return first;
}

std::string CRegistry::PruneKey(const char* path)
{
    const std::string text = TextOrEmpty(path);
    const std::size_t separator = text.rfind(PathSeparator);
    return separator != std::string::npos ? text.substr(separator + 1) : text;
}

void CRegistry::Log() const
{
    m_rootKey.Log(RootIndent);
}

void CRegistry::Print() const
{
    m_rootKey.Print(RootIndent);
}

int CRegistry::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, m_rootKey);
}
