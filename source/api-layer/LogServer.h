#pragma once

#include "common/logging/Context.h"

#include <string>

/// Opens a log session called `name` with a network log service and gives `context` the appender for it, in place of
/// an earlier one. Returns 0 or the appender's result; a failure leaves the context as it was.
int AttachLogServer(CContext& context, const std::string& name, const char* host, UNUM32 port, bool isSession);
