/* The codes and structures of the runtime management API; its functions are in qorn/RuntimeApi.h.
 *
 * Where a function takes a size beside a list, the list is the head of the caller's buffer: the library places the
 * entries behind it and points the head at them. Elsewhere the caller points the list at entries of its own. */
#ifndef QORN_RUNTIME_TYPES_H
#define QORN_RUNTIME_TYPES_H

#include "qorn/Types.h"
#include "qorn/VCITypes.h"

#include <stddef.h>

/* Results. Codes of the device services that have no counterpart here also reach the caller. */
QORN_ENUM(QUV_RT_RESULT){
    QUV_RT_NO_ERROR = 0,
    QUV_RT_ERR_NOT_CONSTRUCTED = 0x50000001,
    QUV_RT_ERR_INVALID_HANDLE = 0x50000002,
    QUV_RT_ERR_INVALID_ARGUMENT = 0x50000003,
    QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE = 0x50000004, /* the size argument holds the size needed */
    QUV_RT_ERR_GENERAL = 0x50000005,
    QUV_RT_ERR_INTERAL = 0x50000006, /* an internal error; the spelling is part of the API */
    QUV_RT_ERR_API_NOT_AVAILABLE = 0x50000007,
    QUV_RT_ERR_STATUS_QUEUE_EMPTY = 0x50000008,
    QUV_RT_ERR_ALREADY_CONNECTED_SAME_IF = 0x50002002,
    QUV_RT_ERR_VCI_SN_NOT_FOUND = 0x50002003,
    QUV_RT_ERR_IF_NOT_FOUND = 0x50002004,
    QUV_RT_ERR_DEVICE_IN_USE = 0x50002005,
    QUV_RT_ERR_NOT_CONNECTED = 0x50002006,
    QUV_RT_ERR_WRONG_MODULE_TYPE = 0x5000200C,
    QUV_RT_ERR_COMMUNICATION_LOST = 0x5000200E,
    QUV_RT_ERR_INSUFFICIENT_SPACE = 0x5000A001,
    QUV_RT_ERR_CONFIG_ITEM_REFUSED = 0x5000C001,
    QUV_RT_ERR_CONFIG_VALUE_REFUSED = 0x5000C002,
    QUV_RT_ERR_AP_STATE_NOT_AVAILABLE = 0x5000C003,
    QUV_RT_ERR_FIRMWARE_UP_TO_DATE = 0x5000E001,
};

QORN_ENUM(QUV_RT_HANDLE_VALUE){
    QUV_RT_SYSTEM_HANDLE = 0xFFFFFFFF, /* the runtime as a whole, or a VCI that is named by its serial number */
};

/* Event types, which are also the bits of an event mask. The types 4, 8, 0x20 and 0x80 are the device's own. */
QORN_ENUM(QUV_RT_EVENT_TYPE){
    QUV_RT_SYS_EVT = 0x001,         QUV_RT_CON_MGT_EVT = 0x002, QUV_RT_AP_EVT = 0x010,
    QUV_RT_VCI_CON_MGT_EVT = 0x040, QUV_RT_CFG_EVT = 0x100,     QUV_RT_CLIENT_INFO_EVT = 0x200,
    QUV_RT_A2D_EVT = 0x400,         QUV_RT_ALL_EVENTS = 0x7FF, /* a mask may have no other bit */
};

/* Sub-events, each of the type named beside it. */
QORN_ENUM(QUV_RT_SUB_EVENT){
    QUV_RT_SYS_EVT_DEVICE_STATE = 1,          /* QUV_RT_SYS_EVT */
    QUV_RT_SYS_EVT_FATAL_INTERNAL_ERROR = 2,  /* QUV_RT_SYS_EVT */
    QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION = 1, /* QUV_RT_CON_MGT_EVT */
    QUV_RT_AP_EVT_WIFI_CHANGE_STATE = 6,      /* QUV_RT_AP_EVT */
    QUV_RT_CON_EVT_PC_CONN = 1,               /* QUV_RT_VCI_CON_MGT_EVT */
    QUV_RT_CON_EVT_PC_DISCONN = 2,            /* QUV_RT_VCI_CON_MGT_EVT */
    QUV_RT_CFG_EVT_INTERFACE_CHANGE = 5,      /* QUV_RT_CFG_EVT */
    QUV_RT_CLIENT_INFO_EVT_PROGRESS = 1,      /* QUV_RT_CLIENT_INFO_EVT */
    QUV_RT_A2D_EVT_SAMPLES_QUEUED = 1,        /* QUV_RT_A2D_EVT */
};

