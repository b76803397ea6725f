#pragma once

#include "common/core/ArchiveBuffer.h"
#include "common/records/MessageIds.h"

/// Base of every record that crosses a socket or is stored in a file.
///
/// A record states its fields once, for both directions, with the helpers of Transfer.h. Loading stops at the first
/// field that fails and keeps what it has read; it never empties a list first.
class CSerialize : public CMessageIds
{
public:
    explicit CSerialize(unsigned int uiCmd) : m_uiCmd(uiCmd) {}
    CSerialize(const CSerialize&) = default;
    virtual ~CSerialize() = default;

    /// A record keeps its own identifier through every assignment.
    CSerialize& operator=(const CSerialize&) { return *this; }

    // The base has no contents. Records that have some hide these with their own.
    CSerialize& operator+=(const CSerialize&) { return *this; }
    bool operator!=(const CSerialize&) const { return false; }
    void Init() {}
    void ClearData() {}

    /// Writes the record to a storing archive or reads it from a loading one: 1 for success, 0 for failure.
    virtual int Serialize(CArchiveBuffer& archive) = 0;

    /// Reads an identifier and tells whether it is `uiCmd`.
    static bool VerifyCmd(CArchiveBuffer& archive, unsigned int uiCmd);

    UNUM32 m_uiCmd;

protected:
    /// Writes the identifier, or verifies it.
    bool TransferHeader(CArchiveBuffer& archive);
};

/// Base of the answers and of the list records.
class CResponse : public CSerialize
{
public:
    explicit CResponse(unsigned int uiCmd) : CSerialize(uiCmd) {}

    /// The result alone, without the identifier.
    int Serialize(CArchiveBuffer& archive) override;

    /// 0, or the responder's error code.
    SNUM32 m_iRet = 0;

protected:
    /// The identifier and the result. A record that carries no result calls `CSerialize::TransferHeader`.
    bool TransferHeader(CArchiveBuffer& archive);
};
