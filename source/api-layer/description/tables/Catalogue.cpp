#include "api-layer/description/tables/Tables.h"

#include "api-layer/description/tables/ComParamRows.h"

namespace mdf
{
namespace
{

// clang-format off
constexpr IOCTL_DEF IoctlRows[] = {
    // id, name, short name, extension id
    { 1, "PDU_IOCTL_RESET",                      "PDU_IOCTL_RESET",                      0},
    { 2, "PDU_IOCTL_CLEAR_TX_QUEUE",             "PDU_IOCTL_CLEAR_TX_QUEUE",             0},
    { 3, "PDU_IOCTL_SUSPEND_TX_QUEUE",           "PDU_IOCTL_SUSPEND_TX_QUEUE",           0},
    { 4, "PDU_IOCTL_RESUME_TX_QUEUE",            "PDU_IOCTL_RESUME_TX_QUEUE",            0},
    { 5, "PDU_IOCTL_CLEAR_RX_QUEUE",             "PDU_IOCTL_CLEAR_RX_QUEUE",             0},
    { 6, "PDU_IOCTL_READ_VBATT",                 "PDU_IOCTL_READ_VBATT",                 0},
    { 7, "PDU_IOCTL_SET_PROG_VOLTAGE",           "PDU_IOCTL_SET_PROG_VOLTAGE",           0},
    { 8, "PDU_IOCTL_READ_PROG_VOLTAGE",          "PDU_IOCTL_READ_PROG_VOLTAGE",          0},
    { 9, "PDU_IOCTL_GENERIC",                    "PDU_IOCTL_GENERIC",                    0},
    {10, "PDU_IOCTL_SET_BUFFER_SIZE",            "PDU_IOCTL_SET_BUFFER_SIZE",            0},
    {11, "PDU_IOCTL_GET_CABLE_ID",               "PDU_IOCTL_GET_CABLE_ID",               0},
    {12, "PDU_IOCTL_START_MSG_FILTER",           "PDU_IOCTL_START_MSG_FILTER",           0},
    {13, "PDU_IOCTL_STOP_MSG_FILTER",            "PDU_IOCTL_STOP_MSG_FILTER",            0},
    {14, "PDU_IOCTL_CLEAR_MSG_FILTER",           "PDU_IOCTL_CLEAR_MSG_FILTER",           0},
    {15, "PDU_IOCTL_SET_EVENT_QUEUE_PROPERTIES", "PDU_IOCTL_SET_EVENT_QUEUE_PROPERTIES", 0},
    {16, "PDU_IOCTL_SEND_BREAK",                 "PDU_IOCTL_SEND_BREAK",                 0},
    {17, "PDU_IOCTL_READ_IGNITION_SENSE_STATE",  "PDU_IOCTL_READ_IGNITION_SENSE_STATE",  0},
    {18, "PDU_IOCTL_CLEAR_TX_PENDING",           "PDU_IOCTL_CLEAR_TX_PENDING",           0},
    {PDU_IOCTL_MAX, "PDU_IOCTL_MAX", "Max ID", 0},
};

constexpr PIN_TYPE_DEF PinTypeRows[] = {
    {PIN_TYPE_HI,     "PIN_TYPE_HI",     "HI",     0},
    {PIN_TYPE_LOW,    "PIN_TYPE_LOW",    "LOW",    0},
    {PIN_TYPE_K,      "PIN_TYPE_K",      "K",      0},
    {PIN_TYPE_L,      "PIN_TYPE_L",      "L",      0},
    {PIN_TYPE_TX,     "PIN_TYPE_TX",     "TX",     0},
    {PIN_TYPE_RX,     "PIN_TYPE_RX",     "RX",     0},
    {PIN_TYPE_PLUS,   "PIN_TYPE_PLUS",   "PLUS",   0},
    {PIN_TYPE_MINUS,  "PIN_TYPE_MINUS",  "MINUS",  0},
    {PIN_TYPE_SINGLE, "PIN_TYPE_SINGLE", "SINGLE", 0},
    {PIN_TYPE_ID_MAX, "PIN_TYPE_ID_MAX", "Max ID", 0},
};

constexpr NAME_VALUE_DEF<UNUM32> ComParamClassRows[] = {
    {"TIMING",         PDU_PC_TIMING},
    {"INIT",           PDU_PC_INIT},
    {"COM",            PDU_PC_COM},
    {"ERRHDL",         PDU_PC_ERRHDL},
    {"BUSTYPE",        PDU_PC_BUSTYPE},
    {"UNIQUE_ID",      PDU_PC_UNIQUE_ID},
    {"TESTER_PRESENT", PDU_PC_TESTER_PRESENT},
};

constexpr NAME_VALUE_DEF<UNUM32> ComParamDataTypeRows[] = {
    {"PDU_PT_UNUM8",       PDU_PT_UNUM8},
    {"PDU_PT_SNUM8",       PDU_PT_SNUM8},
    {"PDU_PT_UNUM16",      PDU_PT_UNUM16},
    {"PDU_PT_SNUM16",      PDU_PT_SNUM16},
    {"PDU_PT_UNUM32",      PDU_PT_UNUM32},
    {"PDU_PT_SNUM32",      PDU_PT_SNUM32},
    {"PDU_PT_BYTEFIELD",   PDU_PT_BYTEFIELD},
    {"PDU_PT_STRUCTFIELD", PDU_PT_STRUCTFIELD},
    {"PDU_PT_LONGFIELD",   PDU_PT_LONGFIELD},
};
// clang-format on

} // namespace

CRows<COMPARAM_DEF> ComParams()
{
    return RowsBefore(COM_PARAM_ID_MAX, ComParamRows);
}

CRows<IOCTL_DEF> Ioctls()
{
    return RowsBefore(PDU_IOCTL_MAX, IoctlRows);
}

CRows<PIN_TYPE_DEF> PinTypes()
{
    return RowsBefore(PIN_TYPE_ID_MAX, PinTypeRows);
}

CRows<NAME_VALUE_DEF<UNUM32>> ComParamClasses()
{
    return ComParamClassRows;
}

CRows<NAME_VALUE_DEF<UNUM32>> ComParamDataTypes()
{
    return ComParamDataTypeRows;
}

} // namespace mdf
