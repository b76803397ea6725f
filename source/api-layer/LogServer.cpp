#include "api-layer/LogServer.h"

#include "common/net/NetworkAppender.h"

int AttachLogServer(CContext& context, const std::string& name, const char* host, UNUM32 port, bool isSession)
{
    const auto requestPort = static_cast<UNUM16>(port);
    auto appender = std::make_unique<CNetworkAppender>(name, false);
    if (const int result = appender->Initialize(&context, host, requestPort, isSession, true))
        return result;

    const UNUM16 sessionPort = appender->GetPortNumber();
    return context.SetLoggerInfo(host, requestPort, sessionPort, std::move(appender));
}
