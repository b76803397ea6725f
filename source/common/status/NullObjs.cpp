#include "common/status/NullObjs.h"

#include "common/core/ProcessObject.h"
#include "common/status/VCIStatusDyn.h"

namespace
{

template <typename T>
const T& NullObject()
{
    static CProcessObject<T> object;
    return *object;
}

} // namespace

const CVCIStatus& CNullObjs::NullVCIStatus()
{
    return NullObject<CVCIStatus>();
}

const std::string& CNullObjs::NullAddr()
{
    return NullObject<std::string>();
}

const CVCIStatusDynItem& CNullObjs::NullVCIStatusDynItem()
{
    return NullObject<CVCIStatusDynItem>();
}

const CBindMap::BindList& CNullObjs::NullBindList()
{
    return NullObject<CBindMap::BindList>();
}