/* Called on the library's callback thread. */
typedef void (*QUV_RT_EVENT_CALLBACK)(UNUM32 hVCI, UNUM32 uiEventType, UNUM32 uiSubEventType, void* pTag);

QORN_ENUM(QUV_RT_LOG_LEVEL){
    QUV_RT_LEVEL_INFO = 0,
    QUV_RT_LEVEL_WARN = 1,
    QUV_RT_LEVEL_ERROR = 2,
    QUV_RT_LEVEL_PRODUCT = 3,
};

QORN_ENUM(QUV_RT_LOG_CATEGORY){
    QUV_RT_CATEGORY_VEHICLE = 0,   QUV_RT_CATEGORY_WIFI = 1,    QUV_RT_CATEGORY_UPDATE = 2,
    QUV_RT_CATEGORY_POWER_MGT = 3, QUV_RT_CATEGORY_SESSION = 4,
};

typedef struct QUV_RT_ERROR_INFO
{
    UNUM32 uiCode;
    char szText[4096];
} QUV_RT_ERROR_INFO;

/* Discovery, connection and versions */

QORN_ENUM(QUV_RT_VCI_STATE){
    QUV_RT_STATE_READY = 1,           QUV_RT_STATE_NOT_READY = 2,    QUV_RT_STATE_FW_OUT_OF_DATE = 3,
    QUV_RT_STATE_DLL_OUT_OF_DATE = 4, QUV_RT_STATE_UNDETERMINED = 5,
};

/* The bits that QuvRtGetConStatus reports. */
QORN_ENUM(QUV_RT_CON_STATUS){
    QUV_RT_CON_USB_POWER = 0x1,
    QUV_RT_CON_PENDANT_PRESENT = 0x2,
    QUV_RT_CON_EXTERNAL_POWER = 0x4,
};

typedef struct QUV_RT_VCI_ITEM
{
    UNUM32 uiState; /* a QUV_RT_VCI_STATE */
    UNUM32 uiSerialNumber;
    UNUM32 uiInterfaces; /* VCI_IF_TYPE bits */
    UNUM32 uiModuleType;
    char szBrand[256];
} QUV_RT_VCI_ITEM;

typedef struct QUV_RT_VCI_ITEM_LIST
{
    UNUM32 uiCount;
    QUV_RT_VCI_ITEM* pItems;
} QUV_RT_VCI_ITEM_LIST;

typedef struct QUV_RT_SESSION_ITEM
{
    UNUM8 ucOwner; /* 1 for the VCI's owner session */
    UNUM8 reserved[7];
    UNUM32 uiIfType; /* a VCI_IF_TYPE */
    char szName[256];
    char szConnectTime[256];
} QUV_RT_SESSION_ITEM;

typedef struct QUV_RT_VCI_INFO
{
    char szEthernetAddress[256];
    char szWirelessAddress[256];
    char szBluetoothAddress[256];
    char szUsbAddress[256];
    UNUM32 uiSessionCount;
    QUV_RT_SESSION_ITEM* pSessions;
} QUV_RT_VCI_INFO;

typedef struct QUV_RT_VERSION_ITEM
{
    char szName[256];
    UNUM32 uiVersion;
    UNUM32 uiDate;
} QUV_RT_VERSION_ITEM;

typedef struct QUV_RT_VERSION_ITEM_LIST
{
    UNUM32 uiCount;
    QUV_RT_VERSION_ITEM* pItems;
} QUV_RT_VERSION_ITEM_LIST;

