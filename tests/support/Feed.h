#pragma once

#include "common/core/ArchiveBuffer.h"

#include <vector>

class IServerEvent;

/// Fills `in` with a record, from its identifier on, as a server socket hands it to its sink.
void FillAsReceived(CArchiveBuffer& in, const std::vector<UNUM8>& record);

/// Hands `record` to `sink` as a server socket does. Gives the sink's result, and its reply in `answer` where one is
/// asked for.
int Feed(IServerEvent& sink, const std::vector<UNUM8>& record, std::vector<UNUM8>* answer = nullptr);
