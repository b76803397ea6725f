#include "pdu-data/PDUComParamUtil.h"

#include "pdu-data/PDUComParamArrayFields.h"
#include "pdu-data/PDUComParamNumber.h"
#include "pdu-data/PDUComParamStructField.h"

namespace
{

struct SKind
{
    T_PDU_PT firstType;
    T_PDU_PT lastType;
    std::unique_ptr<CPDUComParam> (*create)();
    bool (*copy)(PDU_PARAM_ITEM&, const PDU_PARAM_ITEM&);
    bool (*serialize)(PDU_PARAM_ITEM&, CArchiveBuffer&);
    void (*clear)(PDU_PARAM_ITEM&);
};

template <class Kind>
constexpr SKind DescribeKind(T_PDU_PT firstType, T_PDU_PT lastType)
{
    const auto create = []() -> std::unique_ptr<CPDUComParam> { return pdu::MakeObject<Kind>(); };
    return {firstType, lastType, create, Kind::Copy, Kind::Serialize, Kind::Clear};
}

constexpr SKind Kinds[] = {
    DescribeKind<CPDUComParamNumber>(PDU_PT_UNUM8, PDU_PT_SNUM32),
    DescribeKind<CPDUComParamByteField>(PDU_PT_BYTEFIELD, PDU_PT_BYTEFIELD),
    DescribeKind<CPDUComParamStructField>(PDU_PT_STRUCTFIELD, PDU_PT_STRUCTFIELD),
    DescribeKind<CPDUComParamLongField>(PDU_PT_LONGFIELD, PDU_PT_LONGFIELD),
};

const SKind* FindKind(T_PDU_PT dataType)
{
    for (const SKind& kind : Kinds)
    {
        if (dataType >= kind.firstType && dataType <= kind.lastType)
            return &kind;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<CPDUComParam> CPDUComParamUtil::CreateComParam(T_PDU_PT dataType)
{
    const SKind* kind = FindKind(dataType);
    return kind != nullptr ? kind->create() : nullptr;
}

int CPDUComParamUtil::CreateComParam(T_PDU_PT dataType, CPDUComParam*& comParam)
{
    comParam = CreateComParam(dataType).release();
    return comParam != nullptr ? 0 : -1;
}

bool CPDUComParamUtil::CopyComParam(PDU_PARAM_ITEM& target, const PDU_PARAM_ITEM& source)
{
    const SKind* kind = FindKind(source.ComParamDataType);
    return kind != nullptr && kind->copy(target, source);
}

bool CPDUComParamUtil::SerializeComParam(T_PDU_PT dataType, PDU_PARAM_ITEM& item, CArchiveBuffer& archive)
{
    const SKind* kind = FindKind(dataType);
    if (kind == nullptr)
        return false;
    if (!archive.IsStoring())
        ClearComParam(item); // its old value may be of another kind
    return kind->serialize(item, archive);
}

void CPDUComParamUtil::ClearComParam(PDU_PARAM_ITEM& item)
{
    if (const SKind* kind = FindKind(item.ComParamDataType))
        kind->clear(item);
}
