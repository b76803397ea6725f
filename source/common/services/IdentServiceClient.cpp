#include "common/services/IdentServiceClient.h"

#include "common/records/IFList.h"
#include "common/records/IdentRecords.h"
#include "common/services/InProcessServices.h"

int CIdentServiceClient::NotifyIdent()
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return CIdentService::GetIdentService()->OnSID_IDENT_NOTIFY_SEND();

    CNotifyIdent_Send request;
    CNotifyIdent_Recv reply;
    return Request(ServicePort::Identification, request, reply);
}

int CIdentServiceClient::GetIFList(const char*, const char*, CIFList& list)
{
    const CRecursiveLock lock(m_mutexClient);
    list.Clear();
    if (g_bCombinedClientServer)
        return CIdentService::GetIdentService()->OnSID_GET_IF_LIST_SEND(list);

    CGetIFList_Send request;
    return Request(ServicePort::Identification, request, list);
}

int CIdentServiceClient::EnableIdent(bool enable)
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return CIdentService::GetIdentService()->OnSID_IDENT_ENABLE_SEND(enable);

    CEnableIdent_Send request(enable);
    CEnableIdent_Recv reply;
    return Request(ServicePort::Identification, request, reply);
}
