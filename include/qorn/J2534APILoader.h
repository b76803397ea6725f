/* Binds an SAE J2534 pass-thru library at run time. Exported by libqorn4j32. C++ only. */
#ifndef QORN_J2534_API_LOADER_H
#define QORN_J2534_API_LOADER_H

#include "qorn/PassThru.h"
#include "qorn/Types.h"

#include <map>
#include <string>

/* The table of functions is one for the whole process and has no lock. Failures are reported on standard output. */
class QORN_EXPORT CJ2534APILoader
{
public:
    CJ2534APILoader();
    virtual ~CJ2534APILoader();

    static CJ2534APILoader* GetJ2534APILoader();

    /* Opens the library and binds it. A library that lacks a function stays open. */
    static bool LoadAPI(char* path);
    /* Binds a library that is open already. Stops, with false, at the first function that is missing. */
    static bool LoadAPI(void* handle);
    /* Closes what LoadAPI(path) opened and returns the result of dlclose, or 0 when nothing is open. The functions keep
     * their values, but must no longer be called. */
    static int UnloadAPI();
    /* Does nothing: whoever opened `handle` closes it. */
    static void UnloadAPI(void* handle);

    /* The name of a status, such as "ERR_TIMEOUT", or "-Unknown-Error". */
    std::string GetError(int code) const;

    static void* m_hJ2534API;

    static decltype(&::PassThruOpen) m_fnPassThruOpen;
    static decltype(&::PassThruClose) m_fnPassThruClose;
    static decltype(&::PassThruConnect) m_fnPassThruConnect;
    static decltype(&::PassThruDisconnect) m_fnPassThruDisconnect;
    static decltype(&::PassThruReadMsgs) m_fnPassThruReadMsgs;
    static decltype(&::PassThruWriteMsgs) m_fnPassThruWriteMsgs;
    static decltype(&::PassThruStartPeriodicMsg) m_fnPassThruStartPeriodicMsg;
    static decltype(&::PassThruStopPeriodicMsg) m_fnPassThruStopPeriodicMsg;
    static decltype(&::PassThruStartMsgFilter) m_fnPassThruStartMsgFilter;
    static decltype(&::PassThruStopMsgFilter) m_fnPassThruStopMsgFilter;
    static decltype(&::PassThruSetProgrammingVoltage) m_fnPassThruSetProgrammingVoltage;
    static decltype(&::PassThruReadVersion) m_fnPassThruReadVersion;
    static decltype(&::PassThruGetLastError) m_fnPassThruGetLastError;
    static decltype(&::PassThruIoctl) m_fnPassThruIoctl;

private:
    std::map<int, std::string> m_mapError;
};

#endif
