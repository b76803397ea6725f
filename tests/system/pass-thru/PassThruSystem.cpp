#include "tests/system/pass-thru/PassThruSystem.h"

#include "api-layer/description/tables/Tables.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

PASSTHRU_MSG MakeMessage(UNUM32 protocolId, const Bytes& data, UNUM32 txFlags)
{
    PASSTHRU_MSG msg;
    std::memset(&msg, 0xFF, sizeof(msg));
    msg.ProtocolID = protocolId;
    msg.TxFlags = txFlags;
    // States the full size even when the data does not fit; the copy below stops at the end of the
    // array. Tests can thus offer a message of 4129 bytes without writing past its 4128.
    msg.DataSize = static_cast<J2534_ULONG>(data.size());
    std::copy_n(data.begin(), std::min(data.size(), sizeof(msg.Data)), msg.Data);
    return msg;
}

Bytes DataOf(const PASSTHRU_MSG& msg)
{
    // Trusts DataSize, so it must not be given a message that states more than Data can hold.
    return Bytes(msg.Data, msg.Data + msg.DataSize);
}

UNUM32 ComParamIdOf(const std::string& shortName)
{
    for (const COMPARAM_DEF& row : mdf::ComParams())
    {
        if (shortName == row.shortName)
            return row.id;
    }
    // Throwing makes a misspelt name fail the test at once, where a default id would read some
    // other value.
    throw std::invalid_argument("no ComParam " + shortName);
}

UNUM32 NumberIn(const standin::CLinkSettings& settings, const std::string& shortName)
{
    return settings.GetNumber(ComParamIdOf(shortName));
}

Bytes BytesIn(const standin::CLinkSettings& settings, const std::string& shortName)
{
    return settings.GetBytes(ComParamIdOf(shortName));
}

void PassThruSystem::SetUp()
{
    ASSERT_EQ(PassThruOpen(nullptr, &m_ulDevice), STATUS_NOERROR) << LastError();
}

void PassThruSystem::TearDown()
{
    // GoogleTest calls TearDown even after a fatal failure in SetUp, when there may be no open
    // device to close.
    if (m_ulDevice != 0)
    {
        EXPECT_EQ(PassThruClose(m_ulDevice), STATUS_NOERROR) << LastError();
    }
}

J2534_LONG PassThruSystem::Connect(UNUM32 protocolId, UNUM32 baudRate, UNUM32 flags, UNUM32 pins)
{
    m_ulProtocol = protocolId;
    const J2534_LONG status = PassThruConnect(m_ulDevice, protocolId, flags, baudRate, &m_ulChannel);
    // Pins are set just after a successful connect. If they are refused, that status is returned
    // and the channel stays open.
    return status == STATUS_NOERROR && pins != 0 ? SetConfig({{J1962_PINS, pins}}) : status;
}

J2534_LONG PassThruSystem::Ioctl(UNUM32 ioctlId, void* pInput, void* pOutput)
{
    return PassThruIoctl(m_ulChannel, ioctlId, pInput, pOutput);
}

J2534_LONG PassThruSystem::SetConfig(std::vector<SCONFIG> entries)
{
    // The list points into `entries`, which is taken by value so that the library gets memory it
    // may write to.
    SCONFIG_LIST list{static_cast<J2534_ULONG>(entries.size()), entries.data()};
    return Ioctl(SET_CONFIG, &list);
}

UNUM32 PassThruSystem::GetConfig(UNUM32 parameterId)
{
    // The value stays 0 if the call fails, and that is then what the caller gets.
    SCONFIG entry{parameterId, 0};
    SCONFIG_LIST list{1, &entry};
    EXPECT_EQ(Ioctl(GET_CONFIG, &list), STATUS_NOERROR) << "parameter " << parameterId;
    return entry.Value;
}

J2534_LONG PassThruSystem::StartFilter(UNUM32 filterType, const Bytes& mask, const Bytes& pattern)
{
    PASSTHRU_MSG maskMsg = MakeMessage(m_ulProtocol, mask);
    PASSTHRU_MSG patternMsg = MakeMessage(m_ulProtocol, pattern);
    J2534_ULONG filterId = 0;
    return PassThruStartMsgFilter(m_ulChannel, filterType, &maskMsg, &patternMsg, nullptr, &filterId);
}

J2534_LONG PassThruSystem::WriteMessages(std::vector<PASSTHRU_MSG> messages, UNUM32 timeout)
{
    // Goes in as the number of messages offered and is replaced by the number written.
    m_ulCount = static_cast<J2534_ULONG>(messages.size());
    return PassThruWriteMsgs(m_ulChannel, messages.data(), &m_ulCount, timeout);
}

J2534_LONG PassThruSystem::Write(const Bytes& data, UNUM32 txFlags)
{
    return WriteMessages({MakeMessage(m_ulProtocol, data, txFlags)});
}

J2534_LONG PassThruSystem::Read(J2534_ULONG count, UNUM32 timeout)
{
    m_vecRead.resize(count);
    const J2534_LONG status = PassThruReadMsgs(m_ulChannel, m_vecRead.data(), &count, timeout);
    // The library has replaced `count` by the number it read, so the unused places are cut off. A
    // timeout may still leave some messages here.
    m_vecRead.resize(count);
    return status;
}

PASSTHRU_MSG PassThruSystem::ReadOne()
{
    EXPECT_EQ(Read(1), STATUS_NOERROR);
    // An empty message after a failed read keeps the caller's next checks from touching a vector
    // without elements.
    return m_vecRead.empty() ? PASSTHRU_MSG{} : m_vecRead.front();
}

std::string PassThruSystem::LastError()
{
    // J2534 sets 80 characters as the size of the description, including the final zero.
    char description[80] = {};
    PassThruGetLastError(description);
    return description;
}

UNUM32 PassThruSystem::Committed(const std::string& shortName, std::size_t index)
{
    // Link returns its state by value. That object lives until the whole expression is done, so
    // `active` can be read here but should not be kept as a plain pointer.
    return NumberIn(*Link(index).active, shortName);
}

std::vector<Bytes> PassThruSystem::Sent()
{
    std::vector<Bytes> messages;
    for (const standin::Transmission& transmission : m_device.vehicle.Transmissions())
        messages.push_back(transmission.data);
    return messages;
}
