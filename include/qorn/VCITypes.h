/* The codes and structures of the VCI management API; its functions are in qorn/VCIApi.h.
 *
 * A list structure is the head of a buffer that the caller supplies: the library places the entries behind the head
 * and points the head at them. Every text field ends with a NUL; a longer text is cut. */
#ifndef QORN_VCI_TYPES_H
#define QORN_VCI_TYPES_H

#include "qorn/Types.h"

#include <stddef.h>

/* Results. Codes of the D-PDU API, of the transport and of the device services also reach the caller. */
QORN_ENUM(VCI_RESULT){
    VCI_NO_ERROR = 0,
    VCI_GENERAL_FAILURE = 0x10000001,
    VCI_INVALID_VCI_HANDLE = 0x10000002,
    VCI_INSUFFICIENT_ACCESS_RIGHTS = 0x10000003,
    VCI_INVALID_PARAMETER = 0x10000004,
    VCI_ERROR_INTERNAL = 0x10000005,
    VCI_VCIAPI_NOT_CONSTRUCTED = 0x10000006,
    VCI_NO_RESPONSE_FROM_HOST = 0x10000007,
    VCI_DEVICE_IN_USE = 0x10000008,
    VCI_INSUFFICIENT_BUFFER_SIZE = 0x10000009, /* the size argument holds the size needed */
    VCI_INSUFFICIENT_MEMORY = 0x1000000A,
};

QORN_ENUM(VCI_HANDLE_VALUE){
    VCI_HANDLE_UNDEF = 0xFFFFFFFF, /* no VCI; in VCIRegisterEventCallback, the system as a whole */
};

/* The interfaces over which a VCI is reached. Each is one bit, so that a UNUM32 holds a set of them. */
QORN_ENUM(VCI_IF_TYPE){
    VCI_IF_NONE = 0,        VCI_IF_ETHERNET = 0x01, VCI_IF_USB = 0x02,
    VCI_IF_WIRELESS = 0x04, VCI_IF_LOCAL = 0x08,    VCI_IF_BLUETOOTH = 0x10,
};

/* The device services may also report the states 2 to 4, which count as not ready. */
QORN_ENUM(VCI_MODULE_STATE){
    VCI_MODULE_STATE_NONE = 0,
    VCI_MODULE_STATE_READY = 1,
    VCI_MODULE_STATE_FW_OUT_OF_DATE = 5,  /* the firmware is older than the library supports */
    VCI_MODULE_STATE_DLL_OUT_OF_DATE = 6, /* the firmware is newer than the library supports */
    VCI_MODULE_STATE_UNDETERMINED = 7,
};

/* The device has the LEDs 1 to 5. */
QORN_ENUM(VCI_LED_IDS){
    VCI_LED_1 = 1, VCI_LED_2 = 2, VCI_LED_3 = 3, VCI_LED_4 = 4, VCI_LED_5 = 5, VCI_LED_6 = 6, VCI_LED_7 = 7,
};

QORN_ENUM(VCI_LED_CONTROL){
    VCI_LED_OFF = 1,
    VCI_LED_ON = 2,
};

QORN_ENUM(VCI_AUDIO_ITEM){
    VCI_SPEAKER_INTERNAL = 1,
    VCI_SPEAKER_EXTERNAL = 2,
};

/* The state of the programming voltage. VCISetVpp accepts on and off. */
QORN_ENUM(VCI_VPP_ID){
    VCI_VPP_UNKNOWN = 0,
    VCI_VPP_ON = 1,
    VCI_VPP_OFF = 2,
    VCI_VPP_GROUND = 3,
};

/* An analogue channel of the device, numbered from first to last. */
QORN_ENUM(VCI_A2D_ID){
    VCI_A2D_FIRST = 0,
    VCI_A2D_LAST = 19,
};

/* The two places in which the device stores host information. */
QORN_ENUM(VCI_HOST_INFO_LOCATION){
    VCI_HOST_INFO_PRIMARY = 0,
    VCI_HOST_INFO_SECONDARY = 1,
};

/* The events 7 to 9 come from the device or the identification service and are passed on as they are. */
QORN_ENUM(VCI_EVENT_TYPE){
    VCI_EVENT_CONNECTION_LOST = 2,
    VCI_EVENT_VCI_LIST_CHANGED = 4,
    VCI_EVENT_IDENT_CONNECTION_LOST = 6,
    VCI_EVENT_VCI_STATE_CHANGED = 10,
};

