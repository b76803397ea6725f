#include "common/status/VCIIdentMsg.h"

#include "common/records/Transfer.h"
#include "common/status/ArgValues.h"
#include "common/status/WifiStatus.h"

#include <string>

namespace
{

struct CWifiMode
{
    UNUM8 ucCode;
    const char* pszName;
};

constexpr CWifiMode WifiModes[] = {{1, "PointToPoint"}, {2, "Managed"}, {3, "AdHoc"}, {4, "PointToPointAP"}};

bool TransferSequenceNumber(CArchiveBuffer& archive)
{
    if (archive.IsStoring())
        return archive.Write(CVCIIdentMsg::m_ucSeqNumber++);
    UNUM8 number = 0;
    if (!archive.Read(number))
        return false;
    CVCIIdentMsg::m_ucSeqNumber = number;
    return true;
}

/// An unknown mode is sent as 0, and an unknown code leaves the mode as it is.
auto WifiMode(CArgList& wifiList)
{
    return [&wifiList](CArchiveBuffer& archive) {
        UNUM8 code = 0;
        for (const CWifiMode& mode : WifiModes)
            if (FindText(wifiList, WifiKey::Mode) == mode.pszName)
                code = mode.ucCode;
        if (archive.IsStoring())
            return archive.Write(code);

        if (!archive.Read(code))
            return false;
        for (const CWifiMode& mode : WifiModes)
            if (code == mode.ucCode)
                wifiList.SetNameValue(WifiKey::Mode, mode.pszName);
        return true;
    };
}

} // namespace

int CVCIIdentMsg::Serialize(CArchiveBuffer& archive)
{
    const auto wifiLink = [&](CArchiveBuffer&) {
        return archive.IsStoring() ? WriteWifiLink(archive) : ReadWifiLink(archive);
    };
    return TransferHeader(archive) && Transfer(archive, m_ucFormat) &&
           TransferAnnounced(archive, m_ucFormat != 0, m_uiLeadingWord, RawBlock(m_opaqueBytes),
                             As<UNUM8>(m_uiFormat1Byte), As<UNUM8>(m_eModuleState), m_sessionList,
                             TransferSequenceNumber) &&
           TransferIf(archive, m_ucFormat >= 2, wifiLink) &&
           TransferIf(archive, m_ucFormat >= 3, As<UNUM8>(m_uiFormat3Byte)) &&
           TransferIf(archive, m_ucFormat >= 4, WifiMode(m_wifiList)) &&
           TransferIf(archive, m_ucFormat >= 5, As<UNUM8>(m_uiDiagActive));
}

bool CVCIIdentMsg::WriteWifiLink(CArchiveBuffer& archive) const
{
    if (FindText(m_wifiList, WifiKey::Enable) != "True")
        return archive.Write(false);

    // The quality that is sent is the level, although the reader takes it for the raw quality: peers rely on it.
    // From the first missing key on, every value is sent as 0.
    std::array<UNUM8, 4> values{};
    auto next = values.begin();
    for (const char* key : {WifiKey::ApState, WifiKey::LinkQuality, WifiKey::SignalLevel, WifiKey::NoiseLevel})
    {
        const auto number = FindNumber(m_wifiList, key);
        if (!number)
            break;
        *next++ = static_cast<UNUM8>(*number);
    }
    return archive.Write(true) && Transfer(archive, RawBlock(values));
}

bool CVCIIdentMsg::ReadWifiLink(CArchiveBuffer& archive)
{
    bool enabled = false;
    UNUM8 apState = 0;
    UNUM8 rawQuality = 0;
    SNUM8 signalLevel = 0;
    SNUM8 noiseLevel = 0;
    if (!archive.Read(enabled) || (enabled && !Transfer(archive, apState, rawQuality, signalLevel, noiseLevel)))
        return false;

    m_wifiList.SetNameValue(WifiKey::Enable, enabled ? "True" : "False");
    if (enabled)
    {
        const auto set = [this](const char* key, auto number) {
            m_wifiList.SetNameValue(key, std::to_string(number).c_str());
        };
        set(WifiKey::ApState, apState);
        set(WifiKey::LinkQuality, GetQualityLevel(rawQuality));
        set(WifiKey::LinkQualityRaw, rawQuality);
        set(WifiKey::SignalLevel, signalLevel);
        set(WifiKey::NoiseLevel, noiseLevel);
    }
    return true;
}

UNUM32 CVCIIdentMsg::GetQualityLevel(UNUM32 rawQuality) const
{
    for (UNUM32 index = 0; index < m_uiThresholdCount; ++index)
        if (rawQuality <= m_pThresholds[index])
            return index + 1;
    return 0;
}
