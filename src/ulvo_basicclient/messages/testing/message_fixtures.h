#pragma once
// The hand-written message fixtures: whole SOAP envelopes and single elements, written with a placeholder for
// the service namespace base, which the build decides.

#include <string>
#include <string_view>

namespace ulvo::messages::testing {

// `text` with the build's service namespace base in place of every "@ULVO_SERVICE_NAMESPACE_BASE@".
std::string with_service_base(std::string text);
// The fixture file of that name, its placeholders replaced.
std::string fixture_text(std::string_view name);
// One element of that name around `content`, declaring every prefix of the namespace table: a message read on
// its own, outside an envelope.
std::string element_around(std::string_view name, std::string_view content);
// A SOAP 1.1 envelope around `body` (and `header` when given), declaring every prefix of the namespace table.
std::string envelope_around(std::string_view body, std::string_view header = {});

}  // namespace ulvo::messages::testing