/* The library reads no argument of these four types. */
QORN_ENUM(VCI_ACCESS_RIGHTS){VCI_ACCESS_DEFAULT = 0};
QORN_ENUM(VCI_LOG_STYLE){VCI_LOG_STYLE_DEFAULT = 0};
QORN_ENUM(VCI_LOG_LEVEL){VCI_LOG_LEVEL_DEFAULT = 0};
QORN_ENUM(VCI_LOG_TYPE){VCI_LOG_TYPE_DEFAULT = 0};

/* The ids of VCI_CONFIG_ITEM. A value that the device does not have reads as "not active". */
QORN_ENUM(VCI_CONFIG_ID){
    VCI_CFG_SERIAL_NUMBER = 1, /* read-only */
    VCI_CFG_ETH_ADDRESS = 2,
    VCI_CFG_USB_ADDRESS = 3, /* read-only */
    VCI_CFG_WIFI_ADDRESS = 4,
    VCI_CFG_ETH_MASK = 5,
    VCI_CFG_USB_MASK = 6, /* read-only */
    VCI_CFG_WIFI_MASK = 7,
    VCI_CFG_DATE_TIME = 10,
    VCI_CFG_ETH_DHCP = 11,  /* "dynamic", "static" */
    VCI_CFG_WIFI_DHCP = 12, /* "dynamic", "static" */
    VCI_CFG_WIFI_MODE = 13, /* "managed", "ad-hoc", "point-to-point" */
    VCI_CFG_WIFI_SSID = 14,
    VCI_CFG_ETH_ENABLE = 16,            /* "enable", "disable" */
    VCI_CFG_WIFI_ENABLE = 17,           /* "enable", "disable" */
    VCI_CFG_USB_ENABLE = 18,            /* read-only */
    VCI_CFG_USB_DHCP = 19,              /* read-only */
    VCI_CFG_WIFI_AUTHENTICATION = 23,   /* "WPA", "WPA2", "OPEN", "SHARED" */
    VCI_CFG_WIFI_ENCRYPTION = 24,       /* "TKIP", "AES-CCMP", "WEP", "NONE" */
    VCI_CFG_WIFI_ENCRYPTION_LEVEL = 25, /* "NONE", "64", "128", "256" */
    VCI_CFG_USB_HW_ADDRESS = 26,        /* read-only */
    VCI_CFG_WIFI_HW_ADDRESS = 27,       /* read-only */
    VCI_CFG_ETH_HW_ADDRESS = 28,        /* read-only */
};

/* Positions in VCI_VERSION_INFO. The other lists are empty. */
QORN_ENUM(VCI_VERSION_LIST_ID){
    VCI_VERSION_LIST_CLIENT = 1,   /* the library and the identification service */
    VCI_VERSION_LIST_FIRMWARE = 4, /* the device's "Firmware" entry */
    VCI_VERSION_LIST_HARDWARE = 6, /* the device's "Hardware" entry */
    VCI_VERSION_LIST_COUNT = 7,
};

enum
{
    VCI_MAX_HOST_INFO_SIZE = 0x100000 /* bytes in one stored blob */
};

/* Called on the library's VCI callback thread. */
typedef void (*VCI_EVENT_CALLBACK)(UNUM32 hVCI, VCI_EVENT_TYPE eventType, void* pTag);

typedef struct VCI_VERSION_ITEM
{
    char szName[128];
    UNUM32 uiVersion; /* a byte for each component, the last one lowest */
    UNUM32 uiDate;
} VCI_VERSION_ITEM;

typedef struct VCI_VERSION_LIST
{
    UNUM32 uiCount;
    VCI_VERSION_ITEM* pItems;
} VCI_VERSION_LIST;

typedef struct VCI_VERSION_INFO
{
    VCI_VERSION_LIST lists[VCI_VERSION_LIST_COUNT];
} VCI_VERSION_INFO;

typedef struct VCI_SESSION_ITEM
{
    UNUM8 ucOwner; /* 1 for the VCI's owner session */
    UNUM8 reserved[3];
    UNUM32 uiSessionId;
    VCI_IF_TYPE eIfType;
    char szName[128];
    char szConnectTime[64];
} VCI_SESSION_ITEM;

/* An address is empty when the VCI is not seen on that interface. */
typedef struct VCI_INFO
{
    char szEthernetAddress[64];
    char szWirelessAddress[64];
    char szUsbAddress[64];
    UNUM8 reserved[44];
    UNUM32 uiSessionCount;
    VCI_SESSION_ITEM* pSessions;
} VCI_INFO;

