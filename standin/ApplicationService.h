#pragma once

#include "common/records/AppList.h"
#include "qorn/VCITypes.h"
#include "standin/Service.h"

#include <string>
#include <vector>

namespace standin
{

/// Port 9000: lists the applications "vci-diags" and "PDU" and one component of each kind. Starting or stopping an
/// application changes its status in the list and nothing else.
class CApplicationService : public CService
{
public:
    static constexpr SNUM32 NoSuchApplication = -1;

    CApplicationService(CTraffic& traffic, const Settings& settings);
    ~CApplicationService() { Stop(); }

    bool IsRunning(const std::string& application) const;
    void SetApplications(const CAppList& applications);
    /// There is one at first, which begins with the text "PDU".
    void SetValidApps(const std::vector<VCI_APP_ITEM>& apps);

private:
    SNUM32 Control(UNUM32 handle, const std::string& command);

    CAppList m_applications;
    std::vector<VCI_APP_ITEM> m_validApps{{"PDU"}};
};

} // namespace standin
