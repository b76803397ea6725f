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
    UNUM32 CreateComLogicalLink(const CPDUResourceData*, unsigned int, const CPDUFlagData*, unsigned int& hCLL) override
    {
        hCLL = m_hDeviceLink;
        return 0;
    }
    UNUM32 DestroyComLogicalLink(unsigned int) override { return 0; }
    UNUM32 LockRsc(unsigned int, unsigned int) override { return 0; }
    UNUM32 UnlockRsc(unsigned int, unsigned int) override { return 0; }
    UNUM32 GetComParam(unsigned int, unsigned int, std::unique_ptr<CPDUComParam>&) override { return 0; }
    UNUM32 SetComParam(unsigned int, const CPDUComParam&) override { return 0; }
    UNUM32 GetUniqueRespIdTable(unsigned int, std::unique_ptr<CPDUUniqueRespIdTable>&) override { return 0; }
    UNUM32 SetUniqueRespIdTable(unsigned int, const CPDUUniqueRespIdTable&) override { return 0; }
    UNUM32 Connect(unsigned int, unsigned int&) override { return 0; }
    UNUM32 Disconnect(unsigned int, unsigned int&) override { return 0; }
    UNUM32 StartComPrimitive(unsigned int, unsigned int, unsigned int, const unsigned char*, const CPDUCoPCtrlData*,
                             unsigned int& hCoP) override
    {
        hCoP = ++m_uiLastCop;
        return 0;
    }
    UNUM32 CancelComPrimitive(unsigned int, unsigned int) override { return 0; }
    UNUM32 IOCtl(unsigned int, unsigned int, const CPDUDataItem*, std::unique_ptr<CPDUDataItem>&,
                 unsigned int&) override
    {
        return 0;
    }
    UNUM32 GetResourceStatus(CPDURscStatusItem&) override { return 0; }

private:
    const UNUM32 m_hDeviceLink;
    UNUM32 m_uiLastCop = 0;
};
