// The attribute families of feeds, languages, controller settings and job definitions. Feeds, languages and
// settings first test that the library is initialised (3); job definitions do not, and answer 4 for the
// session they cannot find.

#include "kmi_attribute_calls.h"
#include "kmi_exports.h"

namespace kmi {
namespace {

// The key KmiFeedCount hands to count_call in place of a single feed index, so that the whole feed
// count is asked for.
constexpr LONG kAllObjects = -1;

// Gate for the feed, language and setting calls. The initialisation test comes first, so an
// uninitialised library answers kNotInitialised whatever the session or arrays are. The index
// vector is then moved on to attribute_call.
int initialised_call(std::uint32_t session, ObjectClass object_class, std::vector<LONG> index,
                     const AttributeArrays& arrays, Access access) {
  if (!library().initialised()) return kNotInitialised;
  return attribute_call(session, object_class, std::move(index), arrays, access);
}

}  // namespace
}  // namespace kmi

using namespace kmi;

// count_call does not go through initialised_call, so the initialisation test is repeated here
// before the count of all feeds is asked for.
DLLEXPORT int KmiFeedCount(std::uint32_t session, std::int32_t* count) {
  if (!library().initialised()) return kNotInitialised;
  return count_call(session, ObjectClass::Feed, kAllObjects, count);
}

// The feed index travels as a one-element index. The three feed calls differ only in their Access
// value: Read here, then ReadDefaults and Write below.
DLLEXPORT int KmiGetFeedInfo(std::uint32_t session, std::int32_t feed, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses) {
  return initialised_call(session, ObjectClass::Feed, {feed}, {count, ids, values, statuses}, Access::Read);
}

DLLEXPORT int KmiGetFeedDefault(std::uint32_t session, std::int32_t feed, std::int32_t count, const std::int32_t* ids,
                                void* const* values, std::int32_t* statuses) {
  return initialised_call(session, ObjectClass::Feed, {feed}, {count, ids, values, statuses}, Access::ReadDefaults);
}

DLLEXPORT int KmiSetFeedInfo(std::uint32_t session, std::int32_t feed, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses) {
  return initialised_call(session, ObjectClass::Feed, {feed}, {count, ids, values, statuses}, Access::Write);
}

// Initialisation is tested before the null check, so an uninitialised library given a null pointer
// still answers kNotInitialised. The integer is set to 0 first, so it never keeps the caller's
// earlier contents when read_one_attribute leaves it untouched.
DLLEXPORT int KmiGetFeedInfoInt(std::uint32_t session, std::int32_t feed, std::int32_t id, std::int32_t* value) {
  if (!library().initialised()) return kNotInitialised;
  if (!value) return kInvalidArgument;
  *value = 0;
  return read_one_attribute(session, ObjectClass::Feed, feed, id, value);
}

// Unlike the integer form, the text buffer is not cleared first. No buffer length is passed, so
// how much is written is left to read_one_attribute.
DLLEXPORT int KmiGetFeedInfoStr(std::uint32_t session, std::int32_t feed, std::int32_t id, WCHAR* value) {
  if (!library().initialised()) return kNotInitialised;
  if (!value) return kInvalidArgument;
  return read_one_attribute(session, ObjectClass::Feed, feed, id, value);
}

// Languages follow the feed pattern, with the language index as the single index element.
DLLEXPORT int KmiGetLangInfo(std::uint32_t session, std::int32_t language, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses) {
  return initialised_call(session, ObjectClass::Language, {language}, {count, ids, values, statuses}, Access::Read);
}

DLLEXPORT int KmiGetLangDefault(std::uint32_t session, std::int32_t language, std::int32_t count,
                                const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return initialised_call(session, ObjectClass::Language, {language}, {count, ids, values, statuses},
                          Access::ReadDefaults);
}

DLLEXPORT int KmiSetLangInfo(std::uint32_t session, std::int32_t language, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses) {
  return initialised_call(session, ObjectClass::Language, {language}, {count, ids, values, statuses}, Access::Write);
}

// Controller settings belong to no object, so the index vector is empty. The three setting calls
// again differ only in Access.
DLLEXPORT int KmiGetSetting(std::uint32_t session, std::int32_t count, const std::int32_t* ids, void* const* values,
                            std::int32_t* statuses) {
  return initialised_call(session, ObjectClass::ControllerSetting, {}, {count, ids, values, statuses}, Access::Read);
}

DLLEXPORT int KmiGetSettingDefault(std::uint32_t session, std::int32_t count, const std::int32_t* ids,
                                   void* const* values, std::int32_t* statuses) {
  return initialised_call(session, ObjectClass::ControllerSetting, {}, {count, ids, values, statuses},
                          Access::ReadDefaults);
}

DLLEXPORT int KmiSetSetting(std::uint32_t session, std::int32_t count, const std::int32_t* ids, void* const* values,
                            std::int32_t* statuses) {
  return initialised_call(session, ObjectClass::ControllerSetting, {}, {count, ids, values, statuses}, Access::Write);
}

// Job definitions skip initialised_call and go straight to attribute_call, so no initialisation
// test comes first. The definition number is the single index element.
DLLEXPORT int KmiGetJobDefInfo(std::uint32_t session, std::int32_t definition, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return attribute_call(session, ObjectClass::JobDefinition, {definition}, {count, ids, values, statuses},
                        Access::Read);
}

DLLEXPORT int KmiGetJobDefDefault(std::uint32_t session, std::int32_t definition, std::int32_t count,
                                  const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return attribute_call(session, ObjectClass::JobDefinition, {definition}, {count, ids, values, statuses},
                        Access::ReadDefaults);
}

DLLEXPORT int KmiSetJobDefInfo(std::uint32_t session, std::int32_t definition, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return attribute_call(session, ObjectClass::JobDefinition, {definition}, {count, ids, values, statuses},
                        Access::Write);
}
