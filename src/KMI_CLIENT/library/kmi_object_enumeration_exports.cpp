// The object API's enumerations: the three starts (plain, with a second pair, with a filter per id), which fetch
// every value at once, the taking of one instance at a time, and the end.

#include <algorithm>
#include <new>

#include "kmi_exports.h"
#include "kmi_object_context.h"
#include "kmi_session_calls.h"

namespace kmi {
namespace {

// The only mode the starts know.
constexpr std::int32_t kEnumerationMode = 1338;

// A filter as procedure 85 carries it: a word per id and the values packed by kind.
struct Filter {
  // words has one entry per id, while the other arrays hold only the values of their own kind, in
  // id order.
  std::vector<LONG> words, integers, reference_words, pair_words;
  // The texts follow one another, each ending in a NUL; for example, "ab" then "c" give a, b, NUL,
  // c, NUL.
  std::vector<char16_t> pool;
};

Filter filter_of(std::int32_t count, const std::uint32_t* ids, const std::int32_t* words,
                 const KmiAttributeValue* values) {
  Filter filter;
  // KmiEnumStartEx passes no words, so its start sends an empty filter.
  if (!words) return filter;
  filter.words.assign(words, words + count);
  for (std::int32_t i = 0; i < count; ++i) {
    const KmiAttributeValue& value = values[i];
    // The id, not the value, decides which member of values[i] is read.
    switch (value_kind(ids[i])) {
      case ValueKind::Integer:
      case ValueKind::HighInteger:
        // Both integer kinds go into one array; integer_of reads offset 0 or offset 4 depending on
        // the id.
        filter.integers.push_back(integer_of(value, ids[i]));
        break;
      case ValueKind::Text: {
        const std::u16string_view text = text_of(value);
        filter.pool.insert(filter.pool.end(), text.begin(), text.end());
        filter.pool.push_back(u'\0');
        break;
      }
      case ValueKind::Reference:
        filter.reference_words.insert(filter.reference_words.end(),
                                      {value.reference.word1, value.reference.word2, value.reference.word3});
        break;
      case ValueKind::Pair:
        // Each pair takes two words.
        filter.pair_words.insert(filter.pair_words.end(), {value.pair.first, value.pair.second});
        break;
    }
  }
  return filter;
}

// What a start is asked for; `second` and the filter only for the extended starts.
struct StartRequest {
  KmiPair selector;
  const KmiPair* second;
  std::int32_t count;
  const std::uint32_t* ids;
  const std::int32_t* filter_words;
  const KmiAttributeValue* filter_values;
};

LONG start(const SessionRecord& session, std::int32_t* number, const StartRequest& request) {
  // The unsigned ids are kept for fetch_started, and sent_ids holds them converted to LONG.
  const std::vector<std::uint32_t> ids(request.ids, request.ids + request.count);
  SentArray<LONG> sent_ids(std::vector<LONG>(ids.begin(), ids.end()));
  LONG instances = 0;
  // The ten answers start at zero and are passed on unchanged to the fetch.
  StartAnswers a{};
  LONG result = kSuccess;
  // Only KmiEnumStart uses the plain procedure; both extended starts, filtered or not, use the
  // filtering procedure.
  if (!request.second) {
    result = call_on(session, Procedure::EnumerationStart, LONG{request.selector.first}, LONG{request.selector.second},
                     &instances, sent_ids.count(), sent_ids.data(), &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6],
                     &a[7], &a[8], &a[9]);
  } else {
    // The filter arrays are moved into SentArrays so they outlive the call that reads them.
    Filter filter = filter_of(request.count, request.ids, request.filter_words, request.filter_values);
    SentArray<LONG> words(std::move(filter.words)), integers(std::move(filter.integers));
    SentArray<LONG> references(std::move(filter.reference_words)), pairs(std::move(filter.pair_words));
    SentArray<char16_t> pool(std::move(filter.pool));
    result = call_on(session, Procedure::FilteringEnumerationStart, LONG{request.selector.first},
                     LONG{request.selector.second}, LONG{request.second->first}, LONG{request.second->second},
                     &instances, LONG{kEnumerationMode}, sent_ids.count(), sent_ids.data(), words.count(),
                     words.data(), integers.count(), integers.data(), pool.count(), pool.data(), references.count(),
                     references.data(), pairs.count(), pairs.data(), &a[0], &a[1], &a[2], &a[3], &a[4], &a[5],
                     &a[6], &a[7], &a[8], &a[9]);
  }
  // A failed start fetches and registers nothing.
  if (result != kSuccess) return result;
  std::shared_ptr<ObjectEnumeration> started;
  // *number is written only on success and is left untouched otherwise.
  result = fetch_started(session, ids, instances, a, started);
  if (result == kSuccess) *number = started->number;
  return result;
}

// The starts' checks in their order: the library (-1009), the number and ids (10), the count (-1025), the
// reserved word's pointer and a filter's arrays (10), the session (4), the mode and the reserved word (22).
LONG checked_start(std::uint32_t session, std::int32_t* number, const std::int32_t* reserved, std::int32_t mode,
                   const StartRequest& request, bool filtered) {
  if (!library().initialised()) return kObjectNotInitialised;
  if (!number || !request.ids) return kInvalidArgument;
  if (request.count == 0) return kObjectNoAttributes;
  // Only the reserved pointer is checked here; its value is read later, after the session is
  // found.
  if (request.count < 0 || !reserved || (filtered && (!request.filter_words || !request.filter_values)))
    return kInvalidArgument;
  return with_session(session, true, [&](const SessionRecord& on) {
    if (mode != kEnumerationMode || *reserved != 0) return LONG{kNotSupported};
    return object_call(on, [&](const SessionRecord& starting) {
      // Allocation failures in start come back as kNoMemory instead of leaving the exported
      // function as an exception.
      try {
        return start(starting, number, request);
      } catch (const std::bad_alloc&) {
        return LONG{kNoMemory};
      }
    });
  });
}

}  // namespace
}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiEnumStart(std::uint32_t session, std::int32_t* number, KmiPair selector, std::int32_t* reserved,
                           std::int32_t mode, std::int32_t count, const std::uint32_t* ids) {
  // No second pair and no filter: start takes the plain procedure.
  return checked_start(session, number, reserved, mode, {selector, nullptr, count, ids, nullptr, nullptr}, false);
}

