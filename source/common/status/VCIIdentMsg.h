#pragma once

#include "common/records/ArgList.h"
#include "common/records/Serialize.h"
#include "common/records/SessionList.h"
#include "qorn/VCITypes.h"

#include <array>
#include <atomic>

/// The compact identification record of one VCI. Takes no lock.
class CVCIIdentMsg : public CSerialize
{
public:
    CVCIIdentMsg() : CSerialize(SID_VCI_IDENT_MSG) {}

    QORN_EXPORT int Serialize(CArchiveBuffer& archive) override;

    /// The number of the next message written. Reading a message sets it to that message's number.
    static inline std::atomic<UNUM8> m_ucSeqNumber{0};

    UNUM8 m_ucFormat = 5;
    CSessionList m_sessionList;
    CArgList m_wifiList; ///< see WifiStatus.h

    // Each of these travels as its low byte.
    VCI_MODULE_STATE m_eModuleState = VCI_MODULE_STATE_NONE;
    UNUM32 m_uiDiagActive = 0;
    UNUM32 m_uiFormat1Byte = 0;
    UNUM32 m_uiFormat3Byte = 0;

    // The meaning of these, and of the two format bytes, lies with the sender.
    UNUM32 m_uiLeadingWord = 0;
    std::array<UNUM8, 8> m_opaqueBytes{};
    std::array<UNUM32, 2> m_spareWords{}; ///< do not travel

    /// The highest raw link quality of level 1, level 2 and so on, for reading. The owner supplies and keeps the table.
    const UNUM32* m_pThresholds = nullptr;
    UNUM32 m_uiThresholdCount = 0;

private:
    bool WriteWifiLink(CArchiveBuffer& archive) const;
    bool ReadWifiLink(CArchiveBuffer& archive);
    UNUM32 GetQualityLevel(UNUM32 rawQuality) const;
};
