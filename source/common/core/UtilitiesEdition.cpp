// The operations that need this device's module type, and with it the configuration service.
#include "common/core/Utilities.h"

#include "common/core/Blowfish.h"
#include "common/core/ModuleTypes.h"
#include "common/core/VCIKeys.h"

#include <boost/algorithm/hex.hpp>

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
bool SetDeviceKey(bf& cipher, UNUM32 keyNumber)
{
    UNUM32 moduleType = 0;
    if (!CUtilities::GetModuleType(moduleType))
        return false;
    const UNUM8* key = CVCIKeys::GetVCIKey(moduleType, keyNumber);
    return key && cipher.init(key, bf::MaxKeySize) == 0;
}

/// A character that is no digit counts as 0, and a last digit without a partner is ignored.
std::vector<UNUM8> DecodeHex(const std::string& digits)
{
    std::vector<UNUM8> bytes(digits.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        UNUM32 high = 0;
        UNUM32 low = 0;
        CUtilities::BCDToNum(digits[2 * i], high);
        CUtilities::BCDToNum(digits[2 * i + 1], low);
        bytes[i] = static_cast<UNUM8>(high << 4 | low);
    }
    return bytes;
}
} // namespace

bool CUtilities::GetCustomerId(UNUM32& moduleType, std::string& customerId)
{
    const MODULE_TYPE_DEF* info = GetModuleType(moduleType) ? FindModuleType(moduleType) : nullptr;
    if (!info)
        return false;
    customerId = info->customerId;
    return true;
}

bool CUtilities::EncryptString(std::string& text, UNUM32 keyNumber)
{
    std::vector<UNUM8> bytes(text.begin(), text.end());
    bytes.resize((bytes.size() + bf::BlockSize - 1) / bf::BlockSize * bf::BlockSize);

    bf cipher;
    if (bytes.empty() || !SetDeviceKey(cipher, keyNumber) ||
        cipher.sencrypt(bytes.data(), static_cast<int>(bytes.size()), "ecb", nullptr) != 0)
        return false;

    text.clear();
    boost::algorithm::hex_lower(bytes, std::back_inserter(text));
    return true;
}

bool CUtilities::DecryptString(std::string& text, UNUM32 keyNumber)
{
    std::vector<UNUM8> bytes = DecodeHex(text);

    bf cipher;
    if (bytes.empty() || !SetDeviceKey(cipher, keyNumber) ||
        cipher.sdecrypt(bytes.data(), static_cast<int>(bytes.size()), "ecb", nullptr) != 0)
        return false;

    text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
    return true;
}
