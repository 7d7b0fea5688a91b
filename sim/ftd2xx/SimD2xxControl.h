// What the simulated D2XX library offers besides the driver's entry points: the version
// numbers it reports and the log of the calls it received, for tests and for tracing a
// plug-in's conversation with the simulated adapter.
#pragma once

#include <cstdint>

namespace SimD2xx {

constexpr std::uint32_t LibraryVersion = 0x00010426;
constexpr std::uint32_t DriverVersion = 0x00020312;

// Exported with C linkage; resolve them from the loaded library by these names.
// const char *FTSim_CallLog(void): every call since the last clear, one line each, such as
//   "FT_SetBaudRate 9600 -> 0" or "FT_Write [56] -> 0 (1 written)".
// void FTSim_ClearCallLog(void)
using CallLogFn = const char *(*)();
using ClearCallLogFn = void (*)();
inline const char CallLogName[] = "FTSim_CallLog";
inline const char ClearCallLogName[] = "FTSim_ClearCallLog";

} // namespace SimD2xx
