#pragma once

#include "qorn/PDUTypes.h"

#include <string_view>

/// The versions of the API and of a module. Names are cut to fit, and every copy has them terminated.
class CPDUVersionData
{
public:
    static constexpr UNUM32 SIZEOF_HW_NAME = sizeof(PDU_VERSION_DATA::HwName);
    static constexpr UNUM32 SIZEOF_FW_NAME = sizeof(PDU_VERSION_DATA::FwName);
    static constexpr UNUM32 SIZEOF_VENDOR_NAME = sizeof(PDU_VERSION_DATA::VendorName);
    static constexpr UNUM32 SIZEOF_PDUAPI_SW_NAME = sizeof(PDU_VERSION_DATA::PDUApiSwName);

    CPDUVersionData() = default;
    CPDUVersionData(const CPDUVersionData& other) { other.GetVersionInfo(&m_data); }
    CPDUVersionData& operator=(const CPDUVersionData& other);
    virtual ~CPDUVersionData() = default;

    void Init() { m_data = {}; }
    void ClearData() { Init(); }

    /// To fill in the numbers.
    PDU_VERSION_DATA& GetPDUData() { return m_data; }
    const PDU_VERSION_DATA& GetPDUData() const { return m_data; }

    void SetHwName(std::string_view name);
    void SetFwName(std::string_view name);
    void SetVendorName(std::string_view name);
    void SetPDUApiSwName(std::string_view name);

    /// Copies everything into the caller's structure; false for null.
    bool GetVersionInfo(PDU_VERSION_DATA* data) const;

private:
    PDU_VERSION_DATA m_data{};
};
