#pragma once
// The debugger lines of a query: one per step, each thread with its fixed prefix.

#include <string_view>

inline constexpr std::u16string_view kExportTrace = u" --> i_BackchannelConnection /w TIMER::";
inline constexpr std::u16string_view kTimeoutCheckTrace = u" -----> 1.BackchannelConnection /w TIMER::";
inline constexpr std::u16string_view kMonitorTrace = u"  |--> _Th_1_BackchannelMonitorThread::";
inline constexpr std::u16string_view kPingTrace = u"    |--> _Th_2.0-BackchannelPingThread::";
inline constexpr std::u16string_view kConnectionTrace = u"    |--> _Th_2.1-BackchannelConnectionThread::";
inline constexpr std::u16string_view kWatchdogTrace = u"    |--> _Th_2.2-WatchDogThread::";

// Writes the prefix and the text as one line.
void TraceStep(std::u16string_view prefix, std::u16string_view text);
// The same without the closing line feed.
void TraceStepUnended(std::u16string_view prefix, std::u16string_view text);
