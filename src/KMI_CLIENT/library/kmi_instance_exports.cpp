// The object API's instances: adding, removing and counting them, and reading and writing their attributes, one
// at a time or several at once. The reads of several attributes share one start (procedure 57) and one fetch
// into a working enumeration that lives for the call.

#include <algorithm>
#include <new>

#include "kmi_exports.h"
#include "kmi_object_context.h"
#include "kmi_session_calls.h"
#include "kmi_texts.h"

namespace kmi {
namespace {

struct ReferenceWords {
  LONG first, second, third;
};
// Unpacks a reference so that every procedure receives word1, word2 and word3 as separate LONG
// arguments in that order.
ReferenceWords words_of(const KmiInstanceRef& reference) {
  return {reference.word1, reference.word2, reference.word3};
}

// Picks the procedure by the id's value kind; the record is reset first, and only the member of
// that kind is written, only on success. Pair leaves the switch and is read after it.
LONG get_one(const SessionRecord& session, const KmiInstanceRef& reference, std::uint32_t id,
             KmiAttributeValue& value) {
  reset(value);
  const auto [w1, w2, w3] = words_of(reference);
  const LONG attribute = static_cast<LONG>(id);
  switch (value_kind(id)) {
    case ValueKind::Integer:
    case ValueKind::HighInteger: {
      LONG integer = 0;
      const LONG result = call_on(session, Procedure::GetOneInteger, w1, w2, w3, attribute, &integer);
      // Integer and HighInteger share one procedure; the id decides which member receives the
      // number.
      if (result == kSuccess) (value_kind(id) == ValueKind::Integer ? value.integer : value.high_integer) = integer;
      return result;
    }
    case ValueKind::Text: {
      // A scratch buffer as long as the record's text field takes the answer, and the copy into
      // the record is bounded by that field's size.
      std::vector<char16_t> text(std::size(value.text));
      const LONG result = call_on(session, Procedure::GetOneText, w1, w2, w3, attribute,
                                  static_cast<LONG>(text.size()), text.data());
      if (result == kSuccess) copy_bounded({text.data(), text.size()}, value.text, std::size(value.text));
      return result;
    }
    case ValueKind::Reference: {
      KmiInstanceRef answered{};
      const LONG result = call_on(session, Procedure::GetOneReference, w1, w2, w3, attribute, &answered.word1,
                                  &answered.word2, &answered.word3);
      if (result == kSuccess) value.reference = answered;
      return result;
    }
    case ValueKind::Pair:
      break;
  }
  KmiPair answered{};
  const LONG result =
      call_on(session, Procedure::GetOnePair, w1, w2, w3, attribute, &answered.first, &answered.second);
  if (result == kSuccess) value.pair = answered;
  return result;
}

// Writes by the id's value kind; a text is cut to written_text_limit(id) characters before it is
// sent, and here the cut is reported by no status.
LONG set_one(const SessionRecord& session, const KmiInstanceRef& reference, std::uint32_t id,
             const KmiAttributeValue& value) {
  const auto [w1, w2, w3] = words_of(reference);
  const LONG attribute = static_cast<LONG>(id);
  switch (value_kind(id)) {
    case ValueKind::Integer:
    case ValueKind::HighInteger:
      return call_on(session, Procedure::SetOneInteger, w1, w2, w3, attribute, LONG{integer_of(value, id)});
    case ValueKind::Text: {
      const SentText text(text_of(value).substr(0, written_text_limit(id)));
      return call_on(session, Procedure::SetOneText, w1, w2, w3, attribute, text.count(), text.data());
    }
    case ValueKind::Reference:
      return call_on(session, Procedure::SetOneReference, w1, w2, w3, attribute, LONG{value.reference.word1},
                     LONG{value.reference.word2}, LONG{value.reference.word3});
    case ValueKind::Pair:
      break;
  }
  return call_on(session, Procedure::SetOnePair, w1, w2, w3, attribute, LONG{value.pair.first},
                 LONG{value.pair.second});
}

// What procedure 59 carries: the integers and texts, each kind in the order of the ids, with the texts in one
// pool (each followed by its NUL) and their statuses preset (19 for a text cut to its limit).
struct SentAttributes {
  std::vector<LONG> integer_ids, integers, text_ids, lengths, text_statuses;
  std::vector<char16_t> pool;
};

// Splits the ids by kind in one pass and keeps each kind's order; reference and pair ids are
// dropped. For example, kinds Integer, Text "ab", Pair, then a 5-character Text cut to 3 give one
// integer id, two text ids, lengths 3 and 4, and text statuses of success and 19.
SentAttributes sent_attributes(std::uint32_t count, const std::uint32_t* ids, const KmiAttributeValue* values) {
  SentAttributes sent;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t id = ids[i];
    const ValueKind kind = value_kind(id);
    if (kind == ValueKind::Integer || kind == ValueKind::HighInteger) {
      sent.integer_ids.push_back(static_cast<LONG>(id));
      sent.integers.push_back(integer_of(values[i], id));
    } else if (kind == ValueKind::Text) {
      const std::u16string_view text = text_of(values[i]);
      const std::u16string_view kept = text.substr(0, written_text_limit(id));
      sent.text_ids.push_back(static_cast<LONG>(id));
      sent.pool.insert(sent.pool.end(), kept.begin(), kept.end());
      sent.pool.push_back(u'\0');
      // Each length counts the text's NUL, so the lengths add up to the pool's size.
      sent.lengths.push_back(static_cast<LONG>(kept.size() + 1));
      sent.text_statuses.push_back(kept.size() < text.size() ? kTextCut : kSuccess);
    }
  }
  return sent;
}

LONG set_attributes(const SessionRecord& session, const KmiInstanceRef& reference, std::uint32_t count,
                    const std::uint32_t* ids, const KmiAttributeValue* values, std::int32_t* statuses) {
  // Every status starts at 2, so a call that raises leaves all of them at 2.
  std::fill_n(statuses, count, kStatusNotProcessed);
  SentAttributes sent = sent_attributes(count, ids, values);
  // The value count sent is the integers plus the texts, never the reference or pair ids.
  const auto sent_values = static_cast<LONG>(sent.integers.size() + sent.text_ids.size());
  const auto pool_length = static_cast<LONG>(sent.pool.size());
  // The split vectors move into SentArray wrappers, so `sent` must not be read after this.
  SentArray<LONG> integer_ids(std::move(sent.integer_ids)), integers(std::move(sent.integers));
  SentArray<LONG> text_ids(std::move(sent.text_ids)), lengths(std::move(sent.lengths));
  SentArray<LONG> text_statuses(std::move(sent.text_statuses));
  SentArray<char16_t> pool(std::move(sent.pool));
  // The text statuses go out already preset, while the integer statuses get a fresh array, one
  // slot per integer id.
  std::vector<LONG> integer_statuses = out_array<LONG>(integer_ids.count());
  const auto [w1, w2, w3] = words_of(reference);
  const CallOutcome outcome =
      invoke(Procedure::SetAttributes, session.connection->binding, LONG{session.controller_number}, w1, w2, w3,
             sent_values, integer_ids.count(), integer_ids.data(), integers.data(), text_ids.count(), text_ids.data(),
             lengths.data(), pool_length, pool.data(), integer_statuses.data(), text_statuses.data());
  if (outcome.raised) return result_of(outcome);
  // Walks the ids in the same order as sent_attributes, so the two cursors line up with the answer
  // arrays; kinds Integer, Pair, Text get integer_statuses[0], not-sent, then text_statuses[0].
  std::size_t integer = 0, text = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const ValueKind kind = value_kind(ids[i]);
    if (kind == ValueKind::Text)
      statuses[i] = text_statuses.data()[text++];
    else if (kind == ValueKind::Reference || kind == ValueKind::Pair)
      statuses[i] = kStatusNotSent;
    else
      statuses[i] = integer_statuses[integer++];
  }
  // Returns the procedure's own answer, even when some per-id statuses show failure.
  return outcome.answer;
}

