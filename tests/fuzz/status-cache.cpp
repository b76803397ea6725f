// The status cache files: the cached map and the invalid-VCI list, from a file.
//
// The first byte chooses. Bit 0: the map or the list. Bit 1: the rest is the file as it stands; otherwise it is what
// the file holds before it is enciphered, so that the reader's own fields are reached.
#include "common/status/VCICache.h"
#include "tests/fuzz/FuzzInput.h"

namespace
{

template <typename Container>
void LoadAndStore(const CMemoryFile& file)
{
    Container container;
    if (container.Load(file.Path().c_str()) != 0)
        return;
    // What was loaded must write itself out again.
    CArchiveBuffer archive(true, CArchiveBuffer::GROW_SIZE);
    if (!container.Serialize(archive))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const CMemoryFile file =
        (choice & 2) != 0 ? CMemoryFile(data + 1, size - 1) : CMemoryFile(Enciphered(data + 1, size - 1, 0, 0));
    if ((choice & 1) != 0)
        LoadAndStore<CInvalidVCIList>(file);
    else
        LoadAndStore<CVCICachedMap>(file);
    return 0;
}
