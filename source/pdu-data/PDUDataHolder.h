#pragma once

#include "common/records/Serialize.h"
#include "pdu-data/PDUArrays.h"

/// Owns one D-PDU structure and everything it points to. Copies are deep, and a setter that fails leaves it cleared.
///
/// `Derived` supplies static functions on the bare structure, which also serve wherever that structure is embedded in
/// another, and lists them in `Derived::Operations`:
/// - Init makes a structure empty and frees nothing; Clear frees what it owns and makes it empty.
/// - Set and Copy fill an empty structure. After a failed Set the caller clears; Copy clears by itself.
/// - Serialize clears before it reads. After a failed read the structure is partly filled and fit only to be cleared.
template <class Derived, class Data>
class CPDUDataHolder : public CSerialize
{
public:
    ~CPDUDataHolder() override { ClearData(); }

    CPDUDataHolder(const CPDUDataHolder& other) : CSerialize(other)
    {
        Init();
        Assign(other.m_data);
    }

    CPDUDataHolder& operator=(const CPDUDataHolder& other)
    {
        if (this != &other)
            Assign(other.m_data);
        return *this;
    }

    void Init() { Derived::Operations.init(m_data); }
    void ClearData() { Derived::Operations.clear(m_data); }

    /// Copies an application's structure. Null is refused and changes nothing.
    bool SetPDUData(const Data* data) { return data != nullptr && Assign(*data); }

    const Data& GetPDUData() const { return m_data; }

    /// Transfers the structure alone: the identifier does not travel.
    int Serialize(CArchiveBuffer& archive) override { return Derived::Operations.serialize(m_data, archive); }

protected:
    explicit CPDUDataHolder(UNUM32 sid) : CSerialize(sid) { Init(); }

    bool Assign(const Data& data) { return pdu::Replace(Derived::Operations, m_data, data); }

private:
    Data m_data;
};
