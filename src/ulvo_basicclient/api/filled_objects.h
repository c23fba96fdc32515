#pragma once
// The managers' object getters: a new object, filled by the web-service query that receives it. The query's
// result is not reported: a failed query leaves the object empty or partly filled.

#include "controller_client_api.h"
#include "record_lists.h"
#include "statuses.h"

namespace ulvo::api {

// `object` is null when it could not be allocated; then nothing is asked. Without a client nothing is asked
// either.
template <class Object, class Receiver>
Object* Filled(Object* object, UX* client, int (UX::*query)(Receiver&)) {
  if (object && client) (client->*query)(ReceiverOf(*object));
  return object;
}

}  // namespace ulvo::api
