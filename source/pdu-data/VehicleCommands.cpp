#include "pdu-data/VehicleCommands.h"

#include "pdu-data/PDUComParamUtil.h"

#include <cassert>

namespace
{

// ComParams and IOCTL items travel behind a type word, from which the reader chooses the class.

bool WriteTypeWord(CArchiveBuffer&, const CSerialize&)
{
    return true;
}

bool WriteTypeWord(CArchiveBuffer& archive, const CPDUComParam& comParam)
{
    return archive.Write(comParam.GetPDUData().ComParamDataType);
}

bool WriteTypeWord(CArchiveBuffer& archive, const CPDUDataItem& item)
{
    return archive.Write(item.GetItemType());
}

/// The empty object for what follows in a loading archive; null when there can be none.
template <class T>
std::unique_ptr<T> CreateObject(CArchiveBuffer& archive)
{
    [[maybe_unused]] UNUM32 type = 0;
    if constexpr (std::is_same_v<T, CPDUComParam>)
        return archive.Read(type) ? CPDUComParamUtil::CreateComParam(type) : nullptr;
    else if constexpr (std::is_same_v<T, CPDUDataItem>)
        return archive.Read(type) ? CPDUDataItem::Create(type) : nullptr;
    else
        return pdu::MakeObject<T>();
}

/// Transfers an object that must be there. Reading creates it and has `adopt` record it in `object` before it reads
/// itself, so that it has an owner when that fails.
template <class T, class Adopt>
bool TransferObject(CArchiveBuffer& archive, T*& object, Adopt adopt)
{
    if (archive.IsStoring())
        return object != nullptr && WriteTypeWord(archive, *object) && Transfer(archive, *object);
    return adopt(CreateObject<T>(archive)) && Transfer(archive, *object);
}

/// The same behind a presence flag.
template <class T, class Adopt>
bool TransferOptional(CArchiveBuffer& archive, T*& object, Adopt adopt)
{
    bool present = object != nullptr;
    return Transfer(archive, present) && (!present || TransferObject(archive, object, adopt));
}

/// How a request adopts an object: it keeps it in `owner`.
template <class T>
auto KeepIn(std::unique_ptr<T>& owner, T*& object)
{
    return [&owner, &object](std::unique_ptr<T> created) {
        owner = std::move(created);
        object = owner.get();
        return object != nullptr;
    };
}

} // namespace

int CGetResourceStatus_Send::Serialize(CArchiveBuffer& archive)
{
    if (archive.IsStoring())
        assert(m_pPDURscStatusItem != nullptr);
    return TransferHeader(archive) &&
           TransferObject(archive, m_pPDURscStatusItem, KeepIn(m_pReadItem, m_pPDURscStatusItem));
}

int CGetResourceStatus_Recv::Serialize(CArchiveBuffer& archive)
{
    assert(m_pPDURscStatusItem != nullptr);
    return m_pPDURscStatusItem != nullptr && TransferHeader(archive) && Transfer(archive, *m_pPDURscStatusItem);
}

int CCreateComLogicalLink_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) &&
           TransferOptional(archive, m_pPDUResourceData, KeepIn(m_pReadResourceData, m_pPDUResourceData)) &&
           Transfer(archive, m_uiResourceId) &&
           TransferOptional(archive, m_pPDUFlagData, KeepIn(m_pReadFlagData, m_pPDUFlagData));
}

int CGetComParam_Recv::Serialize(CArchiveBuffer& archive)
{
    const auto adopt = [this](auto created) { return Adopt(m_pPDUComParam, std::move(created)); };
    return TransferHeader(archive) && TransferOptional(archive, m_pPDUComParam, adopt);
}

int CSetComParam_Send::Serialize(CArchiveBuffer& archive)
{
    if (archive.IsStoring())
        assert(m_pPDUComParam != nullptr);
    return TransferHeader(archive) && Transfer(archive, m_hCLL) &&
           TransferObject(archive, m_pPDUComParam, KeepIn(m_pReadComParam, m_pPDUComParam));
}

int CGetUniqueRespIdTable_Recv::Serialize(CArchiveBuffer& archive)
{
    const auto adopt = [this](auto created) { return Adopt(m_pPDUUniqueRespIdTable, std::move(created)); };
    return TransferHeader(archive) && TransferOptional(archive, m_pPDUUniqueRespIdTable, adopt);
}

int CSetUniqueRespIdTable_Send::Serialize(CArchiveBuffer& archive)
{
    if (archive.IsStoring())
        assert(m_pPDUUniqueRespIdTable != nullptr);
    return TransferHeader(archive) && Transfer(archive, m_hCLL) &&
           TransferObject(archive, m_pPDUUniqueRespIdTable, KeepIn(m_pReadTable, m_pPDUUniqueRespIdTable));
}

int CStartComPrimitive_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_hCLL, m_uiCoPType) && TransferData(archive) &&
           TransferOptional(archive, m_pPDUCoPCtrlData, KeepIn(m_pReadCtrlData, m_pPDUCoPCtrlData));
}

bool CStartComPrimitive_Send::TransferData(CArchiveBuffer& archive)
{
    if (archive.IsStoring())
        return archive.Write(m_uiDataSize) && (m_uiDataSize == 0 || archive.Write(m_pData, m_uiDataSize));
    const bool read = Transfer(archive, SizedBytes(m_readData));
    m_uiDataSize = static_cast<UNUM32>(m_readData.size());
    m_pData = m_readData.empty() ? nullptr : m_readData.data();
    return read;
}

int CIOCtl_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_hTarget, m_uiIOCtlId) &&
           TransferOptional(archive, m_pPDUDataItem, KeepIn(m_pReadItem, m_pPDUDataItem));
}

int CIOCtl_Recv::Serialize(CArchiveBuffer& archive)
{
    const auto adopt = [this](auto created) { return Adopt(m_pPDUDataItem, std::move(created)); };
    return TransferHeader(archive) && Transfer(archive, m_uiAuxiliary) &&
           TransferOptional(archive, m_pPDUDataItem, adopt);
}
