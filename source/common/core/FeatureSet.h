#pragma once

#include "qorn/VCITypes.h"

#include <list>

/// Appends four items whose names give the logic's date and build, the board identifiers and the kind of module.
/// Returns 0, or -1 with nothing appended when the registers cannot be mapped.
QORN_EXPORT int ReadFPGAFeatureSet(std::list<VCI_VERSION_ITEM>& items);
