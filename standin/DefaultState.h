/*
 * Declares the builders of the state with which `CConfigurationService` starts.
 */
#pragma once

#include "standin/ConfigurationService.h"

namespace standin
{

CGroupStore::Groups DefaultConfig(const Settings& settings);
CGroupStore::Groups DefaultIo();
CArgList DefaultVersionList(const Settings& settings);

} // namespace standin
