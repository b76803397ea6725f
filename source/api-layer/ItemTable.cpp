#include "api-layer/ItemTable.h"

#include <new>
#include <utility>

CItemTable::CItemTable()
{
    Resize(MinCapacity);
}

std::size_t CItemTable::Home(const void* key) const
{
    // Fibonacci hashing: the high bits of the product depend on every bit of the address.
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> m_uiShift);
}

std::size_t CItemTable::Find(const void* key) const
{
    std::size_t index = Home(key);
    while (m_slots[index].key != nullptr && m_slots[index].key != key)
        index = Next(index);
    return index;
}

void CItemTable::Insert(const void* key, std::unique_ptr<CPDUItem> item)
{
    if (GrowSlotsPerItem * (m_uiSize + 1) > m_slots.size())
        Resize(2 * m_slots.size());

    Slot& slot = m_slots[Find(key)];
    if (slot.key == nullptr)
        ++m_uiSize;
    slot.key = key;
    slot.item = std::move(item);
}

std::unique_ptr<CPDUItem> CItemTable::Take(const void* key)
{
    std::size_t hole = Find(key);
    if (m_slots[hole].key == nullptr)
        return nullptr;

    std::unique_ptr<CPDUItem> item = std::move(m_slots[hole].item);
    m_slots[hole].key = nullptr;
    --m_uiSize;

    // Moves back each later entry of the run that could not sit in the hole, so that no search stops at it.
    for (std::size_t index = Next(hole); m_slots[index].key != nullptr; index = Next(index))
    {
        const std::size_t home = Home(m_slots[index].key);
        // Whether the entry's home lies cyclically in (hole, index]: then it stays.
        const bool stays = hole <= index ? hole < home && home <= index : hole < home || home <= index;
        if (stays)
            continue;
        m_slots[hole] = std::move(m_slots[index]);
        m_slots[index].key = nullptr;
        hole = index;
    }

    // A small table keeps its size, so that the ebb and flow of a burst does not resize it again and again; a large
    // one that is mostly empty shrinks, if memory allows.
    if (m_slots.size() > KeptCapacity && ShrinkSlotsPerItem * m_uiSize < m_slots.size())
    {
        try
        {
            Resize(m_slots.size() / 2);
        }
        catch (const std::bad_alloc&)
        {
            // keeps the larger array, which holds everything
        }
    }
    return item;
}

void CItemTable::Clear()
{
    for (Slot& slot : m_slots)
    {
        slot.key = nullptr;
        slot.item.reset();
    }
    m_uiSize = 0;
}

void CItemTable::Resize(std::size_t capacity)
{
    std::vector<Slot> slots(capacity);
    slots.swap(m_slots);
    m_uiShift = 64;
    for (std::size_t size = capacity; size > 1; size /= 2)
        --m_uiShift;

    for (Slot& slot : slots)
    {
        if (slot.key != nullptr)
        {
            Slot& target = m_slots[Find(slot.key)];
            target.key = slot.key;
            target.item = std::move(slot.item);
        }
    }
}
