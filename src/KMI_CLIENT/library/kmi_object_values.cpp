/*
 * Maps attribute ids to value kinds and unpacks the arrays a fetch procedure returns into
 * fixed-layout KmiAttributeValue records, one per id and instance. ObjectValues sizes its records
 * from the ids and instances and presets the statuses. FetchStarted and FetchEvent check the
 * character total, allocate a Fetched set of out arrays and call their procedure. Unpack then
 * walks the records in order and advances one cursor per kind array, plus an offset into the
 * character pool.
 */
#include "kmi_object_values.h"

#include <algorithm>
#include <memory>
#include <new>

#include "kmi_calls.h"
#include "kmi_result_set.h"
#include "kmi_texts.h"

namespace kmi {

// For example, 19999 is an integer, 20000 a text, 45000 a reference and 60000 a high integer.
ValueKind value_kind(std::uint32_t id) {
  if (id < 20000) return ValueKind::Integer;
  if (id < 40000) return ValueKind::Text;
  if (id < 50000) return ValueKind::Reference;
  if (id < 60000) return ValueKind::Pair;
  return ValueKind::HighInteger;
}

// For example, id 25000 allows 127 characters and id 35000 allows 1023.
std::size_t written_text_limit(std::uint32_t id) { return id < 30000 ? 127 : 1023; }

void reset(KmiAttributeValue& value) { value = KmiAttributeValue{}; }

std::int32_t integer_of(const KmiAttributeValue& value, std::uint32_t id) {
  return value_kind(id) == ValueKind::HighInteger ? value.high_integer : value.integer;
}

std::u16string_view text_of(const KmiAttributeValue& value) {
  // Stops at the first NUL, or at the end of the 1024-character field when there is none.
  const auto* end = std::find(std::begin(value.text), std::end(value.text), u'\0');
  return {value.text, static_cast<std::size_t>(end - value.text)};
}

// High integers count as integers, because both travel in the same integer array.
KindCounts count_kinds(const std::vector<std::uint32_t>& ids) {
  KindCounts counts;
  for (const std::uint32_t id : ids) {
    switch (value_kind(id)) {
      case ValueKind::Integer:
      case ValueKind::HighInteger:
        ++counts.integers;
        break;
      case ValueKind::Text:
        ++counts.texts;
        break;
      case ValueKind::Reference:
        ++counts.references;
        break;
      case ValueKind::Pair:
        ++counts.pairs;
        break;
    }
  }
  return counts;
}

bool within_object_bounds(std::size_t ids, LONG instances) {
  // Dividing instead of multiplying avoids overflow; with no ids, any instance count that is not
  // negative passes.
  return instances >= 0 && (ids == 0 || static_cast<std::size_t>(instances) <= kMaxObjectValues / ids);
}

// The arrays of one fetch, sized as the procedure's counts say; never empty, so that each has an address.
struct ObjectValues::Fetched {
  Fetched(const KindCounts& all, LONG character_total)
      : integers(out_array<LONG>(all.integers)),
        integer_statuses(out_array<LONG>(all.integers)),
        text_statuses(out_array<LONG>(all.texts)),
        lengths(out_array<LONG>(all.texts)),
        reference_statuses(out_array<LONG>(all.references)),
        pair_statuses(out_array<LONG>(all.pairs)),
        characters(out_array<char16_t>(character_total)),
        references(out_array<KmiInstanceRef>(static_cast<std::size_t>(all.references) * 3)),
        pairs(out_array<KmiPair>(static_cast<std::size_t>(all.pairs) * 2)),
        character_count(static_cast<std::size_t>(character_total)) {}

