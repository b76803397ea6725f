#pragma once

#include "common/status/VCIIdentMsg.h"
#include "common/status/VCIStatus.h"

#include <boost/thread/recursive_mutex.hpp>

#include <list>
#include <map>

// What a host program can remember of VCIs between its runs. A cache file is the record, enciphered with key set 0 and
// number 0. `Store` and `Load` give 0 or -1; `Load` adds to what the object holds, also as far as it gets when it
// fails.

/// The last status and the last identification message of a VCI.
class CVCICachedItem : public CSerialize
{
public:
    CVCICachedItem() : CSerialize(SID_VCI_CACHED_ITEM) {}

    QORN_EXPORT int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValid = 1;
    CVCIStatus m_status;
    CVCIIdentMsg m_identMsg;
};

class CVCICachedMap : public CSerialize
{
public:
    CVCICachedMap() : CSerialize(SID_VCI_CACHED_MAP) {}

    QORN_EXPORT CVCICachedItem& operator[](unsigned int key);
    /// 0, or -1 when the key is absent.
    QORN_EXPORT int Remove(unsigned int key);
    QORN_EXPORT void Clear();

    QORN_EXPORT int Serialize(CArchiveBuffer& archive) override;
    QORN_EXPORT int Store(const char* path);
    /// Adds what the file holds; -1 without a word in the log where `CArchiveBuffer::Load` takes no file.
    QORN_EXPORT int Load(const char* path);

    boost::recursive_mutex m_mutex; ///< for the map's users; no operation takes it
    UNUM32 m_uiFormat = 1;
    std::map<UNUM32, CVCICachedItem> m_items;
};

/// The serial numbers of the VCIs that were marked invalid. Takes no lock.
class CInvalidVCIList : public CSerialize
{
public:
    CInvalidVCIList() : CSerialize(SID_INVALID_VCI_LIST) {}

    /// Does nothing for a serial number that is listed. Reading, in contrast, appends without looking.
    QORN_EXPORT void Add(unsigned int serialNumber);
    QORN_EXPORT bool Check(unsigned int serialNumber) const;

    QORN_EXPORT int Serialize(CArchiveBuffer& archive) override;
    QORN_EXPORT int Store(const char* path);
    /// As `CVCICachedMap::Load`.
    QORN_EXPORT int Load(const char* path);

    UNUM32 m_uiFormat = 1;
    std::list<UNUM32> m_serialNumbers;
};
