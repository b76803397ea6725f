#include "common/services/LocalDevice.h"

#include "common/core/ExportGuard.h"
#include "common/core/Log.h"
#include "common/core/ServiceUtilities.h"
#include "common/core/Utilities.h"
#include "common/core/VCITime.h"
#include "common/records/ArgList.h"
#include "common/services/VCIServiceClient.h"

#include <cstdlib>

namespace
{

constexpr unsigned int PropertiesGroup = 0x10;

/// Reads the decimal number with which a property begins; false when there is no such property.
bool FindNumber(const CArgList& properties, const char* name, UNUM32& number)
{
    const char* text = nullptr;
    if (properties.FindNameValue(name, text) != 0)
        return false;
    number = static_cast<UNUM32>(std::strtoll(text, nullptr, 10));
    return true;
}

UNUM32 ReadFirmwareVersion()
{
    CArgList properties;
    UNUM32 version = 0;
    const char* date = nullptr;
    const bool complete = ReadLocalDeviceProperties(properties) == 0 &&
                          FindNumber(properties, "ProductVersion", version) &&
                          properties.FindNameValue("ProductDate", date) == 0;
    return complete ? version : 0;
}

} // namespace

int ReadLocalDeviceProperties(CArgList& properties)
{
    CVCIServiceClient client;
    client.SetTransferParms(LocalAddress, LocalAddress, 0, 0);
    return client.GetConfig(PropertiesGroup, properties);
}

UNUM32 StartUpLibrary(const char* logIdentity)
{
    const UNUM32 version = GuardExport(logIdentity, UNUM32{0}, ReadFirmwareVersion);
    GuardExport(logIdentity, false, [logIdentity] {
        CServiceUtilities::GetServiceUtilities()->InitLogging(logIdentity);
        return true;
    });
    GuardExport(logIdentity, false, StartVCITime);
    LogInfo("Starting");
    return version;
}

bool CUtilities::GetModuleType(UNUM32& moduleType)
{
    UNUM32 type = m_uiModuleType;
    if (type == 0)
    {
        CArgList properties;
        if (ReadLocalDeviceProperties(properties) != 0 || !FindNumber(properties, "ModuleType", type))
            return false;
        if (type != 0)
            m_uiModuleType = type;
    }
    moduleType = type;
    return true;
}