/* In the buffer there follow the host list, its items, the VCI list and its items. */
typedef struct QUV_RT_VERSION_INFO
{
    QUV_RT_VERSION_ITEM_LIST* pHostList;
    QUV_RT_VERSION_ITEM_LIST* pVciList;
} QUV_RT_VERSION_INFO;

/* Configuration */

/* The ids of QUV_RT_CONFIG_ITEM. A value that the device does not have reads as "not active". */
QORN_ENUM(QUV_RT_CONFIG_ID){
    QUV_RT_CFG_SERIAL_NUMBER = 1,    /* read-only */
    QUV_RT_CFG_DATE_TIME = 2,        /* read-only */
    QUV_RT_CFG_FACTORY_DEFAULTS = 3, /* write-only */
    QUV_RT_CFG_USB_ADDRESS = 4,      /* read-only */
    QUV_RT_CFG_USB_MASK = 5,         /* read-only */
    QUV_RT_CFG_USB_HW_ADDRESS = 6,   /* read-only */
    QUV_RT_CFG_ETH_ENABLE = 7,       /* "enable", "disable" */
    QUV_RT_CFG_ETH_ADDRESS = 8,
    QUV_RT_CFG_ETH_MASK = 9,
    QUV_RT_CFG_ETH_HW_ADDRESS = 10, /* read-only */
    QUV_RT_CFG_ETH_DHCP = 11,       /* "dynamic", "static" */
    QUV_RT_CFG_WIFI_ENABLE = 12,    /* "enable", "disable", "off" */
    QUV_RT_CFG_WIFI_ADDRESS = 13,
    QUV_RT_CFG_WIFI_MASK = 14,
    QUV_RT_CFG_WIFI_HW_ADDRESS = 15, /* read-only */
    QUV_RT_CFG_WIFI_DHCP = 16,       /* "dynamic", "static" */
    QUV_RT_CFG_WIFI_MODE = 17,       /* "managed", "Ad-Hoc", "point-to-point", "point-to-point-AP" */
    QUV_RT_CFG_WIFI_SSID = 18,
    QUV_RT_CFG_WIFI_PASSPHRASE = 19,
    QUV_RT_CFG_WIFI_AUTHENTICATION = 20,   /* "WPA", "WPA2", "OPEN", "SHARED"; the last two read as "Open", "Shared" */
    QUV_RT_CFG_WIFI_ENCRYPTION = 21,       /* "TKIP", "AES-CCMP", "WEP", "NONE" */
    QUV_RT_CFG_WIFI_ENCRYPTION_LEVEL = 22, /* "NONE", "64", "128", "256" */
    QUV_RT_CFG_WIFI_CHANNEL = 26,          /* "Auto Channel", "1" to "11" */
    QUV_RT_CFG_WIFI_GATEWAY = 28,
    QUV_RT_CFG_WIFI_GATEWAY_MASK = 29,
    QUV_RT_CFG_ETH_GATEWAY = 30,
    QUV_RT_CFG_ETH_GATEWAY_MASK = 31,
    QUV_RT_CFG_SELF_TEST_MODE = 32, /* write-only */
    QUV_RT_CFG_SD_CARD = 33,        /* read-only */
};

typedef struct QUV_RT_CONFIG_ITEM
{
    UNUM32 uiId; /* a QUV_RT_CONFIG_ID */
    char szValue[256];
} QUV_RT_CONFIG_ITEM;

typedef struct QUV_RT_CONFIG_ITEM_LIST
{
    UNUM32 uiCount;
    QUV_RT_CONFIG_ITEM* pItems;
} QUV_RT_CONFIG_ITEM_LIST;

/* LEDs, speaker and pendant */

QORN_ENUM(QUV_RT_LED_CONTROL){
    QUV_RT_LED_OFF = 1,
    QUV_RT_LED_ON = 2,
    QUV_RT_LED_BLINK = 3,
};

