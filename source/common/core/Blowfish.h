#pragma once

#include "qorn/Types.h"

namespace BlowfishError
{
constexpr int BadLength = -1;
constexpr int NoMode = -2;
constexpr int UnknownMode = -3;
constexpr int NoData = -4;
} // namespace BlowfishError

/// The Blowfish block cipher. The two halves of a block are big-endian.
class bf
{
public:
    using b32 = UNUM32;

    static constexpr int BlockSize = 8;
    static constexpr int MaxKeySize = 56;

    /// Call `init` before enciphering anything.
    bf() = default;
    /// Erases the key schedule.
    ~bf();
    bf(const bf&) = delete;
    bf& operator=(const bf&) = delete;

    /// Runs the key schedule. Returns 0, or -1 and changes nothing unless the key has 1 to MaxKeySize bytes.
    int init(const unsigned char* key, int length);
    /// Replaces the key schedule by the initial constants.
    void reset();

    void wencrypt(b32* left, b32* right) const;
    void wdecrypt(b32* left, b32* right) const;

    void encrypt(unsigned char* block) const;
    void decrypt(unsigned char* block) const;

    /// Whole blocks in place, in the mode "ecb", "cbc", "cfb" or "ofb". A null `iv` stands for eight zero bytes.
    /// Returns 0 or a BlowfishError.
    int sencrypt(unsigned char* data, int length, const char* mode, const unsigned char* iv) const;
    int sdecrypt(unsigned char* data, int length, const char* mode, const unsigned char* iv) const;

    /// Returns 0, -1 when a published test vector fails, or -2 when a mode fails a round trip. Replaces the key.
    int autotest();

private:
    static constexpr int Rounds = 16;

    struct Schedule
    {
        b32 p[Rounds + 2];
        b32 s[4][256];
    };

    static const Schedule InitialSchedule;

    b32 F(b32 x) const;

    Schedule m_schedule;
};
