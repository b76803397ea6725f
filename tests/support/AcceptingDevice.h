#pragma once

#include "common/transport/VehicleCommand.h"

/// The device below the D-PDU library's module, without a transport: every command succeeds at once. Each link gets
/// the same handle, each ComPrimitive the next number from 1. A test overrides the commands that it wants to differ.
class CAcceptingDevice : public IVehicleCommand
{
public:
    explicit CAcceptingDevice(UNUM32 hDeviceLink) : m_hDeviceLink(hDeviceLink) {}

    UNUM32 Initialize(CContext*, IVehicleResponse*) override { return 0; }
    UNUM32 ModuleDisconnect() override { return 0; }
    UNUM32 StartPDU() override { return 0; }
    UNUM32 CreateComLogicalLink(const CPDUResourceData*, UNUM32, const CPDUFlagData*, UNUM32& hCLL) override
    {
        hCLL = m_hDeviceLink;
        return 0;
    }
    UNUM32 DestroyComLogicalLink(UNUM32) override { return 0; }
    UNUM32 LockRsc(UNUM32, UNUM32) override { return 0; }
    UNUM32 UnlockRsc(UNUM32, UNUM32) override { return 0; }
    UNUM32 GetComParam(UNUM32, UNUM32, std::unique_ptr<CPDUComParam>&) override { return 0; }
    UNUM32 SetComParam(UNUM32, const CPDUComParam&) override { return 0; }
    UNUM32 GetUniqueRespIdTable(UNUM32, std::unique_ptr<CPDUUniqueRespIdTable>&) override { return 0; }
    UNUM32 SetUniqueRespIdTable(UNUM32, const CPDUUniqueRespIdTable&) override { return 0; }
    UNUM32 Connect(UNUM32, UNUM32&) override { return 0; }
    UNUM32 Disconnect(UNUM32, UNUM32&) override { return 0; }
    UNUM32 StartComPrimitive(UNUM32, UNUM32, UNUM32, const UNUM8*, const CPDUCoPCtrlData*, UNUM32& hCoP) override
    {
        hCoP = ++m_uiLastCop;
        return 0;
    }
    UNUM32 CancelComPrimitive(UNUM32, UNUM32) override { return 0; }
    UNUM32 IOCtl(UNUM32, UNUM32, const CPDUDataItem*, std::unique_ptr<CPDUDataItem>&, UNUM32&) override { return 0; }
    UNUM32 GetResourceStatus(CPDURscStatusItem&) override { return 0; }

private:
    const UNUM32 m_hDeviceLink;
    UNUM32 m_uiLastCop = 0;
};
