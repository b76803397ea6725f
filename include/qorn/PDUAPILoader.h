/* Binds the D-PDU API at run time. Exported by libqorn4j32, which makes its own D-PDU calls through it. C++ only. */
#ifndef QORN_PDU_API_LOADER_H
#define QORN_PDU_API_LOADER_H

#include "qorn/PDUApi.h"
#include "qorn/Types.h"

/* The table of functions is one for the whole process and has no lock: do not load or unload while a pass-thru
 * device is open or another thread calls through it. */
class QORN_EXPORT CPDUAPILoader
{
public:
    CPDUAPILoader();
    virtual ~CPDUAPILoader();

    static CPDUAPILoader* GetPDUAPILoader();

    /* Opens the library, reports that on standard output and binds it. A library that lacks a function stays open. */
    static bool LoadAPI(char* name);
    /* Binds a library that is open already. True when all functions were found, the three optional ones aside. */
    static bool LoadAPI(void* handle);
    /* Closes what LoadAPI(name) opened. The functions keep their values, but must no longer be called. */
    static void UnloadAPI();
    /* Does nothing: whoever opened `handle` closes it. */
    static void UnloadAPI(void* handle);

    static void* m_hPDUAPI;

    static decltype(&::PDUConstruct) m_fnPDUConstruct;
    static decltype(&::PDUDestruct) m_fnPDUDestruct;
    static decltype(&::PDUModuleConnect) m_fnPDUModuleConnect;
    static decltype(&::PDUModuleDisconnect) m_fnPDUModuleDisconnect;
    static decltype(&::PDUGetModuleIds) m_fnPDUGetModuleIds;
    static decltype(&::PDUGetObjectId) m_fnPDUGetObjectId;
    static decltype(&::PDUGetObjectIds) m_fnPDUGetObjectIds; /* optional */
    static decltype(&::PDUGetResourceIds) m_fnPDUGetResourceIds;
    static decltype(&::PDUGetConflictingResources) m_fnPDUGetConflictingResources;
    static decltype(&::PDUGetResourceStatus) m_fnPDUGetResourceStatus;
    static decltype(&::PDUCreateComLogicalLink) m_fnPDUCreateComLogicalLink;
    static decltype(&::PDUDestroyComLogicalLink) m_fnPDUDestroyComLogicalLink;
    static decltype(&::PDULockResource) m_fnPDULockResource;
    static decltype(&::PDUUnlockResource) m_fnPDUUnlockResource;
    static decltype(&::PDURegisterEventCallback) m_fnPDURegisterEventCallback;
    static decltype(&::PDUGetComParam) m_fnPDUGetComParam;
    static decltype(&::PDUSetComParam) m_fnPDUSetComParam;
    static decltype(&::PDUGetUniqueRespIdTable) m_fnPDUGetUniqueRespIdTable;
    static decltype(&::PDUSetUniqueRespIdTable) m_fnPDUSetUniqueRespIdTable;
    static decltype(&::PDUConnect) m_fnPDUConnect;
    static decltype(&::PDUDisconnect) m_fnPDUDisconnect;
    static decltype(&::PDUStartComPrimitive) m_fnPDUStartComPrimitive;
    static decltype(&::PDUCancelComPrimitive) m_fnPDUCancelComPrimitive;
    static decltype(&::PDUGetEventItem) m_fnPDUGetEventItem;
    static decltype(&::PDUGetEventItems) m_fnPDUGetEventItems; /* optional */
    static decltype(&::PDUDestroyItem) m_fnPDUDestroyItem;
    static decltype(&::PDUDestroyItems) m_fnPDUDestroyItems; /* optional */
    static decltype(&::PDUIoCtl) m_fnPDUIoCtl;
    static decltype(&::PDUGetVersion) m_fnPDUGetVersion;
    static decltype(&::PDUGetStatus) m_fnPDUGetStatus;
    static decltype(&::PDUGetLastError) m_fnPDUGetLastError;
    static decltype(&::PDUGetTimestamp) m_fnPDUGetTimestamp;
};

#endif
