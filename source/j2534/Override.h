#pragma once

#include "qorn/PassThru.h"

/// A change of behaviour for one host application.
struct OverrideRecord
{
    enum Kind : UNUM32
    {
        End = 0,
        ConnectConfig = 1,  ///< an ISO 15765 channel gets pConfigList when it connects
        ExtraParameter = 2, ///< a channel of ulProtocolID also has ulParameterID
        EmptyReadFails = 3, ///< reading zero messages is a failure
        Unused = 4,
        ReplaceValue = 5 ///< SET_CONFIG of ulParameterID to ulValue sets ulNewValue
    };

    Kind ulKind;
    const char* pszApplicationName;
    const char* pszApplicationVersion; ///< null for every version
    UNUM32 ulProtocolID;
    UNUM32 ulParameterID;
    UNUM32 ulValue;
    UNUM32 ulNewValue;
    const SCONFIG_LIST* pConfigList;
};

/// The table of overrides, and what it says about the running application. The table has no records at present.
class Override
{
public:
    static bool MatchApplication(const OverrideRecord* pRecord);

    /// Null when there is none.
    static const SCONFIG_LIST* GetConnectConfig();
    static bool AddsParameter(UNUM32 protocolId, UNUM32 parameterId);
    static bool FailsEmptyRead();
    static void ReplaceValue(UNUM32 protocolType, SCONFIG& config);
};
