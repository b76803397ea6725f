/* The structures of the ISO 22900-2 D-PDU API, all with natural alignment. Programs include qorn/PDUApi.h. */
#ifndef QORN_PDU_TYPES_H
#define QORN_PDU_TYPES_H

#include "qorn/PDUCodes.h"
#include "qorn/Types.h"

/* ---- Items ---- */

/* What every item begins with; the type that PDUDestroyItem takes. */
typedef struct PDU_ITEM
{
    T_PDU_IT ItemType;
} PDU_ITEM;

/* Flag bytes. Bytes that are not there count as zero. */
typedef struct PDU_FLAG_DATA
{
    UNUM32 NumFlagBytes;
    UNUM8* pFlagData;
} PDU_FLAG_DATA;

/* ---- Events ---- */

/* A result, a change of state, an error or a piece of information. */
typedef struct PDU_EVENT_ITEM
{
    T_PDU_IT ItemType;
    UNUM32 hCop;      /* PDU_HANDLE_UNDEF when the item belongs to no ComPrimitive */
    void* pCoPTag;    /* as given to PDUStartComPrimitive */
    UNUM32 Timestamp; /* microseconds */
    void* pData;      /* by ItemType, and NULL when the device sent no data */
} PDU_EVENT_ITEM;

/* The state comes first, so pData may also be read as a bare T_PDU_STATUS. */
typedef struct PDU_STATUS_DATA
{
    T_PDU_STATUS StatusCode;
    UNUM32 ExtraStatusInfo;
} PDU_STATUS_DATA;

typedef struct PDU_ERROR_DATA
{
    T_PDU_ERR_EVT ErrorCodeId;
    UNUM32 ExtraErrorInfoId;
} PDU_ERROR_DATA;

typedef struct PDU_INFO_DATA
{
    T_PDU_INFO InfoCode;
    UNUM32 ExtraInfoData;
} PDU_INFO_DATA;

/* The protocol bytes around the data of a result. */
typedef struct PDU_EXTRA_INFO
{
    UNUM32 NumHeaderBytes;
    UNUM32 NumFooterBytes;
    UNUM8* pHeaderBytes;
    UNUM8* pFooterBytes;
} PDU_EXTRA_INFO;

typedef struct PDU_RESULT_DATA
{
    PDU_FLAG_DATA RxFlag;
    UNUM32 UniqueRespIdentifier;
    UNUM32 AcceptanceId; /* of the expected response that matched */
    PDU_FLAG_DATA TimestampFlags;
    UNUM32 TxMsgDoneTimestamp;
    UNUM32 StartMsgTimestamp;
    PDU_EXTRA_INFO* pExtraInfo; /* may be NULL */
    UNUM32 NumDataBytes;
    UNUM8* pDataBytes;
} PDU_RESULT_DATA;

/* ---- ComPrimitives ---- */

/* A response that a ComPrimitive waits for. */
typedef struct PDU_EXP_RESP_DATA
{
    UNUM32 ResponseType;
    UNUM32 AcceptanceId;
    UNUM32 NumMaskPatternBytes; /* the length of both the mask and the pattern */
    UNUM8* pMaskData;
    UNUM8* pPatternData;
    UNUM32 NumUniqueRespIds;
    UNUM32* pUniqueRespIds;
} PDU_EXP_RESP_DATA;

typedef struct PDU_COP_CTRL_DATA
{
    UNUM32 Time;             /* cycle or delay time in milliseconds */
    SNUM32 NumSendCycles;    /* -1: endless */
    SNUM32 NumReceiveCycles; /* -1: endless */
    UNUM32 TempParamUpdate;  /* 1: the working ComParams hold for this ComPrimitive alone */
    PDU_FLAG_DATA TxFlag;
    UNUM32 NumPossibleExpectedResponses; /* at most 1000 */
    PDU_EXP_RESP_DATA* pExpectedResponseArray;
} PDU_COP_CTRL_DATA;

/* ---- ComParams ---- */

typedef struct PDU_PARAM_ITEM
{
    T_PDU_IT ItemType; /* PDU_IT_PARAM */
    UNUM32 ComParamId;
    T_PDU_PT ComParamDataType;
    T_PDU_PC ComParamClass;
    void* pComParamData; /* by ComParamDataType, and NULL when there is no value */
} PDU_PARAM_ITEM;

typedef struct PDU_PARAM_BYTEFIELD_DATA
{
    UNUM32 ParamMaxLen;
    UNUM32 ParamActLen;
    UNUM8* pDataArray;
} PDU_PARAM_BYTEFIELD_DATA;

typedef struct PDU_PARAM_LONGFIELD_DATA
{
    UNUM32 ParamMaxLen;
    UNUM32 ParamActLen;
    UNUM32* pDataArray;
} PDU_PARAM_LONGFIELD_DATA;

