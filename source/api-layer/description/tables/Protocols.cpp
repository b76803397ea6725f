#include "api-layer/description/tables/Tables.h"

#include "api-layer/description/tables/ProtocolDefaults.h"

namespace mdf
{
namespace
{

// clang-format off
constexpr PROTOCOL_DEF ProtocolRows[] = {
    // id, name, short name, extension id, defaults
    {ISO_14230_3_ON_ISO_14230_2,           "ISO_14230_3_ON_ISO_14230_2",           "ISO_14230_3_on_ISO_14230_2",           0, defaults::KwpOnKLine},
    {ISO_14230_3_ON_ISO_15765_2,           "ISO_14230_3_ON_ISO_15765_2",           "ISO_14230_3_on_ISO_15765_2",           0, defaults::KwpOnCan},
    {ISO_15765_3_ON_ISO_15765_2,           "ISO_15765_3_ON_ISO_15765_2",           "ISO_15765_3_on_ISO_15765_2",           0, defaults::UdsOnCan},
    {SAE_J2190_ON_ISO_14230_2,             "SAE_J2190_ON_ISO_14230_2",             "SAE_J2190_on_ISO_14230_2",             0, defaults::KwpOnKLine},
    {SAE_J2190_ON_ISO_9141,                "SAE_J2190_ON_ISO_9141",                "SAE_J2190_on_ISO_9141",                0, defaults::J2190On9141},
    {SAE_J2190_ON_ISO_9141_2,              "SAE_J2190_ON_ISO_9141_2",              "SAE_J2190_on_ISO_9141_2",              0, defaults::J2190On9141},
    {SAE_J2190_ON_ISO_15765_2,             "SAE_J2190_ON_ISO_15765_2",             "SAE_J2190_on_ISO_15765_2",             0, defaults::J2190OnCan},
    {SAE_J2190_ON_SAE_J1850_VPW,           "SAE_J2190_ON_SAE_J1850_VPW",           "SAE_J2190_on_SAE_J1850_VPW",           0, defaults::J2190OnVpw},
    {SAE_J2190_ON_SAE_J1850_PWM,           "SAE_J2190_ON_SAE_J1850_PWM",           "SAE_J2190_on_SAE_J1850_PWM",           0, defaults::J1850},
    {ISO_15031_5_ON_ISO_9141_2,            "ISO_15031_5_ON_ISO_9141_2",            "ISO_15031_5_on_ISO_9141_2",            0, defaults::ObdOn9141},
    {ISO_15031_5_ON_SAE_J1850_VPW,         "ISO_15031_5_ON_SAE_J1850_VPW",         "ISO_15031_5_on_SAE_J1850_VPW",         0, defaults::ObdOnVpw},
    {ISO_15031_5_ON_ISO_15765_4,           "ISO_15031_5_ON_ISO_15765_4",           "ISO_15031_5_on_ISO_15765_4",           0, defaults::ObdOnCan},
    {ISO_15031_5_ON_SAE_J1850_PWM,         "ISO_15031_5_ON_SAE_J1850_PWM",         "ISO_15031_5_on_SAE_J1850_PWM",         0, defaults::ObdOnPwm},
    {ISO_15031_5_ON_ISO_14230_4,           "ISO_15031_5_ON_ISO_14230_4",           "ISO_15031_5_on_ISO_14230_4",           0, defaults::KwpOnKLine},
    {ISO_15031_5_ON_SAE_J1939_73,          "ISO_15031_5_ON_SAE_J1939_73",          "ISO_15031_5_on_SAE_J1939_73",          0, {}},
    {SAE_J1939_73_ON_SAE_J1939_21,         "SAE_J1939_73_ON_SAE_J1939_21",         "SAE_J1939_73_on_SAE_J1939_21",         0, defaults::J1939},
    {SAE_J1587_ON_SAE_J1708,               "SAE_J1587_ON_SAE_J1708",               "SAE_J1587_on_SAE_J1708",               0, defaults::J1587},
    {SAE_J2610_ON_SAE_J2610_SCI,           "SAE_J2610_ON_SAE_J2610_SCI",           "SAE_J2610_on_SAE_J2610_SCI",           0, defaults::Sci},
    {ISO_11898_RAW,                        "ISO_11898_RAW",                        "ISO_11898_RAW",                        0, defaults::CanCommon},
    {ISO_OBD_ON_K_LINE,                    "ISO_OBD_ON_K_LINE",                    "ISO_OBD_on_K_Line",                    0, defaults::KwpOnKLine},
    {ISO_OBD_ON_SAE_J1850,                 "ISO_OBD_ON_SAE_J1850",                 "ISO_OBD_on_SAE_J1850",                 0, defaults::J1850},
    {ISO_OBD_ON_ISO_15765_4,               "ISO_OBD_ON_ISO_15765_4",               "ISO_OBD_on_ISO_15765_4",               0, defaults::ObdOnCan},
    {ISO_OBD_ON_SAE_J1939_73,              "ISO_OBD_ON_SAE_J1939_73",              "ISO_OBD_on_SAE_J1939_73",              0, defaults::J1939},
    {XDE_5024_ON_XDE_5024_UART,            "XDE_5024_ON_XDE_5024_UART",            "XDE_5024_on_XDE_5024_UART",            0, defaults::Xde5024},
    {KW82_ON_KW_UART,                      "KW82_ON_KW_UART",                      "KW82_on_KW_UART",                      0, defaults::Kw82},
    {KW81_ON_KW_UART,                      "KW81_ON_KW_UART",                      "KW81_on_KW_UART",                      0, defaults::Kw81},
    {KW71_ON_KW_UART,                      "KW71_ON_KW_UART",                      "KW71_on_KW_UART",                      0, defaults::Kw71},
    {KW309_ON_KW_UART,                     "KW309_ON_KW_UART",                     "KW309_on_KW_UART",                     0, defaults::Kw309},
    {VELBO_92ZK_ON_KW_UART,                "VELBO_92ZK_ON_KW_UART",                "VELBO_92ZK_on_KW_UART",                0, defaults::Velbo92Zk},
    {SUBARUSS_ON_SUBARUSS_UART,            "SUBARUSS_ON_SUBARUSS_UART",            "SUBARUSS_on_SUBARUSS_UART",            0, defaults::SubaruSs},
    {UBP_ON_UBP_UART,                      "UBP_ON_UBP_UART",                      "UBP_on_UBP_UART",                      0, defaults::Ubp},
    {UART_LOGGER_ON_LOGGER_UART,           "UART_LOGGER_ON_LOGGER_UART",           "UART_LOGGER_on_LOGGER_UART",           0, {}},
    {FIAT_ON_ISO_9141,                     "FIAT_ON_ISO_9141",                     "FIAT_on_ISO_9141",                     0, defaults::Fiat},
    {FIAT_ON_ISO_9141_ISO4,                "FIAT_ON_ISO_9141_ISO4",                "FIAT_on_ISO_9141_ISO4",                0, defaults::Fiat},
    {DS2_ON_DS2_UART,                      "DS2_ON_DS2_UART",                      "DS2_ON_DS2_UART",                      0, defaults::Ds2},
    {MSP_EST42_ON_EST42_TP,                "MSP_EST42_ON_EST42_TP",                "MSP_EST42_on_EST42_TP",                0, defaults::Est42},
    {VELBO_ZK99_AND_ZK99B_ON_92ZK_KW_UART, "VELBO_ZK99_AND_ZK99B_ON_92ZK_KW_UART", "VELBO_ZK99_AND_ZK99B_ON_92ZK_KW_UART", 0, defaults::VelboZk99},
    {MSP_ATC_ON_ATC_TP,                    "MSP_ATC_ON_ATC_TP",                    "MSP_ATC_on_ATC_TP",                    0, defaults::AtcAndAgs},
    {MSP_JED677_ON_JED677_TP,              "MSP_JED677_ON_JED677_TP",              "MSP_JED677_on_JED677_TP",              0, defaults::Jed677},
    {MSP_MT11_ON_MT11_TP,                  "MSP_MT11_ON_MT11_TP",                  "MSP_MT11_on_MT11_TP",                  0, defaults::Mt11},
    {MSP_AGS_ON_AGS_TP,                    "MSP_AGS_ON_AGS_TP",                    "MSP_AGS_on_AGS_TP",                    0, defaults::AtcAndAgs},
    {SDL_ON_SDL_UART,                      "SDL_ON_SDL_UART",                      "SDL_on_SDL_UART",                      0, defaults::Sdl},
    {KW1281_ON_KW_UART,                    "KW1281_ON_KW_UART",                    "KW1281_on_KW_UART",                    0, defaults::Kw71},
    {PROTOCOL_ID_MAX,                      "PROTOCOL_ID_MAX",                      "Max ID",                               0, {}},
};
// clang-format on

} // namespace

CRows<PROTOCOL_DEF> Protocols()
{
    return RowsBefore(PROTOCOL_ID_MAX, ProtocolRows);
}

} // namespace mdf
