#pragma once

#include "common/records/Serialize.h"
#include "qorn/Types.h"

// The four ways in which a record of the device services begins. Each is the whole of a record that has no fields of
// its own. A format word says which of the later fields a reader may expect, and 0 that there are none; a writer
// sends them all whatever it holds.

/// The identifier.
class CPlainRequest : public CSerialize
{
public:
    int Serialize(CArchiveBuffer& archive) override;

protected:
    explicit CPlainRequest(UNUM32 id) : CSerialize(id) {}
};

/// The identifier and the result.
class CPlainReply : public CResponse
{
public:
    int Serialize(CArchiveBuffer& archive) override;

protected:
    explicit CPlainReply(UNUM32 id) : CResponse(id) {}
};

/// The identifier and a format word.
class CFormattedRequest : public CSerialize
{
public:
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFormat;

protected:
    explicit CFormattedRequest(UNUM32 id, UNUM32 format = 1) : CSerialize(id), m_uiFormat(format) {}
};

/// The identifier, the result and a format word.
class CFormattedReply : public CResponse
{
public:
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFormat;

protected:
    explicit CFormattedReply(UNUM32 id, UNUM32 format = 1) : CResponse(id), m_uiFormat(format) {}
};

/// A record that is its base and nothing more, such as one of the four above with the identifier `Sid`. The records
/// of this kind are aliases of it, each declared with its family.
template <class Base, UNUM32 Sid>
class CBareRecord : public Base
{
public:
    CBareRecord() : Base(Sid) {}
};
