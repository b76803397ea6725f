/*
 * Plays the device's end of a throughput test. One request starts or stops traffic by a bit mask
 * and goes to Control, which runs a receiving server of its own and a push connection. The
 * receiver's handler adds up payload sizes in a counter, which the statistics request reads back;
 * nothing here resets it, so it is a running total for the life of the object.
 */
#include "standin/TransportTestPeer.h"

#include "common/net/TransportTestRecords.h"
#include "common/records/SessionRecords.h"

namespace standin
{
namespace
{

constexpr UNUM32 ClientSends = 1;
constexpr UNUM32 DeviceSends = 2;

constexpr UNUM32 PortOption = 1;
constexpr UNUM32 PacketSizeOption = 3;

// An absent option reads as 0, just like one sent with that value.
UNUM32 GetOption(const CTransportTests_Send& request, UNUM32 id)
{
    const auto found = request.m_options.find(id);
    return found != request.m_options.end() ? found->second.m_uiValue : 0;
}

} // namespace

CTransportTestPeer::CTransportTestPeer(CServer& session)
{
    m_receiver.OnRaw(CSerialize::SID_TEST_PACKET_SEND, [this](Call& call) {
        CTestTransport_Send packet;
        const bool read = call.request.Read(packet);
        m_uiBytesReceived += static_cast<UNUM32>(packet.m_payload.size());
        return read;
    });
    session.On<CTransportTests_Send, CTransportTests_Recv>(
        [this](auto& request, auto& reply) { Control(request, reply); });
    session.On<CTransportStats_Send, CTransportStats_Recv>([this](auto&, auto& reply) {
        reply.m_uiTotalBytes = m_uiBytesReceived;
        reply.m_buckets = {{"100 uS", 100, 0}};
    });
}

void CTransportTestPeer::Control(const CTransportTests_Send& request, CTransportTests_Recv& reply)
{
    // Mask 0 ends both directions; mask 3 starts both in one request.
    if (request.m_uiTestMask == 0)
    {
        m_receiver.Stop();
        m_pSender.reset();
    }
    if ((request.m_uiTestMask & ClientSends) != 0)
    {
        m_receiver.Start();
        // The client learns from this reply where to send.
        reply.m_options[PortOption] = CTransportOption(PortOption, m_receiver.GetPort());
    }
    // While a sender exists, a repeated request pushes nothing more; only mask 0 clears it for
    // another run.
    if ((request.m_uiTestMask & DeviceSends) != 0 && !m_pSender)
    {
        CTestTransport_Send packet;
        packet.m_payload.resize(GetOption(request, PacketSizeOption));
        m_pSender = std::make_unique<CPushConnection>(GetOption(request, PortOption));
        m_pSender->Push(packet);
    }
}

} // namespace standin
