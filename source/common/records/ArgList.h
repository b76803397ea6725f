#pragma once

#include "common/records/Serialize.h"
#include "qorn/Types.h"

#include <map>
#include <string>

/// A named set of name and value texts, kept and sent in the byte order of the names.
/// Operations that return an int give 0, or -1 for a null pointer or an absent pair.
/// Texts handed out point into the list and last until their pair is replaced or removed.
class CArgList : public CResponse
{
public:
    class CArg : public CSerialize
    {
    public:
        CArg() : CSerialize(SID_ARG) {}
        CArg(const char* name, const char* value);

        bool operator!=(const CArg& other) const;
        int Serialize(CArchiveBuffer& archive) override;

        /// Both say nothing of a pair whose name or value is empty.
        void Log() const;
        void Print() const;

        UNUM32 m_uiValid = 1;
        std::string m_strName;
        std::string m_strValue;
    };

    CArgList() : CResponse(SID_ARG_LIST) {}
    explicit CArgList(const char* name);
    CArgList(const CArgList& other);

    /// Copies the list name and the pairs, but neither the valid word nor the result.
    CArgList& operator=(const CArgList& other);
    /// Merges the pairs of `other` in; they replace those of the same name.
    CArgList& operator+=(const CArgList& other);
    /// Compares the pairs alone.
    bool operator!=(const CArgList& other) const;

    UNUM32 GetNumberOfArgs() const { return static_cast<UNUM32>(m_args.size()); }
    int SetNameValue(const char* name, const char* value);
    int FindNameValue(const char* name, const char*& value) const;
    int RemoveNameValue(const char* name);
    int GetNameValue(unsigned int index, const char*& name, const char*& value) const;
    /// Removes the pairs and keeps the list name.
    void Clear() { m_args.clear(); }

    /// Loading merges into the pairs already held.
    int Serialize(CArchiveBuffer& archive) override;
    void Log() const;
    void Print() const;

    UNUM32 m_uiValid = 1;
    std::string m_strName;

private:
    std::map<std::string, CArg, std::less<>> m_args;
};
