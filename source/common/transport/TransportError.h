#pragma once

/// What an exchange gives when its request cannot be written, and when its reply cannot be read.
struct ExchangeCodes
{
    int notWritten;
    int notRead;
};

/// The same for a command that also needs the transport in a certain state.
struct CommandCodes
{
    int notReady;
    ExchangeCodes exchange;
};

/// What a pushed record gives when it cannot be read, and when its answer cannot be written.
struct EventCodes
{
    int notRead;
    int notAnswered;
};

/// The command transport's own results. Applications see them as extra error information, so the numbers are fixed,
/// also where two operations share them.
namespace TransportError
{
constexpr int Failed = -1;
constexpr int CommunicationLost = 0x5000200E;

// Opening and closing.
constexpr int NoContext = 0x2601;
constexpr int NoLogger = 0x2602;
constexpr int EventSocketNotCreated = 0x2604;
constexpr int ControlSocketNotCreated = 0x2605;
constexpr ExchangeCodes LegacyConnect{0x2606, 0x2607};
constexpr ExchangeCodes ProtocolConnect{Failed, 0x2607};
constexpr int CommandSocketNotCreated = 0x2608;
constexpr int NoSession = 0x2609;
constexpr ExchangeCodes LegacyDisconnect{0x260A, 0x260B};
constexpr ExchangeCodes ProtocolDisconnect{Failed, 0x260B};
constexpr ExchangeCodes ModuleDisconnect{0x260D, 0x260E};

// D-PDU commands.
constexpr CommandCodes CreateLink{0x260F, {0x2610, 0x2611}};
constexpr CommandCodes DestroyLink{0x2612, {0x2613, 0x2614}};
constexpr CommandCodes LockResource{0x2615, {0x2616, 0x2617}};
constexpr CommandCodes GetComParam{0x2618, {0x2619, 0x261A}};
constexpr CommandCodes UnlockResource = GetComParam;
constexpr CommandCodes SetComParam{0x261B, {0x261C, 0x261D}};
constexpr CommandCodes UniqueRespIdTable{0x261E, {0x261F, 0x2620}};
constexpr CommandCodes ConnectLink{0x2621, {0x2622, 0x2623}};
constexpr CommandCodes DisconnectLink{0x2624, {0x2625, 0x2626}};
constexpr CommandCodes StartComPrimitive{0x2627, {0x2628, 0x2629}};
constexpr CommandCodes CancelComPrimitive{0x262A, {0x262B, 0x262C}};
constexpr CommandCodes IOCtl{0x262D, {0x262E, 0x262F}};
constexpr CommandCodes ResourceStatus{0x2630, {0x2631, 0x2632}};

// Pushed records.
constexpr EventCodes StatusEvent{0x2633, 0x2634};
constexpr EventCodes ErrorEvent{0x2635, 0x2636};
constexpr EventCodes ResultEvent{0x2637, 0x2638};
constexpr EventCodes InfoEvent{0x2639, 0x263A};
constexpr EventCodes VCIEvent{0x263B, 0x263C};

// VCI commands.
constexpr int SetLEDNotReady = 0x263F;
constexpr int ApplicationsNotReady = SetLEDNotReady;
constexpr int GetLEDNotReady = 0x2640;
constexpr int SetAudioNotReady = 0x2641;
constexpr int GetAudioNotReady = 0x2642;
constexpr int SetConfigNotReady = 0x2643;
constexpr int GetConfigNotReady = 0x2644;
constexpr int GetA2DNotReady = 0x264D;
constexpr int SetVppNotReady = 0x264E;
constexpr int GetVppNotReady = 0x264F;
constexpr int WirelessInfoNotReady = 0x2650;
constexpr int WirelessInfoNoList = 0x2651;
constexpr int WirelessConnectionNotReady = 0x2652;
constexpr int WirelessConnectionNoResults = 0x2653;
constexpr int TimestampNotReady = 0x2654;
constexpr CommandCodes Shutdown{0x2655, {0x2656, 0x266B}};
constexpr ExchangeCodes VCICommand{0x2658, 0x265A};
constexpr int NoSocket = 0x2659;
constexpr int StoreHostInfoNotReady = 0x2668;
constexpr int RetrieveHostInfoNotReady = 0x2669;
constexpr int DeleteHostInfoNotReady = 0x266A;
constexpr int LogFileNotReady = 0x266C;
constexpr int LogFileNoBuffer = 0x266D;

// The firmware update.
constexpr CommandCodes BeginFirmware{0x2645, {0x265E, 0x265D}};
constexpr int FirmwareInProgress = 0x2646;
constexpr int FirmwareSocketNotCreated = 0x2648;
constexpr CommandCodes EndFirmware{0x2649, {0x265F, 0x2660}};
constexpr CommandCodes FirmwareFile{0x264A, {0x264B, 0x264C}};
constexpr ExchangeCodes SuspendKeepAlive{0x2667, 0x2666};
constexpr int FirmwareStatusMissing = 0x266E;

// The transport thread.
constexpr int KeepAliveNotRead = 0x2663;
constexpr int FirmwareStatusNotRead = 0x2664;
constexpr int LostDuringScript = 0x2665;
} // namespace TransportError
