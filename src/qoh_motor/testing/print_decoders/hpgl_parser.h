#pragma once
// Reading one HP-GL/2 command; the print-data decoder walks the stream with it.

#include <cstddef>
#include <string_view>

#include "print_decoders/hpgl_decoder.h"

namespace motor_testing {

inline constexpr char kEscapeByte = 27;
inline constexpr char kDefaultLabelTerminator = 3;  // ETX

inline bool IsHpglLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsHpglSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; }

// Parses the command whose mnemonic starts at stream[position]; answers the position after it. DT changes
// `label_terminator`, which LB reads.
std::size_t ParseHpglCommand(std::string_view stream, std::size_t position, char* label_terminator,
                             HpglCommand* command);

}  // namespace motor_testing
