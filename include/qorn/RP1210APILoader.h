/* Binds a TMC RP1210 library at run time. Exported by libqorn4j32. C++ only. */
#ifndef QORN_RP1210_API_LOADER_H
#define QORN_RP1210_API_LOADER_H

#include "qorn/Types.h"

#include <map>
#include <string>

/* Loading, unloading and calls through the functions have no lock. */
class QORN_EXPORT CRP1210APILoader
{
public:
    CRP1210APILoader();
    virtual ~CRP1210APILoader();

    static CRP1210APILoader* GetRP1210APILoader();

    /* Opens the library and binds it. A library that lacks a function stays open. */
    bool LoadAPI(char* path);
    /* Binds a library that is open already. True when all functions were found. */
    bool LoadAPI(void* handle);
    /* Closes what LoadAPI(path) opened and returns the result of dlclose, or 0 when nothing is open. The functions keep
     * their values, but must no longer be called. */
    int UnloadAPI();
    /* Does nothing: whoever opened `handle` closes it. */
    void UnloadAPI(void* handle);

    /* The name of an error code, or "-Unknown-Error". */
    std::string GetError(short code) const;
    /* The name of a command of RP1210_SendCommand, or "-Unknown-Command". */
    std::string GetCommand(short number) const;
    const std::map<short, std::string>& GetAllCommands() const;

    void* m_hRP1210API = nullptr;

    /* Null for a function that is missing. The caller casts each to its type. */
    void* m_fnRP1210_ClientConnect = nullptr;
    void* m_fnRP1210_ClientDisconnect = nullptr;
    void* m_fnRP1210_SendMessage = nullptr;
    void* m_fnRP1210_ReadMessage = nullptr;
    void* m_fnRP1210_ReadDetailedVersion = nullptr;
    void* m_fnRP1210_GetErrorMsg = nullptr;
    void* m_fnRP1210_GetLastErrorMsg = nullptr;
    void* m_fnRP1210_GetHardwareStatus = nullptr;
    void* m_fnRP1210_SendCommand = nullptr;
    void* m_fnRP1210_ReadVersion = nullptr;
    void* m_fnRP1210_Ioctl = nullptr;

private:
    std::map<short, std::string> m_mapError;
    std::map<short, std::string> m_mapCommand;
};

#endif
