#pragma once

#include "j2534/Server.h"
#include "tests/j2534/FakePdu.h"
#include "tests/support/Waiting.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

/// A message as applications make them: what they need not set is rubbish.
inline PASSTHRU_MSG Message(UNUM32 protocolId, const Bytes& data, UNUM32 txFlags = 0)
{
    PASSTHRU_MSG msg;
    std::memset(&msg, 0xFF, sizeof(msg));
    msg.ProtocolID = protocolId;
    msg.TxFlags = txFlags;
    msg.DataSize = static_cast<J2534_ULONG>(data.size());
    std::copy(data.begin(), data.end(), msg.Data);
    return msg;
}

inline Bytes DataOf(const PASSTHRU_MSG& msg)
{
    return Bytes(msg.Data, msg.Data + msg.DataSize);
}

inline std::string LastError()
{
    char description[80];
    PassThruGetLastError(description);
    return description;
}

/// A device, open over the fake D-PDU library, and the channel that the test connected last.
class OpenDevice : public testing::Test
{
protected:
    /// Long enough for a loaded machine; only a failing test waits that long.
    static constexpr UNUM32 Patience = 20000;

    void SetUp() override
    {
        ASSERT_TRUE(m_Server.Initialize(false, nullptr));
        ASSERT_EQ(Open(), STATUS_NOERROR);
    }

    void TearDown() override
    {
        if (m_Server.HasOpenDevice())
        {
            EXPECT_EQ(m_Server.PassThruClose(m_ulDevice), STATUS_NOERROR);
        }
    }

    J2534_LONG Open() { return m_Server.PassThruOpen(&CFakePdu::Module, 12, &m_ulDevice); }

    J2534_LONG Connect(UNUM32 protocolId, UNUM32 flags = 0, UNUM32 baudRate = 500000)
    {
        return PassThruConnect(m_ulDevice, protocolId, flags, baudRate, &m_ulChannel);
    }

    J2534_LONG SetConfig(std::vector<SCONFIG> entries)
    {
        SCONFIG_LIST list{static_cast<J2534_ULONG>(entries.size()), entries.data()};
        return PassThruIoctl(m_ulChannel, SET_CONFIG, &list, nullptr);
    }

    J2534_LONG Ioctl(UNUM32 ioctlId) { return PassThruIoctl(m_ulChannel, ioctlId, nullptr, nullptr); }

    /// Leaves the number written in m_ulCount.
    J2534_LONG Write(std::vector<PASSTHRU_MSG> messages, UNUM32 timeout = Patience)
    {
        m_ulCount = static_cast<J2534_ULONG>(messages.size());
        return PassThruWriteMsgs(m_ulChannel, messages.data(), &m_ulCount, timeout);
    }

    /// Leaves what it read in m_vecRead.
    J2534_LONG Read(J2534_ULONG count, UNUM32 timeout = Patience)
    {
        m_vecRead.resize(count);
        const J2534_LONG status = PassThruReadMsgs(m_ulChannel, m_vecRead.data(), &count, timeout);
        m_vecRead.resize(count);
        return status;
    }

    /// Waits until exactly so many readers of the channel wait for messages; false when the deadline passes first.
    bool AwaitWaitingReaders(UNUM32 count)
    {
        return WaitUntil([&] { return m_Server.CountWaitingReaders(m_ulChannel) == count; });
    }

    /// The link of the first channel, and the newest one.
    UNUM32 FirstLink() { return m_Pdu.Links().at(0); }
    CFakePdu::Link LastLink() { return m_Pdu.GetLink(m_Pdu.Links().at(m_Pdu.Links().size() - 1)); }

    CFakePdu m_Pdu;
    CJ2534Server& m_Server = *CJ2534Server::GetJ2534Server();
    J2534_ULONG m_ulDevice = 0;
    J2534_ULONG m_ulChannel = 0;
    J2534_ULONG m_ulCount = 0;
    std::vector<PASSTHRU_MSG> m_vecRead;
};
