#pragma once
// The per-job values the user-interface DLL left with the job: a string of one-character tagged elements,
// every character stored raised by one, values carrying "&" and "<" as "&amp;" and "&lt;".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device/pdev.h"

// Reads the job's string and writes its values into the DEVMODE copy (and, in the tagged form, the
// definition's backchannel values). The tagged form answers the rest of the string for the job ticket.
std::optional<std::u16string> ReadJobParameters(PDEV* pdev);

// Both answer 1 when the element "<tag>" is found. The text stops at the next "<"; without one nothing is
// copied. The destination holds `capacity` characters with the terminator.
int GetJobParameterText(std::u16string_view text, char16_t tag, char16_t* destination, std::size_t capacity);
template <std::size_t N>
int GetJobParameterText(std::u16string_view text, char16_t tag, char16_t (&destination)[N]) {
  return GetJobParameterText(text, tag, destination, N);
}
// A number needs the "<" that ends it; read as _wtoi does, from at most 15 characters.
int GetJobParameterNumber(std::u16string_view text, char16_t tag, std::int32_t* destination);
// Moves the position just behind the first "</tag>" at or after it; left alone when there is none.
void SkipJobParameterTag(std::u16string_view text, std::size_t* position, char16_t tag);
// The two entities a value carries: "&lt;" first, then "&amp;".
std::u16string DecodeParameterEntities(std::u16string_view text);
// Every character lowered by one, as the string is stored.
std::u16string LowerParameterString(std::u16string_view stored);
// Writes the values of a lowered string into the record; the tagged form answers the rest of the string.
std::optional<std::u16string> ApplyJobParameters(PDEV* pdev, std::u16string_view text);
