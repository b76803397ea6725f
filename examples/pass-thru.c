/* Reads a vehicle's identification number over ISO 15765 with the pass-thru API. */
#include <qorn/PassThru.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define CHECK(call) Check(#call, call)

/* The control unit's request and response identifiers, and ReadDataByIdentifier for the VIN. */
static const unsigned char RequestId[] = {0x00, 0x00, 0x07, 0xE0};
static const unsigned char ResponseId[] = {0x00, 0x00, 0x07, 0xE8};
static const unsigned char Request[] = {0x22, 0xF1, 0x90};
static const unsigned char Answer[] = {0x62, 0xF1, 0x90};

enum
{
    VinLength = 17,
    ReadTimeout = 2000, /* milliseconds */
};

static void Check(const char* call, J2534_LONG status)
{
    if (status == STATUS_NOERROR)
        return;
    char description[80] = "";
    PassThruGetLastError(description);
    fprintf(stderr, "%s failed with %ld: %s\n", call, (long)status, description);
    exit(EXIT_FAILURE);
}

static PASSTHRU_MSG Message(const unsigned char* id, const unsigned char* data, size_t size)
{
    PASSTHRU_MSG msg;
    memset(&msg, 0, sizeof msg);
    msg.ProtocolID = ISO15765;
    msg.TxFlags = ISO15765_FRAME_PAD;
    memcpy(msg.Data, id, 4);
    if (size != 0)
        memcpy(msg.Data + 4, data, size);
    msg.DataSize = (J2534_ULONG)(4 + size);
    return msg;
}

/* Takes the control unit's answer from among the indications of the channel's own traffic. */
static int ReadVin(J2534_ULONG channel, char* vin)
{
    for (;;)
    {
        PASSTHRU_MSG msg;
        J2534_ULONG count = 1;
        const J2534_LONG status = PassThruReadMsgs(channel, &msg, &count, ReadTimeout);
        if (status == ERR_BUFFER_EMPTY || status == ERR_TIMEOUT)
            return 0;
        CHECK(status);
        if (msg.RxStatus & (TX_MSG_TYPE | START_OF_MESSAGE | TX_DONE))
            continue;
        if (msg.DataSize == 4 + sizeof Answer + VinLength && memcmp(msg.Data + 4, Answer, sizeof Answer) == 0)
        {
            memcpy(vin, msg.Data + 4 + sizeof Answer, VinLength);
            vin[VinLength] = '\0';
            return 1;
        }
    }
}

int main(void)
{
    J2534_ULONG device = 0;
    CHECK(PassThruOpen(NULL, &device));

    char firmware[80], dll[80], api[80];
    CHECK(PassThruReadVersion(device, firmware, dll, api));
    printf("Opened device %lu: firmware %s, API %s\n", (unsigned long)device, firmware, api);

    J2534_ULONG channel = 0;
    CHECK(PassThruConnect(device, ISO15765, 0, 500000, &channel));
    puts("Connected an ISO 15765 channel at 500 kbit/s");

    /* Without a flow-control filter the channel receives nothing and sends no long message. */
    const unsigned char mask[] = {0xFF, 0xFF, 0xFF, 0xFF};
    PASSTHRU_MSG maskMsg = Message(mask, NULL, 0);
    PASSTHRU_MSG patternMsg = Message(ResponseId, NULL, 0);
    PASSTHRU_MSG flowControlMsg = Message(RequestId, NULL, 0);
    J2534_ULONG filter = 0;
    CHECK(PassThruStartMsgFilter(channel, FLOW_CONTROL_FILTER, &maskMsg, &patternMsg, &flowControlMsg, &filter));

    /* Returns once the device has sent the request. */
    PASSTHRU_MSG request = Message(RequestId, Request, sizeof Request);
    J2534_ULONG count = 1;
    CHECK(PassThruWriteMsgs(channel, &request, &count, 1000));

    char vin[VinLength + 1] = "";
    const int found = ReadVin(channel, vin);
    printf("VIN: %s\n", found ? vin : "no answer");

    CHECK(PassThruDisconnect(channel));
    CHECK(PassThruClose(device));
    puts("Closed");
    return found ? EXIT_SUCCESS : EXIT_FAILURE;
}
