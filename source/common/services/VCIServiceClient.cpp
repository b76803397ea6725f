#include "common/services/VCIServiceClient.h"

#include "common/core/Log.h"

CVCIServiceClient::CVCIServiceClient()
    : CAppServiceClient(m_iSharedError), CCfgServiceClient(m_iSharedError), CReproServiceClient(m_iSharedError),
      CSessionServiceClient(m_iSharedError), CIdentServiceClient(m_iSharedError)
{
}

CVCIServiceClient::~CVCIServiceClient()
{
    // The sessions use the shared error, which goes before the part that holds them.
    Uninitialize();
}

int CVCIServiceClient::SetTransferParms(const char* remote, const char* bind, unsigned int keySet,
                                        unsigned int keyIndex)
{
    CPlatformServiceClient* const parts[] = {
        static_cast<CCfgServiceClient*>(this), static_cast<CSessionServiceClient*>(this),
        static_cast<CReproServiceClient*>(this), static_cast<CAppServiceClient*>(this)};
    for (CPlatformServiceClient* const part : parts)
    {
        if (const int result = part->SetTransferParms(remote, bind, keySet, keyIndex))
            return result;
    }
    return 0;
}

int CVCIServiceClient::AbortCommunication()
{
    return Traced("CVCIServiceClient::AbortCommunication", [this] {
        // Also when no part has a connection to abort, and the error stays as it is.
        m_iSharedError.SetReported(0);
        CPlatformServiceClient* const parts[] = {
            static_cast<CAppServiceClient*>(this), static_cast<CCfgServiceClient*>(this),
            static_cast<CReproServiceClient*>(this), static_cast<CIdentServiceClient*>(this)};
        int result = CSessionServiceClient::AbortCommunication();
        for (CPlatformServiceClient* const part : parts)
        {
            if (result == 0)
                result = part->AbortCommunication();
        }
        return result;
    });
}

int CVCIServiceClient::Uninitialize()
{
    return CSessionServiceClient::Uninitialize();
}

int CVCIServiceClient::CheckReproItem(unsigned int sessionId, unsigned int item, unsigned int& status,
                                      std::string& text)
{
    const ReproPath known = m_uiReproPath;
    ReproPath path = known == ReproPath::Unknown ? ReproPath::SessionService : known;
    const auto ask = [&] {
        return path == ReproPath::SessionService ? CheckReproItemVs(sessionId, item, status, text)
                                                 : CReproServiceClient::CheckReproItem(sessionId, item, status, text);
    };

    int result = ask();
    if (known != ReproPath::Unknown)
        return result;

    if (result != 0)
    {
        path = ReproPath::ReproService;
        result = ask();
    }
    if (result == 0)
        m_uiReproPath = path;
    return result;
}
