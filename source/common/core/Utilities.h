#pragma once

#include "qorn/Types.h"

#include <boost/thread/xtime.hpp>

#include <atomic>
#include <string>

/// What depends on the product: its hardware edition, its version and date encodings and its thread scheduling.
class QORN_EXPORT CUtilities
{
public:
    /// The module type of this device. Asks the configuration service, and so may block, until that has named one
    /// other than 0. Defined with the service clients.
    static bool GetModuleType(UNUM32& moduleType);
    static bool GetBrand(UNUM32 moduleType, std::string& brand);
    /// Gives the module type of this device and its customer id.
    static bool GetCustomerId(UNUM32& moduleType, std::string& customerId);

    /// Packs a version one byte per component, from the right: "2.1.0.15" gives 0x0201000F and "1.2" gives 0x0102.
    /// Fails, with 0, for an empty text or one of more than 127 characters.
    static bool EncodeVersionBCD(const std::string& text, UNUM32& version);
    /// Writes all four components of a packed version.
    static bool ConvertVersion(UNUM32 version, std::string& text);
    /// Drops the last two components. Fails when there are fewer than three, having dropped what it could.
    static bool ConvertVersion(std::string& text);

    /// Packs the digits 0-9 and A-F: a nibble each from eight digits on ("20100504" gives 0x20100504), else a byte.
    static bool EncodeDate(const std::string& text, UNUM32& date);
    /// Turns month/day/year into a date code: "05/04/2010" gives "28050400". Any other form leaves `code` alone.
    static bool EncodeDate(const std::string& date, std::string& code);
    /// Leaves `value` alone unless `digit` is a hexadecimal digit.
    static void BCDToNum(unsigned char digit, UNUM32& value);

    static UNUM32 ComputeDeltaMs(const boost::xtime& start, const boost::xtime& end);

    /// Gives the calling thread the scheduling configured for a ProductThread id; 0 changes nothing.
    /// Returns 0, -1 when nothing is configured for the id, or the system's error number.
    static int InitializeThread(UNUM32 threadId);
    static void DisplayProcessThreadInfo(UNUM32 threadId);

    /// Raises the alarm on LEDs and speaker and sends SIGUSR1 to the parent process.
    [[noreturn]] static void ErrorIndicator(UNUM32 code);

    /// Replace a text by its hexadecimal cipher text under this device's key set, and back. A failure leaves it alone.
    static bool EncryptString(std::string& text, UNUM32 keyNumber);
    static bool DecryptString(std::string& text, UNUM32 keyNumber);

    static bool HasSDCard();

    // Offered to host programs, but without a function on this device: none of them touches its arguments.
    static bool DecryptStringCommonKeys(char*, bool);
    static bool GetVersionInfo(UNUM32&, UNUM32&);
    static bool GetVersionInfo(std::string&, std::string&, std::string&, std::string&, UNUM32&, UNUM32&);
    static bool GetVersionInfo(UNUM32, std::string&, std::string&, std::string&, UNUM32&, UNUM32&);
    static bool GetVersionInfoCommon(std::string&, std::string&, std::string&, std::string&, UNUM32&, UNUM32&);

private:
    /// What `GetModuleType` has learnt; 0 until then. Defined in Utilities.cpp.
    static std::atomic<UNUM32> m_uiModuleType;
};
