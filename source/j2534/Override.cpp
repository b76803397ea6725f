#include "j2534/Override.h"

#include <cstring>

namespace
{

constexpr OverrideRecord Records[] = {
    {OverrideRecord::End, nullptr, nullptr, 0, 0, 0, 0, nullptr},
};

/// The first record of this kind for the running application that `accepts` agrees to, or null.
template <class Predicate>
const OverrideRecord* Find(OverrideRecord::Kind kind, Predicate accepts)
{
    for (const OverrideRecord* pRecord = Records; pRecord->ulKind != OverrideRecord::End; ++pRecord)
    {
        if (pRecord->ulKind == kind && Override::MatchApplication(pRecord) && accepts(*pRecord))
            return pRecord;
    }
    return nullptr;
}

} // namespace

bool Override::MatchApplication(const OverrideRecord* pRecord)
{
    // Nothing tells the library who its host is.
    static const char strApplicationName[200] = "";
    static const char strApplicationVersion[200] = "";

    return std::strcmp(strApplicationName, pRecord->pszApplicationName) == 0 &&
           (pRecord->pszApplicationVersion == nullptr ||
            std::strcmp(strApplicationVersion, pRecord->pszApplicationVersion) == 0);
}

const SCONFIG_LIST* Override::GetConnectConfig()
{
    const OverrideRecord* pRecord = Find(OverrideRecord::ConnectConfig, [](const OverrideRecord&) { return true; });
    return pRecord != nullptr ? pRecord->pConfigList : nullptr;
}

bool Override::AddsParameter(UNUM32 protocolId, UNUM32 parameterId)
{
    const auto accepts = [&](const OverrideRecord& record) {
        return record.ulProtocolID == protocolId && record.ulParameterID == parameterId;
    };
    return Find(OverrideRecord::ExtraParameter, accepts) != nullptr;
}

bool Override::FailsEmptyRead()
{
    const auto accepts = [](const OverrideRecord& record) { return record.ulProtocolID == ISO9141; };
    return Find(OverrideRecord::EmptyReadFails, accepts) != nullptr;
}

void Override::ReplaceValue(UNUM32 protocolType, SCONFIG& config)
{
    const auto accepts = [&](const OverrideRecord& record) {
        return record.ulProtocolID == protocolType && record.ulParameterID == config.Parameter &&
               record.ulValue == config.Value;
    };
    if (const OverrideRecord* pRecord = Find(OverrideRecord::ReplaceValue, accepts))
        config.Value = pRecord->ulNewValue;
}
