#pragma once

#include "common/records/ServiceRecord.h"
#include "common/status/BindMap.h"
#include "common/status/VCIStatusMap.h"

#include <array>
#include <string>

// The identification service's records that carry the status of the VCIs. The others are in
// common/records/IdentRecords.h.

class CIdentConnect_Recv : public CFormattedReply
{
public:
    CIdentConnect_Recv() : CFormattedReply(SID_IDENT_CONNECT_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    std::array<UNUM32, 5> m_values{}; ///< The service's own; the fifth travels behind the maps.
    std::string m_strText;
    CVCIStatusMap m_statusMap;
    CBindMap m_bindMap;
};

/// Pushed by the service. The device-state event carries the status map, the interface-change event the bind map, and
/// any other event nothing.
class CIdentEvent_Send : public CFormattedRequest
{
public:
    explicit CIdentEvent_Send(UNUM32 event = 0, UNUM32 subEvent = 0);
    CIdentEvent_Send(const CIdentEvent_Send&) = delete;
    CIdentEvent_Send& operator=(const CIdentEvent_Send&) = delete;
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiEvent;
    UNUM32 m_uiSubEvent;
    CVCIStatusMap m_statusMap;
    CBindMap m_bindMap;
    /// The map that travels, or null; set by the constructor and by reading. Writing fails when it does not suit the
    /// event.
    CSerialize* m_pPayload;

private:
    CSerialize* GetPayloadOfEvent();
};
