#include "common/logging/Monitor.h"

#include "common/core/FormatText.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr std::size_t MaxValueLength = 150;
constexpr unsigned long MaxBytesShown = 1000;
constexpr std::size_t ByteRowIndent = 65;
constexpr char InvalidBytePointer[] = "Invalid Byte Pointer.";

/// A first byte outside this range is taken for a string that nobody filled.
constexpr unsigned char FirstPlausibleByte = 32;
constexpr unsigned char LastPlausibleByte = 165;

std::string Cut(const char* text, std::size_t length)
{
    return std::string(text, strnlen(text, length));
}

} // namespace

void CMonitor::Display_void(const char*, std::string&, const void*) {}

void CMonitor::Display_String(const char* name, std::string& out, const char* value)
{
    if (!m_pFile)
        return;
    Display_VariableBegin(name, out);
    out += (value ? Cut(value, MaxValueLength) : "NULL") + '\n';
    Display_VariableEnd(name, out);
}

void CMonitor::Display_Quoted(const char* name, std::string& out, const char* value)
{
    if (!value)
        return Display_String(name, out, "Invalid Quoted String Pointer.");
    const auto first = static_cast<unsigned char>(*value);
    if (first < FirstPlausibleByte || first > LastPlausibleByte)
        return Display_String(name, out, "Uninitialized String");
    Display_String(name, out, ('"' + Cut(value, MaxValueLength - 2) + '"').c_str());
}

void CMonitor::Display_BYTEs(const char* name, std::string& out, const unsigned char* bytes, unsigned long count)
{
    if (!bytes)
        return Display_String(name, out, InvalidBytePointer);

    Display_VariableBegin(name, out);
    const unsigned long shown = std::min<unsigned long>({count, MaxBytesShown, m_nMessageSize});
    for (unsigned long position = 1; position <= shown; ++position)
    {
        out += FormatText("%02X ", bytes[position - 1]);
        if (position % 4 == 0)
            out += "   ";
        if (position % 16 == 0)
            out += '\n' + std::string(ByteRowIndent, ' ');
    }
    out += '\n';
    Display_VariableEnd(name, out);
}

void CMonitor::Display_unsigned_char(const char* name, std::string& out, unsigned char value)
{
    Display_String(name, out, FormatText("%u ", value).c_str());
}

void CMonitor::Display_unsigned_short(const char* name, std::string& out, unsigned short value)
{
    Display_String(name, out, FormatText("%u ", value).c_str());
}

void CMonitor::Display_unsigned_long(const char* name, std::string& out, unsigned long value)
{
    Display_String(name, out, FormatText("%u ", static_cast<UNUM32>(value)).c_str());
}

void CMonitor::Display_signed_char(const char* name, std::string& out, signed char value)
{
    Display_String(name, out, FormatText("%i ", value).c_str());
}

void CMonitor::Display_signed_short(const char* name, std::string& out, short value)
{
    Display_String(name, out, FormatText("%i ", value).c_str());
}

void CMonitor::Display_signed_long(const char* name, std::string& out, long value)
{
    Display_String(name, out, FormatText("%i ", static_cast<SNUM32>(value)).c_str());
}

void CMonitor::Display_hex_char(const char* name, std::string& out, unsigned char value)
{
    Display_String(name, out, FormatText("$%02X ", value).c_str());
}

void CMonitor::Display_hex_short(const char* name, std::string& out, unsigned short value)
{
    Display_String(name, out, FormatText("$%04X ", value).c_str());
}

void CMonitor::Display_hex_long(const char* name, std::string& out, unsigned long value)
{
    Display_String(name, out, FormatText("$%08X ", static_cast<UNUM32>(value)).c_str());
}

void CMonitor::Display_char(const char* name, std::string& out, char value)
{
    Display_String(name, out, FormatText("%c ", value).c_str());
}

void CMonitor::Display_bool(const char* name, std::string& out, bool value)
{
    Display_String(name, out, value ? "true " : "false ");
}

