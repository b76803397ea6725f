/*
 * Lets tests run the code of the channel base class without the rules of a particular protocol.
 * The fixture owns such a channel beside the server and calls it directly, so neither the server's
 * channel table nor its record of the last error takes part.
 */
#pragma once

#include "j2534/Channel.h"
#include "tests/j2534/OpenDevice.h"

/// The channel base with nothing added, for any ProtocolID, and with its inner parts laid open.
class CPlainChannel : public CJ2534Channel
{
public:
    using CJ2534Channel::m_pParameterList;
    using CJ2534Channel::m_vecFunctMsgTable;
    using CJ2534Channel::SetComParam;

private:
    J2534_LONG GetPduResourceBusTypeId(PDU_RSC_DATA* p) override { return LookUpBusType("", 0, "bus", p); }
    J2534_LONG GetPduResourceProtocolId(PDU_RSC_DATA* p) override { return LookUpProtocol("", 0, "protocol", p); }
    J2534_LONG SetProtocolConnectionComParameters() override { return STATUS_NOERROR; }
    // Accepts any message, so a write is not refused for its content.
    J2534_LONG ValidateMessage(UNUM32, const UNUM8*, UNUM32) override { return STATUS_NOERROR; }
};

class WithPlainChannel : public OpenDevice
{
protected:
    // The channel has to go first, as the base class closes the device that it runs on.
    void TearDown() override
    {
        m_pChannel.reset();
        OpenDevice::TearDown();
    }

    template <class Channel = CPlainChannel>
    void ConnectPlain(UNUM32 protocolId)
    {
        // A single rate within the range of each protocol connected this way, so tests need not
        // pass one.
        constexpr UNUM32 RateOfEveryProtocol = 41600;
        m_pChannel = MakeChannel<Channel>();
        m_pChannel->Initialize(m_ulDevice, protocolId, 0, RateOfEveryProtocol);
        ASSERT_EQ(m_pChannel->PassThruConnect(protocolId, 0, RateOfEveryProtocol), STATUS_NOERROR);
    }

    J2534_LONG SetPlainConfig(std::vector<SCONFIG> entries)
    {
        SCONFIG_LIST list{static_cast<J2534_ULONG>(entries.size()), entries.data()};
        return m_pChannel->PassThruIoctl(SET_CONFIG, &list, nullptr);
    }

    // Valid only after ConnectPlain with its default type; the cast is not checked.
    CPlainChannel& Channel() { return static_cast<CPlainChannel&>(*m_pChannel); }

    ChannelPtr m_pChannel;
};
