/*
 * Loads the shared library and looks up its exported functions by name when an object is created.
 * Each function becomes a constant pointer member with the name and type of its declaration in the
 * API headers. A class that derives from this one can therefore write an ordinary call such as
 * PDUConnect(...), and name lookup finds the member before the global function.
 */
#pragma once

#include "qorn/PDUApi.h"
#include "qorn/VCIApi.h"
#include "tests/support/LoadedLibrary.h"

// The type comes from the header's declaration, so a changed signature there changes the pointer
// and its callers with it. The :: is needed because the member has the same name as the function
// and would otherwise be found in its own declaration. The name is also turned into the string
// that is looked up, so it must match the export exactly.
#define BIND_EXPORT(name) decltype(::name)* const name = Find<decltype(::name)>(#name)

/// The built libqorn-vci-pdu. Every function that it must export is a member of the same name.
struct CPduLibrary : CLoadedLibrary
{
    // Static, because the base class is constructed from it before any ordinary member exists.
    static constexpr char FileName[] = "libqorn-vci-pdu.so";

    // The base is constructed before the members, so the library name has been handed over by the
    // time the first Find runs.
    CPduLibrary() : CLoadedLibrary(FileName) {}

    BIND_EXPORT(PDUConstruct);
    BIND_EXPORT(PDUDestruct);
    BIND_EXPORT(PDUGetModuleIds);
    BIND_EXPORT(PDUModuleConnect);
    BIND_EXPORT(PDUModuleDisconnect);
    BIND_EXPORT(PDUGetVersion);
    BIND_EXPORT(PDUGetTimestamp);
    BIND_EXPORT(PDUGetStatus);
    BIND_EXPORT(PDUGetLastError);
    BIND_EXPORT(PDUIoCtl);
    BIND_EXPORT(PDUGetObjectId);
    BIND_EXPORT(PDUGetObjectIds);
    BIND_EXPORT(PDUGetResourceIds);
    BIND_EXPORT(PDUGetConflictingResources);
    BIND_EXPORT(PDUGetResourceStatus);
    BIND_EXPORT(PDULockResource);
    BIND_EXPORT(PDUUnlockResource);
    BIND_EXPORT(PDUCreateComLogicalLink);
    BIND_EXPORT(PDUDestroyComLogicalLink);
    BIND_EXPORT(PDUConnect);
    BIND_EXPORT(PDUDisconnect);
    BIND_EXPORT(PDUGetComParam);
    BIND_EXPORT(PDUSetComParam);
    BIND_EXPORT(PDUGetUniqueRespIdTable);
    BIND_EXPORT(PDUSetUniqueRespIdTable);
    BIND_EXPORT(PDUStartComPrimitive);
    BIND_EXPORT(PDUCancelComPrimitive);
    BIND_EXPORT(PDURegisterEventCallback);
    BIND_EXPORT(PDUGetEventItem);
    BIND_EXPORT(PDUGetEventItems);
    BIND_EXPORT(PDUDestroyItem);
    BIND_EXPORT(PDUDestroyItems);
    BIND_EXPORT(VCIAPIConstruct);
    BIND_EXPORT(VCIAPIDestruct);
    BIND_EXPORT(VCIRegisterEventCallback);
    BIND_EXPORT(VCIGetModuleIds);
    BIND_EXPORT(VCIGetModuleInfo);
    BIND_EXPORT(VCIGetVersionInformation);
    BIND_EXPORT(VCIConnect);
    BIND_EXPORT(VCIConnectIP);
    BIND_EXPORT(VCIDisconnect);
    BIND_EXPORT(VCIShutdown);
    BIND_EXPORT(VCISetLED);
    BIND_EXPORT(VCIGetLED);
    BIND_EXPORT(VCISetAudio);
    BIND_EXPORT(VCIGetAudio);
    BIND_EXPORT(VCISetVpp);
    BIND_EXPORT(VCIGetVpp);
    BIND_EXPORT(VCIGetA2D);
    BIND_EXPORT(VCISetConfigItems);
    BIND_EXPORT(VCIGetConfigItems);
    BIND_EXPORT(VCIGetWirelessInfo);
    BIND_EXPORT(VCIGetWirelessConnection);
    BIND_EXPORT(VCIBeginFirmwareUpdate);
    BIND_EXPORT(VCIFirmwareUpdate);
    BIND_EXPORT(VCIEndFirmwareUpdate);
    BIND_EXPORT(VCIStoreHostInfo);
    BIND_EXPORT(VCIRetrieveHostInfo);
    BIND_EXPORT(VCIDeleteHostInfo);
    BIND_EXPORT(VCIRetrieveHostInfoList);
    BIND_EXPORT(VCIGetValidApps);
    BIND_EXPORT(VCIControlApp);
    BIND_EXPORT(VCIStartSelfTest);
    BIND_EXPORT(VCIGetSelfTestResults);
    BIND_EXPORT(VCISetLogServer);
    BIND_EXPORT(VCIGetLogger);
    BIND_EXPORT(VCIStartLogging);
    BIND_EXPORT(VCIStopLogging);
    BIND_EXPORT(VCIGetLogFile);
    BIND_EXPORT(VCIAddRemoteIdentServer);
    BIND_EXPORT(VCIRemoveRemoteIdentServer);
    BIND_EXPORT(VCIConnectRemoteIdentServer);
    BIND_EXPORT(VCIDisconnectRemoteIdentServer);
    BIND_EXPORT(VCIGetRemoteIdentServerList);
    BIND_EXPORT(VCIGetRemoteIdentLastError);
};
