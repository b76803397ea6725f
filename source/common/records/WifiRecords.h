#pragma once

#include "common/records/IFList.h"
#include "common/records/ServiceRecord.h"
#include "qorn/RuntimeTypes.h"

#include <array>
#include <list>
#include <string>

// The identification service's records for Wi-Fi control.

class CWifiConnect_Send : public CFormattedRequest
{
public:
    explicit CWifiConnect_Send(UNUM32 interface = 0, UNUM32 clientId = 0)
        : CFormattedRequest(SID_WIFI_CONNECT_SEND), m_uiInterface(interface), m_uiClientId(clientId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiInterface;
    UNUM32 m_uiClientId;
};

class CWifiConnect_Recv : public CFormattedReply
{
public:
    CWifiConnect_Recv() : CFormattedReply(SID_WIFI_CONNECT_RECV, 2) {}
    int Serialize(CArchiveBuffer& archive) override;

    std::string m_strConnection;
};

class CWifiDisconnect_Send : public CFormattedRequest
{
public:
    explicit CWifiDisconnect_Send(UNUM32 interface = 0, UNUM32 clientId = 0)
        : CFormattedRequest(SID_WIFI_DISCONNECT_SEND), m_uiInterface(interface), m_uiClientId(clientId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiInterface;
    UNUM32 m_uiClientId;
};

using CWifiDisconnect_Recv = CBareRecord<CFormattedReply, CSerialize::SID_WIFI_DISCONNECT_RECV>;

class CWifiCredentials_Send : public CFormattedRequest
{
public:
    CWifiCredentials_Send() : CFormattedRequest(SID_WIFI_CREDENTIALS_SEND) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFirst = 0;
    UNUM32 m_uiSecond = 0;
    std::array<std::string, 4> m_texts;
};

using CWifiCredentials_Recv = CBareRecord<CFormattedReply, CSerialize::SID_WIFI_CREDENTIALS_RECV>;

class CWifiEnable_Send : public CFormattedRequest
{
public:
    explicit CWifiEnable_Send(bool enable = false, UNUM32 clientId = 0)
        : CFormattedRequest(SID_WIFI_ENABLE_SEND, 2), m_bEnable(enable), m_uiClientId(clientId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    bool m_bEnable;
    UNUM32 m_uiClientId;
};

using CWifiEnable_Recv = CBareRecord<CFormattedReply, CSerialize::SID_WIFI_ENABLE_RECV>;

class CWifiEnableManualScan_Send : public CFormattedRequest
{
public:
    explicit CWifiEnableManualScan_Send(bool enable = false, UNUM32 clientId = 0)
        : CFormattedRequest(SID_WIFI_ENABLE_MANUAL_SCAN_SEND), m_bEnable(enable), m_uiClientId(clientId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    bool m_bEnable;
    UNUM32 m_uiClientId;
};

using CWifiEnableManualScan_Recv = CBareRecord<CFormattedReply, CSerialize::SID_WIFI_ENABLE_MANUAL_SCAN_RECV>;

using CWifiAdapterInfo_Send = CBareRecord<CFormattedRequest, CSerialize::SID_WIFI_ADAPTER_INFO_SEND>;

class CWifiAdapterInfo_Recv : public CFormattedReply
{
public:
    CWifiAdapterInfo_Recv() : CFormattedReply(SID_WIFI_ADAPTER_INFO_RECV, 2) {}
    int Serialize(CArchiveBuffer& archive) override;

    std::list<QUV_RT_ADAPT_INFO_ITEM> m_adapters; ///< Loading appends.
    bool m_bFlag1 = false;
    bool m_bFlag2 = false;
    bool m_bFlag3 = false;
};

using CWifiAdapterIfInfo_Send = CBareRecord<CFormattedRequest, CSerialize::SID_WIFI_ADAPTER_IF_INFO_SEND>;

class CWifiAdapterIfInfo_Recv : public CFormattedReply
{
public:
    CWifiAdapterIfInfo_Recv() : CFormattedReply(SID_WIFI_ADAPTER_IF_INFO_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    CIFList::CIF m_interface;
};
