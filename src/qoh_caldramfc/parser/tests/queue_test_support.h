#pragma once
// The queue parsers' tests: queue documents (the fixtures, or a few settings written in a test), a record
// that frees its media and size arrays as their owner does, and a value that no parse writes.

#include <cstdint>
#include <string>

#include "base/memory.h"
#include "base/strings.h"
#include "parser_test_support.h"
#include "fixed_text_field.h"
#include "queue_records.h"
#include "settings/field_text.h"

namespace queue_test {

inline constexpr char kFullQueue[] = "queue_full.xml";
inline constexpr char kListsEdges[] = "queue_lists_edges.xml";
inline constexpr char kForeignCodes[] = "queue_foreign_codes.xml";
inline constexpr char kWithoutVersion[] = "queue_without_version.xml";

// Stands in members that a parse must leave as they were.
inline constexpr std::int32_t kUntouched = 0x5A5A;

// A queue document holding the given elements.
inline std::u16string QueueDocument(const std::string& elements) {
  return winplat::from_utf8("<QueueCapabilities>" + elements + "</QueueCapabilities>");
}

// A zeroed record whose owner releases the arrays the parses hand over.
struct OwnedCaps {
  OwnedCaps() = default;
  ~OwnedCaps() {
    if (caps.media) LocalFree(caps.media);
    if (caps.sizes) LocalFree(caps.sizes);
  }
  OwnedCaps(const OwnedCaps&) = delete;
  OwnedCaps& operator=(const OwnedCaps&) = delete;

  QueueCapsInfo caps{};
};

}  // namespace queue_test
