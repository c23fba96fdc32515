#pragma once
// The session API's prepare-and-fetch read: after a prepare procedure has described the answer, one fetch
// (procedure 17 or 51, as the connection's controller wants) brings the statuses and values of every id of
// every instance, which the result set keeps for its owner.
//
// The controller's sizes are not trusted: the character total is bounded before anything is allocated,
// and every delivered text must lie inside the pool with its NUL inside its length, else the whole answer
// is refused (2) and nothing is delivered.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "kmi_library.h"

namespace kmi {

// Ids from here on are texts; below, integers.
inline constexpr std::int32_t kFirstTextId = 20000;
inline bool is_text_id(std::int32_t id) { return id >= kFirstTextId; }
// Texts of ids from 30000 on hold 1023 characters, the others 127 (capacities with the NUL).
std::size_t text_capacity(std::int32_t id);

// Far above any answer a controller sends; a larger announced total is refused before allocating.
inline constexpr LONG kMaxFetchCharacters = 1 << 22;

// What the prepare step answered that the fetch needs: the total characters and the five numbers it
// hands on, in the fetch's order.
struct FetchRequest {
  LONG total_characters = 0;
  std::array<LONG, 5> passed_on{};
};

class ResultSet {
 public:
  struct Value {
    LONG status = 2;
    LONG integer = 0;
    std::u16string_view text;  // into the set's pool, without its NUL
  };

  ResultSet(std::vector<std::int32_t> ids, LONG instances);

  std::vector<LONG> integer_ids() const;
  std::vector<LONG> text_ids() const;

  // The fetch's result; 2 for an answer that breaks the size rules, 21 when the arrays cannot be had.
  LONG Fetch(const ConnectionRecord& connection, LONG session, const FetchRequest& request);

  const Value& value(std::size_t instance, std::size_t index) const { return values_[instance * ids_.size() + index]; }

 private:
  // Fills the values from the fetched arrays; false when a text breaks the pool's bounds.
  struct Fetched;
  bool Unpack(const Fetched& fetched);

  std::vector<std::int32_t> ids_;
  LONG instances_;
  std::vector<Value> values_;
  std::vector<char16_t> pool_;
};

}  // namespace kmi
