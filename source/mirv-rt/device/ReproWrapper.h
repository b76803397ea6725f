#pragma once

#include "qorn/Types.h"

class CRepro;

/// The host program's description of one reprogramming item. Only passed on.
class CReproMsg;
struct ReproItem_t;

/// The host program's list of reprogramming items, by component.
///
/// The host defines both functions. They are weak, so that the library also loads into a host that does not: test their
/// addresses before calling them.
class QORN_EXPORT CReproWrapper
{
public:
    __attribute__((weak)) UNUM32 GetNumberOfReproItems(UNUM32 component);
    /// 0, or the host's error. Both results stay the host's, and are null for an empty item.
    __attribute__((weak)) int GetReproItem(UNUM32 component, UNUM32 index, CRepro*& item, CReproMsg*& message);
};
