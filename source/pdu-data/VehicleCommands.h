#pragma once

// The D-PDU commands to the PDU application (_Send) and their replies (_Recv). Link and ComPrimitive handles are the
// device's, not those that the application sees.
//
// A request that is written borrows the objects it is given. One that is read allocates them and frees them with
// itself.

#include "pdu-data/PDUCoPCtrlData.h"
#include "pdu-data/PDUComParam.h"
#include "pdu-data/PDUDataItem.h"
#include "pdu-data/PDUFlagData.h"
#include "pdu-data/PDUResourceData.h"
#include "pdu-data/PDURscStatusItem.h"
#include "pdu-data/PDUUniqueRespIdTable.h"
#include "pdu-data/VehicleRecord.h"

#include <memory>
#include <vector>

/// A request that names a link and nothing else.
template <UNUM32 Sid>
class CLinkCommand : public CSerialize
{
public:
    explicit CLinkCommand(UNUM32 hCLL = 0) : CSerialize(Sid), m_hCLL(hCLL) {}

    int Serialize(CArchiveBuffer& archive) override { return TransferHeader(archive) && Transfer(archive, m_hCLL); }

    UNUM32 m_hCLL;
};

template <UNUM32 Sid>
class CLockCommand : public CSerialize
{
public:
    explicit CLockCommand(UNUM32 hCLL = 0, UNUM32 lockMask = 0) : CSerialize(Sid), m_hCLL(hCLL), m_uiLockMask(lockMask)
    {
    }

    int Serialize(CArchiveBuffer& archive) override
    {
        return TransferHeader(archive) && Transfer(archive, m_hCLL, m_uiLockMask);
    }

    UNUM32 m_hCLL;
    UNUM32 m_uiLockMask;
};

/// A reply with the VCI time at which a link changed its state.
template <UNUM32 Sid>
class CTimestampReply : public CResponse
{
public:
    CTimestampReply() : CResponse(Sid) {}

    int Serialize(CArchiveBuffer& archive) override
    {
        return TransferHeader(archive) && Transfer(archive, m_uiTimestamp);
    }

    UNUM32 m_uiTimestamp = 0;
};

// ---- Modules and resources ----

using CModuleDisconnect_Send = CBareRecord<CPlainRequest, CSerialize::SID_MODULE_DISCONNECT_SEND>;

using CModuleDisconnect_Recv = CResultReply<CSerialize::SID_MODULE_DISCONNECT_RECV>;

class CGetResourceStatus_Send : public CSerialize
{
public:
    explicit CGetResourceStatus_Send(CPDURscStatusItem* item = nullptr)
        : CSerialize(SID_GET_RSC_STATUS_SEND), m_pPDURscStatusItem(item)
    {
    }

    int Serialize(CArchiveBuffer& archive) override;

    CPDURscStatusItem* m_pPDURscStatusItem; ///< needed for writing

private:
    std::unique_ptr<CPDURscStatusItem> m_pReadItem;
};

/// Reads into the creator's item.
class CGetResourceStatus_Recv : public CResponse
{
public:
    explicit CGetResourceStatus_Recv(CPDURscStatusItem* item)
        : CResponse(SID_GET_RSC_STATUS_RECV), m_pPDURscStatusItem(item)
    {
    }

    int Serialize(CArchiveBuffer& archive) override;

    CPDURscStatusItem* m_pPDURscStatusItem;
};

using CLockRsc_Send = CLockCommand<CSerialize::SID_LOCK_RSC_SEND>;
using CLockRsc_Recv = CResultReply<CSerialize::SID_LOCK_RSC_RECV>;
using CUnlockRsc_Send = CLockCommand<CSerialize::SID_UNLOCK_RSC_SEND>;
using CUnlockRsc_Recv = CResultReply<CSerialize::SID_UNLOCK_RSC_RECV>;

// ---- ComLogicalLinks ----

class CCreateComLogicalLink_Send : public CSerialize
{
public:
    explicit CCreateComLogicalLink_Send(CPDUResourceData* resourceData = nullptr, UNUM32 resourceId = 0,
                                        CPDUFlagData* flagData = nullptr)
        : CSerialize(SID_CREATE_CLL_SEND), m_pPDUResourceData(resourceData), m_uiResourceId(resourceId),
          m_pPDUFlagData(flagData)
    {
    }

