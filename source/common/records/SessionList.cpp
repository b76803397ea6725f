#include "common/records/SessionList.h"

#include "common/records/RecordSupport.h"
#include "common/records/TransferEntries.h"

#include <algorithm>

namespace
{
int GetInterface(const CSessionList::CSession& session, const char*& name, VCI_IF_TYPE& type)
{
    type = session.m_eConnectIF;
    return CIFTypes::GetName(type, name);
}
} // namespace

CSessionList::CSession::CSession(unsigned int sessionId, VCI_IF_TYPE connectIF, const char* connectAddr,
                                 const char* connectTime, const char* name, bool isOwner)
    : CSerialize(SID_SESSION), m_uiSessionId(sessionId), m_strConnectTime(connectTime), m_strName(name),
      m_strConnectAddr(connectAddr), m_bIsOwner(isOwner), m_eConnectIF(connectIF)
{
}

bool CSessionList::CSession::operator!=(const CSession& other) const
{
    return m_uiSessionId != other.m_uiSessionId || m_strConnectTime != other.m_strConnectTime ||
           m_strConnectAddr != other.m_strConnectAddr || m_strName != other.m_strName ||
           m_bIsOwner != other.m_bIsOwner || m_eConnectIF != other.m_eConnectIF;
}

int CSessionList::CSession::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, m_uiSessionId, m_strName, m_strConnectTime,
                                                    m_strConnectAddr, m_eConnectIF, FlagWord(m_bIsOwner));
}

CSessionList& CSessionList::operator=(const CSessionList& other)
{
    if (this != &other)
    {
        m_sessions = other.m_sessions;
        for (CSession& session : m_sessions)
            session.m_uiValid = 1;
    }
    return *this;
}

bool CSessionList::operator!=(const CSessionList& other) const
{
    return SequencesDiffer(m_sessions, other.m_sessions);
}

int CSessionList::AddSession(unsigned int sessionId, VCI_IF_TYPE connectIF, const char* connectAddr,
                             const char* connectTime, const char* name, bool isOwner)
{
    if (connectAddr == nullptr || connectTime == nullptr || name == nullptr)
        return -1;
    m_sessions.push_back(CSession(sessionId, connectIF, connectAddr, connectTime, name, isOwner));
    return 0;
}

int CSessionList::GetSessionID(unsigned int key, unsigned int& sessionId) const
{
    if (key >= m_sessions.size())
        return -1;
    sessionId = m_sessions[key].m_uiSessionId;
    return 0;
}

int CSessionList::GetName(unsigned int key, const char*& name) const
{
    if (key >= m_sessions.size())
        return -1;
    name = m_sessions[key].m_strName.c_str();
    return 0;
}

int CSessionList::GetConnectTime(unsigned int key, const char*& connectTime) const
{
    if (key >= m_sessions.size())
        return -1;
    connectTime = m_sessions[key].m_strConnectTime.c_str();
    return 0;
}

int CSessionList::GetIsOwner(unsigned int key, bool& isOwner) const
{
    const bool present = key < m_sessions.size();
    isOwner = present && m_sessions[key].m_bIsOwner;
    return present ? 0 : -1;
}

int CSessionList::GetConnectIF(unsigned int key, const char*& name, VCI_IF_TYPE& type) const
{
    return key < m_sessions.size() ? GetInterface(m_sessions[key], name, type) : -1;
}

const CSessionList::CSession* CSessionList::FindById(unsigned int sessionId) const
{
    const auto found = std::find_if(m_sessions.begin(), m_sessions.end(), [sessionId](const CSession& session) {
        return session.m_uiSessionId == sessionId;
    });
    return found != m_sessions.end() ? &*found : nullptr;
}

const char* CSessionList::GetConnectAddr(unsigned int sessionId) const
{
    const CSession* const session = FindById(sessionId);
    return session != nullptr ? session->m_strConnectAddr.c_str() : nullptr;
}

const char* CSessionList::GetName(unsigned int sessionId) const
{
    const CSession* const session = FindById(sessionId);
    return session != nullptr ? session->m_strName.c_str() : nullptr;
}

const char* CSessionList::GetConnectIF(unsigned int sessionId) const
{
    const CSession* const session = FindById(sessionId);
    return session != nullptr ? CIFTypes::GetName(session->m_eConnectIF) : nullptr;
}

bool CSessionList::GetIsOwner(unsigned int sessionId) const
{
    const CSession* const session = FindById(sessionId);
    return session != nullptr && session->m_bIsOwner;
}

int CSessionList::GetSessionInfo(unsigned int sessionId, const char*& ifName, const char*& connectTime,
                                 const char*& name, bool& isOwner, VCI_IF_TYPE& type) const
{
    const CSession* const session = FindById(sessionId);
    if (session == nullptr)
        return -1;
    connectTime = session->m_strConnectTime.c_str();
    name = session->m_strName.c_str();
    isOwner = session->m_bIsOwner;
    return GetInterface(*session, ifName, type);
}

int CSessionList::Serialize(CArchiveBuffer& archive)
{
    // The valid word and the count are single bytes here, unlike in every other list: the device expects it.
    return TransferHeader(archive) && Transfer(archive, As<UNUM8>(m_uiValid)) &&
           TransferAnnounced(archive, m_uiValid != 0, MergedByPosition<UNUM8>(m_sessions));
}
