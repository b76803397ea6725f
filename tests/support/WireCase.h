#pragma once

#include "common/records/Serialize.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

/// Bytes written out by hand:
///
///     F8 07      single bytes, in hexadecimal
///     #2040      a little-endian u32; #-1 and #0x10 work too
///     [2]        a u32 that is a count or a length
///     'abc'      the characters alone, so a string field is [3] 'abc'
///     00*125     a byte, repeated
std::vector<UNUM8> WireBytes(const std::string& text);

/// The bytes that a record writes, from its identifier on; none when it fails.
std::vector<UNUM8> Written(CSerialize& record);
/// Whether a record accepts these bytes.
bool Reads(CSerialize& record, const std::vector<UNUM8>& bytes);

/// One record, and the bytes that it must be on the wire.
struct CWireCase
{
    using Factory = std::function<std::shared_ptr<CSerialize>()>;

    std::string strName;
    Factory makeFilled; ///< the record with its fields set; null for bytes that are only ever read
    Factory makeBlank;  ///< a record that is ready to be read into
    std::string strBytes;
};

/// A row for a record with a default constructor; `fill` sets its fields, each to a value of its own.
template <typename Record, typename Fill>
CWireCase WireCase(Fill fill, const std::string& bytes)
{
    const auto makeFilled = [fill] {
        const auto record = std::make_shared<Record>();
        fill(*record);
        return std::shared_ptr<CSerialize>(record);
    };
    return {typeid(Record).name(), makeFilled, [] { return std::shared_ptr<CSerialize>(new Record); }, bytes};
}

template <typename Record>
CWireCase WireCase(const std::string& bytes)
{
    return WireCase<Record>([](Record&) {}, bytes);
}

/// Checks each row: the filled record writes exactly the bytes; a blank one reads all of them and then writes the
/// same; every shorter frame and every count or length set to 0xFFFFFFFF is refused. It also sets the four bytes at
/// every position to 0xFF, which may be accepted but must not upset a sanitizer. Under the address sanitizer, no
/// read of a cut frame or a huge count may allocate more than its frame could fill.
void ExpectWireCases(const std::vector<CWireCase>& cases);