typedef struct PDU_PARAM_STRUCTFIELD_DATA
{
    T_PDU_CPST ComParamStructType;
    UNUM32 ParamMaxEntries;
    UNUM32 ParamActEntries;
    void* pStructArray; /* entries of the type that ComParamStructType names */
} PDU_PARAM_STRUCTFIELD_DATA;

/* An entry of CP_SessionTimingOverride. */
typedef struct PDU_PARAM_STRUCT_SESS_TIMING
{
    UNUM16 session;
    UNUM8 P2Max_high;
    UNUM8 P2Max_low;
    UNUM8 P2Star_high;
    UNUM8 P2Star_low;
} PDU_PARAM_STRUCT_SESS_TIMING;

/* An entry of CP_AccessTimingOverride. */
typedef struct PDU_PARAM_STRUCT_ACCESS_TIMING
{
    UNUM8 P2Min;
    UNUM8 P2Max;
    UNUM8 P3Min;
    UNUM8 P3Max;
    UNUM8 P4Min;
    UNUM8 TimingSet;
} PDU_PARAM_STRUCT_ACCESS_TIMING;

/* An entry of CP_MessageScheduler. Not in the standard. */
typedef struct PDU_PARAM_STRUCT_SCHEDULER
{
    UNUM32 Value1;
    UNUM32 Value2;
    UNUM32 Value3;
    UNUM32 DataLength;
    UNUM8 Data[32];
} PDU_PARAM_STRUCT_SCHEDULER;

/* An entry of CP_InitializationHandshake. Not in the standard. */
typedef struct PDU_PARAM_STRUCT_INIT_HANDSHAKE
{
    UNUM8 FirstLength;
    UNUM8 FirstBytes[20];
    UNUM32 FirstValue;
    UNUM8 SecondLength;
    UNUM8 SecondBytes[20];
    UNUM32 SecondValue;
    UNUM8 LastByte;
} PDU_PARAM_STRUCT_INIT_HANDSHAKE;

/* The ComParams that tell one control unit's responses from the others'. */
typedef struct PDU_ECU_UNIQUE_RESP_DATA
{
    UNUM32 UniqueRespIdentifier;
    UNUM32 NumParamItems;
    PDU_PARAM_ITEM* pParams; /* all of class PDU_PC_UNIQUE_ID */
} PDU_ECU_UNIQUE_RESP_DATA;

typedef struct PDU_UNIQUE_RESP_ID_TABLE_ITEM
{
    T_PDU_IT ItemType; /* PDU_IT_UNIQUE_RESP_ID_TABLE */
    UNUM32 NumEntries;
    PDU_ECU_UNIQUE_RESP_DATA* pUniqueData;
} PDU_UNIQUE_RESP_ID_TABLE_ITEM;

/* ---- IOCTL data ---- */

/* The input or output of PDUIoCtl. */
typedef struct PDU_DATA_ITEM
{
    T_PDU_IT ItemType; /* one of the PDU_IT_IO_ types */
    void* pData;       /* by ItemType, and NULL when there is no data */
} PDU_DATA_ITEM;

typedef struct PDU_IO_PROG_VOLTAGE_DATA
{
    UNUM32 ProgVoltage_mv; /* 0xFFFFFFFE: short to ground, 0xFFFFFFFF: off */
    UNUM32 PinOnDLC;
} PDU_IO_PROG_VOLTAGE_DATA;

typedef struct PDU_IO_BYTEARRAY_DATA
{
    UNUM32 DataSize;
    UNUM8* pData;
} PDU_IO_BYTEARRAY_DATA;

typedef struct PDU_IO_FILTER_DATA
{
    T_PDU_FILTER FilterType;
    UNUM32 FilterNumber;
    UNUM32 FilterCompareSize; /* how many bytes of mask and pattern count */
    UNUM8 FilterMaskMessage[12];
    UNUM8 FilterPatternMessage[12];
} PDU_IO_FILTER_DATA;

typedef struct PDU_IO_FILTER_LIST
{
    UNUM32 NumFilters;
    PDU_IO_FILTER_DATA* pFilterData;
} PDU_IO_FILTER_LIST;

typedef struct PDU_IO_EVENT_QUEUE_PROPERTY_DATA
{
    UNUM32 QueueSize;
    T_PDU_QUEUE_MODE QueueMode;
} PDU_IO_EVENT_QUEUE_PROPERTY_DATA;

/* ---- Modules and resources ---- */

/* One interface through which a VCI is reached. */
typedef struct PDU_MODULE_DATA
{
    UNUM32 ModuleTypeId;
    UNUM32 hMod;
    CHAR8* pVendorModuleName;
    CHAR8* pVendorAdditionalInfo;
    T_PDU_STATUS ModuleStatus;
} PDU_MODULE_DATA;

