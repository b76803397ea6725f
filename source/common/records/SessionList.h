#pragma once

#include "common/records/IFTypes.h"
#include "common/records/Serialize.h"
#include "qorn/VCITypes.h"

#include <string>
#include <vector>

/// The client sessions that are open on a VCI. Texts handed out point into the list and last until it changes.
class CSessionList : public CResponse
{
public:
    class CSession : public CSerialize
    {
    public:
        CSession() : CSerialize(SID_SESSION) {}
        /// None of the texts may be null.
        CSession(unsigned int sessionId, VCI_IF_TYPE connectIF, const char* connectAddr, const char* connectTime,
                 const char* name, bool isOwner);

        bool operator!=(const CSession& other) const;
        int Serialize(CArchiveBuffer& archive) override;

        UNUM32 m_uiValid = 1;
        UNUM32 m_uiSessionId = 0;
        std::string m_strConnectTime;
        std::string m_strName;
        std::string m_strConnectAddr;
        bool m_bIsOwner = false;
        VCI_IF_TYPE m_eConnectIF{};
    };

    CSessionList() : CResponse(SID_SESSION_LIST) {}
    explicit CSessionList(int result) : CSessionList() { m_iRet = result; }
    CSessionList(const CSessionList& other) : CSessionList() { *this = other; }

    /// Copies the sessions, but neither the valid word nor the result.
    CSessionList& operator=(const CSessionList& other);
    bool operator!=(const CSessionList& other) const;

    UNUM32 GetNumberOfSessions() const { return static_cast<UNUM32>(m_sessions.size()); }
    void Clear() { m_sessions.clear(); }
    /// Appends, without looking for a session of the same id. -1 when a text is null.
    int AddSession(unsigned int sessionId, VCI_IF_TYPE connectIF, const char* connectAddr, const char* connectTime,
                   const char* name, bool isOwner);

    // By position, from 0. Each gives 0, or -1 beyond the end.
    int GetSessionID(unsigned int key, unsigned int& sessionId) const;
    int GetName(unsigned int key, const char*& name) const;
    int GetConnectTime(unsigned int key, const char*& connectTime) const;
    int GetIsOwner(unsigned int key, bool& isOwner) const;
    /// A type without a name gives -1 too, with `type` written.
    int GetConnectIF(unsigned int key, const char*& name, VCI_IF_TYPE& type) const;

    // By session id. Each gives null, false or -1 when no session has that id.
    const char* GetConnectAddr(unsigned int sessionId) const;
    const char* GetName(unsigned int sessionId) const;
    const char* GetConnectIF(unsigned int sessionId) const;
    bool GetIsOwner(unsigned int sessionId) const;
    int GetSessionInfo(unsigned int sessionId, const char*& ifName, const char*& connectTime, const char*& name,
                       bool& isOwner, VCI_IF_TYPE& type) const;

    /// Loading replaces sessions from position 0 on and keeps those beyond. More than 255 sessions cannot be written.
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValid = 1;

private:
    const CSession* FindById(unsigned int sessionId) const;

    std::vector<CSession> m_sessions;
};
