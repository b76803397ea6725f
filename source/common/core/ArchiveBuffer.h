#pragma once

#include "qorn/Types.h"

#include <cstdlib>
#include <memory>
#include <string>

/// The buffer into which every record writes itself and from which it reads itself back.
///
/// The block is a wire frame: a u32 length that counts itself, the u32 object identifier, then the record's fields,
/// little-endian and unaligned. "The data" begins at the identifier. Reads end at the bytes really held, which are
/// those placed by the last `AllocateData`, `SetData` or `Load`, or written before `Reset(false)`.
///
/// Reading while storing, or writing while loading, is a programming error and aborts. A buffer belongs to one thread
/// at a time.
class CArchiveBuffer
{
public:
    static constexpr UNUM32 GROW_SIZE = 8192;
    static constexpr UNUM32 SERIALIZATION_SIZE = 4;
    static constexpr UNUM32 ID_SIZE = 4;
    /// The bit of the object identifier that marks an enciphered body.
    static constexpr UNUM32 ENCRYPTED_FLAG = 0x8000;

    CArchiveBuffer(bool bStoring, unsigned int size);

    CArchiveBuffer(const CArchiveBuffer&) = delete;
    CArchiveBuffer& operator=(const CArchiveBuffer&) = delete;

    /// Replaces the block by an empty one of `GROW_SIZE`; the mode stays.
    void Reinit();
    /// Frees the block. The next write allocates a new one.
    void ClearData();
    /// Sets the mode and moves the cursor to the start of the data.
    void Reset(bool bStoring);

    bool IsStoring() const { return m_bStoring; }

    // There is deliberately no overload for `size_t`, `long` or plain `char`: their width or sign varies by machine.
    bool Write(bool value);
    bool Write(SNUM8 value);
    bool Write(UNUM8 value);
    bool Write(UNUM16 value);
    bool Write(SNUM32 value);
    bool Write(UNUM32 value);
    bool Write(const std::string& text);
    /// Fails for no bytes at all.
    bool Write(const UNUM8* bytes, UNUM32 count);
    bool Write(char) = delete;
    bool Write(const void*) = delete; // would be written as a bool
    /// Appends `count` times the low byte of `value`.
    bool Pad(UNUM32 value, UNUM32 count);

    // A failed read leaves its destination unchanged.
    bool Read(bool& value);
    bool Read(SNUM8& value);
    bool Read(UNUM8& value);
    bool Read(UNUM16& value);
    bool Read(SNUM32& value);
    bool Read(UNUM32& value);
    /// The text ends at the first NUL inside the field.
    bool Read(std::string& text);
    bool Read(UNUM8* bytes, UNUM32 count);

    /// The bytes that can still be read; 0 while storing.
    UNUM32 GetRemaining() const { return m_bStoring ? 0 : m_uiHeld - m_uiCursor; }
    /// Whether `count` elements of at least `elementSize` bytes can follow. Ask before allocating for a wire count.
    bool CanRead(UNUM32 count, UNUM32 elementSize) const;
    UNUM32 GetCapacity() const { return m_uiCapacity; }

    /// Makes room for `count` bytes that the caller places at `GetData`, and moves the cursor behind them. The cursor
    /// must stand at the start. What the block held stays, so the bytes may also be placed first.
    bool AllocateData(unsigned int count);
    /// For bytes that arrive in parts: makes room for `count` more behind those placed so far, moves the cursor
    /// behind them and gives where they go. Null when the buffer cannot grow, which leaves it empty.
    UNUM8* ExtendData(UNUM32 count);
    /// Copies `count` bytes in; they can be read at once. The cursor must stand at the start.
    bool SetData(const unsigned char* bytes, UNUM32 count);
    /// The start of the data; `count` is the distance to the cursor.
    UNUM8* GetData(unsigned int& count) const;
    /// The block. While storing it is the finished frame of `count` bytes; while loading `count` is the block's size.
    UNUM8* GetSerializationStart(unsigned int& count) const;

    /// The identifier word with its cipher bit; 0 when the buffer holds less than that.
    UNUM32 GetObjectId() const;
    bool IsEncrypted() const { return (GetObjectId() & ENCRYPTED_FLAG) != 0; }

    /// Makes sure that `need` more bytes fit behind the cursor. When that fails the buffer is left empty.
    bool CheckMemory(const unsigned long& need);

    /// Writes the data up to the cursor to a file, creating its directory. The file replaces what is at `path`, a link
    /// included, only once it is whole; a failure leaves `path` as it was.
    bool Store(const char* path) const;
    /// Fills the buffer from a file and leaves the cursor behind it, as `AllocateData` does. What `path` leads to is
    /// read only when it is a regular file of root or this process's user; anything else, a fifo included, fails at
    /// once as a missing file does.
    bool Load(const char* path);

    /// Pads and enciphers the bytes between the identifier and the cursor, and sets the cipher bit.
    bool Encrypt(unsigned int keySet, unsigned int n);
    /// Deciphers the bytes between the identifier and the cursor, and clears the cipher bit.
    bool Decrypt(unsigned int keySet, unsigned int n);

private:
    struct CBlockDeleter
    {
        void operator()(UNUM8* block) const { std::free(block); }
    };

    void Init(unsigned int size);
    void RequireMode(bool bStoring, const char* operation) const;
    bool Append(const void* bytes, UNUM32 count, const char* operation);
    bool Take(void* bytes, UNUM32 count, const char* operation);
    bool Resize(unsigned long long capacity);

    UNUM8* GetDataStart() const { return m_pBlock ? m_pBlock.get() + SERIALIZATION_SIZE : nullptr; }
    UNUM32 GetHeld() const { return m_bStoring ? m_uiCursor : m_uiHeld; }

    bool m_bStoring;
    std::unique_ptr<UNUM8, CBlockDeleter> m_pBlock;
    UNUM32 m_uiCursor = 0;   ///< from the start of the data
    UNUM32 m_uiHeld = 0;     ///< where reading ends
    UNUM32 m_uiCapacity = 0; ///< from the start of the data to the end of the block
    UNUM32 m_uiSize = 0;     ///< the last capacity that the buffer had with a block
};
