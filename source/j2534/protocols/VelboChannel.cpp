#include "j2534/protocols/VelboChannel.h"

namespace
{

constexpr UNUM32 MaxDiagHSize = 255;

bool IsDiagHParameter(UNUM32 parameterId)
{
    return parameterId == LOOPBACK || parameterId == P1_MAX || parameterId == P3_MIN || parameterId == P4_MIN;
}

} // namespace

J2534_LONG CJ2534Channel_VELBO_ABS::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpProtocol("CJ2534Channel_VELBO_ABS::GetPduResourceProtocolId()", 0x16010000, "SAE_J2809_on_ISO_9141",
                          pResource);
}

J2534_LONG CJ2534Channel_VELBO_ABS::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    return LookUpBusType("CJ2534Channel_VELBO_ABS::GetPduResourceBusTypeId()", 0x16020000, "ISO_9141_2_UART",
                         pResource);
}

J2534_LONG CJ2534Channel_VELBO_ABS::SetProtocolConnectionComParameters()
{
    CJ2534Operation op("CJ2534Channel_VELBO_ABS::SetProtocolConnectionComParameters()", 0x1604000A);
    if (const J2534_LONG status = SetInitLines(op, 0x16040000))
        return status;
    if (const J2534_LONG status = SetSessionComParams(op, 0x16040000))
        return status;
    if (const J2534_LONG status = CheckLinkHasP2Max(op, 0x16040005))
        return status;
    return PassAllMessages(op);
}

J2534_LONG CJ2534Channel_VELBO_ABS::PassAllMessages(CJ2534Operation& op)
{
    std::vector<PDU_IO_FILTER_DATA> filters{{PDU_FLT_PASS, 1, 1, {}, {}}};
    T_PDU_ERROR result = PDU_STATUS_NOERROR;
    bool cleared = false;
    const J2534_LONG status = CJ2534FilterList::ReplacePduFilters(*this, filters, result, cleared);
    if (status == STATUS_NOERROR)
        return STATUS_NOERROR;
    return cleared ? op.Fail(status, 0x16040008, "Error starting a PASS_ALL filter in PDU API.", result)
                   : op.Fail(status, 0x16040007, "Error clearing filters in PDU API.", result);
}

J2534_LONG CJ2534Channel_VELBO_ABS::PassThruIoctl_FIVE_BAUD_INIT(void* pInput, void* pOutput)
{
    CJ2534Operation op("CJ2534Channel_VELBO_ABS::PassThruIoctl_FIVE_BAUD_INIT()", 0x1605000B);
    return FiveBaudInit(op, 0x16050000, ERR_FAILED, static_cast<const SBYTE_ARRAY*>(pInput),
                        static_cast<SBYTE_ARRAY*>(pOutput));
}

J2534_LONG CJ2534Channel_VELBO_DIAG_H::GetPduResourceProtocolId(PDU_RSC_DATA* pResource)
{
    return LookUpProtocol("CJ2534Channel_VELBO_DIAG_H::GetPduResourceProtocolId()", 0x17010000, "SAE_J2190_on_ISO_9141",
                          pResource);
}

J2534_LONG CJ2534Channel_VELBO_DIAG_H::GetPduResourceBusTypeId(PDU_RSC_DATA* pResource)
{
    return LookUpBusType("CJ2534Channel_VELBO_DIAG_H::GetPduResourceBusTypeId()", 0x17020000, "ISO_9141_2_UART",
                         pResource);
}

J2534_LONG CJ2534Channel_VELBO_DIAG_H::ValidateMessage(UNUM32 dataSize, const UNUM8*, UNUM32)
{
    return CheckSize("CJ2534Channel_VELBO_DIAG_H::ValidateMessage()", 0x17040001, dataSize, 1, MaxDiagHSize);
}

J2534_LONG CJ2534Channel_VELBO_DIAG_H::PassThruIoctl_SET_CONFIG(void* pInput)
{
    CJ2534Operation op("CJ2534Channel_VELBO_DIAG_H::PassThruIoctl_SET_CONFIG()", 0x17050009);
    return SetConfig(op, static_cast<const SCONFIG_LIST*>(pInput), {0x17050001, 0x17050005},
                     [&](bool) { return CommitParameters(op, 0x17050006, true); });
}

J2534_LONG CJ2534Channel_VELBO_DIAG_H::TakeConfig(CJ2534Operation& op, const SCONFIG& config)
{
    if (!IsDiagHParameter(config.Parameter))
        return op.Fail(ERR_NOT_SUPPORTED, 0x17050003,
                       "The J2534 Parameter is not supported by the Velbo DIAG-H Protocol.");
    if (const J2534_LONG status = m_pParameterList->SetJ2534ParameterValue(config.Parameter, config.Value))
        return op.Pass(status, 0x17050004, ValueRefused);
    return STATUS_NOERROR;
}
