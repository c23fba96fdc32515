#pragma once
// The roll sizes the controller names by a roll-size name (web service) or a media-size code (RPC), with the
// roll id the driver's settings use for each.

#include <cstdint>
#include <string_view>

class RollNameTable {
 public:
  // The roll id of the first row whose name equals `name` exactly (case-sensitive); 0 when none does.
  static std::int32_t RollIdOfName(std::u16string_view name);
  // The roll id of the first row with `code`; 0 when none has it.
  static std::int32_t RollIdOfCode(std::int32_t code);
};
