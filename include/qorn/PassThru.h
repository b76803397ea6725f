/* The SAE J2534-1 pass-thru API, version 04.04, of libqorn4j32.
 *
 * Every function returns STATUS_NOERROR or one of the ERR_ codes; PassThruGetLastError describes the last one.
 *
 * Threads: channels are independent of one another. On one channel, reads and writes may run beside each other and
 * beside one other call, unless that is PassThruDisconnect or sets J1962_PINS. PassThruOpen and PassThruClose must
 * not run beside any other call.
 *
 * Blocking: a call that needs the device waits for its answer, normally one exchange over the loopback interface.
 * Longer waits are named with each function.
 *
 * Loss of the device: once any call has returned ERR_DEVICE_NOT_CONNECTED, so does every call on every channel,
 * except PassThruOpen, PassThruClose and PassThruGetLastError. Close the device and open it again. The call that
 * discovers the loss may itself return ERR_FAILED or ERR_NOT_SUPPORTED. */
#ifndef QORN_PASSTHRU_H
#define QORN_PASSTHRU_H

#include "qorn/Types.h"

/* The standard's "unsigned long" and "long" are 32 bits wide. Where the machine's are too, these are those very
 * types, so that a program written to the standard compiles unchanged. */
#if __SIZEOF_LONG__ == 4
typedef unsigned long J2534_ULONG;
typedef long J2534_LONG;
#else
typedef UNUM32 J2534_ULONG;
typedef SNUM32 J2534_LONG;
#endif

enum J2534_STATUS
{
    STATUS_NOERROR = 0,
    ERR_NOT_SUPPORTED = 1,          /* the device or the channel's protocol cannot do this */
    ERR_INVALID_CHANNEL_ID = 2,     /* no such channel is connected */
    ERR_INVALID_PROTOCOL_ID = 3,    /* unknown ProtocolID */
    ERR_NULL_PARAMETER = 4,         /* a required pointer is null */
    ERR_INVALID_IOCTL_VALUE = 5,    /* a configuration value is out of range */
    ERR_INVALID_FLAGS = 6,          /* a connect flag does not belong to the protocol */
    ERR_FAILED = 7,                 /* any other failure; PassThruGetLastError tells which */
    ERR_DEVICE_NOT_CONNECTED = 8,   /* the device is lost; see the top of this file */
    ERR_TIMEOUT = 9,                /* not all messages were read or written in time */
    ERR_INVALID_MSG = 10,           /* a message's size or content does not suit the protocol */
    ERR_INVALID_TIME_INTERVAL = 11, /* a periodic interval outside 5 to 65535 ms */
    ERR_EXCEEDED_LIMIT = 12,        /* too many filters or periodic messages */
    ERR_INVALID_MSG_ID = 13,        /* no such periodic message is running */
    ERR_DEVICE_IN_USE = 14,         /* the device is already open */
    ERR_INVALID_IOCTL_ID = 15,      /* unknown IoctlID, or one of another protocol */
    ERR_BUFFER_EMPTY = 16,          /* there was nothing to read */
    ERR_BUFFER_FULL = 17,           /* the device's transmit queue is full */
    ERR_BUFFER_OVERFLOW = 18,       /* a received message was lost because the reader fell behind */
    ERR_PIN_INVALID = 19,           /* an unusable pin, or J1962_PINS has not been set yet */
    ERR_CHANNEL_IN_USE = 20,        /* the ProtocolID or its bus is taken */
    ERR_MSG_PROTOCOL_ID = 21,       /* a message's ProtocolID is not the channel's */
    ERR_INVALID_FILTER_ID = 22,     /* no such filter, or a filter type that the protocol lacks */
    ERR_NO_FLOW_CONTROL = 23,       /* a multi-frame ISO 15765 message has no flow-control filter */
    ERR_NOT_UNIQUE = 24,            /* a flow-control filter repeats an identifier of another */
    ERR_INVALID_BAUDRATE = 25,      /* the protocol does not run at that rate */
    ERR_INVALID_DEVICE_ID = 26,     /* no such device is open */
    ERR_ADDRESS_NOT_CLAIMED = 27    /* never returned by this library */
};