/* For the speaker of the VCI and that of the pendant. */
QORN_ENUM(QUV_RT_SPEAKER_CONTROL){
    QUV_RT_SPEAKER_OFF = 1,
    QUV_RT_SPEAKER_ON = 2,
    QUV_RT_SPEAKER_ONE_SHOT = 3,
    QUV_RT_SPEAKER_REPEAT = 4,
};

QORN_ENUM(QUV_RT_PEND_BLINK_CONTROL){
    QUV_RT_PEND_BLINK_OFF = 1,
    QUV_RT_PEND_BLINK_ON = 2,
};

/* Positions in the array of QUV_RT_PENDANT_LED. */
QORN_ENUM(QUV_RT_PEND_LED_INDEX){
    QUV_RT_PEND_LED_ORANGE = 0,
    QUV_RT_PEND_LED_GREEN = 1,
    QUV_RT_PEND_LED_COUNT = 2,
};

/* Counts from 0, unlike QUV_RT_LED_CONTROL. */
QORN_ENUM(QUV_RT_PEND_LED_CONTROL){
    QUV_RT_PEND_LED_OFF = 0,
    QUV_RT_PEND_LED_ON = 1,
    QUV_RT_PEND_LED_BLINK = 2,
};

/* The seven-segment display: 1 lights a segment. */
typedef struct QUV_RT_PENDANT_DISP
{
    UNUM32 uiSegA;
    UNUM32 uiSegB;
    UNUM32 uiSegC;
    UNUM32 uiSegD;
    UNUM32 uiSegE;
    UNUM32 uiSegF;
    UNUM32 uiSegG;
    UNUM32 uiSegDecPoint;
} QUV_RT_PENDANT_DISP;

typedef struct QUV_RT_PENDANT_LED
{
    UNUM32 uiLedValid;     /* 1: this LED is to be set, or was read */
    UNUM32 uiLedCtrl;      /* a QUV_RT_PEND_LED_CONTROL */
    UNUM32 uiLedBlinkFreq; /* 1 to 10 */
} QUV_RT_PENDANT_LED;

/* Power, programming voltage and analogue inputs */

QORN_ENUM(QUV_RT_SHUTDOWN_MODE){
    QUV_RT_POWER_OFF = 1,
    QUV_RT_REBOOT = 2,
};

QORN_ENUM(QUV_RT_WAKEUP_SOURCE){
    QUV_RT_WAKEUP_PENDANT = 0x01,       QUV_RT_WAKEUP_NETWORK = 0x02,         QUV_RT_WAKEUP_TEMPERATURE = 0x04,
    QUV_RT_WAKEUP_NET_FT = 0x08,        QUV_RT_WAKEUP_NET_CAN_PRI_UBP = 0x10, QUV_RT_WAKEUP_NET_CAN_SEC = 0x20,
    QUV_RT_WAKEUP_NET_J1850_PWM = 0x40,
};

QORN_ENUM(QUV_RT_VPP_CONTROL){
    QUV_RT_VPP_OFF = 1,
    QUV_RT_VPP_ON = 2,
    QUV_RT_VPP_GROUND = 3,
};

QORN_ENUM(QUV_RT_STREAM_COMMAND){
    QUV_RT_STREAM_START = 1,
    QUV_RT_STREAM_STOP = 2,
};

/* One streamed sample, as the device sends it. */
typedef struct QUV_RT_AD_STREAM_ITEM
{
    UNUM32 uiTag;
    SNUM32 iValue;
} QUV_RT_AD_STREAM_ITEM;

typedef struct QUV_RT_AD_STREAM_ITEM_LIST
{
    UNUM32 uiCount;
    QUV_RT_AD_STREAM_ITEM* pItems;
} QUV_RT_AD_STREAM_ITEM_LIST;

/* The caller chooses the pin (1 to 20); the device supplies the other two. */
typedef struct QUV_RT_PIN_VOLTAGE_ITEM
{
    UNUM32 uiPin;
    SNUM32 iVoltage;
    UNUM32 uiQualifier;
} QUV_RT_PIN_VOLTAGE_ITEM;

