#pragma once

#include "j2534/J2534.h"
#include "j2534/Parameter.h"

#include <atomic>
#include <initializer_list>
#include <map>
#include <memory>

class CJ2534Channel;

/// The configuration parameters that a channel's protocol has. Values may be read and set from any thread; the set
/// itself must not change once the channel is in use.
class CJ2534ParameterList : public CJ2534
{
public:
    explicit CJ2534ParameterList(CJ2534Channel* pChannel = nullptr) : m_pChannel(pChannel) {}

    /// Builds the set of the channel's protocol, with its defaults.
    J2534_LONG Initialize(CJ2534Channel* pChannel);

    /// A parameter that the list already has stays as it is.
    J2534_LONG AddJ2534Parameter(UNUM32 parameterId);
    J2534_LONG AddJ2534Parameter(std::unique_ptr<CJ2534Parameter> pParameter);
    J2534_LONG DeleteJ2534Parameter(const CJ2534Parameter* pParameter);
    J2534_LONG ClearJ2534Parameters();

    J2534_LONG GetJ2534Parameter(UNUM32 parameterId, CJ2534Parameter** ppParameter) const;
    /// Answers from the list, never from the link.
    J2534_LONG GetJ2534ParameterValue(UNUM32 parameterId, UNUM32* pValue) const;
    /// W0, W5 and TIDLE share one ComParam: setting one sets all three.
    J2534_LONG SetJ2534ParameterValue(UNUM32 parameterId, UNUM32 value);

    /// Writes the values into the link's ComParams, ignoring those that it refuses. The caller commits them.
    J2534_LONG DownloadParameters();
    /// Whether something was stored since the last download.
    bool IsChanged() const { return m_bChanged; }

private:
    void AddProtocolParameters(UNUM32 protocolType);
    void AddAll(std::initializer_list<UNUM32> parameterIds);

    CJ2534Channel* m_pChannel;
    std::map<UNUM32, std::unique_ptr<CJ2534Parameter>> m_mapParameters;
    std::atomic<bool> m_bChanged{false};
};
