#pragma once

#include "j2534/Channel.h"

/// A new channel of the class that serves a protocol type; null when there is none.
ChannelPtr CreateChannel(UNUM32 protocolType);
