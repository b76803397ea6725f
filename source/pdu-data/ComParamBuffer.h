#pragma once

#include "pdu-data/PDUComParam.h"

#include <memory>
#include <vector>

/// The ComParams of one protocol on one resource, each in the slot of its id. The physical ones are those of the class
/// PDU_PC_BUSTYPE, the logical ones all others. Copies are deep. The owner serialises access.
class CComParamBuffer
{
public:
    using Slots = std::vector<std::unique_ptr<CPDUComParam>>;
    using Position = Slots::const_iterator;

    CComParamBuffer();
    /// The copy's reference count is 0, whereas assignment takes the source's.
    CComParamBuffer(const CComParamBuffer& other);
    CComParamBuffer& operator=(const CComParamBuffer& other);
    virtual ~CComParamBuffer() = default;

    /// Takes ownership on success only. Null and a second ComParam for an id are refused.
    bool AddComParam(CPDUComParam*& comParam);
    /// The same; a refused ComParam is destroyed.
    bool AddComParam(std::unique_ptr<CPDUComParam> comParam);

    /// Null when there is none. The buffer keeps it.
    CPDUComParam* GetComParam(UNUM32 id) const;
    /// The actual length of a byte field, with its array in `*bytes`; 0 when the id has no byte field with a value.
    UNUM32 GetByteFieldParam(UNUM32 id, UNUM8** bytes) const;

    // These act on the stored ComParam of the item's id, and give false when there is none.
    bool SetComParam(const PDU_PARAM_ITEM* item);
    bool HasChanged(const PDU_PARAM_ITEM* item) const;
    bool ResetChangedFlag(const PDU_PARAM_ITEM* item);

    void ResetChangedFlag();
    void ResetPhysicalChangedFlag() { ResetChangedFlags(Group::Physical); }
    void ResetLogicalChangedFlag() { ResetChangedFlags(Group::Logical); }

    // These replace the stored ComParams of a group by the source's, and stop at the first id that the source lacks.
    void CopyLogicalComParams(const CComParamBuffer& source) { CopyComParams(Group::Logical, source); }
    void CopyPhysicalComParams(const CComParamBuffer& source) { CopyComParams(Group::Physical, source); }

    /// Starts a walk in the order of the ids; false for an empty buffer. `index` is the id at which `position` stands.
    bool GetFirstComParamPos(Position& position, UNUM32& index) const;
    /// The next ComParam of the walk, or null at its end.
    CPDUComParam* GetNextComParam(Position& position, UNUM32& index) const;

    UNUM32 GetCount() const { return m_uiCount; }
    UNUM32 GetHighestId() const { return m_ComParamVec.empty() ? 0 : static_cast<UNUM32>(m_ComParamVec.size() - 1); }
    UNUM32 GetReserveSize() const { return m_uiReserveSize; }

    /// Destroys every ComParam and resets the reference count.
    void Clear();

    /// For holders that share a buffer.
    void IncrRefCount() { ++m_uiRefCount; }
    /// Whether no holder is left.
    bool DecrRefCount();

private:
    enum class Group
    {
        Physical,
        Logical
    };

    static constexpr UNUM32 InitialReserve = 220;
    static constexpr UNUM32 ReserveAhead = 50;

    static bool IsInGroup(const std::unique_ptr<CPDUComParam>& slot, Group group);
    CPDUComParam* Find(const PDU_PARAM_ITEM* item) const;
    bool ExtendTo(UNUM32 id);
    void SkipEmptySlots(Position& position, UNUM32& index) const;
    void ResetChangedFlags(Group group);
    void CopyComParams(Group group, const CComParamBuffer& source);

    Slots m_ComParamVec; ///< ends with the highest id
    UNUM32 m_uiReserveSize = InitialReserve;
    UNUM32 m_uiCount = 0;
    UNUM32 m_uiRefCount = 0;
};
