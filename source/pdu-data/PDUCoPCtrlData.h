#pragma once

#include "common/records/Serialize.h"
#include "qorn/PDUTypes.h"

/// How a ComPrimitive is to run: its timing, its cycles, its transmit flags and the responses it waits for.
class CPDUCoPCtrlData : public CSerialize
{
public:
    static constexpr UNUM32 MaxExpectedResponses = 1000;

    CPDUCoPCtrlData();
    CPDUCoPCtrlData(const CPDUCoPCtrlData& other);
    CPDUCoPCtrlData& operator=(const CPDUCoPCtrlData& other);
    ~CPDUCoPCtrlData() override;

    void Init() { m_data = {}; }
    void ClearData();
    void ClearExpectedRespData();

    /// Copies an application's structure. Null is refused and changes nothing; any other failure clears the object.
    bool SetPDUData(const PDU_COP_CTRL_DATA* data);

    /// Replaces everything. A failure clears the object.
    bool SetCoPCtrlData(UNUM32 time, SNUM32 numSendCycles, SNUM32 numReceiveCycles, UNUM32 tempParamUpdate,
                        const PDU_FLAG_DATA& txFlag, UNUM32 numExpectedResponses,
                        const PDU_EXP_RESP_DATA* expectedResponses);

    /// Replaces the expected responses. With a count of 0 or null entries it succeeds and changes nothing.
    bool SetExpectedRespData(UNUM32 count, const PDU_EXP_RESP_DATA* entries);

    const PDU_COP_CTRL_DATA& GetPDUData() const { return m_data; }

    int Serialize(CArchiveBuffer& archive) override;

    /// Reads the wire form from a plain byte range and moves `cursor` and `remaining` past it. Control data of the
    /// usual size is decoded without allocating.
    bool Deserialize(const UNUM8*& cursor, UNUM32& remaining);

private:
    static constexpr UNUM32 InlineFlagBytes = 16;
    static constexpr UNUM32 InlineResponses = 8;
    static constexpr UNUM32 InlineElements = 8;

    /// The arrays of one expected response, for Deserialize.
    struct SInlineArrays
    {
        UNUM8 mask[InlineElements];
        UNUM8 pattern[InlineElements];
        UNUM32 uniqueRespIds[InlineElements];
    };

    bool Assign(const PDU_COP_CTRL_DATA& source);
    bool DeserializeResponse(UNUM32 index, const UNUM8*& cursor, UNUM32& remaining);
    /// The arrays inside this object that belong to a response; null when the list itself is on the heap.
    SInlineArrays* GetInlineArrays(UNUM32 index);

    PDU_COP_CTRL_DATA m_data{};
    UNUM8 m_inlineFlags[InlineFlagBytes];
    PDU_EXP_RESP_DATA m_inlineResponses[InlineResponses];
    SInlineArrays m_inlineArrays[InlineResponses];
};
