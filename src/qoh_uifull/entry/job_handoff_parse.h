#pragma once
// Reading the job hand-off block's lines. A key counts only where a line starts (at the block's start
// or right after a "\n"), so that no value, such as the document name, can pose as a key; the first such
// line of a key wins, and its value runs to the next "\n".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "entry/job_handoff_answer.h"
#include "settings/number_text.h"

// The value of the first line that starts with the key; nothing when no line does or that line has no
// "\n" after the key.
std::optional<std::u16string_view> FindLineValue(std::u16string_view block, std::u16string_view key);
// True when a line starts with the key, whether or not it is ended.
bool HasLineKey(std::u16string_view block, std::u16string_view key);

// The leading decimal digits of a value as an unsigned number (0 without any; too large a number stays
// at 4294967295).
std::uint32_t ParseUnsignedValue(std::u16string_view value);

// The creator's handle value of the "FileMappingHandle=" line; nothing when the line or its end is missing.
std::optional<std::uint64_t> ReadMappingHandle(std::u16string_view block);

// Empties the answer: kind none, no ids, no texts.
void InitJobHandoffAnswer(JobHandoffAnswer* answer);

// The outside program's answer into `answer`: 0 when a "Cancel=" line asks to cancel the job, else 1.
// With the job-information state kJobInfoInDevMode nothing but the cancellation is read. User and account
// values are kept to 256 characters, the truncated document name to 255; a kind other than 1 or 2 is 0.
int ParseJobMappingAnswer(std::u16string_view block, JobHandoffAnswer* answer, int state);
