#pragma once

#include "common/records/Serialize.h"
#include "qorn/Types.h"

#include <map>
#include <string>

/// A tree of keys with named values. A path such as "a|b|c" starts below the root key.
/// No assignment here copies a valid word or the result, and no comparison looks at them.
class CRegistry : public CResponse
{
public:
    class CKey : public CSerialize
    {
    public:
        class CValue : public CSerialize
        {
        public:
            CValue() : CSerialize(SID_REGISTRY_VALUE) {}
            CValue(const char* name, const char* data, unsigned int type);
            explicit CValue(const char* defaultData);
            CValue(const CValue& other) : CValue() { *this = other; }

            CValue& operator=(const CValue& other);
            bool operator!=(const CValue& other) const;

            /// A null pointer changes nothing.
            void SetValueData(const char* data);
            /// -1 when one of the three texts is empty.
            int Validate() const;

            void Log(unsigned int depth) const;
            void Print(unsigned int depth) const;
            int Serialize(CArchiveBuffer& archive) override;

            UNUM32 m_uiValid = 1;
            UNUM32 m_uiType = 0;
            std::string m_strDefaultData;
            std::string m_strName;
            std::string m_strData;
        };

        using ValueMap = std::map<std::string, CValue>;
        using SubKeyMap = std::map<std::string, CKey>;

        /// How many levels of sub-keys a peer may send below a key; bounds the reader's recursion.
        static constexpr unsigned int MaxDepth = 64;

        CKey() : CSerialize(SID_REGISTRY_KEY) {}
        explicit CKey(const char* name);
        CKey(const CKey& other);

        CKey& operator=(const CKey& other);
        /// Compares the contents, not the two keys' own names.
        bool operator!=(const CKey& other) const;

        /// Both store a copy, in place of whatever has that name.
        int AddValue(const CValue& value);
        int AddSubKey(const CKey& key);

        ValueMap& GetValueDataMap() { return m_values; }
        const ValueMap& GetValueDataMap() const { return m_values; }
        SubKeyMap& GetSubKeyMap() { return m_subKeys; }
        const SubKeyMap& GetSubKeyMap() const { return m_subKeys; }

        /// -1 when a key without a name or an invalid value is found anywhere in this subtree.
        int Validate() const;
        /// Empties the name too.
        void Clear();
        void ClearValueDataMap() { m_values.clear(); }

        void Log(unsigned int depth) const;
        void Print(unsigned int depth) const;
        /// Loading merges into what is held; a sub-key replaces the one of its name whole.
        int Serialize(CArchiveBuffer& archive) override { return SerializeAt(archive, 0); }

        std::string m_strName;
        UNUM32 m_uiValid = 1;

    private:
        bool SerializeAt(CArchiveBuffer& archive, unsigned int depth);
        void TakeContents(CKey& source);

        ValueMap m_values;
        SubKeyMap m_subKeys;
    };

    CRegistry() : CResponse(SID_REGISTRY) {}
    CRegistry(const CRegistry& other) : CRegistry() { *this = other; }

    CRegistry& operator=(const CRegistry& other);
    bool operator!=(const CRegistry& other) const { return m_rootKey != other.m_rootKey; }

    /// Adds a copy below the root; -1, and nothing added, when the key does not validate.
    int AddKey(const CKey& key);

    /// Both consume `path`. A miss gives an empty key named "null-key", or its values; whatever a caller writes there
    /// is gone at the next miss.
    CKey& GetKey(std::string& path);
    CKey::ValueMap& GetValueDataMap(std::string& path) { return GetKey(path).GetValueDataMap(); }

    /// Splits the first component off `path` and returns it.
    static std::string FindFirstKey(std::string& path);
    /// The last component of `path`.
    static std::string PruneKey(const char* path);

    void Clear() { m_rootKey.Clear(); }
    void Log() const;
    void Print() const;
    int Serialize(CArchiveBuffer& archive) override;

    CKey m_rootKey{"ROOT_KEY"};
    UNUM32 m_uiValid = 1;

private:
    CKey m_nullKey;
};
