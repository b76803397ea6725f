#pragma once

// The frames that the records of VehicleCommands.h and VehicleResponses.h share.

#include "common/records/ServiceRecord.h"
#include "common/records/Transfer.h"

#include <memory>

/// A reply that carries its result and nothing else.
template <UNUM32 Sid>
using CResultReply = CBareRecord<CPlainReply, Sid>;

/// Decides who frees an object that a record allocates while reading and then passes on.
///
/// Unless the creator asks for it to be freed with the record, the object is the creator's from the moment it exists,
/// also when the read then fails. Objects that the record did not allocate are never freed.
class CReadOwnership
{
public:
    CReadOwnership(const CReadOwnership&) = delete;
    CReadOwnership& operator=(const CReadOwnership&) = delete;

    /// Set it while reading and clear it on taking the object, and nothing leaks on any path.
    void SetFreeWithRecord(bool freeWithRecord) { m_bFreeWithRecord = freeWithRecord; }

protected:
    explicit CReadOwnership(bool freeWithRecord) : m_bFreeWithRecord(freeWithRecord) {}
    ~CReadOwnership() = default;

    template <class T>
    void Dispose(T*& object) const
    {
        if (m_bOwns && m_bFreeWithRecord)
        {
            delete object;
            object = nullptr;
        }
    }

    /// Records a new object in `pointer`; false when there is none.
    template <class T, class Created>
    bool Adopt(T*& pointer, std::unique_ptr<Created> created)
    {
        Dispose(pointer);
        pointer = created.release();
        m_bOwns = pointer != nullptr;
        return m_bOwns;
    }

    bool m_bOwns = false;

private:
    bool m_bFreeWithRecord;
};
