#pragma once

#include "common/records/Serialize.h"
#include "qorn/PDUTypes.h"

/// Base of the objects that own an item which can be handed to an application. The application gets the address of
/// the embedded structure (`&GetPDUData()` of the derived class), which stays valid as long as the object.
/// Items have no locks: each has one owner at a time.
class CPDUItem : public CSerialize
{
public:
    ~CPDUItem() override = 0;

    void Init(T_PDU_IT itemType) { m_uiItemType = itemType; }
    void ClearData() { m_uiItemType = 0; }

    T_PDU_IT GetItemType() const { return m_uiItemType; }

    /// Transfers the item type, with which every item begins on the wire. The identifier does not travel.
    int Serialize(CArchiveBuffer& archive) override;

protected:
    CPDUItem(T_PDU_IT itemType, UNUM32 sid);
    CPDUItem(const CPDUItem&) = default;
    CPDUItem& operator=(const CPDUItem&) = default;

    /// Writes the item type, or reads one and drops it: users choose a class by the type, so it must stay the class's.
    bool TransferItemType(CArchiveBuffer& archive) const;

private:
    T_PDU_IT m_uiItemType;
};

namespace pdu
{

/// Transfers the flag that says whether an item has data. Reading points `pointer` at `data` or at nothing.
bool TransferPresence(CArchiveBuffer& archive, void*& pointer, void* data);

} // namespace pdu
