#include "j2534/ChannelFactory.h"

#include "j2534/Protocols.h"
#include "j2534/protocols/CanChannel.h"
#include "j2534/protocols/Iso15765Channel.h"
#include "j2534/protocols/J1850Channel.h"
#include "j2534/protocols/KLineChannel.h"
#include "j2534/protocols/SciChannel.h"
#include "j2534/protocols/SingleWireChannel.h"
#include "j2534/protocols/UartChannel.h"
#include "j2534/protocols/VelboChannel.h"

namespace
{

struct ChannelClass
{
    UNUM32 protocolType;
    ChannelPtr (*create)();
};

constexpr ChannelClass ChannelClasses[] = {
    {J1850VPW, MakeChannel<CJ2534Channel_J1850VPW>},
    {J1850PWM, MakeChannel<CJ2534Channel_J1850PWM>},
    {ISO9141, MakeChannel<CJ2534Channel_ISO9141>},
    {ISO14230, MakeChannel<CJ2534Channel_ISO14230>},
    {CAN, MakeChannel<CJ2534Channel_CAN>},
    {ISO15765, MakeChannel<CJ2534Channel_ISO15765>},
    {SCI_A_ENGINE, MakeChannel<CJ2534Channel_J2610SCI>},
    {SCI_A_TRANS, MakeChannel<CJ2534Channel_J2610SCI>},
    {SCI_B_ENGINE, MakeChannel<CJ2534Channel_J2610SCI>},
    {SCI_B_TRANS, MakeChannel<CJ2534Channel_J2610SCI>},
    {SW_ISO15765_PS, MakeChannel<CJ2534Channel_SWISO15765>},
    {SW_CAN_PS, MakeChannel<CJ2534Channel_SWCAN>},
    {JX_UART_PS, MakeChannel<CJ2534Channel_JXUART>},
    {ProtocolVelboAbs, MakeChannel<CJ2534Channel_VELBO_ABS>},
    {ProtocolVelboDiagH, MakeChannel<CJ2534Channel_VELBO_DIAG_H>},
    {FGA7274_PS, MakeChannel<CJ2534Channel_07274>},
    {UBP_PS, MakeChannel<CJ2534Channel_UBP>},
};

} // namespace

ChannelPtr CreateChannel(UNUM32 protocolType)
{
    for (const ChannelClass& channelClass : ChannelClasses)
    {
        if (channelClass.protocolType == protocolType)
            return channelClass.create();
    }
    return nullptr;
}
