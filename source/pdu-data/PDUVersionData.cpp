#include "pdu-data/PDUVersionData.h"

#include <algorithm>

namespace
{

template <std::size_t Size>
void SetName(CHAR8 (&field)[Size], std::string_view name)
{
    std::fill(field + name.copy(field, Size - 1), field + Size, '\0');
}

} // namespace

CPDUVersionData& CPDUVersionData::operator=(const CPDUVersionData& other)
{
    if (this != &other)
        other.GetVersionInfo(&m_data);
    return *this;
}

void CPDUVersionData::SetHwName(std::string_view name)
{
    SetName(m_data.HwName, name);
}

void CPDUVersionData::SetFwName(std::string_view name)
{
    SetName(m_data.FwName, name);
}

void CPDUVersionData::SetVendorName(std::string_view name)
{
    SetName(m_data.VendorName, name);
}

void CPDUVersionData::SetPDUApiSwName(std::string_view name)
{
    SetName(m_data.PDUApiSwName, name);
}

bool CPDUVersionData::GetVersionInfo(PDU_VERSION_DATA* data) const
{
    if (data == nullptr)
        return false;
    *data = m_data;
    data->HwName[SIZEOF_HW_NAME - 1] = '\0';
    data->FwName[SIZEOF_FW_NAME - 1] = '\0';
    data->VendorName[SIZEOF_VENDOR_NAME - 1] = '\0';
    data->PDUApiSwName[SIZEOF_PDUAPI_SW_NAME - 1] = '\0';
    return true;
}