typedef struct VCI_ITEM
{
    VCI_MODULE_STATE eModuleState;
    UNUM32 uiSerialNumber;
    UNUM32 uiInterfaces; /* VCI_IF_TYPE bits */
    UNUM32 uiModuleType;
} VCI_ITEM;

typedef struct VCI_ITEM_LIST
{
    UNUM32 uiCount;
    VCI_ITEM* pItems;
} VCI_ITEM_LIST;

typedef struct VCI_CONFIG_ITEM
{
    UNUM32 uiId; /* a VCI_CONFIG_ID */
    char szValue[64];
} VCI_CONFIG_ITEM;

typedef struct VCI_CONFIG_LIST
{
    UNUM32 uiCount;
    VCI_CONFIG_ITEM* pItems;
} VCI_CONFIG_LIST;

typedef struct VCI_HOST_INFO_ITEM
{
    VCI_HOST_INFO_LOCATION eLocation;
    char* pszName; /* the names follow the entries in the same buffer */
} VCI_HOST_INFO_ITEM;

typedef struct VCI_HOST_INFO_LIST
{
    UNUM32 uiCount;
    VCI_HOST_INFO_ITEM* pItems;
} VCI_HOST_INFO_LIST;

/* One access point of a wireless scan. */
typedef struct VCI_WIRELESS_INFO_ITEM
{
    char szAddress[32];
    char szEssid[32];
    char szMode[32];
    char szFrequency[32];
    char szChannel[32];
    char szSignalLevel[32];
    char szNoiseLevel[32];
    char szEncryptionKey[32];
    char szBitRate[32];
} VCI_WIRELESS_INFO_ITEM;

typedef struct VCI_WIRELESS_INFO_LIST
{
    UNUM32 uiCount;
    VCI_WIRELESS_INFO_ITEM* pItems;
} VCI_WIRELESS_INFO_LIST;

/* The current wireless connection. */
typedef struct VCI_ACCESS_POINT_RESULTS
{
    char szSsid[128];
    char szMode[128];
    char szBitRate[128];
    char szHardwareId[128];
    char szEncryptionKey[128];
    char szSignalLevel[128];
    char szNoiseLevel[128];
} VCI_ACCESS_POINT_RESULTS;

/* One application, as the device's application service describes it. The library passes the bytes on unread. */
typedef struct VCI_APP_ITEM
{
    UNUM8 data[148];
} VCI_APP_ITEM;

typedef struct VCI_APP_LIST
{
    UNUM32 uiCount;
    VCI_APP_ITEM* pItems;
} VCI_APP_LIST;

typedef struct VCI_AUDIO_STATUS
{
    UNUM32 uiFrequency; /* 0 while the speaker is off */
    UNUM32 reserved[5];
} VCI_AUDIO_STATUS;

/* The library never fills this list. */
typedef struct VCI_REMOTE_IDENT_LIST
{
    UNUM32 uiCount;
    void* pItems;
} VCI_REMOTE_IDENT_LIST;

#ifdef __cplusplus
static_assert(sizeof(VCI_VERSION_ITEM) == 136 && offsetof(VCI_VERSION_ITEM, uiVersion) == 128);
static_assert(sizeof(VCI_SESSION_ITEM) == 0xCC && offsetof(VCI_SESSION_ITEM, szName) == 0x0C);
static_assert(offsetof(VCI_INFO, uiSessionCount) == 0xEC && offsetof(VCI_INFO, pSessions) == 0xF0);
static_assert(sizeof(VCI_ITEM) == 16);
static_assert(sizeof(VCI_CONFIG_ITEM) == 68);
static_assert(sizeof(VCI_WIRELESS_INFO_ITEM) == 288);
static_assert(sizeof(VCI_ACCESS_POINT_RESULTS) == 896);
static_assert(sizeof(VCI_APP_ITEM) == 148);
static_assert(sizeof(VCI_AUDIO_STATUS) == 24);
#if __SIZEOF_POINTER__ == 4
static_assert(sizeof(VCI_VERSION_INFO) == 56);
static_assert(sizeof(VCI_INFO) == 0xF4);
static_assert(sizeof(VCI_ITEM_LIST) == 8 && sizeof(VCI_CONFIG_LIST) == 8 && sizeof(VCI_APP_LIST) == 8);
static_assert(sizeof(VCI_HOST_INFO_LIST) == 8 && sizeof(VCI_HOST_INFO_ITEM) == 8);
static_assert(sizeof(VCI_WIRELESS_INFO_LIST) == 8);
#endif
#endif

#endif