// The read that KmiGetAttributes and KmiGetMultipleInstances share: up to `wanted` instances of the ids into
// `records` and `statuses` (wanted × count each, instance by instance), which start reset and at 2.
LONG read_instances(const SessionRecord& session, const KmiInstanceRef& reference, std::uint32_t wanted,
                    std::uint32_t count, const std::uint32_t* ids, KmiAttributeValue* records, std::int32_t* statuses) {
  const std::vector<std::uint32_t> asked(ids, ids + count);
  SentArray<LONG> sent_ids(std::vector<LONG>(asked.begin(), asked.end()));
  // Goes in as the number wanted; the start may change it, and the fetch uses what comes back.
  LONG instances = static_cast<LONG>(wanted);
  StartAnswers a{};
  const auto [w1, w2, w3] = words_of(reference);
  const LONG started =
      call_on(session, Procedure::AttributeReadStart, w1, w2, w3, &instances, sent_ids.count(), sent_ids.data(),
              &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6], &a[7], &a[8], &a[9]);
  // Partial and the two 32 results still carry data, so only other results end the read before the
  // fetch.
  if (started != kSuccess && started != kPartial && started != kAttributeOf32 && started != kObjectAttributeOf32)
    return started;
  std::shared_ptr<ObjectEnumeration> working;
  const LONG fetched = fetch_started(session, asked, instances, a, working);
  if (fetched != kSuccess) return fetched;
  const ObjectValues& values = working->values;
  // Copies at most `wanted` instances even if more were fetched; instances the fetch did not
  // supply stay reset, with statuses of 2.
  const LONG copied = std::min(values.instances(), static_cast<LONG>(wanted));
  bool partial = false, had_32 = false;
  for (LONG instance = 0; instance < copied; ++instance) {
    const std::size_t first = static_cast<std::size_t>(instance) * count;
    std::copy_n(values.records(instance), count, records + first);
    std::copy_n(values.statuses(instance), count, statuses + first);
    for (std::uint32_t i = 0; i < count; ++i) {
      // `partial` records any status other than success and `had_32` any status 32; a 32 outranks
      // a plain partial in the result.
      partial = partial || statuses[first + i] != kSuccess;
      had_32 = had_32 || statuses[first + i] == kStatus32;
    }
  }
  // Drops the working enumeration from the shared registry by its number once its values are
  // copied.
  object_context().enumerations.Remove(working->number);
  if (had_32) return kObjectAttributeOf32;
  return partial ? kPartial : kSuccess;
}

