#include "pdu-data/PDUComParam.h"

#include "common/records/Transfer.h"

CPDUComParam::CPDUComParam() : CPDUItem(PDU_IT_PARAM, SID_IT_PARAM)
{
    Init();
}

CPDUComParam::CPDUComParam(const CPDUComParam& other)
    : CPDUItem(other), m_item(other.m_item), m_bChanged(other.m_bChanged)
{
    m_item.pComParamData = nullptr;
}

CPDUComParam::~CPDUComParam() = default;

CPDUComParam& CPDUComParam::operator=(const CPDUComParam& other)
{
    CPDUItem::operator=(other);
    Copy(m_item, other.m_item);
    m_bChanged = other.m_bChanged;
    return *this;
}

int CPDUComParam::Serialize(CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearData();
    const bool transferred =
        CPDUItem::Serialize(archive) && Transfer(archive, m_bChanged) && Serialize(m_item, archive);
    if (archive.IsStoring())
        return transferred;
    m_item.ItemType = PDU_IT_PARAM;
    return transferred && Holds(m_item.ComParamDataType);
}

bool CPDUComParam::SetPDUData(const PDU_PARAM_ITEM* item)
{
    if (item == nullptr || !Holds(item->ComParamDataType))
        return false;
    if (CompareComParams(m_item, *item))
        return true;
    m_bChanged = SetDefaultData(item->ComParamId, item->ComParamDataType, item->ComParamClass);
    return m_bChanged;
}

void CPDUComParam::Init()
{
    Init(m_item);
    m_bChanged = false;
}

void CPDUComParam::ClearData()
{
    Clear(m_item);
    m_bChanged = false;
}

bool CPDUComParam::SetDefaultData(UNUM32 comParamId, T_PDU_PT dataType, T_PDU_PC comParamClass)
{
    ClearData();
    if (SetComParamData(m_item, comParamId, dataType, comParamClass))
        return true;
    ClearData();
    return false;
}

void CPDUComParam::Init(PDU_PARAM_ITEM& item)
{
    item = {PDU_IT_PARAM, 0, 0, 0, nullptr};
}

void CPDUComParam::Clear(PDU_PARAM_ITEM& item)
{
    item = {item.ItemType, 0, 0, 0, item.pComParamData};
}

bool CPDUComParam::Copy(PDU_PARAM_ITEM& target, const PDU_PARAM_ITEM& source)
{
    target = {source.ItemType, source.ComParamId, source.ComParamDataType, source.ComParamClass, target.pComParamData};
    return true;
}

bool CPDUComParam::CompareComParams(const PDU_PARAM_ITEM& left, const PDU_PARAM_ITEM& right)
{
    return left.ItemType == right.ItemType && left.ComParamId == right.ComParamId &&
           left.ComParamDataType == right.ComParamDataType && left.ComParamClass == right.ComParamClass;
}

bool CPDUComParam::Serialize(PDU_PARAM_ITEM& item, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        Clear(item);
    return Transfer(archive, item.ItemType, item.ComParamId, item.ComParamDataType, item.ComParamClass);
}

bool CPDUComParam::SetComParamId(PDU_PARAM_ITEM& item, UNUM32 comParamId)
{
    item.ComParamId = comParamId;
    return true;
}

bool CPDUComParam::SetComParamDataType(PDU_PARAM_ITEM& item, T_PDU_PT dataType)
{
    if (dataType < PDU_PT_UNUM8 || dataType > PDU_PT_LONGFIELD)
        return false;
    item.ComParamDataType = dataType;
    return true;
}

bool CPDUComParam::SetComParamClass(PDU_PARAM_ITEM& item, T_PDU_PC comParamClass)
{
    if (comParamClass < PDU_PC_TIMING || comParamClass > PDU_PC_TESTER_PRESENT)
        return false;
    item.ComParamClass = comParamClass;
    return true;
}

bool CPDUComParam::SetComParamData(PDU_PARAM_ITEM& item, UNUM32 comParamId, T_PDU_PT dataType, T_PDU_PC comParamClass)
{
    return SetComParamId(item, comParamId) && SetComParamDataType(item, dataType) &&
           SetComParamClass(item, comParamClass);
}
