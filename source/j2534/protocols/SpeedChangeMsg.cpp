#include "j2534/protocols/SpeedChangeMsg.h"

#include "qorn/PassThru.h"

#include <algorithm>

namespace
{

constexpr UNUM32 IdentifierSize = 4;

/// Messages to all nodes always carry an extended address.
constexpr UNUM8 AllNodesIdentifier[IdentifierSize] = {0x00, 0x00, 0x01, 0x01};

namespace Service
{
constexpr UNUM8 ReturnToNormal = 0x20;
constexpr UNUM8 TesterPresent = 0x3E;
constexpr UNUM8 ProgrammingMode = 0xA5;
} // namespace Service

namespace ProgrammingMode
{
constexpr UNUM8 RequestHighSpeed = 0x02;
constexpr UNUM8 Enable = 0x03;
} // namespace ProgrammingMode

} // namespace

CSpeedRequest::CSpeedRequest(const UNUM8* pData, UNUM32 size, UNUM32 flags, bool rawFrame)
    : m_pData(pData), m_uiSize(size), m_uiServiceIndex(IdentifierSize)
{
    const bool toAllNodes = size >= IdentifierSize && std::equal(pData, pData + IdentifierSize, AllNodesIdentifier);
    if (toAllNodes || (flags & ISO15765_ADDR_TYPE) != 0)
        ++m_uiServiceIndex;
    if (rawFrame)
        ++m_uiServiceIndex;
}

CSpeedRequest::Kind CSpeedRequest::GetKind() const
{
    if (m_uiServiceIndex >= m_uiSize)
        return Kind::Other;
    const UNUM8 service = m_pData[m_uiServiceIndex];
    if (service == Service::TesterPresent)
        return Kind::TesterPresent;
    if (service == Service::ReturnToNormal)
        return Kind::ReturnToNormal;
    if (service != Service::ProgrammingMode || m_uiServiceIndex + 1 >= m_uiSize)
        return Kind::Other;

    const UNUM8 subFunction = m_pData[m_uiServiceIndex + 1];
    if (subFunction == ProgrammingMode::RequestHighSpeed)
        return Kind::RequestHighSpeed;
    return subFunction == ProgrammingMode::Enable ? Kind::EnableHighSpeed : Kind::Other;
}

void CSpeedChangeMsg::Expect(const CSpeedRequest& request)
{
    m_uiSize = request.m_uiServiceIndex + 1;
    std::copy_n(request.m_pData, m_uiSize, m_bytes.begin());
    if (request.GetKind() == CSpeedRequest::Kind::RequestHighSpeed)
        m_bytes[m_uiSize++] = ProgrammingMode::Enable;
}

bool CSpeedChangeMsg::ExpectReturnToNormal()
{
    // Looked for at the end, because an identifier may hold the same byte values.
    const UNUM32 serviceIndex = m_uiSize - 2;
    if (m_bytes[serviceIndex] != Service::ProgrammingMode || m_bytes[serviceIndex + 1] != ProgrammingMode::Enable)
        return false;

    m_bytes[serviceIndex] = Service::ReturnToNormal;
    --m_uiSize;

    // The length byte, where there is one, no longer counts a sub-function.
    if (serviceIndex > IdentifierSize && m_bytes[serviceIndex - 1] == 2)
        m_bytes[serviceIndex - 1] = 1;
    return true;
}
