#include "j2534/EventProcessor.h"

#include "common/core/ExportGuard.h"
#include "common/core/Utilities.h"
#include "j2534/Channel.h"
#include "j2534/Operation.h"
#include "j2534/VCICallback.h"

#include <algorithm>

namespace
{

/// The event thread's entry in the thread configuration.
constexpr UNUM32 EventThreadId = 1;

} // namespace

CJ2534EventProcessor::~CJ2534EventProcessor()
{
    GuardDestructor("CJ2534EventProcessor::~CJ2534EventProcessor", [this] { EndThread(); });
}

void CJ2534EventProcessor::EndThread()
{
    m_bStop = true;
    m_WakeEvent.Signal();
    if (m_Thread.joinable())
    {
        m_Thread.join();
        ++m_uiJoins;
    }
}

void CJ2534EventProcessor::Stop()
{
    // Runs where a link is given up, also in a channel's deleter, which must not throw.
    GuardDestructor("CJ2534EventProcessor::Stop", [this] { EndThread(); });

    // Nobody is left to see these end. AddCopCondition reads m_bStop under the same lock, so none comes after.
    const CLock lock(m_mutex);
    for (const auto& [hCop, registration] : m_mapCopConditions)
    {
        if (registration.pCondition != nullptr)
            registration.pCondition->Signal(hCop, CopOutcome::Abandoned);
    }
    m_mapCopConditions.clear();
}

J2534_LONG CJ2534EventProcessor::Initialize(CJ2534Channel* pChannel)
{
    return CJ2534Operation::CatchExceptions("Unhandled exception.", false, [&]() -> J2534_LONG {
        CJ2534Operation op("CJ2534EventProcessor::Initialize()", 0x0D010004);
        if (pChannel == nullptr)
            return op.Pass(ERR_NULL_PARAMETER, 0x0D010001, "Invalid pointer to J2534 Channel.");

        m_pJ2534Channel = pChannel;
        m_bStop = false;
        m_Thread = boost::thread(CJ2534EventProcessorThread{this});
        return STATUS_NOERROR;
    });
}

void CJ2534EventProcessor::Run()
{
    CUtilities::InitializeThread(EventThreadId);

    // The library calls back only when the queue turns from empty to non-empty, so the thread must not sleep while
    // fetches succeed. It may run at real-time priority, so it must sleep as soon as one does not.
    m_WakeEvent.Wait();
    while (!m_bStop)
    {
        bool fetched = false;
        CJ2534Operation::CatchExceptions("Unhandled exception", false, [&] { return ProcessEventItem(fetched); });
        if (!fetched && !m_bStop)
            m_WakeEvent.Wait();
    }
}

