#pragma once

#include "api-layer/HandleCounter.h"
#include "api-layer/PDUBase.h"

/// A ComPrimitive that runs on the device. Its external handle is the application's, its internal one the device's.
class CComPrimitiveProxy : public CPDUBase
{
public:
    CComPrimitiveProxy(T_PDU_COPT type, void* tag, UNUM32 externalHandle, UNUM32 internalHandle)
        : CPDUBase(PDU_COPST_IDLE), m_pTag(tag), m_uiType(type), m_hExternal(externalHandle),
          m_hInternal(internalHandle)
    {
    }

    static UNUM32 GetNewExtCoPHandle() { return m_uiNextExtCoPHandle.Next(); }

    void* const m_pTag;
    const T_PDU_COPT m_uiType;
    const UNUM32 m_hExternal;
    const UNUM32 m_hInternal;

private:
    static inline CHandleCounter m_uiNextExtCoPHandle;
};
