#pragma once
// Attribute values of the object API: the kind an id gives its value, and the values of several instances as
// one fetch brings them (procedure 58 after a start, with a status per value; procedure 74 for an event,
// without statuses), unpacked into KmiAttributeValue records instance by instance.
//
// The controller's counts are not trusted: the instances and values of a set are bounded before anything is
// allocated, and every text must lie inside the character pool, else the whole answer is refused (2).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "kmi_library.h"
#include "kmi_object_types.h"

namespace kmi {

enum class ValueKind { Integer, HighInteger, Text, Reference, Pair };
ValueKind value_kind(std::uint32_t id);
// The characters a text of this id may hold when it is written: 127 below 30000, else 1023.
std::size_t written_text_limit(std::uint32_t id);

// A record with every number 0 and an empty text.
void reset(KmiAttributeValue& value);
// The integer of an integer id, from offset 0 or 4.
std::int32_t integer_of(const KmiAttributeValue& value, std::uint32_t id);
// The record's text up to its NUL, never past its field.
std::u16string_view text_of(const KmiAttributeValue& value);

// How many ids of each kind a list holds.
struct KindCounts {
  LONG integers = 0, texts = 0, references = 0, pairs = 0;
};
KindCounts count_kinds(const std::vector<std::uint32_t>& ids);

// Far above any controller's answer: more values (ids times instances) are refused before allocating.
inline constexpr std::size_t kMaxObjectValues = 1 << 14;
bool within_object_bounds(std::size_t ids, LONG instances);

// The ten numbers a start procedure (57, 75, 85) answers; the sixth is the total of characters.
using StartAnswers = std::array<LONG, 10>;
// The six numbers of procedure 73; the fourth is the total of characters.
using EventAnswers = std::array<LONG, 6>;

// The values of `instances` instances of the ids, each preset to a reset record with status 2.
class ObjectValues {
 public:
  // Throws std::bad_alloc; the caller has checked the bounds.
  ObjectValues(std::vector<std::uint32_t> ids, LONG instances);

  // Procedure 58 with the start's answers; 2 for an answer that breaks the size rules.
  LONG FetchStarted(const SessionRecord& session, const StartAnswers& answers);
  // Procedure 74 for one event's values (the set has one instance).
  LONG FetchEvent(const SessionRecord& session, const EventAnswers& answers);

  const std::vector<std::uint32_t>& ids() const { return ids_; }
  LONG instances() const { return instances_; }
  const KmiAttributeValue* records(LONG instance) const { return records_.data() + instance * ids_.size(); }
  const LONG* statuses(LONG instance) const { return statuses_.data() + instance * ids_.size(); }

 private:
  struct Fetched;
  // Fills the records (and statuses, when the answer has them) from the fetched arrays; false when a text
  // length leaves the pool.
  bool Unpack(const Fetched& fetched, bool with_statuses);

  std::vector<std::uint32_t> ids_;
  LONG instances_;
  KindCounts kinds_;
  std::vector<KmiAttributeValue> records_;
  std::vector<LONG> statuses_;
};

}  // namespace kmi
