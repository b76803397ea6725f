/* Binds the D-PDU API at run time. Exported by libqorn4j32, which makes its own D-PDU calls through it. C++ only. */
#ifndef QORN_PDU_API_LOADER_H
#define QORN_PDU_API_LOADER_H

#include "qorn/PDUApi.h"
#include "qorn/Types.h"

#include <map>
#include <string>
#include <vector>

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

    /* The name of a status, such as "PDU_ERR_FCT_FAILED", or "-Unknown-Error". */
    std::string GetError(int status) const;

    /* The name of a constant, or an empty text. */
    std::string GetItemType(UNUM32 value) const;
    std::string GetIOCTLFilterType(UNUM32 value) const;
    std::string GetEventQueueMode(UNUM32 value) const;
    std::string GetComParamDataType(UNUM32 value) const;
    std::string GetEvtDataType(UNUM32 value) const;
    std::string GetInfoType(UNUM32 value) const;
    std::string GetStatus(UNUM32 value) const;
    std::string GetCoPType(UNUM32 value) const;
    std::string GetObjectType(UNUM32 value) const;
    std::string GetEvtError(UNUM32 value) const;
    std::string GetComParamClassType(UNUM32 value) const;

    /* The constant of a name, or PDU_ID_UNDEF. The name of a class may be given without its "PDU_PC_". */
    UNUM32 GetComParamDataTypeId(std::string name) const;
    UNUM32 GetComParamClassTypeId(std::string name) const;

    /* These replace the contents of `values` with all constants of a kind, in ascending order. */
    void GetCoPTypeList(std::vector<UNUM32>& values) const;
    void GetComParamClassList(std::vector<UNUM32>& values) const;
    void GetComParamDataTypeList(std::vector<UNUM32>& values) const;
    void GetObjectTypeList(std::vector<UNUM32>& values) const;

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

private:
    void LoadItemTypes();
    void LoadIOCTLFilterTypes();
    void LoadEventQueueModes();
    void LoadComParamDataTypes();
    void LoadEvtDataTypes();
    void LoadInfoTypes();
    void LoadStatus();
    void LoadCoPTypes();
    void LoadObjectTypes();
    void LoadErrors();
    void LoadEvtErrors();
    void LoadComParamClassTypes();

    std::map<UNUM32, std::string> m_mapItemType;
    std::map<UNUM32, std::string> m_mapIOCTLFilterType;
    std::map<UNUM32, std::string> m_mapEventQueueMode;
    std::map<UNUM32, std::string> m_mapComParamDataType;
    std::map<UNUM32, std::string> m_mapEvtDataType;
    std::map<UNUM32, std::string> m_mapInfoType;
    std::map<UNUM32, std::string> m_mapStatus;
    std::map<UNUM32, std::string> m_mapCoPType;
    std::map<UNUM32, std::string> m_mapObjectType;
    std::map<int, std::string> m_mapError;
    std::map<UNUM32, std::string> m_mapEvtError;
    std::map<UNUM32, std::string> m_mapComParamClassType;
    std::map<std::string, UNUM32> m_mapComParamClassTypeId;
    std::map<std::string, UNUM32> m_mapComParamDataTypeId;
};

#endif
