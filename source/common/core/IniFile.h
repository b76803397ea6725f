#pragma once

#include <iniparser/iniparser.h>

#include <memory>
#include <string>

#include <unistd.h>

/// The contents of an INI file. Keys are written "section:key", in any case; ask for them only when it is loaded.
class CIniFile
{
public:
    // The parser would complain about a missing file on the host program's standard error.
    explicit CIniFile(const std::string& path)
        : m_pDictionary(access(path.c_str(), R_OK) == 0 ? iniparser_load(path.c_str()) : nullptr, iniparser_freedict)
    {
    }

    bool IsLoaded() const { return m_pDictionary != nullptr; }

    bool Get(const std::string& key, bool fallback) const
    {
        return iniparser_getboolean(m_pDictionary.get(), key.c_str(), fallback) == 1;
    }

    int Get(const std::string& key, int fallback) const
    {
        return iniparser_getint(m_pDictionary.get(), key.c_str(), fallback);
    }

    std::string Get(const std::string& key, const char* fallback) const
    {
        const char* value = iniparser_getstring(m_pDictionary.get(), key.c_str(), fallback);
        return value ? value : fallback;
    }

private:
    std::unique_ptr<dictionary, void (*)(dictionary*)> m_pDictionary;
};