  std::vector<LONG> integers, integer_statuses, text_statuses, lengths, reference_statuses, pair_statuses;
  std::vector<char16_t> characters;
  std::vector<KmiInstanceRef> references;
  std::vector<KmiPair> pairs;
  // Kept so that Unpack can hold every text inside the pool.
  std::size_t character_count;
};

// records_ holds ids times instances entries, already bounded by the caller; statuses_ starts at
// kStatusNotProcessed.
ObjectValues::ObjectValues(std::vector<std::uint32_t> ids, LONG instances)
    : ids_(std::move(ids)),
      instances_(instances),
      kinds_(count_kinds(ids_)),
      records_(ids_.size() * static_cast<std::size_t>(instances)),
      statuses_(records_.size(), kStatusNotProcessed) {}

LONG ObjectValues::FetchStarted(const SessionRecord& session, const StartAnswers& answers) {
  const LONG characters = answers[5];
  // The controller's total is refused before anything is sized from it.
  if (characters < 0 || characters > kMaxFetchCharacters) return kFailure;
  // Totals over all instances; for example, 2 integer ids and 3 instances give 6 integers.
  const KindCounts all{kinds_.integers * instances_, kinds_.texts * instances_, kinds_.references * instances_,
                       kinds_.pairs * instances_};
  std::unique_ptr<Fetched> fetched;
  try {
    fetched = std::make_unique<Fetched>(all, characters);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  // a[5] goes out as the character count, so the answers list passes the other nine, skipping
  // index 5.
  const auto& a = answers;
  const LONG result = result_of(
      invoke(Procedure::AttributeValueFetch, session.connection->binding, LONG{session.controller_number},
             kinds_.integers, kinds_.texts, kinds_.references, kinds_.pairs, characters, all.references * 3,
             all.pairs * 2, all.integers, all.texts, all.references, all.pairs, a[0], a[1], a[2], a[3], a[4], a[6],
             a[7], a[8], a[9], fetched->integers.data(), fetched->integer_statuses.data(), fetched->characters.data(),
             fetched->text_statuses.data(), fetched->lengths.data(), fetched->references.data(),
             fetched->reference_statuses.data(), fetched->pairs.data(), fetched->pair_statuses.data()));
  if (result != kSuccess) return result;
  // A length outside the pool turns a successful procedure into kFailure, and records already
  // unpacked stay as written.
  return Unpack(*fetched, true) ? kSuccess : kFailure;
}

LONG ObjectValues::FetchEvent(const SessionRecord& session, const EventAnswers& answers) {
  // The character total is the fourth answer here.
  const LONG characters = answers[3];
  if (characters < 0 || characters > kMaxFetchCharacters) return kFailure;
  std::unique_ptr<Fetched> fetched;
  try {
    // The per-id counts are used without multiplying, because an event's set has one instance.
    fetched = std::make_unique<Fetched>(kinds_, characters);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  const auto& a = answers;
  const LONG result = result_of(
      invoke(Procedure::EventAttributeValues, session.connection->binding, LONG{session.controller_number},
             kinds_.integers, kinds_.texts, kinds_.references, kinds_.pairs, characters, kinds_.references * 3,
             kinds_.pairs * 2, a[0], a[1], a[2], a[4], a[5], fetched->integers.data(), fetched->characters.data(),
             fetched->lengths.data(), fetched->references.data(), fetched->pairs.data()));
  // Only the procedure's result decides here; no status arrays are fetched.
  if (result != kSuccess) return result;
  return Unpack(*fetched, false) ? kSuccess : kFailure;
}

bool ObjectValues::Unpack(const Fetched& fetched, bool with_statuses) {
  // One cursor per kind array, because each array holds only the values of its own kind.
  std::size_t integer = 0, text = 0, reference = 0, pair = 0, offset = 0;
  for (std::size_t entry = 0; entry < records_.size(); ++entry) {
    // Records run instance by instance, ids in order; for example, with 2 ids, entry 5 is instance
    // 2 and id index 1.
    const std::uint32_t id = ids_[entry % ids_.size()];
    KmiAttributeValue& record = records_[entry];
    LONG status = kStatusNotProcessed;
    switch (value_kind(id)) {
      case ValueKind::Integer:
      case ValueKind::HighInteger:
        (value_kind(id) == ValueKind::Integer ? record.integer : record.high_integer) = fetched.integers[integer];
        status = fetched.integer_statuses[integer++];
        break;
      case ValueKind::Text: {
        const LONG length = fetched.lengths[text];
        status = fetched.text_statuses[text++];
        // Compared against what is left of the pool; for example, a pool of 10 with offset 7
        // refuses a length of 4. offset never exceeds character_count, so the subtraction cannot
        // wrap.
        if (length < 0 || static_cast<std::size_t>(length) > fetched.character_count - offset) return false;
        copy_bounded({fetched.characters.data() + offset, static_cast<std::size_t>(length)}, record.text,
                     std::size(record.text));
        // The pool offset moves by the full length, whatever the record's field took.
        offset += static_cast<std::size_t>(length);
        break;
      }
      case ValueKind::Reference:
        record.reference = fetched.references[reference];
        status = fetched.reference_statuses[reference++];
        break;
      case ValueKind::Pair:
        record.pair = fetched.pairs[pair];
        status = fetched.pair_statuses[pair++];
        break;
    }
    // Without statuses, statuses_ keeps its preset values.
    if (with_statuses) statuses_[entry] = status;
  }
  return true;
}

}  // namespace kmi
