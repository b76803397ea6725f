#include "j2534/ChannelFactory.h"

#include "j2534/protocols/CanChannel.h"
#include "j2534/protocols/Iso15765Channel.h"

namespace
{

struct ChannelClass
{
    UNUM32 protocolType;
    ChannelPtr (*create)();
};

constexpr ChannelClass ChannelClasses[] = {
    {CAN, MakeChannel<CJ2534Channel_CAN>},
    {ISO15765, MakeChannel<CJ2534Channel_ISO15765>},
    {FGA7274_PS, MakeChannel<CJ2534Channel_07274>},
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
