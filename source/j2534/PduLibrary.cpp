#include "j2534/PduLibrary.h"

#include "j2534/PduItem.h"
#include "j2534/Server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

bool m_bLoadedPduApi = false;

} // namespace

bool LoadPduApi(const char* vciName)
{
    if (m_bLoadedPduApi)
        return true;

    char libraryName[] = "libqorn-vci-pdu.so";
    if (!CPDUAPILoader::LoadAPI(libraryName))
        return false;
    m_bLoadedPduApi = true;

    CJ2534Server::GetJ2534Server()->Initialize(false, vciName);
    std::printf("PDU API loaded and constructed \n");
    return true;
}

bool UnloadPduApi()
{
    if (!m_bLoadedPduApi)
        return true;

    CJ2534Server::GetJ2534Server()->DestroyPduApi();
    CPDUAPILoader::UnloadAPI();
    m_bLoadedPduApi = false;
    return true;
}

UNUM32 ConnectToLocalDevice(UNUM32& deviceNumber)
{
    PDU_MODULE_ITEM* pFetched = nullptr;
    if (CPDUAPILoader::m_fnPDUGetModuleIds(&pFetched) != PDU_STATUS_NOERROR || pFetched == nullptr)
        return 0;

    const PduItemPtr<PDU_MODULE_ITEM> pList(pFetched);
    for (UNUM32 i = 0; i < pList->NumEntries; ++i)
    {
        const PDU_MODULE_DATA& module = pList->pModuleData[i];
        if (module.pVendorAdditionalInfo == nullptr || std::strstr(module.pVendorAdditionalInfo, "Local") == nullptr)
            continue;

        const char* name = module.pVendorModuleName != nullptr ? module.pVendorModuleName : "";
        deviceNumber = static_cast<UNUM32>(std::strtoll(name, nullptr, 10));
        return module.hMod;
    }
    return 0;
}
