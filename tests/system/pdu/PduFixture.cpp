/*
 * Turns calls into the loaded library into short steps that tests can build on. Construct looks up
 * the single module and keeps its handle in hMod, which the steps for links, primitives and
 * controls pass on, so it has to run before them. OpenLink and Listen also take the event that
 * their own call causes, which leaves the queue to what the test does next. Events are either
 * polled through TakeFrom or announced by the two static callbacks, which find their fixture
 * through the tag.
 */
#include "tests/system/pdu/PduFixture.h"

std::ostream& operator<<(std::ostream& stream, const Seen& seen)
{
    return stream << std::hex << "{0x" << seen.code << ", 0x" << seen.hCoP << ", " << seen.tag << "}" << std::dec;
}

void Library::TearDown()
{
    PDUDestruct();
    VCIAPIDestruct();
}

void Library::Construct()
{
    ASSERT_OK(PDUConstruct(nullptr, this));
    PDU_MODULE_ITEM* modules = nullptr;
    ASSERT_OK(PDUGetModuleIds(&modules));
    ASSERT_EQ(modules->NumEntries, 1U);
    // The handle is copied out first, because the item that holds it is destroyed next.
    hMod = modules->pModuleData[0].hMod;
    ASSERT_OK(PDUDestroyItem(AsItem(modules)));
}

UNUM32 Library::CreateLink(void* tag)
{
    UNUM32 hCLL = Undefined;
    EXPECT_OK(PDUCreateComLogicalLink(hMod, nullptr, CanResource, tag, &hCLL, nullptr));
    return hCLL;
}

UNUM32 Library::OpenLink(void* tag)
{
    const UNUM32 hCLL = CreateLink(tag);
    EXPECT_OK(PDUConnect(hMod, hCLL));
    // With a count of 0 the queue is read out without waiting, so the online event must already be
    // there when PDUConnect returns.
    EXPECT_THAT(Take(hCLL), testing::ElementsAre(Seen{PDU_CLLST_ONLINE}));
    return hCLL;
}

UNUM32 Library::Listen(UNUM32 hCLL, void* tag)
{
    PDU_COP_CTRL_DATA control{};
    control.NumReceiveCycles = -1;
    UNUM32 hCoP = Undefined;
    EXPECT_OK(PDUStartComPrimitive(hMod, hCLL, PDU_COPT_SENDRECV, 0, nullptr, &control, tag, &hCoP));
    EXPECT_THAT(Take(hCLL, 1), testing::ElementsAre(Seen{PDU_COPST_EXECUTING, hCoP, tag}));
    return hCoP;
}

UNUM32 Library::Send(UNUM32 hCLL, standin::Bytes data, void* tag, UNUM32* phCoP)
{
    PDU_COP_CTRL_DATA control{};
    control.NumSendCycles = 1;
    control.NumReceiveCycles = 1;
    UNUM32 unused = Undefined;
    return PDUStartComPrimitive(hMod, hCLL, PDU_COPT_SENDRECV, static_cast<UNUM32>(data.size()), data.data(), &control,
                                tag, phCoP ? phCoP : &unused);
}

UNUM32 Library::IoCtl(UNUM32 hCLL, std::string name, PDU_DATA_ITEM* input, PDU_DATA_ITEM** output)
{
    return PDUIoCtl(hMod, hCLL, IdOf(PDU_OBJT_IO_CTRL, "PDU_IOCTL_" + name), input, output);
}

UNUM32 Library::IdOf(T_PDU_OBJT type, std::string shortName)
{
    UNUM32 id = PDU_ID_UNDEF;
    EXPECT_OK(PDUGetObjectId(type, shortName.data(), &id));
    EXPECT_NE(id, PDU_ID_UNDEF) << shortName;
    return id;
}

UNUM32 Library::StatusOf(UNUM32 hCLL, UNUM32 hCoP)
{
    UNUM32 status = 0, timestamp = 0, extra = 0;
    const UNUM32 result = PDUGetStatus(hMod, hCLL, hCoP, &status, &timestamp, &extra);
    // A failed call gives its error code in place of the status, so a test can compare either with
    // one expected value.
    return result != 0 ? result : status;
}

std::pair<UNUM32, UNUM32> Library::LastError(UNUM32 module, UNUM32 hCLL)
{
    UNUM32 code = 0, hCoP = 0, timestamp = 0, extra = 0;
    EXPECT_OK(PDUGetLastError(module, hCLL, &code, &hCoP, &timestamp, &extra));
    return {code, extra};
}

std::vector<Seen> Library::TakeFrom(UNUM32 module, UNUM32 hCLL, std::size_t count)
{
    std::vector<Seen> seen;
    // Items add up over the polls: with a count of 3, a first poll that finds two leaves one for a
    // later poll. If the wait runs out, the shorter list is returned.
    WaitUntil([&] {
        PDU_EVENT_ITEM* item = nullptr;
        while (PDUGetEventItem(module, hCLL, &item) == 0)
        {
            const UNUM32 code = item->ItemType == PDU_IT_RESULT
                                    ? static_cast<PDU_RESULT_DATA*>(item->pData)->pDataBytes[0]
                                    : *static_cast<UNUM32*>(item->pData);
            seen.push_back({code, item->hCop, item->pCoPTag});
            PDUDestroyItem(AsItem(item));
        }
        return seen.size() >= count;
    });
    return seen;
}

void Library::Callback(T_PDU_EVT_DATA eventType, UNUM32 module, UNUM32 hCLL, void* cllTag, void* apiTag)
{
    EXPECT_EQ(eventType, PDU_EVT_DATA_AVAILABLE);
    // The tag is the object that Construct gave to PDUConstruct. onEvent has no default, and
    // calling an empty std::function throws, so a test sets it before events can arrive.
    static_cast<Library*>(apiTag)->onEvent(module, hCLL, cllTag);
}

void Library::VCICallback(UNUM32 hVCI, VCI_EVENT_TYPE type, void* tag)
{
    auto* self = static_cast<Library*>(tag);
    self->vciEvents.Add({hVCI, type});
    self->onVCIEvent();
}
