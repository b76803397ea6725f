#pragma once

#include "common/core/Locks.h"
#include "qorn/Types.h"

#include <cstdio>
#include <string>

/// The wall-clock text and the two VCI time stamps of one traced call.
struct QORN_EXPORT CMonitorTime
{
    void StartTimer();
    void EndTimer();

    char m_tzTime[500] = {}; ///< the time of the last timer call, such as "At 10:00:00.123"
    UNUM32 m_uiStart = 0;
    UNUM32 m_uiEnd = 0;
};

/// Builds a readable trace of API calls, for host programs.
///
/// The `Display_` operations append to the caller's string, which `WriteMonitorStrToFile` then writes. The file and
/// its settings belong to the class and change only while no trace is being built; an object serves one thread at a
/// time. A variable's name may carry its type, as in "hMod[UNUM32]".
class QORN_EXPORT CMonitor
{
public:
    // The forms of the trace. Any other value is plain text too.
    static constexpr int FORMAT_TEXT = 1; ///< with a line break after each data type
    static constexpr int FORMAT_XML = 2;
    static constexpr int FORMAT_HTML = 4;
    /// Empties the file; any other mode appends.
    static constexpr int MODE_REPLACE = 1;

    CMonitor();
    ~CMonitor();

    /// No path means "Log.txt". `messageSize` limits the bytes shown of an array, and a `logEntryExit` of 1 switches
    /// the entry records on; 0 leaves either as it was.
    void OpenMonitorOutputFile(const char* path, int mode, int format, unsigned long messageSize,
                               unsigned long logEntryExit);
    void CloseMonitorOutputFile();
    void WriteMonitorStrToFile(const std::string& text);

    bool ValidatePointer(const void* pointer) const;
    /// The label of a pointed-to value, in a buffer that the next call of any object overwrites.
    const char* GetPointerLabel(const char* name) const;
    const char* GetIndent() const;

    /// An entry record of one line. Writes all of `out` at once and empties it.
    void Display_FunctionBeforeCall(const char* name, std::string& out, const CMonitorTime& time);
    /// An entry record that holds the input parameters.
    void Display_FunctionBeforeCallBegin(const char* name, std::string& out, const CMonitorTime& time);
    void Display_FunctionBeforeCallEnd(const char* name, std::string& out);
    /// The exit record, which holds the duration and the output parameters.
    void Display_FunctionBegin(const char* name, std::string& out, const CMonitorTime& time);
    void Display_FunctionEnd(const char* name, std::string& out);
    void Display_DataTypeBegin(const char* name, std::string& out);
    void Display_DataTypeEnd(const char* name, std::string& out);
    void Display_VariableBegin(const char* name, std::string& out);
    void Display_VariableEnd(const char* name, std::string& out);

    void Display_void(const char* name, std::string& out, const void* value);
    void Display_String(const char* name, std::string& out, const char* value);
    void Display_Quoted(const char* name, std::string& out, const char* value);
    void Display_BYTEs(const char* name, std::string& out, const unsigned char* bytes, unsigned long count);

    // A `long` shows its low 32 bits.
    void Display_unsigned_char(const char* name, std::string& out, unsigned char value);
    void Display_unsigned_short(const char* name, std::string& out, unsigned short value);
    void Display_unsigned_long(const char* name, std::string& out, unsigned long value);
    void Display_signed_char(const char* name, std::string& out, signed char value);
    void Display_signed_short(const char* name, std::string& out, short value);
    void Display_signed_long(const char* name, std::string& out, long value);
    void Display_hex_char(const char* name, std::string& out, unsigned char value);
    void Display_hex_short(const char* name, std::string& out, unsigned short value);
    void Display_hex_long(const char* name, std::string& out, unsigned long value);
    void Display_char(const char* name, std::string& out, char value);
    void Display_bool(const char* name, std::string& out, bool value);

    // A null pointer shows as a message.
    void Display_ptr_unsigned_char(const char* name, std::string& out, const unsigned char* value);
    void Display_ptr_unsigned_short(const char* name, std::string& out, const unsigned short* value);
    void Display_ptr_unsigned_long(const char* name, std::string& out, const unsigned long* value);
    void Display_ptr_signed_char(const char* name, std::string& out, const signed char* value);
    void Display_ptr_signed_short(const char* name, std::string& out, const short* value);
    void Display_ptr_signed_long(const char* name, std::string& out, const long* value);
    void Display_ptr_hex_char(const char* name, std::string& out, const unsigned char* value);
    void Display_ptr_hex_short(const char* name, std::string& out, const unsigned short* value);
    void Display_ptr_hex_long(const char* name, std::string& out, const unsigned long* value);
    void Display_ptr_char(const char* name, std::string& out, const char* value);
    void Display_ptr_bool(const char* name, std::string& out, const bool* value);
    void Display_ptr_String(const char* name, std::string& out, const char* value);
    void Display_ptr_Quoted(const char* name, std::string& out, const char* value);
    void Display_ptr_BYTEs(const char* name, std::string& out, const unsigned char* bytes, unsigned long count);

private:
    void LeaveLevel();
    void AppendDataTypePiece(std::string& out, const std::string& tag) const;
    void AppendVariablePiece(std::string& out, const std::string& tag) const;

    template <typename Value>
    void DisplayPointee(const char* name, std::string& out, const Value* value,
                        void (CMonitor::*display)(const char*, std::string&, Value), const char* nullMessage);
    /// Shows `nullMessage` for a null pointer and returns false; otherwise gives the label for the value.
    bool LabelPointer(const char* name, std::string& out, const void* pointer, const char* nullMessage,
                      std::string& label);

    static char m_tzOutputFile[500];
    static std::FILE* m_pFile; ///< stays open until it is closed, or the process ends
    static int m_nOutputFormat;
    static UNUM32 m_nMessageSize;
    static UNUM32 m_nLogEntryExit;

    UNUM32 m_uiLevel = 0;
    boost::recursive_mutex m_mutexWrite;
};
