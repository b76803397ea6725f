#pragma once

#include "common/records/ServiceRecord.h"
#include "qorn/VCITypes.h"

#include <memory>
#include <vector>

// The requests that act on the device itself: LEDs, speaker, analogue inputs, programming voltage and Wi-Fi.

class CSetLED_Send : public CPlainRequest
{
public:
    explicit CSetLED_Send(VCI_LED_IDS led = {}, VCI_LED_CONTROL control = {})
        : CPlainRequest(SID_SET_LED_SEND), m_eLed(led), m_eControl(control)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    VCI_LED_IDS m_eLed;
    VCI_LED_CONTROL m_eControl;
};

using CSetLED_Recv = CBareRecord<CPlainReply, CSerialize::SID_SET_LED_RECV>;

class CGetLED_Send : public CPlainRequest
{
public:
    explicit CGetLED_Send(VCI_LED_IDS led = {}) : CPlainRequest(SID_GET_LED_SEND), m_eLed(led) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_LED_IDS m_eLed;
};

class CGetLED_Recv : public CPlainReply
{
public:
    CGetLED_Recv() : CPlainReply(SID_GET_LED_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_LED_CONTROL m_eControl{};
    bool m_bFlag = false;
};

class CSetAudio_Send : public CPlainRequest
{
public:
    explicit CSetAudio_Send(VCI_AUDIO_ITEM speaker = {}, UNUM32 frequency = 0, UNUM32 on = 0)
        : CPlainRequest(SID_SET_AUDIO_SEND), m_eSpeaker(speaker), m_uiFrequency(frequency), m_uiOn(on)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    VCI_AUDIO_ITEM m_eSpeaker;
    UNUM32 m_uiFrequency;
    UNUM32 m_uiOn;
};

using CSetAudio_Recv = CBareRecord<CPlainReply, CSerialize::SID_SET_AUDIO_RECV>;

class CGetAudio_Send : public CPlainRequest
{
public:
    explicit CGetAudio_Send(VCI_AUDIO_ITEM speaker = {}) : CPlainRequest(SID_GET_AUDIO_SEND), m_eSpeaker(speaker) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_AUDIO_ITEM m_eSpeaker;
};

class CGetAudio_Recv : public CPlainReply
{
public:
    CGetAudio_Recv() : CPlainReply(SID_GET_AUDIO_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_AUDIO_STATUS m_status{};
};

class CGetA2D_Send : public CPlainRequest
{
public:
    explicit CGetA2D_Send(VCI_A2D_ID channel = {}) : CPlainRequest(SID_GET_A2D_SEND), m_eChannel(channel) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_A2D_ID m_eChannel;
};

class CGetA2D_Recv : public CPlainReply
{
public:
    CGetA2D_Recv() : CPlainReply(SID_GET_A2D_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValue = 0;
};

class CVPPControl_Send : public CPlainRequest
{
public:
    explicit CVPPControl_Send(VCI_VPP_ID vpp = {}) : CPlainRequest(SID_SET_VPP_SEND), m_eVpp(vpp) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_VPP_ID m_eVpp;
};

using CVPPControl_Recv = CBareRecord<CPlainReply, CSerialize::SID_SET_VPP_RECV>;

using CGetVPP_Send = CBareRecord<CPlainRequest, CSerialize::SID_GET_VPP_SEND>;

class CGetVPP_Recv : public CPlainReply
{
public:
    CGetVPP_Recv() : CPlainReply(SID_GET_VPP_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_VPP_ID m_eVpp{};
};

using CGetWirelessInfo_Send = CBareRecord<CPlainRequest, CSerialize::SID_WIRELESS_INFO_SEND>;

class CGetWirelessInfo_Recv : public CPlainReply
{
public:
    CGetWirelessInfo_Recv() : CPlainReply(SID_WIRELESS_INFO_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    /// Replaces the entries by `count` empty ones.
    void Allocate(UNUM32 count);
    UNUM32 GetCount() const;
    VCI_WIRELESS_INFO_ITEM* GetEntries();
    /// Laid out like an application's buffer: zeroed room for a `VCI_WIRELESS_INFO_LIST`, then the entries.
    const std::vector<UNUM8>& GetBlock() const { return m_block; }

private:
    std::vector<UNUM8> m_block = std::vector<UNUM8>(sizeof(VCI_WIRELESS_INFO_LIST));
};

using CGetAccessPoint_Send = CBareRecord<CPlainRequest, CSerialize::SID_ACCESS_POINT_SEND>;

/// The results are written when there are any, and read when the result is 0. Reading them needs a structure to fill.
class CGetAccessPoint_Recv : public CPlainReply
{
public:
    /// Borrows `results`.
    explicit CGetAccessPoint_Recv(VCI_ACCESS_POINT_RESULTS* results = nullptr)
        : CPlainReply(SID_ACCESS_POINT_RECV), m_pResults(results)
    {
    }
    explicit CGetAccessPoint_Recv(std::unique_ptr<VCI_ACCESS_POINT_RESULTS> results)
        : CPlainReply(SID_ACCESS_POINT_RECV), m_pResults(results.get()), m_pOwnedResults(std::move(results))
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    VCI_ACCESS_POINT_RESULTS* m_pResults;

private:
    std::unique_ptr<VCI_ACCESS_POINT_RESULTS> m_pOwnedResults;
};
