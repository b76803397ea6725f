/* Reads a vehicle's identification number over ISO 15765 with the D-PDU API. */
#include <qorn/PDUApi.h>

#include <semaphore.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define CHECK(call) Check(#call, call)

/* ReadDataByIdentifier for the VIN, and how its answer begins. */
static UNUM8 Request[] = {0x22, 0xF1, 0x90};
static UNUM8 Answer[] = {0x62, 0xF1, 0x90};

typedef struct
{
    char vin[18];
    sem_t done;
} Reading;

static void Check(const char* call, T_PDU_ERROR result)
{
    if (result == PDU_STATUS_NOERROR)
        return;
    fprintf(stderr, "%s failed with 0x%X\n", call, result);
    exit(EXIT_FAILURE);
}

static UNUM32 IdOf(T_PDU_OBJT type, CHAR8* shortName)
{
    UNUM32 id = PDU_ID_UNDEF;
    CHECK(PDUGetObjectId(type, shortName, &id));
    return id;
}

/* Runs on a thread of the library when the link's queue is no longer empty, and so must empty it. */
static void OnEvents(T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* pCllTag, void* pAPITag)
{
    (void)eventType, (void)pAPITag;
    Reading* reading = pCllTag;
    PDU_EVENT_ITEM* item = NULL;
    while (PDUGetEventItem(hMod, hCLL, &item) == PDU_STATUS_NOERROR)
    {
        if (item->ItemType == PDU_IT_RESULT && item->pData)
        {
            const PDU_RESULT_DATA* result = item->pData;
            if (result->NumDataBytes == sizeof Answer + sizeof reading->vin - 1)
                memcpy(reading->vin, result->pDataBytes + sizeof Answer, sizeof reading->vin - 1);
        }
        else if (item->ItemType == PDU_IT_STATUS && item->pData)
        {
            /* Every ComPrimitive ends in one of these two, also after a time-out or the loss of the device. */
            const PDU_STATUS_DATA* status = item->pData;
            if (status->StatusCode == PDU_COPST_FINISHED || status->StatusCode == PDU_COPST_CANCELLED)
                sem_post(&reading->done);
        }
        PDUDestroyItem((PDU_ITEM*)item);
    }
}

static UNUM32 ConnectFirstModule(void)
{
    PDU_MODULE_ITEM* modules = NULL;
    CHECK(PDUGetModuleIds(&modules));
    CHECK(modules->NumEntries != 0 ? PDU_STATUS_NOERROR : PDU_ERR_DEVICE_NOT_CONNECTED);

    const PDU_MODULE_DATA* module = &modules->pModuleData[0];
    const UNUM32 hMod = module->hMod;
    CHECK(PDUModuleConnect(hMod));
    printf("Connected to VCI %s (%s)\n", module->pVendorModuleName, module->pVendorAdditionalInfo);
    CHECK(PDUDestroyItem((PDU_ITEM*)modules));
    return hMod;
}

static UNUM32 OpenLink(UNUM32 hMod, Reading* reading)
{
    PDU_PIN_DATA pins[] = {{6, IdOf(PDU_OBJT_PINTYPE, "HI")}, {14, IdOf(PDU_OBJT_PINTYPE, "LOW")}};
    PDU_RSC_DATA resource = {IdOf(PDU_OBJT_BUSTYPE, "ISO_11898_2_DWCAN"),
                             IdOf(PDU_OBJT_PROTOCOL, "ISO_15765_3_on_ISO_15765_2"), 2, pins};
    UNUM32 hCLL = PDU_HANDLE_UNDEF;
    CHECK(PDUCreateComLogicalLink(hMod, &resource, PDU_ID_UNDEF, reading, &hCLL, NULL));
    CHECK(PDURegisterEventCallback(hMod, hCLL, OnEvents));
    CHECK(PDUConnect(hMod, hCLL));
    puts("Opened an ISO 15765 link on pins 6 and 14");
    return hCLL;
}

int main(void)
{
    Reading reading = {.vin = ""};
    sem_init(&reading.done, 0, 0);

    CHECK(PDUConstruct(NULL, NULL));
    const UNUM32 hMod = ConnectFirstModule();
    const UNUM32 hCLL = OpenLink(hMod, &reading);

    UNUM8 mask[] = {0xFF, 0xFF, 0xFF};
    PDU_EXP_RESP_DATA expected = {.NumMaskPatternBytes = sizeof Answer, .pMaskData = mask, .pPatternData = Answer};
    PDU_COP_CTRL_DATA control = {.NumSendCycles = 1,
                                 .NumReceiveCycles = 1,
                                 .NumPossibleExpectedResponses = 1,
                                 .pExpectedResponseArray = &expected};
    UNUM32 hCoP = PDU_HANDLE_UNDEF;
    CHECK(PDUStartComPrimitive(hMod, hCLL, PDU_COPT_SENDRECV, sizeof Request, Request, &control, NULL, &hCoP));
    sem_wait(&reading.done);
    printf("VIN: %s\n", reading.vin[0] ? reading.vin : "no answer");

    CHECK(PDUDisconnect(hMod, hCLL));
    CHECK(PDUDestroyComLogicalLink(hMod, hCLL));
    CHECK(PDUModuleDisconnect(hMod));
    CHECK(PDUDestruct());
    puts("Disconnected");
    sem_destroy(&reading.done);
    return reading.vin[0] ? EXIT_SUCCESS : EXIT_FAILURE;
}
