#pragma once

#include "api-layer/description/MDFReaderBase.h"
#include "qorn/PDUTypes.h"

#include <boost/thread/recursive_mutex.hpp>

#include <memory>

class CComParamBuffer;
class CPDUResourceData;
class CPDURscConflictItem;
class CPDURscIdData;

/// The module description as the D-PDU API uses it: the look-ups of the base, the choice of resources, their
/// conflicts and the default ComParams. Safe on any thread.
class CMDFReader : public CMDFReaderBase
{
public:
    static constexpr UNUM32 COMPARAM_BUFFER_CACHE_SIZE = 10;
    static constexpr UNUM32 AnyController = 0;

    class CResourceInfo
    {
    public:
        CResourceInfo();
        ~CResourceInfo();

        UNUM8 m_ucExtId = 0;
        std::unique_ptr<CPDUResourceData> m_pRscData;
    };

    CMDFReader();
    ~CMDFReader() override;

    /// Built, and the extension file read, on the first call.
    static CMDFReader* GetMDFReader();

    /// Sets `ids` to the resources of the module type that have the request's protocol, bus type and pin numbers. Pin
    /// types and the order of the pins do not count. The result follows the module type's list, duplicates included.
    void GetResourceIds(UNUM32 hMod, UNUM32 moduleTypeId, const PDU_RSC_DATA* request, CPDURscIdData& ids,
                        UNUM32 controllerId) const;

    /// Appends the resources that cannot be used together with `resourceId`.
    void GetConflictingRscs(UNUM32 resourceId, UNUM32 hMod, UNUM32 moduleTypeId, CPDURscConflictItem& conflicts) const;

    /// Describes every resource of the module type, and every other id in `resources` that has no data yet. A record
    /// that is there already is reused; the caller owns the new ones.
    void GetModuleResources(UNUM32 moduleTypeId, std::map<UNUM32, CResourceInfo*>& resources) const;

    /// Replaces the contents of `comParams` by the defaults of the resource's protocol and bus type. `cacheKey` must
    /// always come with the same pair: for a key that is cached, `resource` is not looked at.
    bool GetComParams(const CPDUResourceData& resource, UNUM32 cacheKey, CComParamBuffer& comParams);

private:
    bool AddDefaults(CRows<COMPARAM_DEFAULT> defaults, CComParamBuffer& comParams) const;

    std::map<UNUM32, std::unique_ptr<CComParamBuffer>> m_mapComParamBuffers; ///< never evicted
    boost::recursive_mutex m_mutexComParamBuffers;
};
