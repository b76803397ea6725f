#include "api-layer/description/tables/Tables.h"

namespace mdf
{
namespace
{

// clang-format off
constexpr NAME_VALUE_DEF<UNUM32> MuxControllerRows[] = {
    {"MUX_CTRL_UARTA",   MUX_CTRL_UARTA},
    {"MUX_CTRL_UARTB",   MUX_CTRL_UARTB},
    {"MUX_CTRL_UARTC",   MUX_CTRL_UARTC},
    {"MUX_CTRL_UARTD",   MUX_CTRL_UARTD},
    {"MUX_CTRL_UARTE",   MUX_CTRL_UARTE},
    {"MUX_CTRL_CANA",    MUX_CTRL_CANA},
    {"MUX_CTRL_CANB",    MUX_CTRL_CANB},
    {"MUX_CTRL_CANC",    MUX_CTRL_CANC},
    {"MUX_CTRL_CAND",    MUX_CTRL_CAND},
    {"MUX_CTRL_CANE",    MUX_CTRL_CANE},
    {"MUX_CTRL_CANF",    MUX_CTRL_CANF},
    {"MUX_CTRL_J1850",   MUX_CTRL_J1850},
    {"MUX_CTRL_DLC_EXT", MUX_CTRL_DLC_EXT},
    {"MUX_CTRL_1WIRE",   MUX_CTRL_1WIRE},
};

constexpr NAME_VALUE_DEF<UNUM8> MuxProtocolRows[] = {
    {"MUX_PROT_UNUSED",          MUX_PROT_UNUSED},
    {"MUX_PROT_JXUART",          MUX_PROT_JXUART},
    {"MUX_PROT_KWPKLINE",        MUX_PROT_KWPKLINE},
    {"MUX_PROT_KWPKLINE24V",     MUX_PROT_KWPKLINE24V},
    {"MUX_PROT_TWCAN",           MUX_PROT_TWCAN},
    {"MUX_PROT_SWCAN",           MUX_PROT_SWCAN},
    {"MUX_PROT_HSSWCAN",         MUX_PROT_HSSWCAN},
    {"MUX_PROT_FTCAN",           MUX_PROT_FTCAN},
    {"MUX_PROT_J1850PWM",        MUX_PROT_J1850PWM},
    {"MUX_PROT_J1850VPW",        MUX_PROT_J1850VPW},
    {"MUX_PROT_ADC_CHANNEL",     MUX_PROT_ADC_CHANNEL},
    {"MUX_PROT_CCD",             MUX_PROT_CCD},
    {"MUX_PROT_CHRYSCI1",        MUX_PROT_CHRYSCI1},
    {"MUX_PROT_CHRYSCI2",        MUX_PROT_CHRYSCI2},
    {"MUX_PROT_J1708",           MUX_PROT_J1708},
    {"MUX_PROT_VELBO92ZK",       MUX_PROT_VELBO92ZK},
    {"MUX_PROT_UBP",             MUX_PROT_UBP},
    {"MUX_PROT_SUBARUSS",        MUX_PROT_SUBARUSS},
    {"MUX_PROT_LOGGER_UART",     MUX_PROT_LOGGER_UART},
    {"MUX_PROT_CHRYSCI2_SINGLE", MUX_PROT_CHRYSCI2_SINGLE},
    {"MUX_PROT_ISO9141_ISO4",    MUX_PROT_ISO9141_ISO4},
    {"MUX_PROT_ISO11992_CAN",    MUX_PROT_ISO11992_CAN},
    {"MUX_PROT_NISSAN_DDL1",     MUX_PROT_NISSAN_DDL1},
    {"MUX_PROT_DRAVON_MT11",     MUX_PROT_DRAVON_MT11},
    {"MUX_PROT_CABLE_DETECT",    MUX_PROT_CABLE_DETECT},
    {"MUX_PROT_SDL",             MUX_PROT_SDL},
    {"MUX_PROT_NISSAN_DDL1_CLK", MUX_PROT_NISSAN_DDL1_CLK},
    {"MUX_PROT_CHRYSCI_1K_10K",  MUX_PROT_CHRYSCI_1K_10K},
    {"MUX_PROT_CHRYSCI_6K8",     MUX_PROT_CHRYSCI_6K8},
    {"MUX_PROT_J1850_ALL",       MUX_PROT_J1850_ALL},
    {"MUX_PROT_TWCAN_P510",      MUX_PROT_TWCAN_P510},
    {"MUX_PROT_KL_0",            MUX_PROT_KL_0},
    {"MUX_PROT_KL_1K",           MUX_PROT_KL_1K},
    {"MUX_PROT_KL_510",          MUX_PROT_KL_510},
    {"MUX_PROT_K0_L1k",          MUX_PROT_K0_L1k},
    {"MUX_PROT_K0_L510",         MUX_PROT_K0_L510},
    {"MUX_PROT_K510_L0",         MUX_PROT_K510_L0},
    {"MUX_PROT_K510_L1K",        MUX_PROT_K510_L1K},
    {"MUX_PROT_K1K_L0",          MUX_PROT_K1K_L0},
    {"MUX_PROT_K1K_L510",        MUX_PROT_K1K_L510},
    {"MUX_PROT_KL_6K8",          MUX_PROT_KL_6K8},
    {"MUX_PROT_K6K8_L1K5V",      MUX_PROT_K6K8_L1K5V},
    {"MUX_PROT_OSCOPE",          MUX_PROT_OSCOPE},
    {"MUX_PROT_KL_1K_X",         MUX_PROT_KL_1K_X},
    {"MUX_PROT_KL_510_X",        MUX_PROT_KL_510_X},
    {"MUX_PROT_KL_6K8_X",        MUX_PROT_KL_6K8_X},
};

constexpr NAME_VALUE_DEF<SNUM32> LDProtocolRows[] = {
    {"LD_KW_ISO14230",          LD_KW_ISO14230},
    {"LD_KW_ISO9141",           LD_KW_ISO9141},
    {"LD_KW_KW81",              LD_KW_KW81},
    {"LD_KW_KW82",              LD_KW_KW82},
    {"LD_KW71",                 LD_KW71},
    {"LD_KW_KW309",             LD_KW_KW309},
    {"LD_KW_VELBO92ZK",         LD_KW_VELBO92ZK},
    {"LD_KW_DS2",               LD_KW_DS2},
    {"LD_KW_FIAT_ISO9141",      LD_KW_FIAT_ISO9141},
    {"LD_KW_FIAT_ISO9141_ISO4", LD_KW_FIAT_ISO9141_ISO4},
    {"LD_KW71_DRM_EST42",       LD_KW71_DRM_EST42},
    {"LD_KW_DRM_ATC",           LD_KW_DRM_ATC},
    {"LD_KW71_DRM_JED677",      LD_KW71_DRM_JED677},
    {"LD_KW_DRM_AGS",           LD_KW_DRM_AGS},
    {"LD_J1708",                LD_J1708},
    {"LD_J2740",                LD_J2740},
    {"LD_SUBARUSS",             LD_SUBARUSS},
    {"LD_UBP",                  LD_UBP},
    {"LD_SCI",                  LD_SCI},
    {"LD_LOGGER",               LD_LOGGER},
    {"LD_KW_NISSAN_DDL1",       LD_KW_NISSAN_DDL1},
    {"LD_CABLE_DETECT",         LD_CABLE_DETECT},
    {"LD_KW_DRV_MT11",          LD_KW_DRV_MT11},
    {"LD_KW_SDL",               LD_KW_SDL},
    {"LD_KW71_KW1281",          LD_KW71_KW1281},
    {"LD_LAST_UART_PROTOCOL",   LD_LAST_UART_PROTOCOL},
    {"LD_PROT_UNDEF",           LD_PROT_UNDEF},
};

constexpr PDU_TO_MUX_RSC MuxMappingRows[] = {
    // protocol, bus type, multiplexer mode, line-driver protocol, extension id
    {ISO_15765_3_ON_ISO_15765_2,           ISO_11898_2_DWCAN,   MUX_PROT_TWCAN,           LD_PROT_UNDEF,           0},
    {ISO_15765_3_ON_ISO_15765_2,           ISO_11898_3_DWFTCAN, MUX_PROT_FTCAN,           LD_PROT_UNDEF,           0},
    {ISO_15765_3_ON_ISO_15765_2,           SAE_J2411_SWCAN,     MUX_PROT_SWCAN,           LD_PROT_UNDEF,           0},
    {ISO_14230_3_ON_ISO_15765_2,           ISO_11898_2_DWCAN,   MUX_PROT_TWCAN,           LD_PROT_UNDEF,           0},
    {ISO_14230_3_ON_ISO_15765_2,           ISO_11898_3_DWFTCAN, MUX_PROT_FTCAN,           LD_PROT_UNDEF,           0},
    {ISO_14230_3_ON_ISO_15765_2,           SAE_J2411_SWCAN,     MUX_PROT_SWCAN,           LD_PROT_UNDEF,           0},
    {SAE_J2190_ON_ISO_15765_2,             ISO_11898_2_DWCAN,   MUX_PROT_TWCAN,           LD_PROT_UNDEF,           0},
    {SAE_J2190_ON_ISO_15765_2,             SAE_J2411_SWCAN,     MUX_PROT_SWCAN,           LD_PROT_UNDEF,           0},
    {SAE_J2190_ON_ISO_15765_2,             ISO_11898_3_DWFTCAN, MUX_PROT_FTCAN,           LD_PROT_UNDEF,           0},
    {ISO_15031_5_ON_ISO_15765_4,           ISO_11898_2_DWCAN,   MUX_PROT_TWCAN,           LD_PROT_UNDEF,           0},
    {ISO_11898_RAW,                        ISO_11898_2_DWCAN,   MUX_PROT_TWCAN,           LD_PROT_UNDEF,           0},
    {ISO_11898_RAW,                        SAE_J2411_SWCAN,     MUX_PROT_SWCAN,           LD_PROT_UNDEF,           0},
    {ISO_11898_RAW,                        ISO_11898_3_DWFTCAN, MUX_PROT_FTCAN,           LD_PROT_UNDEF,           0},
    {SAE_J1939_73_ON_SAE_J1939_21,         SAE_J1939_11_DWCAN,  MUX_PROT_TWCAN,           LD_PROT_UNDEF,           0},
    {SAE_J1939_73_ON_SAE_J1939_21,         ISO_11898_3_DWFTCAN, MUX_PROT_FTCAN,           LD_PROT_UNDEF,           0},
    {ISO_15031_5_ON_SAE_J1850_VPW,         SAE_J1850_VPW,       MUX_PROT_J1850VPW,        LD_PROT_UNDEF,           0},
    {SAE_J2190_ON_SAE_J1850_VPW,           SAE_J1850_VPW,       MUX_PROT_J1850VPW,        LD_PROT_UNDEF,           0},
    {ISO_15031_5_ON_SAE_J1850_PWM,         SAE_J1850_PWM,       MUX_PROT_J1850PWM,        LD_PROT_UNDEF,           0},
    {SAE_J2190_ON_SAE_J1850_PWM,           SAE_J1850_PWM,       MUX_PROT_J1850PWM,        LD_PROT_UNDEF,           0},
    {ISO_14230_3_ON_ISO_14230_2,           ISO_14230_1_UART,    MUX_PROT_KWPKLINE,        LD_KW_ISO14230,          0},
    {SAE_J2190_ON_ISO_14230_2,             ISO_14230_1_UART,    MUX_PROT_KWPKLINE,        LD_KW_ISO14230,          0},
    {SAE_J2190_ON_ISO_9141,                ISO_9141_2_UART,     MUX_PROT_KWPKLINE,        LD_KW_ISO9141,           0},
    {SAE_J2190_ON_ISO_9141_2,              ISO_9141_2_UART,     MUX_PROT_KWPKLINE,        LD_KW_ISO9141,           0},
    {ISO_15031_5_ON_ISO_14230_4,           ISO_14230_1_UART,    MUX_PROT_KWPKLINE,        LD_KW_ISO14230,          0},
    {ISO_15031_5_ON_ISO_9141_2,            ISO_9141_2_UART,     MUX_PROT_KWPKLINE,        LD_KW_ISO9141,           0},
    {SAE_J1587_ON_SAE_J1708,               SAE_J1708_UART,      MUX_PROT_J1708,           LD_J1708,                0},
    {XDE_5024_ON_XDE_5024_UART,            SAE_J2740_UART,      MUX_PROT_JXUART,          LD_J2740,                0},
    {KW82_ON_KW_UART,                      KW_UART,             MUX_PROT_KWPKLINE,        LD_KW_KW82,              0},
    {KW81_ON_KW_UART,                      KW_UART,             MUX_PROT_KWPKLINE,        LD_KW_KW81,              0},
    {KW71_ON_KW_UART,                      KW_UART,             MUX_PROT_KWPKLINE,        LD_KW71,                 0},
    {KW309_ON_KW_UART,                     KW_UART,             MUX_PROT_KWPKLINE,        LD_KW_KW309,             0},
    {VELBO_92ZK_ON_KW_UART,                KW_UART,             MUX_PROT_VELBO92ZK,       LD_KW_VELBO92ZK,         0},
    {VELBO_ZK99_AND_ZK99B_ON_92ZK_KW_UART, KW_UART,             MUX_PROT_KWPKLINE,        LD_KW_VELBO92ZK,         0},
    {ISO_OBD_ON_K_LINE,                    ISO_14230_1_UART,    MUX_PROT_KWPKLINE,        LD_KW_ISO14230,          0},
    {ISO_OBD_ON_K_LINE,                    ISO_9141_2_UART,     MUX_PROT_KWPKLINE,        LD_KW_ISO9141,           0},
    {ISO_OBD_ON_SAE_J1850,                 SAE_J1850_VPW,       MUX_PROT_J1850VPW,        LD_PROT_UNDEF,           0},
    {ISO_OBD_ON_SAE_J1850,                 SAE_J1850_PWM,       MUX_PROT_J1850PWM,        LD_PROT_UNDEF,           0},
    {ISO_OBD_ON_ISO_15765_4,               ISO_11898_2_DWCAN,   MUX_PROT_TWCAN,           LD_PROT_UNDEF,           0},
    {ISO_OBD_ON_SAE_J1939_73,              SAE_J1939_11_DWCAN,  MUX_PROT_TWCAN,           LD_PROT_UNDEF,           0},
    {ISO_15031_5_ON_SAE_J1939_73,          SAE_J1939_11_DWCAN,  MUX_PROT_TWCAN,           LD_PROT_UNDEF,           0},
    {SAE_J2610_ON_SAE_J2610_SCI,           SAE_J2610_UART,      MUX_PROT_CHRYSCI2_SINGLE, LD_SCI,                  0},
    {SUBARUSS_ON_SUBARUSS_UART,            SUBARUSS_UART,       MUX_PROT_SUBARUSS,        LD_SUBARUSS,             0},
    {UBP_ON_UBP_UART,                      UBP_UART,            MUX_PROT_UBP,             LD_UBP,                  0},
    {UART_LOGGER_ON_LOGGER_UART,           LOGGER_UART,         MUX_PROT_LOGGER_UART,     LD_LOGGER,               0},
    {FIAT_ON_ISO_9141,                     ISO_9141_2_UART,     MUX_PROT_KWPKLINE,        LD_KW_FIAT_ISO9141,      0},
    {FIAT_ON_ISO_9141_ISO4,                ISO_9141_2_UART,     MUX_PROT_ISO9141_ISO4,    LD_KW_FIAT_ISO9141_ISO4, 0},
    {DS2_ON_DS2_UART,                      DS2_UART,            MUX_PROT_KWPKLINE,        LD_KW_DS2,               0},
    {MSP_EST42_ON_EST42_TP,                ISO_9141_2_UART,     MUX_PROT_KWPKLINE,        LD_KW71_DRM_EST42,       0},
    {MSP_ATC_ON_ATC_TP,                    ISO_9141_2_UART,     MUX_PROT_KWPKLINE,        LD_KW_DRM_ATC,           0},
    {MSP_JED677_ON_JED677_TP,              ISO_9141_2_UART,     MUX_PROT_KWPKLINE,        LD_KW71_DRM_JED677,      0},
    {ISO_14230_3_ON_ISO_15765_2,           ISO_11992_1_DWCAN,   MUX_PROT_ISO11992_CAN,    LD_PROT_UNDEF,           0},
    {ISO_15765_3_ON_ISO_15765_2,           ISO_11992_1_DWCAN,   MUX_PROT_ISO11992_CAN,    LD_PROT_UNDEF,           0},
    {SAE_J2190_ON_ISO_15765_2,             ISO_11992_1_DWCAN,   MUX_PROT_ISO11992_CAN,    LD_PROT_UNDEF,           0},
    {ISO_11898_RAW,                        ISO_11992_1_DWCAN,   MUX_PROT_ISO11992_CAN,    LD_PROT_UNDEF,           0},
    {MSP_MT11_ON_MT11_TP,                  ISO_9141_2_UART,     MUX_PROT_DRAVON_MT11,     LD_KW_DRV_MT11,          0},
    {MSP_AGS_ON_AGS_TP,                    ISO_9141_2_UART,     MUX_PROT_KWPKLINE,        LD_KW_DRM_AGS,           0},
    {SDL_ON_SDL_UART,                      ISO_9141_2_UART,     MUX_PROT_KWPKLINE,        LD_KW_SDL,               0},
    {SDL_ON_SDL_UART,                      SDL_UART,            MUX_PROT_SDL,             LD_KW_SDL,               0},
    {KW1281_ON_KW_UART,                    KW_UART,             MUX_PROT_KWPKLINE,        LD_KW71_KW1281,          0},
};
// clang-format on

} // namespace

CRows<NAME_VALUE_DEF<UNUM32>> MuxControllers()
{
    return MuxControllerRows;
}

CRows<NAME_VALUE_DEF<UNUM8>> MuxProtocols()
{
    return MuxProtocolRows;
}

CRows<NAME_VALUE_DEF<SNUM32>> LDProtocols()
{
    return LDProtocolRows;
}

CRows<PDU_TO_MUX_RSC> MuxMappings()
{
    return MuxMappingRows;
}

} // namespace mdf