typedef struct QUV_RT_PIN_VOLTAGE_LIST
{
    UNUM32 uiCount;
    QUV_RT_PIN_VOLTAGE_ITEM* pItems;
} QUV_RT_PIN_VOLTAGE_LIST;

/* Wi-Fi */

QORN_ENUM(QUV_RT_AP_INTERFACE_STATE){
    QUV_RT_AP_ENABLED = 1,
    QUV_RT_AP_DISABLED = 2,
};

QORN_ENUM(QUV_RT_AP_MODE){
    QUV_RT_AP_MODE_MANAGED = 1,
    QUV_RT_AP_MODE_POINT_TO_POINT = 2,
    QUV_RT_AP_MODE_AD_HOC = 3,
    QUV_RT_AP_MODE_POINT_TO_POINT_AP = 4,
};

/* A field without data is 0. */
typedef struct QUV_RT_AP_STATE_ITEM
{
    UNUM32 uiEnabled;      /* a QUV_RT_AP_INTERFACE_STATE */
    UNUM32 uiMode;         /* a QUV_RT_AP_MODE */
    UNUM32 uiState;        /* the VCI's access-point state plus 1 */
    UNUM32 uiQualityLevel; /* 1 to 4 */
    UNUM32 uiLinkQuality;
    UNUM32 uiNoiseLevel;
    UNUM32 uiSignalLevel;
} QUV_RT_AP_STATE_ITEM;

typedef struct QUV_RT_AP_ITEM
{
    char szAddress[256];
    char szEssid[256];
    char szFrequency[256];
    char szChannel[256];
    char szSignalLevel[256];
    char szNoiseLevel[256];
    char szQuality[256];
    char szMode[256];
} QUV_RT_AP_ITEM;

typedef struct QUV_RT_AP_ITEM_LIST
{
    UNUM32 uiCount;
    QUV_RT_AP_ITEM* pItems;
} QUV_RT_AP_ITEM_LIST;

/* One Wi-Fi adapter, as the identification service describes it. The library passes the bytes on unread. */
typedef struct QUV_RT_ADAPT_INFO_ITEM
{
    UNUM8 data[268];
} QUV_RT_ADAPT_INFO_ITEM;

typedef struct QUV_RT_ADAPT_INFO_LIST
{
    UNUM32 uiCount;
    QUV_RT_ADAPT_INFO_ITEM* pItems;
} QUV_RT_ADAPT_INFO_LIST;

/* Applications */

typedef struct QUV_RT_APP_STATUS
{
    UNUM32 uiStatus;
    SNUM32 iErrorNo;
    UNUM32 uiCompNumber;
    UNUM32 uiReserved;
    UNUM32 uiCompTimeout;
} QUV_RT_APP_STATUS;

typedef struct QUV_RT_APP_VCI_ITEM
{
    UNUM32 uiHandle;
    char szName[256];
    UNUM32 uiVersion;
    UNUM32 uiDate;
    UNUM32 uiStatus;
} QUV_RT_APP_VCI_ITEM;

typedef struct QUV_RT_APP_VCI_ITEM_LIST
{
    UNUM32 uiCount;
    QUV_RT_APP_VCI_ITEM* pItems;
} QUV_RT_APP_VCI_ITEM_LIST;

/* The library never fills this list. */
typedef struct QUV_RT_APP_PC_ITEM_LIST
{
    UNUM32 uiCount;
    void* pItems;
} QUV_RT_APP_PC_ITEM_LIST;

/* Client information: named blocks that a client keeps on the device */

/* Counts from 1, unlike VCI_HOST_INFO_LOCATION. */
QORN_ENUM(QUV_RT_CLIENT_LOCATION){
    QUV_RT_LOCATION_PRIMARY = 1,
    QUV_RT_LOCATION_SECONDARY = 2,
};

QORN_ENUM(QUV_RT_STORE_OPTION){
    QUV_RT_STORE_REPLACE = 1,
    QUV_RT_STORE_APPEND = 2,
};

