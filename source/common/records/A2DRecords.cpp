#include "common/records/A2DRecords.h"

#include "common/records/Transfer.h"

namespace
{
constexpr UNUM32 PairSize = sizeof(UNUM32) + sizeof(SNUM32);

bool TransferSample(CArchiveBuffer& archive, QUV_RT_AD_STREAM_ITEM& sample)
{
    return Transfer(archive, sample.uiTag, sample.iValue);
}

bool TransferPin(CArchiveBuffer& archive, QUV_RT_PIN_VOLTAGE_ITEM& item)
{
    return Transfer(archive, item.uiPin);
}

bool TransferVoltage(CArchiveBuffer& archive, QUV_RT_PIN_VOLTAGE_ITEM& item)
{
    return Transfer(archive, item.uiQualifier, item.iVoltage);
}

/// A count and the items of `list`. Reading points the list at `itemsRead`, unless the count is 0.
auto PinList(QUV_RT_PIN_VOLTAGE_LIST* list, std::vector<QUV_RT_PIN_VOLTAGE_ITEM>& itemsRead, UNUM32 itemSize,
             bool (*transferItem)(CArchiveBuffer&, QUV_RT_PIN_VOLTAGE_ITEM&))
{
    return [=, &itemsRead](CArchiveBuffer& archive) {
        if (list == nullptr)
            return false;
        UNUM32 count = list->uiCount;
        if (!Transfer(archive, Count(count, itemSize)))
            return false;
        if (!archive.IsStoring() && count != 0)
        {
            itemsRead.assign(count, {});
            *list = {count, itemsRead.data()};
        }
        for (UNUM32 i = 0; i < count; ++i)
            if (list->pItems == nullptr || !transferItem(archive, list->pItems[i]))
                return false;
        return true;
    };
}
} // namespace

int CReadA2D_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiInput);
}

int CReadA2D_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiValue);
}

int CConfigureA2DStreaming_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiPin, m_uiRate, m_uiCount, m_uiCommand);
}

int CA2DStreamingValue_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, Counted(m_samples, PairSize, TransferSample));
}

int CGetA2dPinVoltages_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, PinList(m_pList, m_itemsRead, sizeof(UNUM32), TransferPin));
}

int CGetA2dPinVoltages_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, PinList(m_pList, m_itemsRead, PairSize, TransferVoltage));
}
