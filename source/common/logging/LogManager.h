#pragma once

#include "common/logging/VCILogger.h"

#include <boost/thread/mutex.hpp>

#include <map>
#include <memory>
#include <string>

/// The registry that owns the loggers. Any thread may call it.
class CLogManager
{
public:
    static CLogManager* GetDefaultLogManager();

    virtual ~CLogManager() = default;

    /// Null when no logger has that name.
    CVCILogger* GetExistingInstance(const std::string& name);
    /// Succeeds without a change when the name is taken.
    bool CreateLogger(const std::string& name, UNUM16 categoryMask, short value, bool synchronous);
    void DeleteLogger(const std::string& name);
    void DeleteAllVCILoggers();
    void Shutdown() { DeleteAllVCILoggers(); }

private:
    // These two expect the registry lock to be held.
    CVCILogger* _GetExistingInstance(const std::string& name) const;
    bool _CreateInstance(const std::string& name, UNUM16 categoryMask, short value, bool synchronous);

    boost::mutex m_mutexRegistry;
    std::map<std::string, std::unique_ptr<CVCILogger>> m_mapLoggers;
};
