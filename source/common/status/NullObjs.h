#pragma once

#include "common/status/BindMap.h"

#include <string>

class CVCIStatus;
class CVCIStatusDynItem;

/// What the look-ups of the status model give when they miss: each is an object as constructed, built on first use.
class CNullObjs
{
public:
    static const CVCIStatus& NullVCIStatus();
    static const std::string& NullAddr();
    static const CVCIStatusDynItem& NullVCIStatusDynItem();
    static const CBindMap::BindList& NullBindList();
};