    int Serialize(CArchiveBuffer& archive) override;

    CPDUResourceData* m_pPDUResourceData; ///< may be null
    UNUM32 m_uiResourceId;
    CPDUFlagData* m_pPDUFlagData; ///< may be null

private:
    std::unique_ptr<CPDUResourceData> m_pReadResourceData;
    std::unique_ptr<CPDUFlagData> m_pReadFlagData;
};

class CCreateComLogicalLink_Recv : public CResponse
{
public:
    CCreateComLogicalLink_Recv() : CResponse(SID_CREATE_CLL_RECV) {}

    int Serialize(CArchiveBuffer& archive) override { return TransferHeader(archive) && Transfer(archive, m_hCLL); }

    UNUM32 m_hCLL = 0;
};

using CDestroyComLogicalLink_Send = CLinkCommand<CSerialize::SID_DESTROY_CLL_SEND>;
using CDestroyComLogicalLink_Recv = CResultReply<CSerialize::SID_DESTROY_CLL_RECV>;
using CConnect_Send = CLinkCommand<CSerialize::SID_CONNECT_SEND>;
using CConnect_Recv = CTimestampReply<CSerialize::SID_CONNECT_RECV>;
using CDisconnect_Send = CLinkCommand<CSerialize::SID_DISCONNECT_SEND>;
using CDisconnect_Recv = CTimestampReply<CSerialize::SID_DISCONNECT_RECV>;

// ---- ComParams ----

class CGetComParam_Send : public CSerialize
{
public:
    explicit CGetComParam_Send(UNUM32 hCLL = 0, UNUM32 comParamId = 0)
        : CSerialize(SID_GET_COMPARAM_SEND), m_hCLL(hCLL), m_uiComParamId(comParamId)
    {
    }

    int Serialize(CArchiveBuffer& archive) override
    {
        return TransferHeader(archive) && Transfer(archive, m_hCLL, m_uiComParamId);
    }

    UNUM32 m_hCLL;
    UNUM32 m_uiComParamId;
};

/// Reading stores a new ComParam in the creator's pointer, which stays as it is when the reply has none.
class CGetComParam_Recv : public CResponse, public CReadOwnership
{
public:
    explicit CGetComParam_Recv(CPDUComParam*& comParam, bool freeWithRecord = false)
        : CResponse(SID_GET_COMPARAM_RECV), CReadOwnership(freeWithRecord), m_pPDUComParam(comParam)
    {
    }
    ~CGetComParam_Recv() override { Dispose(m_pPDUComParam); }

    int Serialize(CArchiveBuffer& archive) override;

    CPDUComParam*& m_pPDUComParam;
};

class CSetComParam_Send : public CSerialize
{
public:
    explicit CSetComParam_Send(UNUM32 hCLL = 0, CPDUComParam* comParam = nullptr)
        : CSerialize(SID_SET_COMPARAM_SEND), m_hCLL(hCLL), m_pPDUComParam(comParam)
    {
    }

    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_hCLL;
    CPDUComParam* m_pPDUComParam; ///< needed for writing

private:
    std::unique_ptr<CPDUComParam> m_pReadComParam;
};

using CSetComParam_Recv = CResultReply<CSerialize::SID_SET_COMPARAM_RECV>;

using CGetUniqueRespIdTable_Send = CLinkCommand<CSerialize::SID_GET_UNIQUE_RESP_ID_TABLE_SEND>;

/// Reading stores a new table in the creator's pointer, which stays as it is when the reply has none.
class CGetUniqueRespIdTable_Recv : public CResponse, public CReadOwnership
{
public:
    explicit CGetUniqueRespIdTable_Recv(CPDUUniqueRespIdTable*& table, bool freeWithRecord = false)
        : CResponse(SID_GET_UNIQUE_RESP_ID_TABLE_RECV), CReadOwnership(freeWithRecord), m_pPDUUniqueRespIdTable(table)
    {
    }
    ~CGetUniqueRespIdTable_Recv() override { Dispose(m_pPDUUniqueRespIdTable); }

    int Serialize(CArchiveBuffer& archive) override;

    CPDUUniqueRespIdTable*& m_pPDUUniqueRespIdTable;
};

