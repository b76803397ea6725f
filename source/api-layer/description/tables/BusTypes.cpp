#include "api-layer/description/tables/Tables.h"

#include "api-layer/description/tables/ComParamRows.h"

namespace mdf
{
namespace
{

// clang-format off
constexpr COMPARAM_DEFAULT DualWireCanDefaults[] = {
    Default("CP_Baudrate",          "500000"),
    Default("CP_BitSamplePoint",    "80"),
    Default("CP_CanBaudrateRecord", "1 1 500"),
    Default("CP_ListenOnly",        "0"),
    Default("CP_SamplesPerBit",     "0"),
    Default("CP_SyncJumpWidth",     "15"),
    Default("CP_TerminationType",   "0"),
};

constexpr COMPARAM_DEFAULT FaultTolerantCanDefaults[] = {
    Default("CP_Baudrate",          "500000"),
    Default("CP_BitSamplePoint",    "80"),
    Default("CP_CanBaudrateRecord", "1 1 0"),
    Default("CP_ListenOnly",        "0"),
    Default("CP_SamplesPerBit",     "0"),
    Default("CP_SyncJumpWidth",     "15"),
    Default("CP_TerminationType",   "0"),
};

constexpr COMPARAM_DEFAULT KLineDefaults[] = {
    Default("CP_Baudrate",     "10400"),
    Default("CP_K_L_LineInit", "0"),
    Default("CP_K_LinePullup", "0"),
    Default("CP_UartConfig",   "6"),
};

constexpr COMPARAM_DEFAULT J1708Defaults[] = {
    Default("CP_Baudrate",   "9600"),
    Default("CP_UartConfig", "6"),
};

constexpr COMPARAM_DEFAULT J1850PwmDefaults[] = {
    Default("CP_Baudrate",     "41600"),
    Default("CP_NetworkLine",  "0"),
    Default("CP_J1850IFRCtrl", "1"),
};

constexpr COMPARAM_DEFAULT J1850VpwDefaults[] = {
    Default("CP_Baudrate",     "10400"),
    Default("CP_J1850IFRCtrl", "0"),
};

constexpr COMPARAM_DEFAULT J1939CanDefaults[] = {
    Default("CP_Baudrate",          "250000"),
    Default("CP_BitSamplePoint",    "80"),
    Default("CP_CanBaudrateRecord", "1 1 250"),
    Default("CP_ListenOnly",        "0"),
    Default("CP_SamplesPerBit",     "0"),
    Default("CP_SyncJumpWidth",     "15"),
    Default("CP_TerminationType",   "0"),
};

constexpr COMPARAM_DEFAULT SingleWireCanDefaults[] = {
    Default("CP_Baudrate",        "33333"),
    Default("CP_BitSamplePoint",  "87"),
    Default("CP_ListenOnly",      "0"),
    Default("CP_SamplesPerBit",   "0"),
    Default("CP_SyncJumpWidth",   "15"),
    Default("CP_TerminationType", "0"),
};

constexpr COMPARAM_DEFAULT J2610Defaults[] = {
    Default("CP_Baudrate",   "7812"),
    Default("CP_UartConfig", "6"),
};

constexpr COMPARAM_DEFAULT J2740Defaults[] = {
    Default("CP_Baudrate", "8192"),
};

constexpr COMPARAM_DEFAULT SubaruSsDefaults[] = {
    Default("CP_Baudrate",   "1953"),
    Default("CP_UartConfig", "8"),
};

constexpr COMPARAM_DEFAULT UbpDefaults[] = {
    Default("CP_Baudrate",   "9600"),
    Default("CP_UartConfig", "6"),
};

constexpr COMPARAM_DEFAULT LoggerDefaults[] = {
    Default("CP_Baudrate",      "10400"),
    Default("CP_UartConfig",    "6"),
    Default("CP_UartThreshold", "1"),
};

constexpr COMPARAM_DEFAULT Ds2Defaults[] = {
    Default("CP_Baudrate",   "9600"),
    Default("CP_UartConfig", "8"),
};

constexpr COMPARAM_DEFAULT TrailerCanDefaults[] = {
    Default("CP_Baudrate",          "125000"),
    Default("CP_BitSamplePoint",    "80"),
    Default("CP_CanBaudrateRecord", "1 1 125"),
    Default("CP_ListenOnly",        "0"),
    Default("CP_SamplesPerBit",     "0"),
    Default("CP_SyncJumpWidth",     "15"),
    Default("CP_TerminationType",   "0"),
};

constexpr COMPARAM_DEFAULT SdlDefaults[] = {
    Default("CP_Baudrate",   "10400"),
    Default("CP_UartConfig", "6"),
};

constexpr BUS_TYPE_DEF BusTypeRows[] = {
    // id, name, short name, extension id, defaults
    {ISO_11898_2_DWCAN,   "ISO_11898_2_DWCAN",   "ISO_11898_2_DWCAN",   0, DualWireCanDefaults},
    {ISO_11898_3_DWFTCAN, "ISO_11898_3_DWFTCAN", "ISO_11898_3_DWFTCAN", 0, FaultTolerantCanDefaults},
    {ISO_14230_1_UART,    "ISO_14230_1_UART",    "ISO_14230_1_UART",    0, KLineDefaults},
    {ISO_9141_2_UART,     "ISO_9141_2_UART",     "ISO_9141_2_UART",     0, KLineDefaults},
    {SAE_J1708_UART,      "SAE_J1708_UART",      "SAE_J1708_UART",      0, J1708Defaults},
    {SAE_J1850_PWM,       "SAE_J1850_PWM",       "SAE_J1850_PWM",       0, J1850PwmDefaults},
    {SAE_J1850_VPW,       "SAE_J1850_VPW",       "SAE_J1850_VPW",       0, J1850VpwDefaults},
    {SAE_J1939_11_DWCAN,  "SAE_J1939_11_DWCAN",  "SAE_J1939_11_DWCAN",  0, J1939CanDefaults},
    {SAE_J2411_SWCAN,     "SAE_J2411_SWCAN",     "SAE_J2411_SWCAN",     0, SingleWireCanDefaults},
    {SAE_J2610_UART,      "SAE_J2610_UART",      "SAE_J2610_UART",      0, J2610Defaults},
    {SAE_J2740_UART,      "SAE_J2740_UART",      "SAE_J2740_UART",      0, J2740Defaults},
    {KW_UART,             "KW_UART",             "KW_UART",             0, KLineDefaults},
    {SUBARUSS_UART,       "SUBARUSS_UART",       "SUBARUSS_UART",       0, SubaruSsDefaults},
    {UBP_UART,            "UBP_UART",            "UBP_UART",            0, UbpDefaults},
    {LOGGER_UART,         "LOGGER_UART",         "LOGGER_UART",         0, LoggerDefaults},
    {DS2_UART,            "DS2_UART",            "DS2_UART",            0, Ds2Defaults},
    {ISO_11992_1_DWCAN,   "ISO_11992_1_DWCAN",   "ISO_11992_1_DWCAN",   0, TrailerCanDefaults},
    {SDL_UART,            "SDL_UART",            "SDL_UART",            0, SdlDefaults},
    {BUS_TYPE_ID_MAX,     "BUS_TYPE_ID_MAX",     "Max ID",              0, {}},
};
// clang-format on

} // namespace

CRows<BUS_TYPE_DEF> BusTypes()
{
    return RowsBefore(BUS_TYPE_ID_MAX, BusTypeRows);
}

} // namespace mdf
