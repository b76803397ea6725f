#pragma once

#include "pdu-data/PDUItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// Items by the address that the application was given. Each received frame adds one and takes one, so the table
/// keeps its entries in one open-addressed array, without an allocation for each, and in few cache lines. The array
/// grows with the items held. As they are taken it halves again, down to `KeptCapacity` slots, whenever fewer than
/// one slot in `ShrinkSlotsPerItem` is in use. Not thread-safe.
class CItemTable
{
public:
    CItemTable();

    /// Destroys the item already recorded at `key`, if any. `key` is not null.
    void Insert(const void* key, std::unique_ptr<CPDUItem> item);

    /// Null when nothing is recorded at `key`.
    std::unique_ptr<CPDUItem> Take(const void* key);

    std::size_t Size() const { return m_uiSize; }

    void Clear();

private:
    struct Slot
    {
        const void* key = nullptr;
        std::unique_ptr<CPDUItem> item;
    };

    static constexpr std::size_t MinCapacity = 64;
    static constexpr std::size_t KeptCapacity = 4096;
    static constexpr std::size_t GrowSlotsPerItem = 2;    ///< the array doubles before it is fuller than this
    static constexpr std::size_t ShrinkSlotsPerItem = 16; ///< and halves once it is emptier than this

    std::size_t Home(const void* key) const;
    std::size_t Next(std::size_t index) const { return (index + 1) & (m_slots.size() - 1); }
    /// The slot of `key`, or the empty one where it would go.
    std::size_t Find(const void* key) const;
    void Resize(std::size_t capacity);

    std::vector<Slot> m_slots; ///< a power of two of them, at most half in use; an empty one has no key
    std::size_t m_uiSize = 0;
    unsigned m_uiShift = 0; ///< of the hash, to an index of the array
};
