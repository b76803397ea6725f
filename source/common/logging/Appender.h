#pragma once

#include "common/logging/Layout.h"
#include "common/logging/LogEvent.h"

#include <memory>
#include <string>

/// A named destination for events. A logger never calls it from two threads at once.
class CAppender
{
public:
    explicit CAppender(const std::string& name) : m_strName(name) {}
    virtual ~CAppender() = default;
    CAppender(const CAppender&) = delete;
    CAppender& operator=(const CAppender&) = delete;

    virtual void DoAppend(const CLogEvent& event) = 0;
    virtual void Close() = 0;
    virtual bool RequiresLayout() const = 0;
    /// Takes ownership of `layout`.
    virtual void SetLayout(CLayout* layout) = 0;

    const std::string& GetName() const { return m_strName; }

private:
    std::string m_strName;
};

/// An appender that writes text. It always holds a layout, at first a CBasicLayout.
class CLayoutAppender : public CAppender
{
public:
    explicit CLayoutAppender(const std::string& name);

    bool RequiresLayout() const override { return true; }
    /// The present layout changes nothing; null installs a new CBasicLayout.
    void SetLayout(CLayout* layout) override;
    CLayout* GetLayout() { return m_pLayout.get(); }

private:
    std::unique_ptr<CLayout> m_pLayout;
};

/// An appender that holds a session with a log service. It is the base of CNetworkAppender, and all that a CContext
/// needs to know of that class.
class CSessionAppender : public CLayoutAppender
{
public:
    using CLayoutAppender::CLayoutAppender;

    /// The id that the service granted; 0 without a session.
    virtual UNUM32 GetSessionId() const = 0;
};