bool CMonitor::LabelPointer(const char* name, std::string& out, const void* pointer, const char* nullMessage,
                            std::string& label)
{
    Display_void(name, out, pointer);
    if (ValidatePointer(pointer))
        label = GetPointerLabel(name);
    else
        Display_String(name, out, nullMessage);
    return ValidatePointer(pointer);
}

template <typename Value>
void CMonitor::DisplayPointee(const char* name, std::string& out, const Value* value,
                              void (CMonitor::*display)(const char*, std::string&, Value), const char* nullMessage)
{
    if (std::string label; LabelPointer(name, out, value, nullMessage, label))
        (this->*display)(label.c_str(), out, *value);
}

void CMonitor::Display_ptr_unsigned_char(const char* name, std::string& out, const unsigned char* value)
{
    DisplayPointee(name, out, value, &CMonitor::Display_unsigned_char, "Invalid unsigned char Pointer.");
}

void CMonitor::Display_ptr_unsigned_short(const char* name, std::string& out, const unsigned short* value)
{
    DisplayPointee(name, out, value, &CMonitor::Display_unsigned_short, "Invalid unsigned short Pointer.");
}

void CMonitor::Display_ptr_unsigned_long(const char* name, std::string& out, const unsigned long* value)
{
    DisplayPointee(name, out, value, &CMonitor::Display_unsigned_long, "Invalid unsigned long Pointer.");
}

void CMonitor::Display_ptr_signed_char(const char* name, std::string& out, const signed char* value)
{
    DisplayPointee(name, out, value, &CMonitor::Display_signed_char, "Invalid signed char Pointer.");
}

void CMonitor::Display_ptr_signed_short(const char* name, std::string& out, const short* value)
{
    DisplayPointee(name, out, value, &CMonitor::Display_signed_short, "Invalid signed short Pointer.");
}

void CMonitor::Display_ptr_signed_long(const char* name, std::string& out, const long* value)
{
    DisplayPointee(name, out, value, &CMonitor::Display_signed_long, "Invalid signed long Pointer.");
}

void CMonitor::Display_ptr_hex_char(const char* name, std::string& out, const unsigned char* value)
{
    DisplayPointee(name, out, value, &CMonitor::Display_hex_char, "Invalid char Pointer.");
}

void CMonitor::Display_ptr_hex_short(const char* name, std::string& out, const unsigned short* value)
{
    DisplayPointee(name, out, value, &CMonitor::Display_hex_short, "Invalid short Pointer.");
}

void CMonitor::Display_ptr_hex_long(const char* name, std::string& out, const unsigned long* value)
{
    DisplayPointee(name, out, value, &CMonitor::Display_hex_long, "Invalid long Pointer.");
}

void CMonitor::Display_ptr_char(const char* name, std::string& out, const char* value)
{
    DisplayPointee(name, out, value, &CMonitor::Display_char, "Invalid char Pointer.");
}

void CMonitor::Display_ptr_bool(const char* name, std::string& out, const bool* value)
{
    DisplayPointee(name, out, value, &CMonitor::Display_bool, "Invalid bool Pointer.");
}

void CMonitor::Display_ptr_String(const char* name, std::string& out, const char* value)
{
    if (std::string label; LabelPointer(name, out, value, "Invalid char Pointer.", label))
        Display_String(label.c_str(), out, value);
}

void CMonitor::Display_ptr_Quoted(const char* name, std::string& out, const char* value)
{
    if (std::string label; LabelPointer(name, out, value, "Invalid char Pointer.", label))
        Display_Quoted(label.c_str(), out, value);
}

void CMonitor::Display_ptr_BYTEs(const char* name, std::string& out, const unsigned char* bytes, unsigned long count)
{
    if (std::string label; LabelPointer(name, out, bytes, InvalidBytePointer, label))
        Display_BYTEs(label.c_str(), out, bytes, count);
}
