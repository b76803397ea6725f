#pragma once

#include "common/logging/Appender.h"
#include "common/logging/LogEvent.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <deque>
#include <set>
#include <string>

/// A named logger that hands events to its appenders, at once or through a queue. It has nothing to do with the file
/// log of CServiceUtilities.
class CVCILogger
{
public:
    static constexpr UNUM16 VCILOG_NONE = 0x00;
    static constexpr UNUM16 VCILOG_CALLSTACK = 0x01;
    static constexpr UNUM16 VCILOG_DEBUG = 0x02;
    static constexpr UNUM16 VCILOG_ERROR = 0x04;
    static constexpr UNUM16 VCILOG_WARNING = 0x08;
    static constexpr UNUM16 VCILOG_DATA = 0x10;
    static constexpr UNUM16 VCILOG_ALL = 0x1F;

    static constexpr std::size_t CategoryBufferSize = sizeof "CALLSTACK";

    /// Registers a logger with the default log manager. One that has this name already stays as it is.
    static bool CreateLogger(const std::string& name, UNUM16 categoryMask, short value, bool synchronous);
    /// Null when there is none. The pointer is valid until the logger is deleted.
    static CVCILogger* GetLogger(const std::string& name);
    static void DeleteLogger(const std::string& name);
    /// Deletes every logger.
    static void Shutdown();

    /// Writes the name of a single category, or an empty text for any other value, into CategoryBufferSize characters.
    static void GetCategoryString(UNUM16 category, char* text);

    /// Produce no output. They are static, so they need no logger.
    static void Debug(const char* format, ...);
    static void Error(const char* format, ...);

    /// The times of the logger's events count from here.
    CVCILogger(const std::string& name, UNUM16 categoryMask, short value, bool synchronous);

    /// The appender is not owned, and must be removed before it ends.
    void AddAppender(CAppender& appender);
    void RemoveAppender(CAppender& appender);

    /// Delivers an event on this thread, or queues it for `Run` if the logger is asynchronous. Never throws.
    void Log(UNUM16 category, const char* message);

    /// Delivers queued events, on a thread of the logger's owner, until the queue is empty after `Stop` or the thread
    /// is interrupted. The logger must outlive the call.
    void Run();
    void Stop();

    /// The creator's settings, for whoever logs: `Log` itself filters nothing.
    UNUM16 GetCategoryMask() const { return m_usCategoryMask; }
    short GetValue() const { return m_sValue; }

private:
    void _CallAppenders(const CLogEvent& event);

    const std::string m_strName;
    const UNUM16 m_usCategoryMask;
    const short m_sValue;
    const bool m_bSynchronous;
    const LogTime m_timeReference = LogTime::Now();

    boost::mutex m_mutexAppenders;
    std::set<CAppender*> m_setAppenders;

    boost::mutex m_mutexQueue; ///< guards the queue and the stop flag, and goes with the condition
    boost::condition_variable m_condWakeUp;
    std::deque<CLogEvent> m_queueEvents;
    bool m_bStop = false;
};
