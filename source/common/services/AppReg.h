#pragma once

#include "common/core/Locks.h"
#include "common/records/AppVersion.h"
#include "common/services/VCIServiceClient.h"

#include <array>
#include <map>
#include <string>

/// The application service's registry of what is installed. In the libraries it stays empty.
class CAppReg
{
public:
    class CApp
    {
    public:
        boost::recursive_mutex m_mutexApp;
        std::array<std::string, 7> m_texts;
        CAppVersion m_version;
    };

    class CComp
    {
    public:
        boost::recursive_mutex m_mutexComp;
        CAppVersion m_version;
        std::string m_strText;
    };

private:
    CVCIServiceClient m_VCIServiceClient;
    std::map<unsigned int, CApp> m_mapApps; ///< By handle.
    std::map<std::string, CComp> m_mapAppComps;
    std::map<std::string, CComp> m_mapSystemComps;
    boost::recursive_mutex m_mutexRegistry;
};
