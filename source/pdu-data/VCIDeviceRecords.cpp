#include "pdu-data/VCIDeviceRecords.h"

#include "common/records/Transfer.h"

int CSetLED_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_eLed, m_eControl);
}

int CGetLED_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_eLed);
}

int CGetLED_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_eControl, m_bFlag);
}

int CSetAudio_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_eSpeaker, m_uiFrequency, m_uiOn);
}

int CGetAudio_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_eSpeaker);
}

int CGetAudio_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, RawBlock(m_status));
}

int CGetA2D_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_eChannel);
}

int CGetA2D_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiValue);
}

int CVPPControl_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_eVpp);
}

int CGetVPP_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_eVpp);
}

void CGetWirelessInfo_Recv::Allocate(UNUM32 count)
{
    m_block.assign(sizeof(VCI_WIRELESS_INFO_LIST) + count * sizeof(VCI_WIRELESS_INFO_ITEM), 0);
}

UNUM32 CGetWirelessInfo_Recv::GetCount() const
{
    return static_cast<UNUM32>((m_block.size() - sizeof(VCI_WIRELESS_INFO_LIST)) / sizeof(VCI_WIRELESS_INFO_ITEM));
}

VCI_WIRELESS_INFO_ITEM* CGetWirelessInfo_Recv::GetEntries()
{
    return reinterpret_cast<VCI_WIRELESS_INFO_ITEM*>(m_block.data() + sizeof(VCI_WIRELESS_INFO_LIST));
}

int CGetWirelessInfo_Recv::Serialize(CArchiveBuffer& archive)
{
    constexpr UNUM32 EntrySize = sizeof(VCI_WIRELESS_INFO_ITEM);
    UNUM32 count = GetCount();
    const auto entries = [&](CArchiveBuffer&) {
        if (!archive.IsStoring())
            Allocate(count);
        return Transfer(archive, RawBytes(GetEntries(), count * EntrySize));
    };
    return TransferHeader(archive) && Transfer(archive, Count(count, EntrySize), entries);
}

int CGetAccessPoint_Recv::Serialize(CArchiveBuffer& archive)
{
    if (!TransferHeader(archive))
        return false;
    if (archive.IsStoring() ? !m_pResults : m_iRet != 0)
        return true;
    if (!m_pResults)
        return false;

    // The texts travel in another order than that of the structure: the device expects it.
    VCI_ACCESS_POINT_RESULTS& results = *m_pResults;
    return Transfer(archive, RawBlock(results.szHardwareId), RawBlock(results.szBitRate), RawBlock(results.szMode),
                    RawBlock(results.szNoiseLevel), RawBlock(results.szEncryptionKey), RawBlock(results.szSignalLevel),
                    RawBlock(results.szSsid));
}