// The arrays of a read of `wanted` instances reset and at 2; -1025 for no ids, 10 for a missing array.
LONG prepare_read(std::uint32_t wanted, std::uint32_t count, const std::uint32_t* ids, KmiAttributeValue* records,
                  std::int32_t* statuses) {
  // The zero count is checked before the pointers, so a call with no ids and null arrays gets
  // -1025, not 10.
  if (count == 0) return kObjectNoAttributes;
  if (!ids || !records || !statuses) return kInvalidArgument;
  // For example, 3 instances of 4 ids reset 12 records and set 12 statuses to 2.
  const std::size_t total = static_cast<std::size_t>(wanted) * count;
  std::for_each(records, records + total, [](KmiAttributeValue& record) { reset(record); });
  std::fill_n(statuses, total, kStatusNotProcessed);
  return kSuccess;
}

}  // namespace
}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiAddInstance(std::uint32_t session, KmiPair selector, KmiInstanceRef* reference) {
  // The selector goes into word1 and word2 before the call, so a failed add still leaves them
  // written; word3 is set only on success.
  return with_object_session(session, reference != nullptr, [&](const SessionRecord& on) {
    reference->word1 = selector.first;
    reference->word2 = selector.second;
    LONG added = 0;
    const LONG result =
        call_on(on, Procedure::AddInstance, LONG{selector.first}, LONG{selector.second}, &added);
    if (result == kSuccess) reference->word3 = added;
    return result;
  });
}

DLLEXPORT int KmiRemoveInstance(std::uint32_t session, const KmiInstanceRef* reference) {
  return with_object_session(session, reference != nullptr, [&](const SessionRecord& on) {
    const auto [w1, w2, w3] = words_of(*reference);
    return call_on(on, Procedure::RemoveInstance, w1, w2, w3);
  });
}

DLLEXPORT int KmiGetInstanceCount(std::uint32_t session, KmiPair selector, std::int32_t* count) {
  return with_object_session(session, count != nullptr, [&](const SessionRecord& on) {
    LONG counted = 0;
    const LONG result =
        call_on(on, Procedure::InstanceCount, LONG{selector.first}, LONG{selector.second}, &counted);
    if (result == kSuccess) *count = counted;
    return result;
  });
}

DLLEXPORT int KmiGetOneAttribute(std::uint32_t session, const KmiInstanceRef* reference, std::uint32_t id,
                                 KmiAttributeValue* value) {
  return with_object_session(session, reference && value, [&](const SessionRecord& on) {
    return get_one(on, *reference, id, *value);
  });
}

