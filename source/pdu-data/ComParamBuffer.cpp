#include "pdu-data/ComParamBuffer.h"

#include "pdu-data/PDUComParamArrayFields.h"

#include <new>

CComParamBuffer::CComParamBuffer()
{
    m_ComParamVec.reserve(m_uiReserveSize);
}

CComParamBuffer::CComParamBuffer(const CComParamBuffer& other)
{
    *this = other;
    m_uiRefCount = 0;
}

CComParamBuffer& CComParamBuffer::operator=(const CComParamBuffer& other)
{
    if (this == &other)
        return *this;
    Slots clones;
    clones.reserve(other.m_ComParamVec.size());
    for (const auto& slot : other.m_ComParamVec)
        clones.push_back(slot ? slot->Clone() : nullptr);
    m_ComParamVec = std::move(clones);
    m_uiReserveSize = other.m_uiReserveSize;
    m_uiCount = other.m_uiCount;
    m_uiRefCount = other.m_uiRefCount;
    return *this;
}

bool CComParamBuffer::AddComParam(CPDUComParam*& comParam)
{
    if (comParam == nullptr)
        return false;
    const UNUM32 id = comParam->GetPDUData().ComParamId;
    if (GetComParam(id) != nullptr || !ExtendTo(id))
        return false;
    m_ComParamVec[id].reset(comParam);
    ++m_uiCount;
    return true;
}

bool CComParamBuffer::AddComParam(std::unique_ptr<CPDUComParam> comParam)
{
    CPDUComParam* offered = comParam.release();
    const bool added = AddComParam(offered);
    if (!added)
        comParam.reset(offered);
    return added;
}

CPDUComParam* CComParamBuffer::GetComParam(UNUM32 id) const
{
    return id < m_ComParamVec.size() ? m_ComParamVec[id].get() : nullptr;
}

UNUM32 CComParamBuffer::GetByteFieldParam(UNUM32 id, UNUM8** bytes) const
{
    const auto* field = dynamic_cast<const CPDUComParamByteField*>(GetComParam(id));
    if (field == nullptr || !field->IsDataHandleValid())
        return 0;
    *bytes = field->GetData().pDataArray;
    return field->GetData().ParamActLen;
}

bool CComParamBuffer::SetComParam(const PDU_PARAM_ITEM* item)
{
    CPDUComParam* comParam = Find(item);
    return comParam != nullptr && comParam->SetPDUData(item);
}

bool CComParamBuffer::HasChanged(const PDU_PARAM_ITEM* item) const
{
    const CPDUComParam* comParam = Find(item);
    return comParam != nullptr && comParam->HasChanged();
}

bool CComParamBuffer::ResetChangedFlag(const PDU_PARAM_ITEM* item)
{
    CPDUComParam* comParam = Find(item);
    if (comParam == nullptr)
        return false;
    comParam->ResetChangedFlag();
    return true;
}

void CComParamBuffer::ResetChangedFlag()
{
    ResetChangedFlags(Group::Physical);
    ResetChangedFlags(Group::Logical);
}

bool CComParamBuffer::GetFirstComParamPos(Position& position, UNUM32& index) const
{
    position = m_ComParamVec.begin();
    index = 0;
    SkipEmptySlots(position, index);
    return m_uiCount != 0;
}

CPDUComParam* CComParamBuffer::GetNextComParam(Position& position, UNUM32& index) const
{
    SkipEmptySlots(position, index);
    if (index >= m_ComParamVec.size())
        return nullptr;
    ++index;
    return (position++)->get();
}

void CComParamBuffer::Clear()
{
    m_ComParamVec.clear();
    m_uiCount = 0;
    m_uiRefCount = 0;
}

bool CComParamBuffer::DecrRefCount()
{
    if (m_uiRefCount != 0)
        --m_uiRefCount;
    return m_uiRefCount == 0;
}

bool CComParamBuffer::IsInGroup(const std::unique_ptr<CPDUComParam>& slot, Group group)
{
    return slot && (slot->GetPDUData().ComParamClass == PDU_PC_BUSTYPE) == (group == Group::Physical);
}

CPDUComParam* CComParamBuffer::Find(const PDU_PARAM_ITEM* item) const
{
    return item != nullptr ? GetComParam(item->ComParamId) : nullptr;
}

/// Makes sure that `id` has a slot.
bool CComParamBuffer::ExtendTo(UNUM32 id)
{
    if (id < m_ComParamVec.size())
        return true;
    if (!pdu::IsAddressable<Slots::value_type>(std::uint64_t{id} + ReserveAhead))
        return false;
    try
    {
        if (id > m_uiReserveSize)
        {
            m_ComParamVec.reserve(id + ReserveAhead);
            m_uiReserveSize = id + ReserveAhead;
        }
        m_ComParamVec.resize(id + 1);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void CComParamBuffer::SkipEmptySlots(Position& position, UNUM32& index) const
{
    for (; index < m_ComParamVec.size() && !*position; ++index)
        ++position;
}

void CComParamBuffer::ResetChangedFlags(Group group)
{
    for (const auto& slot : m_ComParamVec)
    {
        if (IsInGroup(slot, group))
            slot->ResetChangedFlag();
    }
}

void CComParamBuffer::CopyComParams(Group group, const CComParamBuffer& source)
{
    if (this == &source)
        return;
    for (UNUM32 id = 0; id < m_ComParamVec.size(); ++id)
    {
        if (!IsInGroup(m_ComParamVec[id], group))
            continue;
        const CPDUComParam* replacement = source.GetComParam(id);
        if (replacement == nullptr)
            return;
        m_ComParamVec[id] = replacement->Clone();
    }
}
