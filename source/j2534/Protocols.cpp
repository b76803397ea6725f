#include "j2534/Protocols.h"

namespace
{

// The runs from 0x9000 on are the additional channels of SAE J2534-2.
constexpr ProtocolInfo Protocols[] = {
    {J1850VPW, J1850VPW, J1850VPW, 10400, 0x020A, true},
    {J1850PWM, J1850PWM, J1850PWM, 41600, 0x020A, true},
    {ISO9141, ISO9141, ISO9141, 10400, 0x070F, true},
    {ISO14230, ISO14230, ISO14230, 10400, 0x070F, true},
    {CAN, CAN, CAN, 500000, 0x060E, true},
    {ISO15765, ISO15765, ISO15765, 500000, 0x060E, true},
    {SCI_A_ENGINE, SCI_A_ENGINE, SCI_A_ENGINE, 7812, 0x0607, true},
    {SCI_A_TRANS, SCI_A_TRANS, SCI_A_TRANS, 7812, 0x0E07, true},
    {SCI_B_ENGINE, SCI_B_ENGINE, SCI_B_ENGINE, 7812, 0x0C07, true},
    {SCI_B_TRANS, SCI_B_TRANS, SCI_B_TRANS, 7812, 0x090F, true},
    {J1850VPW_PS, J1850VPW_PS, J1850VPW, 10400, 0, true},
    {J1850PWM_PS, J1850PWM_PS, J1850PWM, 41600, 0, false},
    {ISO9141_PS, ISO9141_PS, ISO9141, 10400, 0, true},
    {ISO14230_PS, ISO14230_PS, ISO14230, 10400, 0, true},
    {CAN_PS, CAN_PS, CAN, 500000, 0, true},
    {ISO15765_PS, ISO15765_PS, ISO15765, 500000, 0, true},
    {J2610_PS, J2610_PS, SCI_A_ENGINE, 7812, 0, true},
    {SW_ISO15765_PS, SW_ISO15765_PS, SW_ISO15765_PS, 500000, 0, true},
    {SW_CAN_PS, SW_CAN_PS, SW_CAN_PS, 500000, 0, true},
    {JX_UART_PS, JX_UART_PS, JX_UART_PS, 8192, 0, true},
    {FT_CAN_PS, FT_CAN_PS, CAN, 500000, 0, true},
    {FT_ISO15765_PS, FT_ISO15765_PS, ISO15765, 500000, 0, true},
    {FGA7274_PS, FT_FGA7274_PS, FGA7274_PS, 500000, 0, true},
    {UBP_PS, UBP_PS, UBP_PS, 9600, 0, true},
    {0x9000, 0x907F, CAN, 500000, 0x060E, false},
    {0x9080, 0x90FF, J1850VPW, 10400, 0x020A, false},
    {0x9160, 0x91DF, J1850PWM, 41600, 0x020A, false},
    {0x9240, 0x92BF, ISO9141, 10400, 0x070F, false},
    {0x9320, 0x939F, ISO14230, 10400, 0x070F, false},
    {0x9400, 0x947F, ISO15765, 500000, 0x060E, false},
    {0x9480, 0x94FF, SW_CAN_PS, 500000, 0x060E, false},
    {0x9560, 0x95DF, ISO15765, 500000, 0x060E, false},
    {0x9640, 0x96BF, SCI_A_ENGINE, 7812, 0x0706, false},
};

struct RawCanRun
{
    UNUM32 first;
    UNUM32 last;
    UNUM32 firstRaw;
};

constexpr RawCanRun RawCanRuns[] = {
    {ISO15765, ISO15765, CAN},
    {ISO15765_PS, ISO15765_PS, CAN_PS},
    {SW_ISO15765_PS, SW_ISO15765_PS, SW_CAN_PS},
    {FT_ISO15765_PS, FT_ISO15765_PS, FT_CAN_PS},
    {FGA7274_PS, FGA7274_PS, CAN_PS},
    {FT_FGA7274_PS, FT_FGA7274_PS, FT_CAN_PS},
    {0x9400, 0x947F, 0x9000},
    {0x9560, 0x95DF, 0x9480},
};

} // namespace

const ProtocolInfo* FindProtocol(UNUM32 protocolId)
{
    for (const ProtocolInfo& protocol : Protocols)
    {
        if (protocolId >= protocol.first && protocolId <= protocol.last)
            return &protocol;
    }
    return nullptr;
}

bool IsPinSwitched(UNUM32 protocolId)
{
    return (protocolId >= J1850VPW_PS && protocolId <= ProtocolVelboDiagH) || protocolId == FT_CAN_PS ||
           protocolId == FT_ISO15765_PS || (protocolId >= FGA7274_PS && protocolId <= UBP_PS);
}

UNUM32 RawCanProtocolOf(UNUM32 protocolId)
{
    for (const RawCanRun& run : RawCanRuns)
    {
        if (protocolId >= run.first && protocolId <= run.last)
            return run.firstRaw + (protocolId - run.first);
    }
    return protocolId;
}

bool IsRawCanProtocol(UNUM32 protocolId)
{
    return protocolId == CAN || protocolId == CAN_PS || protocolId == SW_CAN_PS || protocolId == FT_CAN_PS;
}
