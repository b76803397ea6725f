#include "common/status/IdentStatusRecords.h"

#include "common/records/Transfer.h"
#include "qorn/RuntimeTypes.h"

int CIdentConnect_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_values[0], m_values[1], m_values[2],
                                                    m_values[3], m_strText, m_statusMap, m_bindMap, m_values[4]);
}

CIdentEvent_Send::CIdentEvent_Send(UNUM32 event, UNUM32 subEvent)
    : CFormattedRequest(SID_IDENT_EVENT_SEND), m_uiEvent(event), m_uiSubEvent(subEvent), m_pPayload(GetPayloadOfEvent())
{
}

CSerialize* CIdentEvent_Send::GetPayloadOfEvent()
{
    if (m_uiEvent == QUV_RT_SYS_EVT && m_uiSubEvent == QUV_RT_SYS_EVT_DEVICE_STATE)
        return &m_statusMap;
    if (m_uiEvent == QUV_RT_CFG_EVT && m_uiSubEvent == QUV_RT_CFG_EVT_INTERFACE_CHANGE)
        return &m_bindMap;
    return nullptr;
}

int CIdentEvent_Send::Serialize(CArchiveBuffer& archive)
{
    const auto payload = [this](CArchiveBuffer& current) {
        if (!current.IsStoring())
            m_pPayload = GetPayloadOfEvent();
        return m_pPayload == GetPayloadOfEvent() && (m_pPayload == nullptr || Transfer(current, *m_pPayload));
    };
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiEvent, m_uiSubEvent, payload);
}
