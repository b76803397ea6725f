#pragma once

#include "common/logging/Context.h"
#include "common/net/ServerSocket.h"
#include "platform/StdioFile.h"

#include <boost/thread/mutex.hpp>

#include <chrono>
#include <string>

/// The log service as a session sees it.
class INetLogMgr
{
public:
    /// Called on the session's own thread, which therefore must not destroy the session.
    virtual int OnErrorDetected(unsigned int sessionId, unsigned int error) = 0;

protected:
    ~INetLogMgr() = default;
};

/// One session of the log service: a UDP port whose datagrams become the lines of a file. The file is complete once
/// the session is destroyed. A datagram that is no log line is dropped, and reception goes on.
class CLogSession : public IServerEvent
{
public:
    explicit CLogSession(INetLogMgr* manager) : m_pManager(manager) {}
    ~CLogSession() override;

    void SetPortNumber(unsigned short port) { m_usPort = port; }
    unsigned short GetPortNumber() const { return m_usPort; }
    void SetSessionId(unsigned int sessionId) { m_uiSessionId = sessionId; }
    unsigned int GetSessionId() const { return m_uiSessionId; }

    /// Listens, and creates "<remote>/<session or system>/<date>/<name>..<id>..<h>-<m>-<s>.txt" under the working
    /// directory. Each folder is made or opened inside the one above, following no link, and taken only where it is a
    /// directory of root or this user. Nothing that has the file's name is removed: the file then takes the name with
    /// "..2" before ".txt", or the next number up to `MaxFileNames`. 0, the socket's code, or -1; also for a remote
    /// address or a name with a slash and for a path of more than 99 characters.
    int Initialize(const char* remote, const char* name, bool isSession);

    /// The names that a session's file may take: its own and the numbered ones after it.
    static constexpr unsigned int MaxFileNames = 100;

    int OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* remote, const char* local) override;
    int OnErrorDetected(int error) override;
    void OnConnect(const char* remote) override;

private:
    bool OpenFile(const std::string& remote, const std::string& name, bool isSession);

    INetLogMgr* const m_pManager;
    unsigned short m_usPort = 0;
    UNUM32 m_uiSessionId = 0;
    CContext m_context;

    /// Keeps an early datagram waiting until the file is there.
    boost::mutex m_mutexFile;
    CStdioFile m_file;
    std::chrono::steady_clock::time_point m_start;

    CServerSocket m_socket{this};
};
