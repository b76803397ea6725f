// A reprogramming job as the reprogramming service receives it, with its files; then copied and written again, as
// the service keeps and answers it. The job is never run: that would execute its scripts.
#include "common/services/Repro.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CArchiveBuffer frame(false, CArchiveBuffer::GROW_SIZE);
    if (!LoadFrame(frame, data, size))
        return 0;
    frame.Reset(false);

    CRepro job;
    if (!job.Serialize(frame))
        return 0;
    for (UNUM32 i = 0; i < job.GetNumberOfBinaryFiles(); ++i)
        job.GetBinaryFileXferTimeout(i);

    CRepro copy(job);
    CArchiveBuffer archive(true, CArchiveBuffer::GROW_SIZE);
    copy.Serialize(archive);
    return 0;
}
