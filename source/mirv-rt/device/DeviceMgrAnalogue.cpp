// The analogue inputs, which the device serves through the session.
#include "mirv-rt/device/DeviceMgr.h"

#include "common/core/Log.h"
#include "common/records/A2DRecords.h"

#include <algorithm>

int CDeviceMgr::GetA2D(UNUM32 input, UNUM32& value)
{
    return WithDevice([&] {
        CReadA2D_Send request(input);
        CReadA2D_Recv reply;
        const int result = Session().GetA2D(m_Device.m_uiSessionId, request, reply);
        if (result == 0)
            value = reply.m_uiValue;
        return result;
    });
}

int CDeviceMgr::ConfigureA2DStreaming(UNUM32 pin, UNUM32 rate, UNUM32 count, UNUM32 command)
{
    return WithDevice([&] {
        CConfigureA2DStreaming_Send request(pin, rate, count, command);
        CConfigureA2DStreaming_Recv reply;
        return Session().ConfigureA2DStreaming(m_Device.m_uiSessionId, request, reply);
    });
}

int CDeviceMgr::GetA2DStream(QUV_RT_AD_STREAM_ITEM_LIST* list)
{
    if (!IsConnected())
        return QUV_RT_ERR_INTERAL;
    LogInfo("CDeviceMgr::GetA2DStream Entering");

    CRecursiveLock lock(m_mtxA2DStream);
    if (m_A2DStreamQueue.empty())
    {
        LogInfo("CDeviceMgr::GetA2DStream Leaving QUV_RT_ERR_STATUS_QUEUE_EMPTY");
        return QUV_RT_ERR_STATUS_QUEUE_EMPTY;
    }
    const std::vector<QUV_RT_AD_STREAM_ITEM> samples = std::move(m_A2DStreamQueue.front());
    m_A2DStreamQueue.pop();
    LogInfo("CDeviceMgr::GetA2DStream QueueSize = %d", static_cast<int>(m_A2DStreamQueue.size()));
    lock.unlock();

    list->uiCount = std::min(list->uiCount, static_cast<UNUM32>(samples.size()));
    std::copy_n(samples.begin(), list->uiCount, list->pItems);
    LogInfo("CDeviceMgr::GetA2DStream Leaving");
    return 0;
}

int CDeviceMgr::GetDlcPinVoltages(QUV_RT_PIN_VOLTAGE_LIST* list)
{
    return WithDevice([&] {
        QUV_RT_PIN_VOLTAGE_LIST measured{};
        CGetA2dPinVoltages_Send request(list);
        CGetA2dPinVoltages_Recv reply(&measured);
        if (const int result = Session().GetDlcPinVoltages(m_Device.m_uiSessionId, request, reply))
            return result;

        for (UNUM32 index = 0; index < std::min(list->uiCount, measured.uiCount); ++index)
        {
            list->pItems[index].iVoltage = measured.pItems[index].iVoltage;
            list->pItems[index].uiQualifier = measured.pItems[index].uiQualifier;
        }
        return 0;
    });
}
