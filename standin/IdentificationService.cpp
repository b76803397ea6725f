#include "standin/IdentificationService.h"

#include "common/records/IFList.h"
#include "common/records/IdentRecords.h"

namespace standin
{
namespace
{

constexpr UNUM16 IdentificationPort = 9005;

} // namespace

CIdentificationService::CIdentificationService(CTraffic& traffic, const Settings& settings)
    : CService(traffic, IdentificationPort, "identification", settings)
{
    m_server.Acknowledge<CNotifyIdent_Send, CNotifyIdent_Recv>();
    m_server.On<CEnableIdent_Send, CEnableIdent_Recv>([this](auto& request, auto&) { m_bEnabled = request.m_bEnable; });
    m_server.On<CGetIFList_Send, CIFList>([](auto&, auto& reply) {
        reply.AddIF("127.0.0.1", "255.0.0.0", "127.255.255.255", VCI_IF_LOCAL, "00:00:00:00:00:00", "");
    });
}

} // namespace standin
