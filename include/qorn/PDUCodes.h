/* The codes and constants of the ISO 22900-2 D-PDU API. Programs include qorn/PDUApi.h.
 *
 * Every T_PDU_ type is a UNUM32, because a device may report values that have no name here. */
#ifndef QORN_PDU_CODES_H
#define QORN_PDU_CODES_H

#include "qorn/Types.h"

/* No object: what PDUGetObjectId gives for a name it does not know. */
#define PDU_ID_UNDEF 0xFFFFFFFEu
/* No handle. As a link handle it names the module; as module and link handle, the system. */
#define PDU_HANDLE_UNDEF 0xFFFFFFFFu

/* What every function returns. */
typedef UNUM32 T_PDU_ERROR;
enum
{
    PDU_STATUS_NOERROR = 0x00,
    PDU_ERR_FCT_FAILED = 0x01,
    PDU_ERR_DEVICE_NOT_CONNECTED = 0x10, /* not in the standard */
    PDU_ERR_COMM_PC_TO_VCI_FAILED = 0x11,
    PDU_ERR_PDUAPI_NOT_CONSTRUCTED = 0x20,
    PDU_ERR_SHARING_VIOLATION = 0x21,
    PDU_ERR_RESOURCE_BUSY = 0x30,
    PDU_ERR_RESOURCE_TABLE_CHANGED = 0x31,
    PDU_ERR_RESOURCE_ERROR = 0x32,
    PDU_ERR_CLL_NOT_CONNECTED = 0x40,
    PDU_ERR_CLL_NOT_STARTED = 0x41,
    PDU_ERR_INVALID_PARAMETERS = 0x50,
    PDU_ERR_INVALID_HANDLE = 0x60,
    PDU_ERR_VALUE_NOT_SUPPORTED = 0x61,
    PDU_ERR_ID_NOT_SUPPORTED = 0x62,
    PDU_ERR_COMPARAM_NOT_SUPPORTED = 0x63,
    PDU_ERR_COMPARAM_LOCKED = 0x64,
    PDU_ERR_TX_QUEUE_FULL = 0x70,
    PDU_ERR_EVENT_QUEUE_EMPTY = 0x71,
    PDU_ERR_VOLTAGE_NOT_SUPPORTED = 0x80,
    PDU_ERR_MUX_RSC_NOT_SUPPORTED = 0x81,
    PDU_ERR_CABLE_UNKNOWN = 0x82,
    PDU_ERR_NO_CABLE_DETECTED = 0x83,
    PDU_ERR_CLL_CONNECTED = 0x84,
    PDU_ERR_TEMPPARAM_NOT_ALLOWED = 0x90,
    PDU_ERR_RSC_LOCKED = 0xA0,
    PDU_ERR_RSC_LOCKED_BY_OTHER_CLL = 0xA1,
    PDU_ERR_RSC_NOT_LOCKED = 0xA2,
    PDU_ERR_MODULE_NOT_CONNECTED = 0xA3,
    PDU_ERR_API_SW_OUT_OF_DATE = 0xA4,
    PDU_ERR_MODULE_FW_OUT_OF_DATE = 0xA5,
    PDU_ERR_PIN_NOT_CONNECTED = 0xA6,
    PDU_ERR_DEVICE_IN_USE = 0x900,  /* not in the standard */
    PDU_ERR_ARRAY_TOO_SMALL = 0x950 /* not in the standard; from PDUGetEventItems only */
};

/* Item types: the first field of every item says which structure it is, or what its pData points to. */
typedef UNUM32 T_PDU_IT;
enum
{
    PDU_IT_IO_UNUM32 = 0x1000,               /* PDU_DATA_ITEM with a UNUM32 */
    PDU_IT_IO_PROG_VOLTAGE = 0x1001,         /* PDU_DATA_ITEM with PDU_IO_PROG_VOLTAGE_DATA */
    PDU_IT_IO_BYTEARRAY = 0x1002,            /* PDU_DATA_ITEM with PDU_IO_BYTEARRAY_DATA */
    PDU_IT_IO_FILTER = 0x1003,               /* PDU_DATA_ITEM with PDU_IO_FILTER_LIST */
    PDU_IT_IO_EVENT_QUEUE_PROPERTY = 0x1004, /* PDU_DATA_ITEM with PDU_IO_EVENT_QUEUE_PROPERTY_DATA */
    PDU_IT_RSC_STATUS = 0x1100,              /* PDU_RSC_STATUS_ITEM */
    PDU_IT_PARAM = 0x1200,                   /* PDU_PARAM_ITEM */
    PDU_IT_RESULT = 0x1300,                  /* PDU_EVENT_ITEM with PDU_RESULT_DATA */
    PDU_IT_STATUS = 0x1301,                  /* PDU_EVENT_ITEM with PDU_STATUS_DATA */
    PDU_IT_ERROR = 0x1302,                   /* PDU_EVENT_ITEM with PDU_ERROR_DATA */
    PDU_IT_INFO = 0x1303,                    /* PDU_EVENT_ITEM with PDU_INFO_DATA */
    PDU_IT_RSC_ID = 0x1400,                  /* PDU_RSC_ID_ITEM */
    PDU_IT_RSC_CONFLICT = 0x1500,            /* PDU_RSC_CONFLICT_ITEM */
    PDU_IT_MODULE_ID = 0x1600,               /* PDU_MODULE_ITEM */
    PDU_IT_UNIQUE_RESP_ID_TABLE = 0x1700     /* PDU_UNIQUE_RESP_ID_TABLE_ITEM */
};