/* ProtocolID. From J1850VPW_PS on they are pin-switched: the channel reaches the vehicle only once J1962_PINS is
 * set, and until then most calls on it return ERR_PIN_INVALID. */
QORN_ENUM(J2534_PROTOCOL_ID){
    J1850VPW = 1,
    J1850PWM = 2,
    ISO9141 = 3,
    ISO14230 = 4,
    CAN = 5,
    ISO15765 = 6,
    SCI_A_ENGINE = 7,
    SCI_A_TRANS = 8,
    SCI_B_ENGINE = 9,
    SCI_B_TRANS = 10,
    J1850VPW_PS = 0x8000,
    J1850PWM_PS = 0x8001, /* not supported */
    ISO9141_PS = 0x8002,
    ISO14230_PS = 0x8003,
    CAN_PS = 0x8004,
    ISO15765_PS = 0x8005,
    J2610_PS = 0x8006,
    SW_ISO15765_PS = 0x8007,
    SW_CAN_PS = 0x8008,
    JX_UART_PS = 0x8009,
    FT_CAN_PS = 0x800F,
    FT_ISO15765_PS = 0x8010,
    FGA7274_PS = 0x10000,    /* a variant of ISO 15765 */
    FT_FGA7274_PS = 0x10001, /* the same on the fault-tolerant bus */
    UBP_PS = 0x10002,
};

/* The bits of PassThruConnect's Flags, of TxFlags and of RxStatus. */
QORN_ENUM(J2534_FLAG){
    /* Flags */
    ISO9141_NO_CHECKSUM = 0x00000200,
    CAN_ID_BOTH = 0x00000800,
    ISO9141_K_LINE_ONLY = 0x00001000,

    /* Flags, TxFlags and RxStatus */
    CAN_29BIT_ID = 0x00000100,

    /* TxFlags and RxStatus */
    ISO15765_ADDR_TYPE = 0x00000080,

    /* TxFlags */
    ISO15765_FRAME_PAD = 0x00000040,
    WAIT_P3_MIN_ONLY = 0x00000200,
    SW_CAN_HV_TX = 0x00000400,
    SCI_MODE = 0x00400000,
    SCI_TX_VOLTAGE = 0x00800000,

    /* RxStatus */
    TX_MSG_TYPE = 0x00000001, /* the echo of a transmitted message */
    START_OF_MESSAGE = 0x00000002,
    ISO15765_FIRST_FRAME = 0x00000002,
    RX_BREAK = 0x00000004,
    TX_DONE = 0x00000008,
    TX_INDICATION = 0x00000008,
    ISO15765_PADDING_ERROR = 0x00000010,
    SW_CAN_HV_RX = 0x00010000,
    SW_CAN_HS_RX = 0x00020000,
    FT_ERROR = 0x00020000,
    SW_CAN_NS_RX = 0x00040000,
    J1939_ADDRESS_LOST = 0x00800000,
    J1939_ADDRESS_CLAIMED = 0x01000000,
};

QORN_ENUM(J2534_FILTER_TYPE){
    PASS_FILTER = 1,
    BLOCK_FILTER = 2,
    FLOW_CONTROL_FILTER = 3,
};

/* The two values of Voltage that are no millivolts. */
QORN_ENUM(J2534_VOLTAGE){
    SHORT_TO_GROUND = 0xFFFFFFFE,
    VOLTAGE_OFF = 0xFFFFFFFF,
};

