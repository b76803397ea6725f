#include "common/logging/Appender.h"

#include "common/logging/SelfLog.h"

CLayoutAppender::CLayoutAppender(const std::string& name) : CAppender(name), m_pLayout(std::make_unique<CBasicLayout>())
{
}

void CLayoutAppender::SetLayout(CLayout* layout)
{
    CSelfLog::Guard("Exception in CLayoutAppender::SetLayout", [&] {
        if (!layout)
            m_pLayout = std::make_unique<CBasicLayout>();
        else if (layout != m_pLayout.get())
            m_pLayout.reset(layout);
    });
}
