// Opening and ending sessions and modules. No session is opened, ended or deleted under the VCI-information lock,
// because its threads need that lock to report a loss.

#include "api-layer/PDUManager.h"

#include "common/core/ExportGuard.h"
#include "common/services/IdentClient.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace
{

constexpr UNUM32 MalformedAddress = 0xFFFFFFFF;
constexpr std::size_t MaxOptionStringLength = 2047;
constexpr std::size_t MaxOptionValueLength = 1023;
constexpr char OptionSeparators[] = " \t\n=";

std::string ExtractPDUStringValue(std::string_view token)
{
    std::string value(token);
    value.erase(std::remove(value.begin(), value.end(), '\''), value.end());
    return value;
}

/// The four numbers of an address without their leading zeros and whatever follows them.
std::optional<std::string> NormaliseAddress(const char* address)
{
    int parts[4] = {};
    if (std::sscanf(address, "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]) != 4)
        return std::nullopt;
    return str(boost::format("%d.%d.%d.%d") % parts[0] % parts[1] % parts[2] % parts[3]);
}

bool IsKnownToIdentClient(UNUM32 serialNumber, VCI_IF_TYPE ifType)
{
    std::string address;
    unsigned int port = 0;
    unsigned int secondPort = 0;
    return CIdentClient::GetIdentClient()->GetConnectInfo(serialNumber, ifType, address, port, secondPort) == 0;
}

} // namespace

CVCI* CPDUManager::GetVCI(UNUM32 handle)
{
    const CRecursiveLock lock(m_mutexVCIInfo);
    const auto found = m_mapVCIs.find(handle);
    return found == m_mapVCIs.end() ? nullptr : found->second.get();
}

std::vector<CVCI*> CPDUManager::GetVCIs()
{
    const CRecursiveLock lock(m_mutexVCIInfo);
    std::vector<CVCI*> sessions;
    for (const auto& [handle, session] : m_mapVCIs)
        sessions.push_back(session.get());
    return sessions;
}

std::unique_ptr<CVCI> CPDUManager::TakeVCI(UNUM32 handle)
{
    const CRecursiveLock lock(m_mutexVCIInfo);
    auto entry = m_mapVCIs.extract(handle);
    return entry ? std::move(entry.mapped()) : nullptr;
}

void CPDUManager::DeleteVCI(std::unique_ptr<CVCI> session)
{
    if (!session)
        return;
    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    session.reset();
}

template <typename... Identity>
UNUM32 CPDUManager::OpenSession(UNUM32& handle, UNUM32& sessionId, const Identity&... identity)
{
    return GuardExport("CPDUManager::OpenSession", UNUM32{VCI_GENERAL_FAILURE}, [&]() -> UNUM32 {
        if (handle == VCI_HANDLE_UNDEF)
            handle = CVCI::GetNewVCIHandle();
        if (GetVCI(handle))
            return VCI_GENERAL_FAILURE;

        auto session = std::make_unique<CVCI>(identity..., handle, DLL_SUPPORTED_QRD_VERSION);
        if (const UNUM32 result = session->Initialize(*this, *this, m_strLogServer, m_uiLogPort, sessionId))
            return result;

        const CRecursiveLock lock(m_mutexVCIInfo);
        m_mapVCIs.emplace(handle, std::move(session));
        return VCI_NO_ERROR;
    });
}

UNUM32 CPDUManager::_VCIConnect(UNUM32 serialNumber, VCI_IF_TYPE ifType, UNUM32& handle, UNUM32& sessionId)
{
    return OpenSession(handle, sessionId, serialNumber, ifType);
}

UNUM32 CPDUManager::_VCIConnectIP(const std::string& address, UNUM32& handle, UNUM32& sessionId)
{
    return OpenSession(handle, sessionId, address);
}

UNUM32 CPDUManager::_ConnectIP(const char* address, UNUM32& handle, UNUM32& sessionId, UNUM32& serialNumber)
{
    const std::optional<std::string> normalised = NormaliseAddress(address);
    if (!normalised)
        return MalformedAddress;
    for (const CVCI* session : GetVCIs())
    {
        if (session->GetAddress() == *normalised)
            return VCI_GENERAL_FAILURE;
    }

    handle = GetHandleIfExists(normalised->c_str());
    const bool known = handle != VCI_HANDLE_UNDEF;
    if (const UNUM32 result = _VCIConnectIP(*normalised, handle, sessionId))
        return result;
    if (const UNUM32 result = known ? 0 : AdoptKnownHandle(handle))
        return result;

    const CVCI& session = *GetVCI(handle);
    EnterSession(session, false);
    serialNumber = session.GetModuleId();
    return VCI_NO_ERROR;
}

/// Moves a new session to the handle that its address has been given meanwhile, if any.
UNUM32 CPDUManager::AdoptKnownHandle(UNUM32& handle)
{
    CRecursiveLock lock(m_mutexVCIInfo);
    const UNUM32 known = GetHandleIfExists(GetVCI(handle)->GetAddress().c_str());
    if (known == VCI_HANDLE_UNDEF || known == handle)
        return VCI_NO_ERROR;

    std::unique_ptr<CVCI> session = TakeVCI(handle);
    if (GetVCI(known))
    {
        lock.unlock();
        session->InitiateShutdown(false);
        return VCI_GENERAL_FAILURE;
    }
    handle = known;
    session->SetVCIHandle(handle);
    m_mapVCIs.emplace(handle, std::move(session));
    return VCI_NO_ERROR;
}

bool CPDUManager::ParsePDUString(const char* optionString, std::vector<std::string>& tokens)
{
    tokens.clear();
    const std::string_view text = optionString ? optionString : "";
    if (text.size() > MaxOptionStringLength)
        return false;

    std::vector<std::string> found;
    for (std::size_t begin = text.find_first_not_of(OptionSeparators); begin != text.npos;)
    {
        const std::size_t end = text.find_first_of(OptionSeparators, begin);
        const std::string_view token = text.substr(begin, end - begin);
        const bool isValue = found.size() % 2 != 0;
        found.push_back(isValue ? ExtractPDUStringValue(token) : std::string(token));
        if (isValue && found.back().size() > MaxOptionValueLength)
            return false;
        begin = text.find_first_not_of(OptionSeparators, end);
    }
    if (found.size() % 2 != 0)
        return false;
    tokens = std::move(found);
    return true;
}

UNUM32 CPDUManager::PDUConnectToVCIs(const char* optionString)
{
    return GuardExport("CPDUManager::PDUConnectToVCIs", UNUM32{PDU_ERR_INVALID_PARAMETERS}, [&]() -> UNUM32 {
        std::vector<std::string> tokens;
        if (!ParsePDUString(optionString, tokens))
            return PDU_ERR_INVALID_PARAMETERS;

        // The port must be there, but the device's ports are fixed.
        constexpr std::size_t GroupSize = 4;
        for (std::size_t first = 0; first < tokens.size(); first += GroupSize)
        {
            if (first + GroupSize > tokens.size() || tokens[first] != "VCIName" || tokens[first + 2] != "Port")
                return PDU_ERR_INVALID_PARAMETERS;
            UNUM32 handle = VCI_HANDLE_UNDEF;
            UNUM32 sessionId = 0;
            UNUM32 serialNumber = 0;
            if (const UNUM32 result = _ConnectIP(tokens[first + 1].c_str(), handle, sessionId, serialNumber))
                return result;
        }
        return PDU_STATUS_NOERROR;
    });
}

T_PDU_ERROR CPDUManager::PDUModuleConnect(UNUM32 hMod)
{
    const Allowed allowed = {PDU_ERR_INVALID_HANDLE, PDU_ERR_API_SW_OUT_OF_DATE, PDU_ERR_MODULE_FW_OUT_OF_DATE,
                             PDU_ERR_DEVICE_IN_USE};
    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    if (!m_bPDUConstructed || m_bPDUDestructing)
        return PDU_ERR_PDUAPI_NOT_CONSTRUCTED;

    CRecursiveLock lock(m_mutexVCIInfo);
    const CVCIInfo* info = GetVCIInfo(hMod);
    if (!info)
        return PDU_ERR_INVALID_HANDLE;
    const UNUM32 serialNumber = info->GetSerialNumber();
    const VCI_IF_TYPE ifType = info->GetConnectionType(hMod);
    lock.unlock();

    if (CVCI* session = GetVCI(hMod))
        return Filter(session->PDUModuleConnect(), allowed);

    if (!IsKnownToIdentClient(serialNumber, ifType))
        return PDU_ERR_FCT_FAILED;
    UNUM32 sessionId = 0;
    if (const UNUM32 result = _VCIConnect(serialNumber, ifType, hMod, sessionId))
        return Filter(result, allowed);

    CVCI& session = *GetVCI(hMod);
    session.SetSessionType(true);
    const UNUM32 result = session.PDUModuleConnect();
    if (result != PDU_STATUS_NOERROR)
        TakeVCI(hMod)->InitiateShutdown(false);
    return Filter(result, allowed);
}

T_PDU_ERROR CPDUManager::PDUModuleDisconnect(UNUM32 hMod, bool forceShutdown)
{
    CScopedCallLock call(m_mutexAPI, m_CallCounter);
    if (!m_bPDUConstructed)
        return PDU_ERR_PDUAPI_NOT_CONSTRUCTED;
    CVCI* session = GetVCI(hMod);
    if (!session)
        return PDU_ERR_INVALID_HANDLE;

    UNUM32 result = session->PDUModuleDisconnect();

    // A session that is of no more use ends also after a failure, or it would block its handle for good.
    const bool useless =
        session->GetConnectionStatus() == CVCI::VCI_CONNECTION_STATUS::Lost || session->IsPDUAPIOnlySession();
    std::unique_ptr<CVCI> ended = useless || (forceShutdown && result == 0) ? TakeVCI(hMod) : nullptr;
    if (ended)
    {
        const UNUM32 shutdownResult = ended->InitiateShutdown(forceShutdown);
        result = result != 0 ? result : shutdownResult;
    }
    call.Release();

    DeleteVCI(std::move(ended));
    ClearModuleCallbacks(hMod);
    return Filter(result, {PDU_ERR_INVALID_HANDLE, PDU_ERR_MODULE_NOT_CONNECTED});
}

UNUM32 CPDUManager::VCIConnect(UNUM32 serialNumber, VCI_IF_TYPE ifType, UNUM32* phVCI, UNUM32* sessionId)
{
    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    if (!m_bVCIConstructed)
        return VCI_VCIAPI_NOT_CONSTRUCTED;
    if (!phVCI || !sessionId)
        return VCI_INVALID_PARAMETER;
    for (const CVCI* session : GetVCIs())
    {
        if (session->GetModuleId() == serialNumber && session->GetIfType() == ifType)
            return VCI_GENERAL_FAILURE;
    }

    CRecursiveLock lock(m_mutexVCIInfo);
    const auto info = m_mapVCIInfos.find(serialNumber);
    if (info == m_mapVCIInfos.end())
        return VCI_GENERAL_FAILURE;
    *phVCI = info->second->GetHandle(ifType);
    lock.unlock();

    if (*phVCI == VCI_HANDLE_UNDEF)
        return VCI_GENERAL_FAILURE;
    if (!IsKnownToIdentClient(serialNumber, ifType))
        return PDU_ERR_FCT_FAILED;
    return _VCIConnect(serialNumber, ifType, *phVCI, *sessionId);
}

UNUM32 CPDUManager::VCIConnectIP(const char* address, UNUM32* phVCI, UNUM32* sessionId, UNUM32* serialNumber)
{
    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    if (!address)
        return VCI_INVALID_PARAMETER;
    if (!m_bVCIConstructed)
        return VCI_VCIAPI_NOT_CONSTRUCTED;
    if (!phVCI || !sessionId || !serialNumber)
        return VCI_INVALID_PARAMETER;
    return _ConnectIP(address, *phVCI, *sessionId, *serialNumber);
}

UNUM32 CPDUManager::VCIDisconnect(UNUM32 hVCI)
{
    std::unique_ptr<CVCI> ended;
    const UNUM32 result = VCICall([&] {
        ended = TakeVCI(hVCI);
        return ended ? ended->InitiateShutdown(false) : 0;
    });
    DeleteVCI(std::move(ended));
    return result;
}