/* IoctlID, with what pInput and pOutput point to. Those marked "device" take a DeviceID, all others a ChannelID. */
QORN_ENUM(J2534_IOCTL_ID){
    GET_CONFIG = 1,     /* in: SCONFIG_LIST, whose values are filled in */
    SET_CONFIG = 2,     /* in: SCONFIG_LIST */
    READ_VBATT = 3,     /* device; out: J2534_ULONG, millivolts */
    FIVE_BAUD_INIT = 4, /* in: SBYTE_ARRAY, the address; out: SBYTE_ARRAY, two key bytes */
    FAST_INIT = 5,      /* in, out: PASSTHRU_MSG or null */
    CLEAR_TX_BUFFER = 7,
    CLEAR_RX_BUFFER = 8,
    CLEAR_PERIODIC_MSGS = 9,
    CLEAR_MSG_FILTERS = 10,
    CLEAR_FUNCT_MSG_LOOKUP_TABLE = 11,
    ADD_TO_FUNCT_MSG_LOOKUP_TABLE = 12,      /* in: SBYTE_ARRAY */
    DELETE_FROM_FUNCT_MSG_LOOKUP_TABLE = 13, /* in: SBYTE_ARRAY */
    READ_PROG_VOLTAGE = 14,                  /* device; out: J2534_ULONG, millivolts */
    SW_CAN_HS = 0x8000,
    SW_CAN_NS = 0x8001,
    SET_POLL_RESPONSE = 0x8002,     /* in: SBYTE_ARRAY */
    BECOME_MASTER = 0x8003,         /* in: one byte */
    START_REPEAT_MESSAGE = 0x8004,  /* not supported */
    QUERY_REPEAT_MESSAGE = 0x8005,  /* not supported */
    STOP_REPEAT_MESSAGE = 0x8006,   /* not supported */
    GET_DEVICE_CONFIG = 0x8007,     /* not supported */
    SET_DEVICE_CONFIG = 0x8008,     /* not supported */
    PROTECT_J1939_ADDR = 0x8009,    /* not supported */
    READ_DEVICE_NUMBER = 0x10002,   /* device; out: J2534_ULONG */
    READ_CABLE_ID = 0x10003,        /* device; out: J2534_ULONG, 0 without a cable */
    J1850PWM_TERMINATION = 0x10004, /* in: J2534_ULONG */
};

/* SCONFIG.Parameter. Times are milliseconds, except half milliseconds for P1_MAX, P3_MIN and P4_MIN. */
QORN_ENUM(J2534_PARAMETER_ID){
    DATA_RATE = 0x01,
    LOOPBACK = 0x03,
    NODE_ADDRESS = 0x04,
    NETWORK_LINE = 0x05,
    P1_MIN = 0x06,
    P1_MAX = 0x07,
    P2_MIN = 0x08,
    P2_MAX = 0x09,
    P3_MIN = 0x0A,
    P3_MAX = 0x0B,
    P4_MIN = 0x0C,
    P4_MAX = 0x0D,
    W1 = 0x0E,
    W2 = 0x0F,
    W3 = 0x10,
    W4 = 0x11,
    W5 = 0x12,
    TIDLE = 0x13,
    TINIL = 0x14,
    TWUP = 0x15,
    PARITY = 0x16,
    BIT_SAMPLE_POINT = 0x17,
    SYNC_JUMP_WIDTH = 0x18,
    W0 = 0x19,
    T1_MAX = 0x1A,
    T2_MAX = 0x1B,
    T4_MAX = 0x1C,
    T5_MAX = 0x1D,
    ISO15765_BS = 0x1E,
    ISO15765_STMIN = 0x1F,
    DATA_BITS = 0x20,
    FIVE_BAUD_MOD = 0x21,
    BS_TX = 0x22,
    STMIN_TX = 0x23,
    T3_MAX = 0x24,
    ISO15765_WFT_MAX = 0x25,
    W4_MAX = 0x29,
    N_BR_MIN = 0x2A,
    CAN_MIXED_FORMAT = 0x8000,
    J1962_PINS = 0x8001, /* first pin in bits 8 to 15, second pin (0 for none) in bits 0 to 7 */
    SW_CAN_HS_DATA_RATE = 0x8010,
    SW_CAN_SPEEDCHANGE_ENABLE = 0x8011,
    SW_CAN_RES_SWITCH = 0x8012,
};

