#pragma once
// Small field definition documents, written as the accounting dialog's tests and its host peer need them.

#include <string>
#include <utility>
#include <vector>

namespace account_view_test {

// A field definition document around the given fields, with submission in the same file.
inline std::string Definition(const std::string& fields, const std::string& submission =
                                                             "<submission><insamefile supported=\"true\"/>"
                                                             "<inseparatefile supported=\"false\"/></submission>") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ledvin><ticket><version>2</version></ticket>" + submission +
         "<fields>" + fields + "</fields></ledvin>";
}

// One field element: attributes as written, then its caption and metadata.
inline std::string Field(const std::string& attributes, const std::string& caption,
                         const std::string& metadata = "<metadata type=\"text\"/>") {
  return "<field " + attributes + "><caption>" + caption + "</caption>" + metadata + "</field>";
}

// An enumeration metadata block: each entry as id and caption.
inline std::string Enumeration(const std::vector<std::pair<std::string, std::string>>& entries,
                               const std::string& dependsValue = "") {
  std::string xml = dependsValue.empty() ? "<enumeration>" : "<enumeration dependsvalue=\"" + dependsValue + "\">";
  for (const auto& [id, caption] : entries) xml += "<enumvalue id=\"" + id + "\"><caption>" + caption + "</caption></enumvalue>";
  return xml + "</enumeration>";
}

}  // namespace account_view_test
