#include "pdu-data/PDUComParamStructField.h"

#include "pdu-data/ComParamText.h"
#include "pdu-data/PDUStructEntries.h"

namespace
{

/// An array of entries, whatever their type.
struct SEntryType
{
    bool (*isAddressable)(std::uint64_t count);
    bool (*allocate)(void*& array, UNUM32 count);
    bool (*copy)(void* target, const void* source, UNUM32 index);
    bool (*compare)(const void* left, const void* right, UNUM32 index);
    bool (*serialize)(void* array, UNUM32 index, CArchiveBuffer& archive);
    bool (*parse)(void* array, UNUM32 index, const char*& cursor);
    bool (*print)(const void* array, UNUM32 index, std::string& text);
};

template <class Class, class Entry = typename Class::Entry>
constexpr SEntryType DescribeEntries()
{
    return {
        pdu::IsAddressable<Entry>,
        [](void*& array, UNUM32 count) {
            Entry* entries = nullptr;
            const bool allocated = pdu::Allocate(entries, count);
            array = entries;
            return allocated;
        },
        [](void* target, const void* source, UNUM32 index) {
            return Class::Operations.copy(static_cast<Entry*>(target)[index], static_cast<const Entry*>(source)[index]);
        },
        [](const void* left, const void* right, UNUM32 index) {
            return Class::Compare(static_cast<const Entry*>(left)[index], static_cast<const Entry*>(right)[index]);
        },
        [](void* array, UNUM32 index, CArchiveBuffer& archive) {
            return Class::Operations.serialize(static_cast<Entry*>(array)[index], archive);
        },
        [](void* array, UNUM32 index, const char*& cursor) {
            return Class::SetDefaultData(static_cast<Entry*>(array)[index], cursor);
        },
        [](const void* array, UNUM32 index, std::string& text) {
            return Class::GetDataAsString(static_cast<const Entry*>(array)[index], text);
        },
    };
}

/// In the order of T_PDU_CPST.
constexpr SEntryType EntryTypes[] = {DescribeEntries<CPDUStructSessTiming>(), DescribeEntries<CPDUStructAccessTiming>(),
                                     DescribeEntries<CPDUStructScheduler>(),
                                     DescribeEntries<CPDUStructInitHandshake>()};

/// No entry of any type is shorter on the wire.
constexpr UNUM32 MinEntryWireSize = 6;
/// Only the actual entries travel, so the frame does not bound the room that a reader makes for the maximum. A peer's
/// maximum beyond this is refused, not reserved.
constexpr UNUM32 MaxReadEntries = 0xFFFF;

const SEntryType* FindEntryType(T_PDU_CPST type)
{
    if (type < PDU_CPST_SESSION_TIMING || type > PDU_CPST_INIT_HANDSHAKE)
        return nullptr;
    return &EntryTypes[type - PDU_CPST_SESSION_TIMING];
}

/// Gives a field whose counts are set its zeroed array.
bool AllocateEntries(PDU_PARAM_STRUCTFIELD_DATA& field)
{
    const SEntryType* type = FindEntryType(field.ComParamStructType);
    return field.ParamMaxEntries == 0 || (type != nullptr && type->allocate(field.pStructArray, field.ParamMaxEntries));
}

/// Calls `visit(type, index)` for the actual entries, up to the first failure. Fails when they are not there.
template <class Visit>
bool VisitEntries(const PDU_PARAM_STRUCTFIELD_DATA& field, Visit visit)
{
    const SEntryType* type = FindEntryType(field.ComParamStructType);
    for (UNUM32 index = 0; index < field.ParamActEntries; ++index)
    {
        if (type == nullptr || field.pStructArray == nullptr || !visit(*type, index))
            return false;
    }
    return true;
}

} // namespace

bool CPDUComParamStructField::GetDataAsString(std::string& text) const
{
    const PDU_PARAM_STRUCTFIELD_DATA& field = GetData();
    text.clear();
    pdu::AppendNumbers(text, field.ComParamStructType, field.ParamMaxEntries, field.ParamActEntries);
    VisitEntries(field, [&](const SEntryType& type, UNUM32 index) {
        text += ' ';
        return type.print(field.pStructArray, index, text);
    });
    return true;
}