enum
{
    PASSTHRU_MSG_DATA_SIZE = 4128
};

/* Of a message to be sent, only ProtocolID, TxFlags, DataSize and that many bytes of Data need to be set. */
typedef struct PASSTHRU_MSG
{
    J2534_ULONG ProtocolID;
    J2534_ULONG RxStatus;
    J2534_ULONG TxFlags;
    J2534_ULONG Timestamp; /* microseconds of the device's clock */
    J2534_ULONG DataSize;
    J2534_ULONG ExtraDataIndex; /* where in Data the extra bytes, such as a checksum, begin */
    unsigned char Data[PASSTHRU_MSG_DATA_SIZE];
} PASSTHRU_MSG;

typedef struct SCONFIG
{
    J2534_ULONG Parameter;
    J2534_ULONG Value;
} SCONFIG;

typedef struct SCONFIG_LIST
{
    J2534_ULONG NumOfParams;
    SCONFIG* ConfigPtr;
} SCONFIG_LIST;

typedef struct SBYTE_ARRAY
{
    J2534_ULONG NumOfBytes;
    unsigned char* BytePtr;
} SBYTE_ARRAY;

#ifdef __cplusplus
static_assert(sizeof(PASSTHRU_MSG) == 4152, "the layout of PASSTHRU_MSG is fixed by the standard");
static_assert(sizeof(SCONFIG) == 8, "the layout of SCONFIG is fixed by the standard");
static_assert(sizeof(void*) != 4 || (sizeof(SCONFIG_LIST) == 8 && sizeof(SBYTE_ARRAY) == 8),
              "the layout of the list structures is fixed by the standard");

