// The version file: a u32 length, then that many bytes of a version record enciphered for the module type.
//
// Bit 0 of the first byte: the rest is the file as it stands; otherwise it is the record before the writer enciphers
// it and puts the length in front, so that the record's own fields are reached.
#include "common/services/FirmwareMgr.h"
#include "tests/fuzz/FuzzInput.h"

#include <boost/endian/conversion.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::vector<UNUM8> contents(data + 1, data + size);
    if ((data[0] & 1) == 0)
    {
        const std::vector<UNUM8> record = Enciphered(data + 1, size - 1, FuzzModuleType, 0);
        contents.assign(CArchiveBuffer::SERIALIZATION_SIZE, 0);
        boost::endian::store_little_u32(contents.data(), static_cast<UNUM32>(record.size()));
        contents.insert(contents.end(), record.begin(), record.end());
    }

    static CFirmwareMgr manager;
    CAppVersion version;
    const CMemoryFile file(contents);
    if (manager.ReadVersion(file.Path(), version) == 0)
    {
        CArchiveBuffer archive(true, CArchiveBuffer::GROW_SIZE);
        if (!version.Serialize(archive))
            std::abort();
    }
    return 0;
}
