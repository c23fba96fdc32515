/*
 * Joins the five parts of a string binding into one text and takes such a text apart again.
 * Parsing checks only where the separators fall, not what each part holds.
 */
#include "rpc/string_binding.h"

namespace winplat::rpc {

std::u16string compose_string_binding(const StringBindingParts& parts) {
  std::u16string text;
  if (!parts.object_uuid.empty()) text += parts.object_uuid + u"@";
  text += parts.protocol_sequence + u":" + parts.network_address;
  // The brackets appear when an endpoint or options are present, so options alone give
  // "seq:addr[,opts]".
  if (!parts.endpoint.empty() || !parts.options.empty()) {
    text += u"[" + parts.endpoint;
    if (!parts.options.empty()) text += u"," + parts.options;
    text += u"]";
  }
  return text;
}

std::optional<StringBindingParts> parse_string_binding(std::u16string_view text) {
  StringBindingParts parts;
  // An IPv6 address holds colons, so the protocol sequence ends at the first one and the address runs to '['.
  const std::size_t colon = text.find(u':');
  if (colon == std::u16string_view::npos) return std::nullopt;
  std::u16string_view head = text.substr(0, colon);
  // An '@' before the first colon splits off the object UUID. The protocol sequence after it must
  // not be empty, so "uuid@:host" gives nothing.
  if (const std::size_t at = head.find(u'@'); at != std::u16string_view::npos) {
    parts.object_uuid = head.substr(0, at);
    head = head.substr(at + 1);
  }
  if (head.empty()) return std::nullopt;
  parts.protocol_sequence = head;
  std::u16string_view rest = text.substr(colon + 1);
  const std::size_t open = rest.find(u'[');
  parts.network_address = rest.substr(0, open);
  // With no '[', the whole rest of the text is the address, which may be empty.
  if (open == std::u16string_view::npos) return parts;
  rest = rest.substr(open + 1);
  const std::size_t close = rest.find(u']');
  // The ']' must end the text: "p:h[e]x" gives nothing.
  if (close == std::u16string_view::npos || close + 1 != rest.size()) return std::nullopt;
  std::u16string_view inside = rest.substr(0, close);
  // Only the first comma splits, so the options may hold further commas.
  if (const std::size_t comma = inside.find(u','); comma != std::u16string_view::npos) {
    parts.options = inside.substr(comma + 1);
    inside = inside.substr(0, comma);
  }
  // The standard's long form "endpoint=..." names the same thing.
  constexpr std::u16string_view kEndpointKey = u"endpoint=";
  // Composing never writes the "endpoint=" prefix back, so a parse followed by a compose drops it.
  if (inside.starts_with(kEndpointKey)) inside.remove_prefix(kEndpointKey.size());
  parts.endpoint = inside;
  return parts;
}

}  // namespace winplat::rpc
