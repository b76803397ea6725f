// Manages a VCI through the runtime API: finds it, connects, reads its configuration and versions, sets an LED and
// reads the voltages of its connector pins.
#include <qorn/RuntimeApi.h>
#include <qorn/RuntimeHost.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace
{

void Check(const char* step, UNUM32 result)
{
    if (result == QUV_RT_NO_ERROR)
        return;
    char message[128];
    std::snprintf(message, sizeof message, "%s failed with 0x%08X", step, result);
    throw std::runtime_error(message);
}

/// The runtime's lists go into one buffer of the caller's, and a call whose buffer is too small tells the size needed.
template <typename TList, typename TCall>
const TList& Fetch(const char* step, std::vector<char>& buffer, TCall call)
{
    UNUM32 size = 0;
    UNUM32 result = call(&size, nullptr);
    while (result == QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE)
    {
        buffer.resize(size);
        result = call(&size, reinterpret_cast<TList*>(buffer.data()));
    }
    Check(step, result);
    return *reinterpret_cast<TList*>(buffer.data());
}

/// Gives the serial number of the first VCI.
UNUM32 FindVci()
{
    std::vector<char> buffer;
    const auto& list = Fetch<QUV_RT_VCI_ITEM_LIST>("QuvRtGetModuleIds", buffer, QuvRtGetModuleIds);
    if (list.uiCount == 0)
        throw std::runtime_error("there is no VCI");
    for (UNUM32 index = 0; index < list.uiCount; ++index)
        std::printf("Found %s, serial number %u\n", list.pItems[index].szBrand, list.pItems[index].uiSerialNumber);
    return list.pItems[0].uiSerialNumber;
}

void PrintConfiguration(UNUM32 hVCI)
{
    QUV_RT_CONFIG_ITEM items[] = {{QUV_RT_CFG_ETH_ADDRESS, ""}, {QUV_RT_CFG_ETH_DHCP, ""}, {QUV_RT_CFG_WIFI_SSID, ""}};
    QUV_RT_CONFIG_ITEM_LIST list{std::size(items), items};
    Check("QuvRtGetConfigItems", QuvRtGetConfigItems(hVCI, &list));
    std::printf("Ethernet %s (%s), Wi-Fi network \"%s\"\n", items[0].szValue, items[1].szValue, items[2].szValue);
}

void PrintVersions(UNUM32 hVCI)
{
    std::vector<char> buffer;
    const auto& info = Fetch<QUV_RT_VERSION_INFO>(
        "QuvRtGetVersionInformation", buffer,
        [hVCI](UNUM32* size, QUV_RT_VERSION_INFO* into) { return QuvRtGetVersionInformation(hVCI, 0, size, into); });

    for (const QUV_RT_VERSION_ITEM_LIST* list : {info.pHostList, info.pVciList})
    {
        for (UNUM32 index = 0; index < list->uiCount; ++index)
        {
            const QUV_RT_VERSION_ITEM& item = list->pItems[index];
            if (item.szName[0] != '\0')
                std::printf("%s: %u.%u.%u.%u\n", item.szName, item.uiVersion >> 24, item.uiVersion >> 16 & 0xFF,
                            item.uiVersion >> 8 & 0xFF, item.uiVersion & 0xFF);
        }
    }
}

void BlinkLed(UNUM32 hVCI)
{
    UNUM32 control = 0;
    UNUM32 frequency = 0;
    Check("QuvRtSetLED", QuvRtSetLED(hVCI, 1, QUV_RT_LED_BLINK, 2));
    Check("QuvRtGetLED", QuvRtGetLED(hVCI, 1, &control, &frequency));
    std::printf("LED 1 %s, frequency %u\n", control == QUV_RT_LED_BLINK ? "blinks" : "does not blink", frequency);
}

void PrintPinVoltages(UNUM32 hVCI)
{
    QUV_RT_PIN_VOLTAGE_ITEM pins[] = {{6, 0, 0}, {14, 0, 0}, {16, 0, 0}};
    QUV_RT_PIN_VOLTAGE_LIST list{std::size(pins), pins};
    Check("QuvRtGetDlcPinVoltages", QuvRtGetDlcPinVoltages(hVCI, &list));
    for (const QUV_RT_PIN_VOLTAGE_ITEM& pin : pins)
        std::printf("Voltage of pin %u: %d\n", pin.uiPin, pin.iVoltage);
}

} // namespace

int main()
{
    // Optional: the program's own entry in the version list.
    CVCIManager::strPC_PRODUCT_NAME = "Runtime example";
    CVCIManager::uiPC_VERSION = 0x01000000;

    int status = EXIT_SUCCESS;
    try
    {
        Check("QuvRtConstruct", QuvRtConstruct(nullptr));
        UNUM32 hVCI = 0;
        Check("QuvRtConnect", QuvRtConnect(FindVci(), VCI_IF_LOCAL, &hVCI));

        PrintConfiguration(hVCI);
        PrintVersions(hVCI);
        BlinkLed(hVCI);
        PrintPinVoltages(hVCI);

        Check("QuvRtDisconnect", QuvRtDisconnect(hVCI));
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        status = EXIT_FAILURE;
    }

    // Also closes a connection that a failure has left open.
    QuvRtDestruct();
    return status;
}