bool CPDUComParamStructField::SetStructFieldData(T_PDU_CPST type, UNUM32 maxEntries, UNUM32 actEntries,
                                                 const void* entries)
{
    return Store({type, maxEntries, actEntries, pdu::ForCopying(entries)});
}

bool CPDUComParamStructField::ParseValue(const char* text)
{
    PDU_PARAM_STRUCTFIELD_DATA field{};
    if (!pdu::ParseNumbers(text, field.ComParamStructType, field.ParamMaxEntries, field.ParamActEntries) ||
        field.ParamActEntries > field.ParamMaxEntries || FindEntryType(field.ComParamStructType) == nullptr)
        return false;

    const auto parse = [&](const SEntryType& type, UNUM32 index) {
        return type.parse(field.pStructArray, index, text);
    };
    const bool parsed = field.ParamActEntries == 0 || (AllocateEntries(field) && VisitEntries(field, parse));
    const bool stored = parsed && Store(field);
    ClearStructField(field);
    return stored;
}

void CPDUComParamStructField::InitStructField(PDU_PARAM_STRUCTFIELD_DATA& field)
{
    field = {};
}

bool CPDUComParamStructField::SetStructFieldData(PDU_PARAM_STRUCTFIELD_DATA& field, T_PDU_CPST type, UNUM32 maxEntries,
                                                 UNUM32 actEntries, const void* entries)
{
    if (actEntries > maxEntries || (actEntries != 0 && entries == nullptr))
        return false;
    field = {type, maxEntries, actEntries, nullptr};
    if (entries == nullptr)
    {
        // No array here, but whoever reads this field from the wire allocates one.
        const SEntryType* entryType = FindEntryType(type);
        return entryType == nullptr || entryType->isAddressable(maxEntries);
    }
    return AllocateEntries(field) && VisitEntries(field, [&](const SEntryType& entryType, UNUM32 index) {
               return entryType.copy(field.pStructArray, entries, index);
           });
}

void CPDUComParamStructField::ClearStructField(PDU_PARAM_STRUCTFIELD_DATA& field)
{
    pdu::Release(field.pStructArray);
    InitStructField(field);
}

bool CPDUComParamStructField::CopyStructField(PDU_PARAM_STRUCTFIELD_DATA& target,
                                              const PDU_PARAM_STRUCTFIELD_DATA& source)
{
    return pdu::ClearUnless(SetStructFieldData(target, source.ComParamStructType, source.ParamMaxEntries,
                                               source.ParamActEntries, source.pStructArray),
                            ClearStructField, target);
}

bool CPDUComParamStructField::CompareStructFields(const PDU_PARAM_STRUCTFIELD_DATA& left,
                                                  const PDU_PARAM_STRUCTFIELD_DATA& right)
{
    const auto equal = [&](const SEntryType& type, UNUM32 index) {
        return right.pStructArray != nullptr && type.compare(left.pStructArray, right.pStructArray, index);
    };
    return left.ComParamStructType == right.ComParamStructType && left.ParamMaxEntries == right.ParamMaxEntries &&
           left.ParamActEntries == right.ParamActEntries && VisitEntries(left, equal);
}

bool CPDUComParamStructField::SerializeStructField(PDU_PARAM_STRUCTFIELD_DATA& field, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearStructField(field);
    if (!Transfer(archive, field.ComParamStructType, field.ParamMaxEntries,
                  Count(field.ParamActEntries, MinEntryWireSize)) ||
        field.ParamActEntries > field.ParamMaxEntries)
        return false;
    if (!archive.IsStoring() && (field.ParamMaxEntries > MaxReadEntries || !AllocateEntries(field)))
        return false;
    return VisitEntries(field, [&](const SEntryType& type, UNUM32 index) {
        return type.serialize(field.pStructArray, index, archive);
    });
}
