/*
 * Puts a record into an archive buffer and passes it straight to a sink, with no socket between,
 * then copies out what the sink wrote as its reply.
 */
#include "tests/support/Feed.h"

#include "common/net/ServerSocket.h"

#include <algorithm>

void FillAsReceived(CArchiveBuffer& in, const std::vector<UNUM8>& record)
{
    auto size = static_cast<unsigned int>(record.size());
    in.Reset(false);
    in.AllocateData(size);
    std::copy(record.begin(), record.end(), in.GetData(size));
}

int Feed(IServerEvent& sink, const std::vector<UNUM8>& record, std::vector<UNUM8>* answer)
{
    CArchiveBuffer in(false, CArchiveBuffer::GROW_SIZE);
    CArchiveBuffer out(true, CArchiveBuffer::GROW_SIZE);
    FillAsReceived(in, record);

    const int result = sink.OnDataReceived(in, out, "", "");
    unsigned int size = 0;
    const UNUM8* const written = out.GetData(size);
    // An empty reply leaves `answer` empty, as assign replaces whatever it held.
    if (answer)
        answer->assign(written, written + size);
    return result;
}