/* ComPrimitive types. */
typedef UNUM32 T_PDU_COPT;
enum
{
    PDU_COPT_STARTCOMM = 0x8001,
    PDU_COPT_STOPCOMM = 0x8002,
    PDU_COPT_UPDATEPARAM = 0x8003,
    PDU_COPT_SENDRECV = 0x8004,
    PDU_COPT_DELAY = 0x8005,
    PDU_COPT_RESTORE_PARAM = 0x8006
};

/* The kinds of object that have a short name and an id. */
typedef UNUM32 T_PDU_OBJT;
enum
{
    PDU_OBJT_PROTOCOL = 0x8021,
    PDU_OBJT_BUSTYPE = 0x8022,
    PDU_OBJT_IO_CTRL = 0x8023,
    PDU_OBJT_COMPARAM = 0x8024,
    PDU_OBJT_PINTYPE = 0x8025,
    PDU_OBJT_RESOURCE = 0x8026
};

/* The states of a ComPrimitive, a ComLogicalLink and a module. */
typedef UNUM32 T_PDU_STATUS;
enum
{
    PDU_COPST_IDLE = 0x8010,
    PDU_COPST_EXECUTING = 0x8011,
    PDU_COPST_FINISHED = 0x8012,
    PDU_COPST_CANCELLED = 0x8013,
    PDU_COPST_WAITING = 0x8014,
    PDU_CLLST_OFFLINE = 0x8050,
    PDU_CLLST_ONLINE = 0x8051,
    PDU_CLLST_COMM_STARTED = 0x8052,
    PDU_MODST_READY = 0x8060,
    PDU_MODST_NOT_READY = 0x8061,
    PDU_MODST_NOT_AVAIL = 0x8062,
    PDU_MODST_AVAIL = 0x8063
};

/* The codes of an information item. */
typedef UNUM32 T_PDU_INFO;
enum
{
    PDU_INFO_MODULE_LIST_CHG = 0x8070,
    PDU_INFO_RSC_LOCK_CHG = 0x8071,
    PDU_INFO_PHYS_COMPARAM_CHG = 0x8072
};

/* The codes of an error item. */
typedef UNUM32 T_PDU_ERR_EVT;
enum
{
    PDU_ERR_EVT_NOERROR = 0x000,
    PDU_ERR_EVT_FRAME_STRUCT = 0x100,
    PDU_ERR_EVT_TX_ERROR = 0x101,
    PDU_ERR_EVT_TESTER_PRESENT_ERROR = 0x102,
    PDU_ERR_EVT_RX_TIMEOUT = 0x103,
    PDU_ERR_EVT_RX_ERROR = 0x104,
    PDU_ERR_EVT_PROT_ERR = 0x105,
    PDU_ERR_EVT_LOST_COMM_TO_VCI = 0x106,
    PDU_ERR_EVT_VCI_HARDWARE_FAULT = 0x107,
    PDU_ERR_EVT_INIT_ERROR = 0x108,
    PDU_ERR_EVT_RSC_LOCKED = 0x109
};

/* Why the event callback is called. */
typedef UNUM32 T_PDU_EVT_DATA;
enum
{
    PDU_EVT_DATA_AVAILABLE = 0x801,
    PDU_EVT_DATA_LOST = 0x802 /* never sent by this library */
};

/* Message filter types. */
typedef UNUM32 T_PDU_FILTER;
enum
{
    PDU_FLT_PASS = 0x01,
    PDU_FLT_BLOCK = 0x02,
    PDU_FLT_PASS_UUDT = 0x11,
    PDU_FLT_BLOCK_UUDT = 0x12
};

/* What an event queue does when it is full. */
typedef UNUM32 T_PDU_QUEUE_MODE;
enum
{
    PDU_QUE_UNLIMITED = 0, /* it grows */
    PDU_QUE_LIMITED = 1,   /* it drops the new item */
    PDU_QUE_CIRCULAR = 2   /* it drops the oldest item */
};

/* ComParam data types: what pComParamData points to. */
typedef UNUM32 T_PDU_PT;
enum
{
    PDU_PT_UNUM8 = 0x101,
    PDU_PT_SNUM8 = 0x102,
    PDU_PT_UNUM16 = 0x103,
    PDU_PT_SNUM16 = 0x104,
    PDU_PT_UNUM32 = 0x105,
    PDU_PT_SNUM32 = 0x106,
    PDU_PT_BYTEFIELD = 0x107,   /* PDU_PARAM_BYTEFIELD_DATA */
    PDU_PT_STRUCTFIELD = 0x108, /* PDU_PARAM_STRUCTFIELD_DATA */
    PDU_PT_LONGFIELD = 0x109    /* PDU_PARAM_LONGFIELD_DATA */
};

/* ComParam classes. */
typedef UNUM32 T_PDU_PC;
enum
{
    PDU_PC_TIMING = 1,
    PDU_PC_INIT = 2,
    PDU_PC_COM = 3,
    PDU_PC_ERRHDL = 4,
    PDU_PC_BUSTYPE = 5,
    PDU_PC_UNIQUE_ID = 6,
    PDU_PC_TESTER_PRESENT = 7
};

/* The entry types of a struct field. */
typedef UNUM32 T_PDU_CPST;
enum
{
    PDU_CPST_SESSION_TIMING = 1, /* PDU_PARAM_STRUCT_SESS_TIMING */
    PDU_CPST_ACCESS_TIMING = 2,  /* PDU_PARAM_STRUCT_ACCESS_TIMING */
    PDU_CPST_SCHEDULER = 3,      /* PDU_PARAM_STRUCT_SCHEDULER; not in the standard */
    PDU_CPST_INIT_HANDSHAKE = 4  /* PDU_PARAM_STRUCT_INIT_HANDSHAKE; not in the standard */
};

#endif
