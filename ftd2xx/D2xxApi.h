// The D2XX driver entry points this program uses, their types and status codes; shared by the
// device that calls them and by the simulated driver that implements them.
#pragma once

#include <cstdint>

namespace D2xx {

using Status = std::uint32_t;
using Handle = void *;
using Dword = std::uint32_t;
using Uchar = unsigned char;
using Ushort = unsigned short;

// Every entry point returns one of these; the shown code tests only for Ok.
enum : Status {
    Ok = 0,
    InvalidHandle = 1,
    DeviceNotFound = 2,
    DeviceNotOpened = 3,
    IoError = 4,
    InsufficientResources = 5,
    InvalidParameter = 6,
    InvalidBaudRate = 7,
};

// The flow-control modes passed to SetFlowControl. flowFromCode never picks DTR/DSR.
enum : Ushort {
    FlowNone = 0x0000,
    FlowRtsCts = 0x0100,
    FlowDtrDsr = 0x0200,
    FlowXonXoff = 0x0400,
};

// These masks combine with '|'. For example, 1 | 2 = 3 purges both directions.
enum : Dword {
    PurgeReceive = 1,
    PurgeTransmit = 2,
};

// Bits7 and Bits8 are real bit counts. StopBits1 and StopBits2 are the driver's codes (0 and 2),
// not counts, so the two pairs must not be mixed.
enum : Uchar {
    Bits7 = 7,
    Bits8 = 8,
    StopBits1 = 0,
    StopBits2 = 2,
};

using GetLibraryVersionFn = Status (*)(Dword *version);
using OpenFn = Status (*)(int deviceIndex, Handle *handle);
using ResetDeviceFn = Status (*)(Handle handle);
using SetBaudRateFn = Status (*)(Handle handle, Dword baudRate);
using SetDataCharacteristicsFn = Status (*)(Handle handle, Uchar wordLength, Uchar stopBits,
                                            Uchar parity);
using SetFlowControlFn = Status (*)(Handle handle, Ushort mode, Uchar xon, Uchar xoff);
using SetTimeoutsFn = Status (*)(Handle handle, Dword readTimeoutMs, Dword writeTimeoutMs);
using SetLatencyTimerFn = Status (*)(Handle handle, Uchar latencyMs);
using PurgeFn = Status (*)(Handle handle, Dword mask);
using GetDriverVersionFn = Status (*)(Handle handle, Dword *version);
using ReadFn = Status (*)(Handle handle, void *buffer, Dword wanted, Dword *returned);
using WriteFn = Status (*)(Handle handle, void *buffer, Dword length, Dword *written);
using CloseFn = Status (*)(Handle handle);

} // namespace D2xx
