/*
 * Runs the result set's fetch and hands its values to callers. Fetch bounds the announced
 * character total and allocates the receive arrays from the split of ids into integers and texts.
 * It then calls the fetch procedure in the form the connection wants, and Unpack walks instances
 * and ids in order, taking integer and text entries through separate counters. Texts are views
 * into pool_, which Fetch takes over, so the values stay valid only as long as the set. hand_out
 * and hand_out_element then copy one element's values into the caller's arrays.
 */
#include "kmi_result_set.h"

#include <algorithm>
#include <memory>
#include <new>

#include "kmi_calls.h"
#include "kmi_texts.h"

namespace kmi {

// For example, id 30000 gets 1024 units and id 29999 gets 128.
std::size_t text_capacity(std::int32_t id) { return id >= 30000 ? 1024 : 128; }

bool within_result_bounds(std::size_t ids, LONG instances) {
  // Written as a division so that ids times instances cannot overflow: with 4 ids, at most 262144
  // instances pass.
  return instances >= 0 && (ids == 0 || static_cast<std::size_t>(instances) <= kMaxResultValues / ids);
}

struct ResultSet::Fetched {
  // Never empty, so that an array of no elements still has an address to name.
  explicit Fetched(std::size_t integers, std::size_t texts, std::size_t characters)
      : lengths(std::max<std::size_t>(texts, 1)),
        integer_statuses(std::max<std::size_t>(integers, 1)),
        text_statuses(std::max<std::size_t>(texts, 1)),
        integer_values(std::max<std::size_t>(integers, 1)),
        pool(std::max<std::size_t>(characters, 1)) {}
  std::vector<LONG> lengths, integer_statuses, text_statuses, integer_values;
  std::vector<char16_t> pool;
};

ResultSet::ResultSet(std::vector<std::int32_t> ids, LONG instances)
    : ids_(std::move(ids)), instances_(instances), values_(ids_.size() * static_cast<std::size_t>(instances)) {}

std::vector<LONG> integer_ids(const std::vector<std::int32_t>& ids) {
  std::vector<LONG> integers;
  for (const std::int32_t id : ids)
    if (!is_text_id(id)) integers.push_back(id);
  return integers;
}

std::vector<LONG> text_ids(const std::vector<std::int32_t>& ids) {
  std::vector<LONG> texts;
  for (const std::int32_t id : ids)
    if (is_text_id(id)) texts.push_back(id);
  return texts;
}

LONG ResultSet::Fetch(const ConnectionRecord& connection, LONG session, const FetchRequest& request) {
  if (request.total_characters < 0 || request.total_characters > kMaxFetchCharacters) return kFailure;
  // Both counts come from passes over the same ids, so together they equal ids_.size().
  const auto integers = static_cast<LONG>(integer_ids().size()), texts = static_cast<LONG>(text_ids().size());
  // For example, 3 integer ids and 2 text ids over 4 instances give 12 integer and 8 text slots.
  const LONG integer_values = integers * instances_, text_values = texts * instances_;
  std::unique_ptr<Fetched> fetched;
  try {
    fetched = std::make_unique<Fetched>(integer_values, text_values, request.total_characters);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  // These are the five prepare answers, already in the order FromAnswers set for the fetch.
  const auto& n = request.passed_on;
  // The older form gets no value totals and the newer one also gets the integer and text totals;
  // both fill the same arrays.
  const CallOutcome outcome =
      connection.uses_older_transfers()
          ? invoke(Procedure::FetchOlderForm, connection.binding, session, n[0], n[1], n[2], n[3], n[4], instances_,
                   integers, texts, request.total_characters, fetched->lengths.data(),
                   fetched->integer_statuses.data(), fetched->text_statuses.data(), fetched->integer_values.data(),
                   fetched->pool.data())
          : invoke(Procedure::Fetch, connection.binding, session, n[0], n[1], n[2], n[3], n[4], instances_, integers,
                   texts, request.total_characters, integer_values, text_values, fetched->lengths.data(),
                   fetched->integer_statuses.data(), fetched->text_statuses.data(), fetched->integer_values.data(),
                   fetched->pool.data());
  const LONG result = result_of(outcome);
  if (result != kSuccess) return result;
  // Drops the one-unit padding an empty pool got, so Unpack's bounds follow the announced total.
  fetched->pool.resize(request.total_characters);
  pool_ = std::move(fetched->pool);
  if (!Unpack(*fetched)) {
    // Values that Unpack already filled go back to status 2 before the answer is refused.
    values_.assign(values_.size(), Value{});
    return kFailure;
  }
  return kSuccess;
}

bool ResultSet::Unpack(const Fetched& fetched) {
  std::size_t integer = 0, text = 0, offset = 0;
  // The arrays run instance by instance in id order; lengths are indexed per text entry, but the
  // pool offset advances only for texts whose status is 0.
  for (LONG instance = 0; instance < instances_; ++instance) {
    for (std::size_t index = 0; index < ids_.size(); ++index) {
      Value& value = values_[instance * ids_.size() + index];
      if (!is_text_id(ids_[index])) {
        value.status = fetched.integer_statuses[integer];
        if (value.status == kSuccess) value.integer = fetched.integer_values[integer];
        ++integer;
        continue;
      }
      value.status = fetched.text_statuses[text];
      if (value.status == kSuccess) {
        const LONG length = fetched.lengths[text];
        // Each length includes the NUL: a text "ab" arrives with length 3, takes 3 pool units and
        // is kept as a 2-unit view.
        if (length < 1 || static_cast<std::size_t>(length) > pool_.size() - offset) return false;
        const std::u16string_view characters(pool_.data() + offset, static_cast<std::size_t>(length));
        const std::size_t end = characters.find(u'\0');
        if (end == std::u16string_view::npos) return false;
        value.text = characters.substr(0, end);
        offset += static_cast<std::size_t>(length);
      }
      ++text;
    }
  }
  return true;
}

LONG hand_out(const ResultSet::Value& value, std::int32_t id, void* target) {
  // A failed value is reported with its own status, and the target is left untouched.
  if (value.status != kSuccess) return value.status;
  if (!target) return kInvalidArgument;
  if (!is_text_id(id)) {
    *static_cast<std::int32_t*>(target) = value.integer;
    return kSuccess;
  }
  // A true answer from copy_bounded is reported as 19.
  return copy_bounded(value.text, static_cast<WCHAR*>(target), text_capacity(id)) ? kTextCut : kSuccess;
}

LONG hand_out_element(const ResultSet& set, LONG element, void* const* values, std::int32_t* statuses,
                      FailureTest test) {
  bool failed = false;
  // values and statuses must hold one entry per id of the set; every id gets a status even after
  // one fails.
  for (std::size_t i = 0; i < set.ids().size(); ++i) {
    statuses[i] = hand_out(set.value(element, i), set.ids()[i], values[i]);
    const bool tolerated = test == FailureTest::AnyButNotAvailable && statuses[i] == kStatusNotAvailable;
    // For example, statuses 0, 238 and 5 give 26 under either test; 0 and 238 alone give 0 under
    // AnyButNotAvailable and 26 under AnyNonZero.
    failed = failed || (statuses[i] != kSuccess && !tolerated);
  }
  return failed ? kPartial : kSuccess;
}

}  // namespace kmi