extern "C"
{
#endif

/* Loads libqorn-vci-pdu.so from the loader's search path and opens the local device; pName is not used.
 * Blocks until the device's session is open. On success *pDeviceID names the device.
 * ERR_DEVICE_IN_USE: it is open already. ERR_DEVICE_NOT_CONNECTED: there is no local device.
 * ERR_FAILED: the D-PDU library is missing, does not match the firmware, or is in use by the calling program. */
QORN_EXPORT J2534_LONG PassThruOpen(void* pName, J2534_ULONG* pDeviceID);

/* Disconnects every channel, closes the device and unloads the D-PDU library. Blocks until the library's threads
 * have ended. Works on a lost device too. Call it before unloading this library. */
QORN_EXPORT J2534_LONG PassThruClose(J2534_ULONG DeviceID);

/* Creates a channel and, unless ProtocolID is pin-switched, connects it to the vehicle on the protocol's usual pins,
 * which can block for 5 s. A new channel has no filter and so receives nothing.
 * ERR_CHANNEL_IN_USE: a ProtocolID that is not pin-switched has one channel at most. */
QORN_EXPORT J2534_LONG PassThruConnect(J2534_ULONG DeviceID, J2534_ULONG ProtocolID, J2534_ULONG Flags,
                                       J2534_ULONG BaudRate, J2534_ULONG* pChannelID);

/* Ends the channel with its periodic messages, filters and unread messages. After a failure the channel still
 * exists and the call can be repeated. */
QORN_EXPORT J2534_LONG PassThruDisconnect(J2534_ULONG ChannelID);

/* Reads up to *pNumMsgs messages and indications into pMsg and sets *pNumMsgs to the number read, also on failure.
 * With Timeout 0 it takes what is there; otherwise it blocks until it has them all or Timeout ms have passed.
 * ERR_BUFFER_EMPTY: none came. ERR_TIMEOUT: only some came.
 * ERR_BUFFER_OVERFLOW: a channel holds 10000 unread messages. Each one that arrived beyond that is lost and makes one
 * read fail, at its place in the order; a read that already has messages ends before that place with STATUS_NOERROR. */
QORN_EXPORT J2534_LONG PassThruReadMsgs(J2534_ULONG ChannelID, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs,
                                        J2534_ULONG Timeout);

/* Sends *pNumMsgs messages in order and sets *pNumMsgs to the number handed to the device, also when one fails.
 * With Timeout 0 it returns once the device has queued them. Otherwise it blocks until the device confirms that they
 * were sent, and only then returns STATUS_NOERROR. On JX_UART_PS a missing checksum is appended in pMsg itself.
 * ERR_TIMEOUT: no confirmation came within Timeout ms. CAN frames, J1850 PWM messages and ISO 15765 single frames are
 * then withdrawn, which can take Timeout ms more; other messages may still go out.
 * ERR_FAILED: the device reported an error on the bus. */
QORN_EXPORT J2534_LONG PassThruWriteMsgs(J2534_ULONG ChannelID, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs,
                                         J2534_ULONG Timeout);

/* Has the device send pMsg, of 12 bytes at most (11 on ISO 15765), every TimeInterval ms; *pMsgID names it.
 * A channel's first periodic message can block like PassThruConnect.
 * ERR_EXCEEDED_LIMIT: 20 are running on the channel. */
QORN_EXPORT J2534_LONG PassThruStartPeriodicMsg(J2534_ULONG ChannelID, PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgID,
                                                J2534_ULONG TimeInterval);

/* Stops a periodic message. If the device refuses, MsgID stays valid and the call can be repeated. */
QORN_EXPORT J2534_LONG PassThruStopPeriodicMsg(J2534_ULONG ChannelID, J2534_ULONG MsgID);

/* Adds a filter of up to 12 bytes; *pFilterID names it. The messages must agree in ProtocolID, TxFlags and DataSize,
 * and pFlowControlMsg is null except for a FLOW_CONTROL_FILTER. ISO 15765 takes flow-control filters, and pass and
 * block filters only with CAN_MIXED_FORMAT; the other protocols take pass and block filters.
 * ERR_EXCEEDED_LIMIT: the channel has 65 filters. */
QORN_EXPORT J2534_LONG PassThruStartMsgFilter(J2534_ULONG ChannelID, J2534_ULONG FilterType, PASSTHRU_MSG* pMaskMsg,
                                              PASSTHRU_MSG* pPatternMsg, PASSTHRU_MSG* pFlowControlMsg,
                                              J2534_ULONG* pFilterID);

/* Removes a filter. Its FilterID may be given to the next one. */
QORN_EXPORT J2534_LONG PassThruStopMsgFilter(J2534_ULONG ChannelID, J2534_ULONG FilterID);

/* Puts 5000 to 20000 millivolts on one of the pins 0, 6, 9, 11, 12, 13 and 14, or shorts pin 15 with SHORT_TO_GROUND;
 * VOLTAGE_OFF ends either.
 * ERR_NOT_SUPPORTED: another pin is still powered, or the pin cannot do that. ERR_FAILED: Voltage is out of range. */
QORN_EXPORT J2534_LONG PassThruSetProgrammingVoltage(J2534_ULONG DeviceID, J2534_ULONG PinNumber, J2534_ULONG Voltage);

/* Writes three texts, such as "  1.  2.  3", "00.00" and "04.04", into buffers of 80 characters each. */
QORN_EXPORT J2534_LONG PassThruReadVersion(J2534_ULONG DeviceID, char* pFirmwareVersion, char* pDllVersion,
                                           char* pApiVersion);

/* Describes the result of the last call, of whichever thread, in a buffer of 80 characters. Never blocks. */
QORN_EXPORT J2534_LONG PassThruGetLastError(char* pErrorDescription);

/* Runs one of the operations of J2534_IOCTL_ID. SET_CONFIG applies its entries in order and stops at the first that
 * is refused; with J1962_PINS it blocks like PassThruConnect. FAST_INIT, FIVE_BAUD_INIT and BECOME_MASTER can block
 * for 7 s, and the other operations that change the bus for 2 s. */
QORN_EXPORT J2534_LONG PassThruIoctl(J2534_ULONG ChannelID, J2534_ULONG IoctlID, void* pInput, void* pOutput);

#ifdef __cplusplus
}
#endif

#endif
