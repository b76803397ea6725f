#include "common/core/IniText.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace
{

constexpr std::size_t MaxLineLength = 1023;
constexpr char WhiteSpace[] = " \t\n\v\f\r";
constexpr auto NotFound = std::string_view::npos;

std::string_view TrimEnd(std::string_view text)
{
    return text.substr(0, text.find_last_not_of(WhiteSpace) + 1);
}

std::string_view Trim(std::string_view text)
{
    text = TrimEnd(text);
    return text.substr(std::min(text.find_first_not_of(WhiteSpace), text.size()));
}

/// The dictionary's getters fold case, but `dictionary_set` does not.
std::string MakeName(std::string_view text)
{
    std::string name(Trim(text));
    for (char& character : name)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return name;
}

/// What stands behind the equals sign: a quoted text up to its closing quote, any other up to a comment.
std::string_view ParseValue(std::string_view text)
{
    text = Trim(text);
    if (text.size() > 1 && (text[0] == '"' || text[0] == '\'') && text[1] != text[0])
        return text.substr(1, text.find(text[0], 1) - 1);
    text = TrimEnd(text.substr(0, text.find_first_of(";#")));
    return text == "\"\"" || text == "''" ? std::string_view() : text;
}

class CIniReader
{
public:
    /// False when reading cannot go on.
    bool ReadLine(std::string_view line, bool final)
    {
        line = TrimEnd(line);
        if (!m_pDictionary || line.size() > MaxLineLength)
            return false;
        if (line.size() <= 1)
            return true;
        if (line.back() == '\\')
            return !final;
        // Only a line that is complete can make up for an earlier error.
        return !(final && m_bError) && Classify(Trim(line));
    }

    dictionary* Finish() { return m_bError ? nullptr : m_pDictionary.release(); }

private:
    bool Classify(std::string_view line)
    {
        if (line.front() == '#' || line.front() == ';')
            return true;
        if (line.front() == '[' && line.back() == ']')
        {
            // "[]" names no section, and the current one goes on.
            if (const std::size_t length = line.find(']') - 1; length > 0)
                m_strSection = MakeName(line.substr(1, length));
            return Store(m_strSection, nullptr);
        }

        const std::size_t equals = line.find('=');
        if (equals == 0 || equals == NotFound)
        {
            m_bError = true;
            return true;
        }
        const std::string key = MakeName(line.substr(0, equals));
        return m_strSection.size() + key.size() <= MaxLineLength &&
               Store(m_strSection + ':' + key, std::string(ParseValue(line.substr(equals + 1))).c_str());
    }

    bool Store(const std::string& name, const char* value)
    {
        m_bError = dictionary_set(m_pDictionary.get(), name.c_str(), value) != 0;
        return !m_bError;
    }

    std::unique_ptr<dictionary, decltype(&dictionary_del)> m_pDictionary{dictionary_new(0), dictionary_del};
    std::string m_strSection;
    bool m_bError = false;
};

} // namespace

dictionary* iniparser_load_from_buffer(const char* text, unsigned int size)
{
    if (!text)
        return nullptr;

    try
    {
        CIniReader reader;
        std::string_view rest = size == 0 ? std::string_view(text) : std::string_view(text, size);
        for (bool final = false; !final;)
        {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            final = end == NotFound;
            if (!reader.ReadLine(line.substr(0, line.find('\0')), final))
                return nullptr;
            rest.remove_prefix(final ? rest.size() : end + 1);
        }
        return reader.Finish();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