QORN_ENUM(QUV_RT_TRANSFER_STATE){
    QUV_RT_TRANSFER_QUEUED = 1,
    QUV_RT_TRANSFER_IN_PROGRESS = 2,
    QUV_RT_TRANSFER_FINISHED = 3,
    QUV_RT_TRANSFER_FAILED = 4,
};

/* The state of one transfer, which moves in chunks of 2 MiB. */
typedef struct QUV_RT_CLIENT_ACCESS_ITEM
{
    UNUM32 hTransfer;
    UNUM32 uiState; /* a QUV_RT_TRANSFER_STATE */
    UNUM32 uiError; /* the result of a failed transfer, otherwise 0 */
    UNUM32 uiChunksDone;
    UNUM32 uiChunksTotal;
    UNUM32 uiTimestamp; /* VCI time of the last change */
} QUV_RT_CLIENT_ACCESS_ITEM;

typedef struct QUV_RT_CLIENT_INFO_ITEM
{
    UNUM32 uiLocation; /* a QUV_RT_CLIENT_LOCATION */
    char szName[256];
    UNUM32 uiSize;
} QUV_RT_CLIENT_INFO_ITEM;

typedef struct QUV_RT_CLIENT_INFO_LIST
{
    UNUM32 uiCount;
    QUV_RT_CLIENT_INFO_ITEM* pItems;
} QUV_RT_CLIENT_INFO_LIST;

/* The device's four storage figures. A block stored in the primary location may exceed neither the first nor the
 * third. */
typedef struct QUV_RT_CLIENT_SPACE
{
    UNUM32 uiValues[4];
} QUV_RT_CLIENT_SPACE;

#ifdef __cplusplus
static_assert(sizeof(QUV_RT_ERROR_INFO) == 4100);
static_assert(sizeof(QUV_RT_VCI_ITEM) == 272);
static_assert(sizeof(QUV_RT_SESSION_ITEM) == 524 && offsetof(QUV_RT_SESSION_ITEM, uiIfType) == 8);
static_assert(offsetof(QUV_RT_VCI_INFO, uiSessionCount) == 1024);
static_assert(sizeof(QUV_RT_VERSION_ITEM) == 264);
static_assert(sizeof(QUV_RT_CONFIG_ITEM) == 260);
static_assert(sizeof(QUV_RT_PENDANT_DISP) == 32 && sizeof(QUV_RT_PENDANT_LED) == 12);
static_assert(sizeof(QUV_RT_AD_STREAM_ITEM) == 8 && sizeof(QUV_RT_PIN_VOLTAGE_ITEM) == 12);
static_assert(sizeof(QUV_RT_AP_STATE_ITEM) == 28 && sizeof(QUV_RT_AP_ITEM) == 2048);
static_assert(sizeof(QUV_RT_ADAPT_INFO_ITEM) == 268);
static_assert(offsetof(QUV_RT_APP_STATUS, uiCompTimeout) == 16);
static_assert(sizeof(QUV_RT_CLIENT_ACCESS_ITEM) == 24 && sizeof(QUV_RT_CLIENT_SPACE) == 16);
static_assert(sizeof(QUV_RT_CLIENT_INFO_ITEM) == 264 && offsetof(QUV_RT_CLIENT_INFO_ITEM, uiSize) == 260);
#if __SIZEOF_POINTER__ == 4
static_assert(sizeof(QUV_RT_VCI_ITEM_LIST) == 8 && sizeof(QUV_RT_VCI_INFO) == 1032);
static_assert(sizeof(QUV_RT_VERSION_INFO) == 8 && sizeof(QUV_RT_VERSION_ITEM_LIST) == 8);
static_assert(sizeof(QUV_RT_CONFIG_ITEM_LIST) == 8 && sizeof(QUV_RT_CLIENT_INFO_LIST) == 8);
static_assert(sizeof(QUV_RT_AD_STREAM_ITEM_LIST) == 8 && sizeof(QUV_RT_PIN_VOLTAGE_LIST) == 8);
static_assert(sizeof(QUV_RT_AP_ITEM_LIST) == 8 && sizeof(QUV_RT_APP_VCI_ITEM_LIST) == 8);
#endif
#endif

#endif
