#pragma once
// String bindings: "[ObjectUuid@]ProtocolSequence:NetworkAddress[Endpoint,Options]" composed and taken apart.

#include <optional>
#include <string>
#include <string_view>

namespace winplat::rpc {

struct StringBindingParts {
  std::u16string object_uuid;
  std::u16string protocol_sequence;
  std::u16string network_address;
  std::u16string endpoint;
  std::u16string options;
};

std::u16string compose_string_binding(const StringBindingParts& parts);
// Nothing when the text does not have the form (no protocol sequence, no ':', an unclosed '[' or text after
// the closing ']').
std::optional<StringBindingParts> parse_string_binding(std::u16string_view text);

}  // namespace winplat::rpc
