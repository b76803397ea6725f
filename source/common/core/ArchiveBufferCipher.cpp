#include "common/core/ArchiveBuffer.h"

#include "common/core/Blowfish.h"
#include "common/core/VCIKeys.h"

#include <boost/endian/conversion.hpp>

#include <cstdio>

bool CArchiveBuffer::Encrypt(unsigned int keySet, unsigned int n)
{
    RequireMode(true, __PRETTY_FUNCTION__);
    if (m_uiCursor < ID_SIZE)
        return false;

    const UNUM32 surplus = (m_uiCursor - ID_SIZE) % bf::BlockSize;
    if (surplus != 0 && !Pad(0, bf::BlockSize - surplus))
        return false;

    const UNUM8* key = CVCIKeys::GetVCIKey(keySet, n);
    if (!key)
        return false;

    bf cipher;
    if (cipher.init(key, bf::MaxKeySize) != 0)
    {
        std::puts("FATAL ERROR: Unable to initialize the encryption engine");
        return false;
    }
    if (cipher.sencrypt(GetDataStart() + ID_SIZE, static_cast<int>(m_uiCursor - ID_SIZE), "ecb", nullptr) != 0)
    {
        std::puts("FATAL ERROR: Unable to encrypt the file");
        return false;
    }

    boost::endian::store_little_u32(GetDataStart(), GetObjectId() | ENCRYPTED_FLAG);
    return true;
}

bool CArchiveBuffer::Decrypt(unsigned int keySet, unsigned int n)
{
    if (m_uiCursor < ID_SIZE)
        return false;

    const UNUM8* key = CVCIKeys::GetVCIKey(keySet, n);
    bf cipher;
    if (!key || cipher.init(key, bf::MaxKeySize) != 0 ||
        cipher.sdecrypt(GetDataStart() + ID_SIZE, static_cast<int>(m_uiCursor - ID_SIZE), "ecb", nullptr) != 0)
        return false;

    boost::endian::store_little_u32(GetDataStart(), GetObjectId() & ~ENCRYPTED_FLAG);
    return true;
}
