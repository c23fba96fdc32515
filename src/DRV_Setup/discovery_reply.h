#pragma once
// The reply of a controller to the discovery query: MANUFACTURER, MODEL, RELEASE and BACKCHANNEL, each followed
// by its value, cut at colons, semicolons and spaces.

#include <string_view>

#include "tervo.h"

enum DiscoveryReplyResult : int {
  kReplyAccepted = 0,
  kReplyEmpty = 1,       // no token at all
  kReplyIncomplete = 3,  // not all four values, or the first token names no manufacturer
};

// Stores the four values into the record's manufacturer, model, release and backchannel texts when the reply
// is accepted; the record is left as it was otherwise (and on kReplyAccepted without memory for a text, that
// text stays missing). Throws std::bad_alloc, before storing any text, when no memory is left to split the reply.
DiscoveryReplyResult ParseDiscoveryReply(std::u16string_view reply, ControllerRecord& record);