DLLEXPORT int KmiEnumStartEx(std::uint32_t session, std::int32_t* number, KmiPair selector, KmiPair second,
                             std::int32_t* reserved, std::int32_t mode, std::int32_t count, const std::uint32_t* ids) {
  // &second points at the parameter's copy, which lives until checked_start returns.
  return checked_start(session, number, reserved, mode, {selector, &second, count, ids, nullptr, nullptr}, false);
}

DLLEXPORT int KmiEnumFilteringStartEx(std::uint32_t session, std::int32_t* number, KmiPair selector, KmiPair second,
                                      std::int32_t* reserved, std::int32_t mode, std::int32_t count,
                                      const std::uint32_t* ids, const std::int32_t* filter_words,
                                      const KmiAttributeValue* filter_values) {
  return checked_start(session, number, reserved, mode,
                       {selector, &second, count, ids, filter_words, filter_values}, true);
}

DLLEXPORT int KmiEnumNext(std::uint32_t session, std::int32_t number, KmiAttributeValue* values,
                          std::int32_t* statuses) {
  return with_object_session(session, values && statuses, [&](const SessionRecord&) {
    // The shared_ptr keeps the enumeration alive for this read even if another thread ends it
    // meanwhile.
    const auto open = object_context().enumerations.Find(number);
    if (!open) return LONG{kUnknownEnumeration};
    const ObjectValues& fetched = open->values;
    // A negative index means every instance has already been taken.
    const LONG instance = open->cursor.Take(fetched.instances());
    if (instance < 0) return LONG{kNoMoreElements};
    const std::size_t count = fetched.ids().size();
    // The caller's two arrays must each hold one entry per id given at the start.
    std::copy_n(fetched.records(instance), count, values);
    std::copy_n(fetched.statuses(instance), count, statuses);
    // Any nonzero status turns the answer into kPartial, although every value is still copied.
    const bool partial = std::any_of(statuses, statuses + count, [](std::int32_t status) { return status != 0; });
    return LONG{partial ? kPartial : kSuccess};
  });
}

DLLEXPORT int KmiEnumEnd(std::uint32_t session, std::int32_t number) {
  return with_object_session(session, true, [&](const SessionRecord&) {
    // Ending an enumeration that was already ended, or never existed, answers kUnknownEnumeration.
    return LONG{object_context().enumerations.Remove(number) ? kSuccess : kUnknownEnumeration};
  });
}
