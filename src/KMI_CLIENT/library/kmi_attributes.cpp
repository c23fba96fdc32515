/*
 * read_attributes and write_attributes follow the same path. Every caller status is reset to not
 * processed and the bounds are checked. The ids are then split by kind into integer and text
 * request arrays, each prefixed by the target's index words. One guarded procedure runs, and the
 * per-entry statuses are written back objects outermost, giving kPartial when any is nonzero. A
 * read turns the prepare's answers into a fetch by a ResultSet, which hands each value out to the
 * caller's buffer; a write first flattens the caller's values into an integer array and a
 * NUL-separated text pool.
 */
#include "kmi_attributes.h"

#include <algorithm>
#include <array>
#include <new>

#include "kmi_calls.h"
#include "kmi_result_set.h"

namespace kmi {
namespace {

// Every attribute entry of a request is one word, the attribute number.
constexpr LONG kStride = 1;

// A request array: the index words, then the attribute numbers of one kind; a kind without attributes is
// sent empty, without the index words.
std::vector<LONG> request_words(const std::vector<LONG>& index, const std::vector<LONG>& ids) {
  // With no ids of a kind the array is sent with count 0 instead of carrying the index words
  // alone. Otherwise index {5} and ids {a, b} become {5, a, b}.
  if (ids.empty()) return {};
  std::vector<LONG> words = index;
  words.insert(words.end(), ids.begin(), ids.end());
  return words;
}

struct Requests {
  Requests(const AttributeTarget& target, const std::vector<std::int32_t>& ids)
      : integers(request_words(target.index, integer_ids(ids))), texts(request_words(target.index, text_ids(ids))) {}
  SentArray<LONG> integers, texts;
};

// The length of a caller's text as it is sent for an attribute: at most its capacity less the NUL. Reads no
// further than the capacity.
std::size_t sent_length(const char16_t* text, std::size_t capacity) {
  // Without a NUL inside the capacity the result is the capacity itself, which written_values
  // turns into a cut.
  return std::find(text, text + capacity, u'\0') - text;
}

// The values of a write as procedures 52 and 32 carry them, objects outermost.
struct WrittenValues {
  std::vector<LONG> integers, text_lengths, text_statuses;
  std::vector<char16_t> pool;
};

// Values are walked objects outermost, so entry object*count+i matches the order in which the
// statuses are read back. Integer values are read as 32-bit values, and texts go to the pool.
WrittenValues written_values(const AttributeArrays& arrays, LONG objects) {
  WrittenValues written;
  for (LONG object = 0; object < objects; ++object) {
    for (std::int32_t i = 0; i < arrays.count; ++i) {
      const std::int32_t id = arrays.ids[i];
      const void* value = arrays.values[object * arrays.count + i];
      if (!is_text_id(id)) {
        written.integers.push_back(*static_cast<const std::int32_t*>(value));
        continue;
      }
      const auto* text = static_cast<const char16_t*>(value);
      const std::size_t capacity = text_capacity(id), length = sent_length(text, capacity);
      // One character is kept for the NUL. With capacity 33, a 40-character text gives length 33,
      // keeps 32, sends length 33 and is marked kTextCut; a 10-character text keeps 10, sends 11
      // and is marked kSuccess.
      const std::size_t kept = std::min(length, capacity - 1);
      written.pool.insert(written.pool.end(), text, text + kept);
      written.pool.push_back(u'\0');
      written.text_lengths.push_back(static_cast<LONG>(kept + 1));
      written.text_statuses.push_back(kept < length ? kTextCut : kSuccess);
    }
  }
  return written;
}

}  // namespace

LONG read_attributes(const AttributeTarget& target, const AttributeArrays& arrays, LONG objects, ReadMode mode) {
  const std::size_t total = static_cast<std::size_t>(arrays.count) * objects;
  // The statuses are reset before the bounds check so that every early return leaves them at not
  // processed.
  std::fill_n(arrays.statuses, total, kStatusNotProcessed);
  if (!within_result_bounds(arrays.count, objects)) return kInvalidArgument;
  try {
    // The request is built from the ResultSet's ids, while the loop below reads the values by
    // object and caller position.
    ResultSet set(std::vector<std::int32_t>(arrays.ids, arrays.ids + arrays.count), objects);
    Requests requests(target, set.ids());
    const SessionRecord& session = *target.session;
    const ConnectionRecord& connection = *session.connection;
    std::array<LONG, 6> answers{};
    const LONG prepared = result_of(invoke(
        Procedure::AttributeReadPrepare, connection.binding, LONG{session.controller_number},
        static_cast<LONG>(target.object_class), static_cast<LONG>(target.index.size()), kStride,
        static_cast<LONG>(mode), requests.integers.count(), requests.integers.data(), requests.texts.count(),
        requests.texts.data(), objects, &answers[0], &answers[1], &answers[2], &answers[3], &answers[4], &answers[5]));
    if (prepared != kSuccess) return prepared;
    // The prepare's six out answers become the FetchRequest of the fetch.
    const LONG fetched = set.Fetch(connection, session.controller_number, FetchRequest::FromAnswers(answers.data()));
    if (fetched != kSuccess) return fetched;
    bool partial = false;
    for (LONG object = 0; object < objects; ++object) {
      for (std::int32_t i = 0; i < arrays.count; ++i) {
        const std::size_t entry = object * arrays.count + i;
        // hand_out copies the value into the caller's buffer and returns that entry's status; any
        // nonzero status makes the whole read kPartial.
        arrays.statuses[entry] = hand_out(set.value(object, i), arrays.ids[i], arrays.values[entry]);
        partial = partial || arrays.statuses[entry] != kSuccess;
      }
    }
    return partial ? kPartial : kSuccess;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

LONG write_attributes(const AttributeTarget& target, const AttributeArrays& arrays, LONG objects) {
  const std::size_t total = static_cast<std::size_t>(arrays.count) * objects;
  std::fill_n(arrays.statuses, total, kStatusNotProcessed);
  if (!within_result_bounds(arrays.count, objects)) return kInvalidArgument;
  try {
    const std::vector<std::int32_t> ids(arrays.ids, arrays.ids + arrays.count);
    Requests requests(target, ids);
    // The kind counts are the numbers of ids of each kind, while integers.count() and
    // lengths.count() cover every object.
    const auto integer_kinds = static_cast<LONG>(integer_ids(ids).size());
    const auto text_kinds = static_cast<LONG>(text_ids(ids).size());
    WrittenValues written = written_values(arrays, objects);
    const auto pool_length = static_cast<LONG>(written.pool.size());
    // SentArray adds one element past its count, and out_array allocates at least one, so an empty
    // kind still passes an address.
    SentArray<LONG> integers(std::move(written.integers)), lengths(std::move(written.text_lengths));
    SentArray<LONG> text_statuses(std::move(written.text_statuses));
    SentArray<char16_t> pool(std::move(written.pool));
    std::vector<LONG> integer_statuses = out_array<LONG>(integers.count());

    const SessionRecord& session = *target.session;
    const ConnectionRecord& connection = *session.connection;
    const auto object_class = static_cast<LONG>(target.object_class);
    const auto index_count = static_cast<LONG>(target.index.size());
    // The older form sends the same data without the counts of the integer and text values.
    const CallOutcome outcome =
        connection.uses_older_transfers()
            ? invoke(Procedure::AttributeWriteOlderForm, connection.binding, LONG{session.controller_number},
                     object_class, index_count, kStride, requests.integers.count(), requests.integers.data(),
                     requests.texts.count(), requests.texts.data(), objects, integer_kinds, integers.data(),
                     pool_length, pool.data(), text_kinds, lengths.data(), integer_statuses.data(),
                     text_statuses.data())
            : invoke(Procedure::AttributeWrite, connection.binding, LONG{session.controller_number}, object_class,
                     index_count, kStride, requests.integers.count(), requests.integers.data(), requests.texts.count(),
                     requests.texts.data(), objects, integers.count(), lengths.count(), integer_kinds, integers.data(),
                     pool_length, pool.data(), text_kinds, lengths.data(), integer_statuses.data(),
                     text_statuses.data());
    const LONG result = result_of(outcome);
    if (result != kSuccess) return result;
    bool partial = false;
    std::size_t integer = 0, text = 0;
    // entry % count gives the id, and each kind's statuses are consumed in order. For example, ids
    // {integer, text} over 2 objects read integer_statuses[0], text_statuses[0],
    // integer_statuses[1], text_statuses[1].
    for (std::size_t entry = 0; entry < total; ++entry) {
      const std::int32_t id = arrays.ids[entry % arrays.count];
      // text_statuses was sent holding the cut marks and is read back after the call.
      arrays.statuses[entry] = is_text_id(id) ? text_statuses.data()[text++] : integer_statuses[integer++];
      partial = partial || arrays.statuses[entry] != kSuccess;
    }
    return partial ? kPartial : kSuccess;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

LONG count_objects(const AttributeTarget& target, LONG index, std::int32_t* count) {
  const SessionRecord& session = *target.session;
  LONG counted = 0;
  const LONG result =
      result_of(invoke(Procedure::ObjectCount, session.connection->binding, LONG{session.controller_number},
                       static_cast<LONG>(target.object_class), index, &counted));
  if (result == kSuccess) *count = counted;
  return result;
}

LONG read_device_list(const AttributeTarget& target, LONG key, std::int32_t* count, std::int32_t* first,
                      std::int32_t* second) {
  const LONG capacity = *count;
  // Without a second array, the second list is requested with capacity 0.
  const LONG second_capacity = second ? capacity : 0;
  std::vector<LONG> first_read, second_read;
  try {
    first_read = out_array<LONG>(capacity);
    second_read = out_array<LONG>(second_capacity);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  const SessionRecord& session = *target.session;
  LONG listed = 0;
  const LONG result = result_of(invoke(Procedure::DeviceListRead, session.connection->binding,
                                       LONG{session.controller_number}, static_cast<LONG>(target.object_class), key,
                                       capacity, first_read.data(), second_capacity, second_read.data(), &listed));
  if (result != kSuccess) return result;
  *count = listed;
  // The controller's total can exceed the capacity. With capacity 5 and 8 listed, *count becomes 8
  // and 5 entries are copied; a negative total copies none.
  const LONG copied = std::clamp(listed, LONG{0}, capacity);
  std::copy_n(first_read.begin(), copied, first);
  if (second) std::copy_n(second_read.begin(), copied, second);
  return kSuccess;
}

}  // namespace kmi