class CSetUniqueRespIdTable_Send : public CSerialize
{
public:
    explicit CSetUniqueRespIdTable_Send(UNUM32 hCLL = 0, CPDUUniqueRespIdTable* table = nullptr)
        : CSerialize(SID_SET_UNIQUE_RESP_ID_TABLE_SEND), m_hCLL(hCLL), m_pPDUUniqueRespIdTable(table)
    {
    }

    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_hCLL;
    CPDUUniqueRespIdTable* m_pPDUUniqueRespIdTable; ///< needed for writing

private:
    std::unique_ptr<CPDUUniqueRespIdTable> m_pReadTable;
};

using CSetUniqueRespIdTable_Recv = CResultReply<CSerialize::SID_SET_UNIQUE_RESP_ID_TABLE_RECV>;

// ---- ComPrimitives ----

class CStartComPrimitive_Send : public CSerialize
{
public:
    explicit CStartComPrimitive_Send(UNUM32 hCLL = 0, T_PDU_COPT type = 0, UNUM32 dataSize = 0,
                                     const UNUM8* data = nullptr, CPDUCoPCtrlData* ctrlData = nullptr)
        : CSerialize(SID_START_COMPRIMITIVE_SEND), m_hCLL(hCLL), m_uiCoPType(type), m_uiDataSize(dataSize),
          m_pData(data), m_pPDUCoPCtrlData(ctrlData)
    {
    }

    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_hCLL;
    T_PDU_COPT m_uiCoPType;
    UNUM32 m_uiDataSize;
    const UNUM8* m_pData;               ///< may be null when the size is 0
    CPDUCoPCtrlData* m_pPDUCoPCtrlData; ///< may be null

private:
    bool TransferData(CArchiveBuffer& archive);

    std::vector<UNUM8> m_readData;
    std::unique_ptr<CPDUCoPCtrlData> m_pReadCtrlData;
};

class CStartComPrimitive_Recv : public CResponse
{
public:
    CStartComPrimitive_Recv() : CResponse(SID_START_COMPRIMITIVE_RECV) {}

    int Serialize(CArchiveBuffer& archive) override { return TransferHeader(archive) && Transfer(archive, m_hCoP); }

    UNUM32 m_hCoP = 0;
};

class CCancelComPrimitive_Send : public CSerialize
{
public:
    explicit CCancelComPrimitive_Send(UNUM32 hCLL = 0, UNUM32 hCoP = 0)
        : CSerialize(SID_CANCEL_COMPRIMITIVE_SEND), m_hCLL(hCLL), m_hCoP(hCoP)
    {
    }

    int Serialize(CArchiveBuffer& archive) override
    {
        return TransferHeader(archive) && Transfer(archive, m_hCLL, m_hCoP);
    }

    UNUM32 m_hCLL;
    UNUM32 m_hCoP;
};

using CCancelComPrimitive_Recv = CResultReply<CSerialize::SID_CANCEL_COMPRIMITIVE_RECV>;

// ---- IOCTLs ----

class CIOCtl_Send : public CSerialize
{
public:
    explicit CIOCtl_Send(UNUM32 hTarget = 0, UNUM32 ioctlId = 0, CPDUDataItem* input = nullptr)
        : CSerialize(SID_IOCTL_SEND), m_hTarget(hTarget), m_uiIOCtlId(ioctlId), m_pPDUDataItem(input)
    {
    }

    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_hTarget; ///< a link, or PDU_HANDLE_UNDEF for the module
    UNUM32 m_uiIOCtlId;
    CPDUDataItem* m_pPDUDataItem; ///< may be null

private:
    std::unique_ptr<CPDUDataItem> m_pReadItem;
};

/// Reading stores a new output item in the creator's pointer, which stays as it is when the reply has none.
class CIOCtl_Recv : public CResponse, public CReadOwnership
{
public:
    explicit CIOCtl_Recv(CPDUDataItem*& output, bool freeWithRecord = false)
        : CResponse(SID_IOCTL_RECV), CReadOwnership(freeWithRecord), m_pPDUDataItem(output)
    {
    }
    ~CIOCtl_Recv() override { Dispose(m_pPDUDataItem); }

    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiAuxiliary = 0; ///< carried, and means nothing to the client
    CPDUDataItem*& m_pPDUDataItem;
};
