#pragma once
// Typed element values of a tagged text answered from its tag index: the same answers as the getters of
// CXMLManagment over the same text (the first "<tag>" and the first "</tag>" anywhere in the text
// bound the value, which is unescaped), for a text read by many keys.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/wintypes.h"
#include "settings/tag_index.h"

class IndexedValues {
 public:
  // The text must outlive the reader.
  explicit IndexedValues(std::u16string_view text) : index_(text) {}

  // 1 and the value; 0 and 0 when the element is missing.
  BOOL GetInt(std::u16string_view tag, std::int32_t& value) const;
  // The value, 0 when the element is missing.
  std::int32_t GetIntValue(std::u16string_view tag) const;
  // Element `number` of a numbered list: element 0 under the bare tag, element k under the tag followed
  // by k; 0 when the element is missing.
  std::int32_t GetListIntValue(std::u16string_view tag, std::int32_t number) const;
  BOOL FindDouble(std::u16string_view tag, double& value) const;

 private:
  // The element's value text, a view into the text unless unescaping changed it (then it lives in
  // `unescaped`); false when the element is missing.
  bool ValueText(std::u16string_view tag, std::u16string& unescaped, std::u16string_view& value) const;

  TagIndex index_;
};
