#pragma once

#include "common/records/ServiceRecord.h"
#include "qorn/RuntimeTypes.h"

#include <utility>
#include <vector>

// The session service's records for the analogue inputs.

class CReadA2D_Send : public CPlainRequest
{
public:
    explicit CReadA2D_Send(UNUM32 input = 0) : CPlainRequest(SID_READ_A2D_SEND), m_uiInput(input) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiInput;
};

class CReadA2D_Recv : public CPlainReply
{
public:
    CReadA2D_Recv() : CPlainReply(SID_READ_A2D_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValue = 0;
};

class CConfigureA2DStreaming_Send : public CPlainRequest
{
public:
    explicit CConfigureA2DStreaming_Send(UNUM32 pin = 0, UNUM32 rate = 0, UNUM32 count = 0, UNUM32 command = 0)
        : CPlainRequest(SID_CONFIGURE_A2D_STREAMING_SEND), m_uiPin(pin), m_uiRate(rate), m_uiCount(count),
          m_uiCommand(command)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiPin;
    UNUM32 m_uiRate;
    UNUM32 m_uiCount;
    UNUM32 m_uiCommand;
};

using CConfigureA2DStreaming_Recv = CBareRecord<CPlainReply, CSerialize::SID_CONFIGURE_A2D_STREAMING_RECV>;

/// Pushed by the service while a stream runs.
class CA2DStreamingValue_Send : public CPlainRequest
{
public:
    CA2DStreamingValue_Send() : CPlainRequest(SID_A2D_STREAMING_VALUE_SEND) {}

    /// For the listener that keeps the samples; those that nobody takes go with the record.
    std::vector<QUV_RT_AD_STREAM_ITEM> TakeSamples() { return std::exchange(m_samples, {}); }
    int Serialize(CArchiveBuffer& archive) override;

    std::vector<QUV_RT_AD_STREAM_ITEM> m_samples;
};

using CA2DStreamingValue_Recv = CBareRecord<CPlainReply, CSerialize::SID_A2D_STREAMING_VALUE_RECV>;

/// Carries the pins of a list.
class CGetA2dPinVoltages_Send : public CPlainRequest
{
public:
    explicit CGetA2dPinVoltages_Send(QUV_RT_PIN_VOLTAGE_LIST* list = nullptr)
        : CPlainRequest(SID_GET_A2D_PIN_VOLTAGE_SEND), m_pList(list)
    {
    }
    CGetA2dPinVoltages_Send(const CGetA2dPinVoltages_Send&) = delete;
    CGetA2dPinVoltages_Send& operator=(const CGetA2dPinVoltages_Send&) = delete;
    int Serialize(CArchiveBuffer& archive) override;

    /// The caller's, and needed in both directions. Reading points it at items that last as long as this record.
    QUV_RT_PIN_VOLTAGE_LIST* m_pList;

private:
    std::vector<QUV_RT_PIN_VOLTAGE_ITEM> m_itemsRead;
};

/// Carries the qualifiers and voltages, in the order of the request and without the pins.
class CGetA2dPinVoltages_Recv : public CPlainReply
{
public:
    explicit CGetA2dPinVoltages_Recv(QUV_RT_PIN_VOLTAGE_LIST* list = nullptr)
        : CPlainReply(SID_GET_A2D_PIN_VOLTAGE_RECV), m_pList(list)
    {
    }
    CGetA2dPinVoltages_Recv(const CGetA2dPinVoltages_Recv&) = delete;
    CGetA2dPinVoltages_Recv& operator=(const CGetA2dPinVoltages_Recv&) = delete;
    int Serialize(CArchiveBuffer& archive) override;

    /// The caller's, and needed in both directions. Reading points it at items that last as long as this record.
    QUV_RT_PIN_VOLTAGE_LIST* m_pList;

private:
    std::vector<QUV_RT_PIN_VOLTAGE_ITEM> m_itemsRead;
};
