#pragma once
// libxml2's xmllint as the independent judge of what the message layer writes and reads: validation against
// the SOAP 1.1 envelope schema joined to the generated per-namespace schemas, and canonical form. Never
// touches the network. Its files go into a folder the caller gives.

#include <filesystem>
#include <string>
#include <string_view>

namespace ulvo::messages::testing {

struct XmllintResult {
  int status = -1;     // xmllint's exit status; 0 when the document passed
  std::string output;  // what it printed
};

// Validates `xml` against the envelope schema and every generated namespace schema.
XmllintResult validate_envelope(const std::filesystem::path& folder, std::string_view xml);

// `xml` in canonical form (xmllint --c14n); empty when it is no well-formed document. The exclusive form
// (--exc-c14n) keeps only the namespace declarations that names use, so that where a prefix is declared
// does not count.
enum class Canonical { inclusive, exclusive };
std::string canonical_xml(const std::filesystem::path& folder, std::string_view xml,
                          Canonical form = Canonical::inclusive);

}  // namespace ulvo::messages::testing