DLLEXPORT int KmiSetOneAttribute(std::uint32_t session, const KmiInstanceRef* reference, std::uint32_t id,
                                 const KmiAttributeValue* value) {
  return with_object_session(session, reference && value, [&](const SessionRecord& on) {
    return set_one(on, *reference, id, *value);
  });
}

DLLEXPORT int KmiSetAttributes(std::uint32_t session, const KmiInstanceRef* reference, std::uint32_t count,
                               const std::uint32_t* ids, const KmiAttributeValue* values, std::int32_t* statuses) {
  // Initialisation and a zero count are checked before the session and the pointers; running out
  // of memory while building the sent arrays becomes kNoMemory.
  if (!library().initialised()) return kObjectNotInitialised;
  if (count == 0) return kObjectNoAttributes;
  return with_object_session(session, reference && ids && values && statuses, [&](const SessionRecord& on) {
    try {
      return set_attributes(on, *reference, count, ids, values, statuses);
    } catch (const std::bad_alloc&) {
      return LONG{kNoMemory};
    }
  });
}

DLLEXPORT int KmiGetAttributes(std::uint32_t session, const KmiInstanceRef* reference, std::uint32_t count,
                               const std::uint32_t* ids, KmiAttributeValue* values, std::int32_t* statuses) {
  if (!library().initialised()) return kObjectNotInitialised;
  // The reference is checked, and the arrays are reset by prepare_read, before the session is
  // looked up, so an unknown session still leaves them reset and at 2.
  if (!reference) return kInvalidArgument;
  const LONG prepared = prepare_read(1, count, ids, values, statuses);
  if (prepared != kSuccess) return prepared;
  const LONG result = with_session(session, true, [&](const SessionRecord& on) {
    return object_call(on, [&](const SessionRecord& reading) {
      try {
        return read_instances(reading, *reference, 1, count, ids, values, statuses);
      } catch (const std::bad_alloc&) {
        return LONG{kNoMemory};
      }
    });
  });
  // This read reports status 32 as 2, and the result of it as 32.
  std::replace(statuses, statuses + count, kStatus32, kStatusNotProcessed);
  return result == kObjectAttributeOf32 ? kAttributeOf32 : result;
}

DLLEXPORT int KmiGetMultipleInstances(std::uint32_t session, const KmiInstanceRef* reference, std::uint32_t instances,
                                      std::uint32_t count, const std::uint32_t* ids, KmiAttributeValue* const* values,
                                      std::int32_t* const* statuses) {
  if (!library().initialised()) return kObjectNotInitialised;
  // Pointers are checked before the zero count here, the reverse of KmiSetAttributes.
  if (!reference || !ids || !values || !statuses) return kInvalidArgument;
  if (count == 0) return kObjectNoAttributes;
  // `instances` is capped at 0x7fffffff so it fits a LONG for the bounds check, and every
  // per-instance pointer must be non-null.
  if (!within_object_bounds(count, static_cast<LONG>(std::min<std::uint32_t>(instances, 0x7fffffff))) ||
      std::any_of(values, values + instances, [](const void* to) { return to == nullptr; }) ||
      std::any_of(statuses, statuses + instances, [](const void* to) { return to == nullptr; }))
    return kInvalidArgument;
  try {
    const std::size_t total = static_cast<std::size_t>(instances) * count;
    // Reads land in contiguous scratch arrays of at least one element, so zero instances still
    // gives valid data pointers.
    std::vector<KmiAttributeValue> records(std::max<std::size_t>(total, 1));
    std::vector<std::int32_t> read_statuses(std::max<std::size_t>(total, 1));
    // Cannot fail here: the count and the ids were checked, and both scratch arrays are non-empty.
    prepare_read(instances, count, ids, records.data(), read_statuses.data());
    const LONG result = with_session(session, true, [&](const SessionRecord& on) {
      return object_call(on, [&](const SessionRecord& reading) {
        return read_instances(reading, *reference, instances, count, ids, records.data(), read_statuses.data());
      });
    });
    // Copies out whatever the result, so each caller array always ends up holding either read
    // values or reset records with statuses of 2.
    for (std::uint32_t instance = 0; instance < instances; ++instance) {
      std::copy_n(records.begin() + static_cast<std::ptrdiff_t>(instance) * count, count, values[instance]);
      std::copy_n(read_statuses.begin() + static_cast<std::ptrdiff_t>(instance) * count, count, statuses[instance]);
    }
    // Unlike KmiGetAttributes, status 32 and the object result for it pass through unchanged.
    return result;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}
