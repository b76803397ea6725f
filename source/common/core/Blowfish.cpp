#include "common/core/Blowfish.h"

#include <boost/endian/conversion.hpp>

#include <cstdint>
#include <cstring>

namespace
{
using Block = std::uint64_t;

Block Encipher(const bf& cipher, Block block)
{
    auto left = static_cast<bf::b32>(block >> 32);
    auto right = static_cast<bf::b32>(block);
    cipher.wencrypt(&left, &right);
    return Block{left} << 32 | right;
}

Block Decipher(const bf& cipher, Block block)
{
    auto left = static_cast<bf::b32>(block >> 32);
    auto right = static_cast<bf::b32>(block);
    cipher.wdecrypt(&left, &right);
    return Block{left} << 32 | right;
}

/// Transforms one block. `chain` carries a mode's state from block to block, starting as the initial vector.
using Step = Block (*)(const bf& cipher, Block input, Block& chain);

Block EcbEncrypt(const bf& cipher, Block input, Block&)
{
    return Encipher(cipher, input);
}

Block EcbDecrypt(const bf& cipher, Block input, Block&)
{
    return Decipher(cipher, input);
}

Block CbcEncrypt(const bf& cipher, Block input, Block& chain)
{
    chain = Encipher(cipher, input ^ chain);
    return chain;
}

Block CbcDecrypt(const bf& cipher, Block input, Block& chain)
{
    const Block output = Decipher(cipher, input) ^ chain;
    chain = input;
    return output;
}

Block CfbEncrypt(const bf& cipher, Block input, Block& chain)
{
    chain = Encipher(cipher, chain) ^ input;
    return chain;
}

Block CfbDecrypt(const bf& cipher, Block input, Block& chain)
{
    const Block output = Encipher(cipher, chain) ^ input;
    chain = input;
    return output;
}

Block Ofb(const bf& cipher, Block input, Block& chain)
{
    chain = Encipher(cipher, chain);
    return chain ^ input;
}

struct Mode
{
    const char* name;
    Step encrypt;
    Step decrypt;
};

constexpr Mode Modes[] = {
    {"ecb", EcbEncrypt, EcbDecrypt},
    {"cbc", CbcEncrypt, CbcDecrypt},
    {"cfb", CfbEncrypt, CfbDecrypt},
    {"ofb", Ofb, Ofb},
};

const Mode* FindMode(const char* name)
{
    for (const Mode& mode : Modes)
    {
        if (std::strcmp(mode.name, name) == 0)
            return &mode;
    }
    return nullptr;
}

int TransformBlocks(const bf& cipher, Step Mode::*direction, unsigned char* data, int length, const char* modeName,
                    const unsigned char* iv)
{
    if (!data)
        return BlowfishError::NoData;
    if (length < 0 || length % bf::BlockSize != 0)
        return BlowfishError::BadLength;
    if (!modeName)
        return BlowfishError::NoMode;
    const Mode* mode = FindMode(modeName);
    if (!mode)
        return BlowfishError::UnknownMode;

    const Step step = mode->*direction;
    Block chain = iv ? boost::endian::load_big_u64(iv) : 0;
    for (unsigned char* block = data; block != data + length; block += bf::BlockSize)
        boost::endian::store_big_u64(block, step(cipher, boost::endian::load_big_u64(block), chain));
    return 0;
}
} // namespace

bf::~bf()
{
    reset();
    // Keeps the compiler from dropping the stores to an object that is about to end.
    asm volatile("" : : "r"(&m_schedule) : "memory");
}

int bf::init(const unsigned char* key, int length)
{
    if (!key || length < 1 || length > MaxKeySize)
        return BlowfishError::BadLength;

    reset();
    int position = 0;
    for (b32& subkey : m_schedule.p)
    {
        b32 word = 0;
        for (int i = 0; i < 4; ++i)
            word = word << 8 | key[position++ % length];
        subkey ^= word;
    }

    b32 left = 0;
    b32 right = 0;
    const auto replace = [&](b32* words, int count) {
        for (int i = 0; i < count; i += 2)
        {
            wencrypt(&left, &right);
            words[i] = left;
            words[i + 1] = right;
        }
    };
    replace(m_schedule.p, Rounds + 2);
    for (auto& box : m_schedule.s)
        replace(box, 256);
    return 0;
}

void bf::reset()
{
    m_schedule = InitialSchedule;
}

bf::b32 bf::F(b32 x) const
{
    const auto& s = m_schedule.s;
    return ((s[0][x >> 24] + s[1][x >> 16 & 0xFF]) ^ s[2][x >> 8 & 0xFF]) + s[3][x & 0xFF];
}

void bf::wencrypt(b32* left, b32* right) const
{
    const auto& p = m_schedule.p;
    b32 l = *left ^ p[0];
    b32 r = *right;
    for (int round = 1; round <= Rounds; round += 2)
    {
        r ^= F(l) ^ p[round];
        l ^= F(r) ^ p[round + 1];
    }
    *left = r ^ p[Rounds + 1];
    *right = l;
}

void bf::wdecrypt(b32* left, b32* right) const
{
    const auto& p = m_schedule.p;
    b32 l = *left ^ p[Rounds + 1];
    b32 r = *right;
    for (int round = Rounds; round >= 1; round -= 2)
    {
        r ^= F(l) ^ p[round];
        l ^= F(r) ^ p[round - 1];
    }
    *left = r ^ p[0];
    *right = l;
}

void bf::encrypt(unsigned char* block) const
{
    boost::endian::store_big_u64(block, Encipher(*this, boost::endian::load_big_u64(block)));
}

void bf::decrypt(unsigned char* block) const
{
    boost::endian::store_big_u64(block, Decipher(*this, boost::endian::load_big_u64(block)));
}

int bf::sencrypt(unsigned char* data, int length, const char* mode, const unsigned char* iv) const
{
    return TransformBlocks(*this, &Mode::encrypt, data, length, mode, iv);
}

int bf::sdecrypt(unsigned char* data, int length, const char* mode, const unsigned char* iv) const
{
    return TransformBlocks(*this, &Mode::decrypt, data, length, mode, iv);
}
