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
// The ids of one kind, in their order.
std::vector<LONG> integer_ids(const std::vector<std::int32_t>& ids);
std::vector<LONG> text_ids(const std::vector<std::int32_t>& ids);
// Texts of ids from 30000 on hold 1023 characters, the others 127 (capacities with the NUL).
std::size_t text_capacity(std::int32_t id);

// Far above any answer a controller sends; a larger announced total is refused before allocating, and so is
// a result set of more values (ids times instances).
inline constexpr LONG kMaxFetchCharacters = 1 << 22;
inline constexpr std::size_t kMaxResultValues = 1 << 20;
// Whether `instances` instances of `ids` ids stay within the bound; never for a negative count.
bool within_result_bounds(std::size_t ids, LONG instances);

// What the prepare step answered that the fetch needs: the total characters and the five numbers it
// hands on, in the fetch's order.
struct FetchRequest {
  LONG total_characters = 0;
  std::array<LONG, 5> passed_on{};

  // From a prepare step's answers in their order: the total characters, then R1 to R5, which the fetch
  // takes as R2, R3, R4, R5, R1.
  static FetchRequest FromAnswers(const LONG* answers) {
    return {answers[0], {answers[2], answers[3], answers[4], answers[5], answers[1]}};
  }
};

class ResultSet {
 public:
  struct Value {
    LONG status = 2;
    LONG integer = 0;
    std::u16string_view text;  // into the set's pool, without its NUL
  };

  ResultSet(std::vector<std::int32_t> ids, LONG instances);
  // The texts point into the set's pool, which a move keeps and a copy would not.
  ResultSet(ResultSet&&) = default;
  ResultSet& operator=(ResultSet&&) = default;

  std::vector<LONG> integer_ids() const { return kmi::integer_ids(ids_); }
  std::vector<LONG> text_ids() const { return kmi::text_ids(ids_); }

  // The fetch's result; 2 for an answer that breaks the size rules, 21 when the arrays cannot be had.
  LONG Fetch(const ConnectionRecord& connection, LONG session, const FetchRequest& request);

  const Value& value(std::size_t instance, std::size_t index) const { return values_[instance * ids_.size() + index]; }
  const std::vector<std::int32_t>& ids() const { return ids_; }
  LONG instances() const { return instances_; }

 private:
  // Fills the values from the fetched arrays; false when a text breaks the pool's bounds.
  struct Fetched;
  bool Unpack(const Fetched& fetched);

  std::vector<std::int32_t> ids_;
  LONG instances_;
  std::vector<Value> values_;
  std::vector<char16_t> pool_;
};

// Which attribute statuses make a delivered element a partial result (26).
enum class FailureTest {
  AnyButNotAvailable,  // any but 0 and 238
  AnyNonZero,
};

// Hands one value to the caller: stores it through `target` when its status is 0 and answers the status to
// report, which is 10 for a null target and 19 for a text cut to the capacity of its id.
LONG hand_out(const ResultSet::Value& value, std::int32_t id, void* target);

// Hands out every value of one element in the order of the set's ids, a value and a status per id; 26 when the
// test finds a failed attribute, else 0.
LONG hand_out_element(const ResultSet& set, LONG element, void* const* values, std::int32_t* statuses,
                      FailureTest test);

}  // namespace kmi
