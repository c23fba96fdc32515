#pragma once
// What the exports that name a session share: the order of their first checks and a procedure call on the
// session's connection with the session's number as its first argument.

#include <cstdint>

#include "kmi_calls.h"
#include "kmi_library.h"
#include "kmi_object_context.h"

namespace kmi {

// The procedure's answer, or the raised status as 11 or 2.
template <typename... Arguments>
LONG call_on(const SessionRecord& session, Procedure procedure, Arguments... arguments) {
  return result_of(invoke(procedure, session.connection->binding, LONG{session.controller_number}, arguments...));
}

// 10 unless the arguments were given, 4 for a session the library does not know, else the call on it.
template <typename Call>
LONG with_session(std::uint32_t number, bool arguments_given, Call call) {
  if (!arguments_given) return kInvalidArgument;
  const auto session = library().FindSession(number);
  if (!session) return kUnknownSession;
  return call(*session);
}

// An object-API call on the session's connection, under the object API's call numbers and deadlines.
template <typename Call>
LONG object_call(const SessionRecord& session, Call call) {
  return object_context().Run(*session.connection, [&] { return call(session); });
}

// The object API's rules: -1009 before the library starts, then as above, as an object-API call.
template <typename Call>
LONG with_object_session(std::uint32_t number, bool arguments_given, Call call) {
  if (!library().initialised()) return kObjectNotInitialised;
  return with_session(number, arguments_given, [&](const SessionRecord& on) { return object_call(on, call); });
}

// The session API's families that test the library first: 3 before KmiInit, then as above.
template <typename Call>
LONG with_initialised_session(std::uint32_t number, bool arguments_given, Call call) {
  if (!library().initialised()) return kNotInitialised;
  return with_session(number, arguments_given, call);
}

}  // namespace kmi