typedef struct PDU_MODULE_ITEM
{
    T_PDU_IT ItemType; /* PDU_IT_MODULE_ID */
    UNUM32 NumEntries;
    PDU_MODULE_DATA* pModuleData;
} PDU_MODULE_ITEM;

typedef struct PDU_PIN_DATA
{
    UNUM32 DLCPinNumber;
    UNUM32 DLCPinTypeId;
} PDU_PIN_DATA;

/* A resource, described by what it is made of. */
typedef struct PDU_RSC_DATA
{
    UNUM32 BusTypeId;
    UNUM32 ProtocolId;
    UNUM32 NumPinData;
    PDU_PIN_DATA* pDLCPinData;
} PDU_RSC_DATA;

typedef struct PDU_RSC_STATUS_DATA
{
    UNUM32 hMod;
    UNUM32 ResourceId;
    UNUM32 ResourceStatus;
} PDU_RSC_STATUS_DATA;

typedef struct PDU_RSC_STATUS_ITEM
{
    T_PDU_IT ItemType; /* PDU_IT_RSC_STATUS */
    UNUM32 NumEntries;
    PDU_RSC_STATUS_DATA* pResourceStatusData;
} PDU_RSC_STATUS_ITEM;

typedef struct PDU_RSC_ID_ITEM_DATA
{
    UNUM32 hMod;
    UNUM32 NumIds;
    UNUM32* pResourceIdArray;
} PDU_RSC_ID_ITEM_DATA;

typedef struct PDU_RSC_ID_ITEM
{
    T_PDU_IT ItemType; /* PDU_IT_RSC_ID */
    UNUM32 NumModules;
    PDU_RSC_ID_ITEM_DATA* pResourceIdDataArray;
} PDU_RSC_ID_ITEM;

typedef struct PDU_RSC_CONFLICT_DATA
{
    UNUM32 hMod;
    UNUM32 ResourceId;
} PDU_RSC_CONFLICT_DATA;

typedef struct PDU_RSC_CONFLICT_ITEM
{
    T_PDU_IT ItemType; /* PDU_IT_RSC_CONFLICT */
    UNUM32 NumEntries;
    PDU_RSC_CONFLICT_DATA* pRscConflictData;
} PDU_RSC_CONFLICT_ITEM;

/* Every name ends with a NUL within its 64 characters. */
typedef struct PDU_VERSION_DATA
{
    UNUM32 MVCI_Part1StandardVersion;
    UNUM32 MVCI_Part2StandardVersion;
    UNUM32 HwSerialNumber;
    CHAR8 HwName[64];
    UNUM32 HwVersion;
    UNUM32 HwDate;
    UNUM32 HwInterface;
    CHAR8 FwName[64];
    UNUM32 FwVersion;
    UNUM32 FwDate;
    CHAR8 VendorName[64];
    CHAR8 PDUApiSwName[64];
    UNUM32 PDUApiSwVersion;
    UNUM32 PDUApiSwDate;
} PDU_VERSION_DATA;

#ifdef __cplusplus
static_assert(sizeof(PDU_STATUS_DATA) == 8, "binary interface");
static_assert(sizeof(PDU_PARAM_STRUCT_SESS_TIMING) == 6, "binary interface");
static_assert(sizeof(PDU_PARAM_STRUCT_ACCESS_TIMING) == 6, "binary interface");
static_assert(sizeof(PDU_PARAM_STRUCT_SCHEDULER) == 48, "binary interface");
static_assert(sizeof(PDU_PARAM_STRUCT_INIT_HANDSHAKE) == 60, "binary interface");
static_assert(sizeof(PDU_IO_FILTER_DATA) == 36, "binary interface");
static_assert(sizeof(PDU_VERSION_DATA) == 296, "binary interface");
#if __SIZEOF_POINTER__ == 4
static_assert(sizeof(PDU_FLAG_DATA) == 8, "binary interface");
static_assert(sizeof(PDU_EVENT_ITEM) == 20, "binary interface");
static_assert(sizeof(PDU_RESULT_DATA) == 44, "binary interface");
static_assert(sizeof(PDU_EXP_RESP_DATA) == 28, "binary interface");
static_assert(sizeof(PDU_COP_CTRL_DATA) == 32, "binary interface");
static_assert(sizeof(PDU_PARAM_ITEM) == 20, "binary interface");
static_assert(sizeof(PDU_ECU_UNIQUE_RESP_DATA) == 12, "binary interface");
static_assert(sizeof(PDU_DATA_ITEM) == 8, "binary interface");
static_assert(sizeof(PDU_MODULE_DATA) == 20, "binary interface");
static_assert(sizeof(PDU_MODULE_ITEM) == 12, "binary interface");
static_assert(sizeof(PDU_RSC_DATA) == 16, "binary interface");
#endif
#endif

#endif
