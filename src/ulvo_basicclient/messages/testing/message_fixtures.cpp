/*
 * Turns fixture files and built strings into readable SOAP text: each placeholder becomes the
 * build's service namespace base, and every start tag made here declares each prefix of the
 * namespace table, so the content inside may use any prefix without declaring it. A missing
 * fixture file throws instead of yielding empty text.
 */
#include "testing/message_fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "soap_context.h"

namespace ulvo::messages::testing {

std::string with_service_base(std::string text) {
  constexpr std::string_view placeholder = "@ULVO_SERVICE_NAMESPACE_BASE@";
  // The search resumes just past the inserted base, so a base that itself contained the
  // placeholder is not replaced again and the loop cannot run forever.
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + kServiceNamespaceBase.size()))
    text.replace(at, placeholder.size(), kServiceNamespaceBase);
  return text;
}

std::string fixture_text(std::string_view name) {
  const std::string path = std::string(ULVO_MESSAGE_FIXTURES_DIR) + "/" + std::string(name);
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("no fixture " + path);
  std::ostringstream content;
  content << file.rdbuf();
  return with_service_base(content.str());
}

namespace {

// The start tag of `name`, with every prefix of the namespace table declared.
std::string start_tag_declaring_all(std::string_view name) {
  std::string text = "<" + std::string(name);
  // The table ends at the row whose id is null, the sentinel placed after the generated rows.
  for (const Namespace* row = namespaces; row->id; ++row)
    text += std::string(" xmlns:") + row->id + "=\"" + row->ns + "\"";
  return text + ">";
}

}  // namespace

std::string element_around(std::string_view name, std::string_view content) {
  return start_tag_declaring_all(name) + std::string(content) + "</" + std::string(name) + ">";
}

std::string envelope_around(std::string_view body, std::string_view header) {
  std::string text = start_tag_declaring_all("SOAP-ENV:Envelope");
  if (!header.empty()) text += "<SOAP-ENV:Header>" + std::string(header) + "</SOAP-ENV:Header>";
  text += "<SOAP-ENV:Body>" + std::string(body) + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
  return text;
}

}  // namespace ulvo::messages::testing
