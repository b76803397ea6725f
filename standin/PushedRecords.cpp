#include "standin/PushedRecords.h"

#include <optional>

namespace standin
{

bool CPushedRecords::Admit(const UNUM8* record, std::size_t size, Bytes& out)
{
    const std::optional<Fault> fault = m_traffic.AdmitPush();
    if (m_bSilent)
        return false;
    if (!fault)
    {
        out.insert(out.end(), record, record + size);
        return true;
    }

    switch (fault->kind)
    {
    case Fault::Kind::Reply:
        out.insert(out.end(), fault->bytes.begin(), fault->bytes.end());
        return true;
    case Fault::Kind::HalfFrame:
        out.insert(out.end(), record, record + size / 2);
        m_bSilent = true;
        return false;
    case Fault::Kind::Reset:
        m_bSilent = true;
        m_bResetDue = true;
        return false;
    default: // not taken by `CTraffic::ScriptPushAt`
        out.insert(out.end(), record, record + size);
        return true;
    }
}

} // namespace standin
