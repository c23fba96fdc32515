#pragma once
// The items of the job parameter string that the post-start-document event adds: the backchannel values,
// the hand-off answer (or the accounting text) and the colour-feel switch.

#include <string>

#include "base/wintypes.h"
#include "entry/job_handoff_answer.h"
#include "settings/driver_devmode.h"

// Job-information states: none needed, asked of the hand-off program, carried in the DEVMODE.
inline constexpr int kJobInfoNone = 0;
inline constexpr int kJobInfoFromProgram = 1;
inline constexpr int kJobInfoInDevMode = 2;

// What ApplyJobAnswer answers.
inline constexpr int kKeepJob = 0;
inline constexpr int kCancelJob = 2;

// "B" with the backchannel state when the printer reported one; "C" with the reported margin (0 when the
// job preserves the border) for the models that read it.
void AddBackchannelJobTags(HANDLE printer, const DriverDevMode& copy, std::u16string& text);

// The answer's items. `answer` is null when no answer is present; `keep` is the answer parser's verdict
// (0: the answer asks to cancel the job). Answers kCancelJob or kKeepJob.
int ApplyJobAnswer(const DriverDevMode& copy, std::u16string& text, const JobHandoffAnswer* answer, int keep,
                   int state, HANDLE printer);

// "9" when the colour-feel switch of the job must change (not for the server model or state 2).
void AddColorFeelItem(const DriverDevMode& copy, std::u16string& text, HANDLE printer);
