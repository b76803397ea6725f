#pragma once

#include "qorn/RuntimeTypes.h"

#include <string>

/// One transfer of client information, as it waits for the device manager's thread.
class CSdId
{
public:
    enum class Kind : UNUM32
    {
        StoreFromBuffer = 1,
        ReadIntoBuffer,
        ReadIntoFile,
        StoreFromFile
    };

    /// The most that one exchange moves.
    static constexpr UNUM32 ChunkSize = 0x200000;

    CSdId(Kind kind, const char* name, UNUM32 location) : m_kind(kind), m_strName(name), m_uiLocation(location) {}

    VCI_HOST_INFO_LOCATION GetWireLocation() const { return ToWireLocation(m_uiLocation); }
    std::string GetFilePath() const { return m_strDirectory + '/' + m_strName; }
    UNUM32 GetChunkCount() const { return m_uiSize / ChunkSize + (m_uiSize % ChunkSize != 0 ? 1 : 0); }

    static VCI_HOST_INFO_LOCATION ToWireLocation(UNUM32 location)
    {
        return location == QUV_RT_LOCATION_PRIMARY ? VCI_HOST_INFO_PRIMARY : VCI_HOST_INFO_SECONDARY;
    }

    Kind m_kind;
    std::string m_strName;
    UNUM32 m_uiLocation; ///< a `QUV_RT_CLIENT_LOCATION`
    UNUM32 m_uiHandle = 0;
    UNUM32 m_uiConnection = 0; ///< the connection it was queued on; it runs on no later one
    UNUM32 m_uiSize = 0;       ///< the bytes to move; for a read into a buffer, that buffer's capacity
    UNUM32 m_uiListedSize = 0; ///< of a read: what the device said it holds
    UNUM8* m_pData = nullptr;  ///< the caller's buffer
    UNUM32 m_uiMode = 0;       ///< of a store: the `QUV_RT_STORE_OPTION` of the first chunk
    std::string m_strDirectory;
};