J2534_LONG CJ2534EventProcessor::ProcessEventItem(bool& fetched)
{
    CJ2534Operation op("CJ2534EventProcessor::ProcessEventItem()", 0x0D09000A);

    PDU_EVENT_ITEM* pItem = nullptr;
    CRecursiveLock lock = LockVCICallback();
    const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUGetEventItem(m_pJ2534Channel->GetModuleHandle(),
                                                                  m_pJ2534Channel->GetLinkHandle(), &pItem);
    // No wake-up is lost here: the callback for the next item waits for the lock.
    if (result == PDU_ERR_EVENT_QUEUE_EMPTY)
        m_WakeEvent.Clear();
    lock.unlock();

    switch (result)
    {
    case PDU_STATUS_NOERROR:
        break;
    case PDU_ERR_EVENT_QUEUE_EMPTY:
        return op.Pass(ERR_BUFFER_EMPTY, 0x0D090001, "The Event Queue was empty.");
    case PDU_ERR_INVALID_HANDLE:
        return op.Pass(ERR_INVALID_CHANNEL_ID, 0x0D090003, "CLL Handle was invalid.");
    case PDU_ERR_CLL_NOT_CONNECTED:
        return op.Pass(ERR_DEVICE_NOT_CONNECTED, 0x0D090004, "CLL was not connected.");
    case PDU_ERR_COMM_PC_TO_VCI_FAILED:
    case PDU_ERR_MODULE_NOT_CONNECTED:
        SetDeviceConnected(false);
        return op.Pass(ERR_DEVICE_NOT_CONNECTED, 0x0D090005, "Device is disconnecte.");
    default:
        return op.Pass(ERR_FAILED, 0x0D090006, "Unknown Error getting Event Item.");
    }
    if (pItem == nullptr)
        return op.Pass(ERR_FAILED, 0x0D090002, "NULL Event Item was returned.");

    fetched = true;
    if (const J2534_LONG status = Dispatch(EventItemPtr(pItem)))
        return op.Pass(status, 0x0D090007, "Error Processing Event Item.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534EventProcessor::Dispatch(EventItemPtr pItem)
{
    switch (pItem->ItemType)
    {
    case PDU_IT_RESULT:
        return ProcessResultData(std::move(pItem));
    case PDU_IT_STATUS:
        return ProcessStatusCode(std::move(pItem));
    case PDU_IT_ERROR:
        return ProcessErrorData(std::move(pItem));
    default:
        return ProcessUnknownItem(std::move(pItem));
    }
}

J2534_LONG CJ2534EventProcessor::ProcessResultData(EventItemPtr pItem)
{
    CJ2534Operation op("CJ2534EventProcessor::ProcessResultData()", 0x0D050003);
    if (const J2534_LONG status = m_pJ2534Channel->AddResultData(CEventItemRef(std::move(pItem))))
        return op.Pass(status, 0x0D050001, "Error adding J2534 PassThruMsg to Receive Buffer.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534EventProcessor::ProcessUnknownItem(EventItemPtr pItem)
{
    const CJ2534Operation op("CJ2534EventProcessor::ProcessUnknownItem()", 0x0D040001);
    pItem.reset();
    return ERR_FAILED;
}

J2534_LONG CJ2534EventProcessor::ProcessStatusCode(EventItemPtr pItem)
{
    CJ2534Operation op("CJ2534EventProcessor::ProcessStatusCode()", 0x0D070003);
    if (pItem->pData == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x0D070001, "Invalid pointer to EventItem.");

    const T_PDU_STATUS code = *static_cast<const T_PDU_STATUS*>(pItem->pData);
    const UNUM32 hCop = pItem->hCop;
    if (const T_PDU_ERROR result = ReleaseItem(pItem))
        return op.Pass(MapReleaseError(result), 0x0D070001, "Error Destroying Event Item.");

    if (hCop == PDU_HANDLE_UNDEF)
    {
        if (code != PDU_CLLST_OFFLINE && code != PDU_CLLST_ONLINE && code != PDU_CLLST_COMM_STARTED)
            return op.Pass(ERR_FAILED, 0x0D070002, CJ2534Text("Unknown CLL Status Code (%08X).", code));
    }
    else if (code == PDU_COPST_FINISHED || code == PDU_COPST_CANCELLED)
    {
        EndCop(hCop, code == PDU_COPST_FINISHED ? CopOutcome::Finished : CopOutcome::Cancelled);
    }
    else if (code != PDU_COPST_IDLE && code != PDU_COPST_EXECUTING)
    {
        return op.Pass(ERR_FAILED, 0x0D070003, CJ2534Text("Unknown COP Status Code (%08X).", code));
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534EventProcessor::ProcessErrorData(EventItemPtr pItem)
{
    CJ2534Operation op("CJ2534EventProcessor::ProcessErrorData()", 0x0D080007);
    const UNUM32 hCop = pItem->hCop;
    if (pItem->pData == nullptr)
    {
        EndCop(hCop, CopOutcome::Failed);
        return op.Pass(ERR_NULL_PARAMETER, 0x0D080002, "Error creating J2534 PassThruMsg.");
    }

    const auto [code, extra] = *static_cast<const PDU_ERROR_DATA*>(pItem->pData);
    UpdateLastError(J2534LogError("Error from PDU: ", CJ2534Text("Code (%08X), Extra Info (%08X).", code, extra),
                                  ERR_FAILED, 0x0D080005, code, true));
    m_pJ2534Channel->SetCopError(code, extra, hCop);

    const T_PDU_ERROR result = ReleaseItem(pItem);
    EndCop(hCop, CopOutcome::Failed);
    if (result != PDU_STATUS_NOERROR)
        return op.Pass(MapReleaseError(result), 0x0D080003, "Error Destroying Event Item.", code);
    if (hCop == PDU_HANDLE_UNDEF)
        return op.Pass(ERR_FAILED, 0x0D080004,
                       CJ2534Text("Unknown CLL Error Code (%08X), Extra Info (%08X).", code, extra));
    return STATUS_NOERROR;
}

void CJ2534EventProcessor::EndCop(UNUM32 hCop, CopOutcome outcome)
{
    const CLock lock(m_mutex);
    const auto ended = m_mapCopConditions.extract(hCop);
    if (ended && ended.mapped().pCondition != nullptr)
        ended.mapped().pCondition->Signal(hCop, outcome);
    if (outcome != CopOutcome::Failed)
        m_hLastCompletedCop = hCop;
}

J2534_LONG CJ2534EventProcessor::AddCopCondition(UNUM32 hCop, CCopCondition* pCondition, bool send)
{
    return CJ2534Operation::CatchExceptions("Unhandled exception.", false, [&]() -> J2534_LONG {
        CJ2534Operation op("CJ2534EventProcessor::AddCopCondition()", 0x0D020002);
        const CLock lock(m_mutex);
        if (m_bStop)
            return op.Fail(ERR_INVALID_CHANNEL_ID, 0x0D020001, "The channel's link is closed.");
        m_mapCopConditions[hCop] = {pCondition, send};
        return STATUS_NOERROR;
    });
}

J2534_LONG CJ2534EventProcessor::RemoveCopCondition(UNUM32 hCop)
{
    CJ2534Operation op("CJ2534EventProcessor::RemoveCopCondition()", 0x0D030003);
    const CLock lock(m_mutex);
    if (m_mapCopConditions.erase(hCop) == 0)
        return op.Pass(ERR_FAILED, 0x0D030001, "CoP was not Found");
    return STATUS_NOERROR;
}

void CJ2534EventProcessor::DetachCopCondition(UNUM32 hCop)
{
    const CLock lock(m_mutex);
    const auto found = m_mapCopConditions.find(hCop);
    if (found != m_mapCopConditions.end())
        found->second.pCondition = nullptr;
}

J2534_LONG CJ2534EventProcessor::CheckCopCondition(UNUM32 hCop)
{
    CJ2534Operation op("CJ2534EventProcessor::CheckCopCondition()", 0x0D040003);
    const CLock lock(m_mutex);
    if (hCop == m_hLastCompletedCop)
        return op.Pass(ERR_FAILED, 0x0D040000, "CoP completed", hCop);
    if (m_mapCopConditions.count(hCop) == 0)
        return op.Pass(ERR_FAILED, 0x0D040001, "CoP was not Found", hCop);
    return STATUS_NOERROR;
}

std::size_t CJ2534EventProcessor::GetSendCopConditionCount()
{
    const CLock lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_mapCopConditions.begin(), m_mapCopConditions.end(),
                                                  [](const auto& entry) { return entry.second.send; }));
}

J2534_LONG CJ2534EventProcessor::SetDeviceConnected(bool connected)
{
    m_pJ2534Channel->SetDeviceConnected(connected);
    return STATUS_NOERROR;
}

bool CJ2534EventProcessor::IsDeviceConnected() const
{
    return m_pJ2534Channel->IsDeviceConnected();
}
