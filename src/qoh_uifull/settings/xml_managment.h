#pragma once
// Typed values over the tagged-text store: integers and doubles as elements <tag>value</tag>, and
// numbered lists whose element 0 sits under the bare tag and element k under the tag followed by k
// (RotVal, RotVal1, RotVal2 ...). Setters append to the end of the text, unescaped.

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/xml_string.h"

class CXMLManagment : public CXMLString {
 public:
  CXMLManagment() = default;
  explicit CXMLManagment(std::u16string_view initialText);
  CXMLManagment(const CXMLManagment&) = default;
  CXMLManagment& operator=(const CXMLManagment&) = default;
  ~CXMLManagment() override = default;

  // Getters. A missing element gives 0 (0.0), and 0 as the result where there is a found flag.
  BOOL GetInt(std::u16string_view tag, std::int32_t& value) const;
  std::int32_t GetIntValue(std::u16string_view tag) const;
  double GetDouble(std::u16string_view tag) const;
  BOOL FindDouble(std::u16string_view tag, double& value) const;

  // Numbered lists: the first call restarts the running number, every next call advances it once.
  std::int32_t GetFirstIndexedInt(std::u16string_view tag);
  std::int32_t GetNextIndexedInt(std::u16string_view tag);
  // Returns the value under the first tag; the second tag's value goes to secondValue.
  std::int32_t ReadIntPair(std::u16string_view firstTag, std::u16string_view secondTag, std::int32_t& secondValue);
  std::int32_t GetNextIndexedIntPair(std::u16string_view firstTag, std::u16string_view secondTag,
                                     std::int32_t& secondValue);
  std::u16string NextIndexedTag(std::u16string_view tag);
  // Returns the first tag with the next number; the second tag gets the same number appended.
  std::u16string NextIndexedTagPair(std::u16string_view firstTag, std::u16string& secondTag);

  // 1 and the value of the attribute in the first start tag of the element; 0 and value unchanged otherwise.
  BOOL GetAttribute(std::u16string_view tag, std::u16string_view attribute, std::u16string& value) const;

  // Setters.
  void AddElement(std::u16string_view tag, std::u16string_view value);
  void AddInt(std::u16string_view tag, std::int32_t value);
  void AddInt(std::u16string_view tag, std::uint32_t value);  // written as signed decimal
  void AddDouble(std::u16string_view tag, double value);
  void AddFirstIndexedInt(std::u16string_view tag, std::int32_t value);
  void AddNextIndexedInt(std::u16string_view tag, std::int32_t value);
  void AddIntPair(std::u16string_view firstTag, std::int32_t firstValue, std::u16string_view secondTag,
                  std::int32_t secondValue);
  void AddNextIndexedIntPair(std::u16string_view firstTag, std::int32_t firstValue, std::u16string_view secondTag,
                             std::int32_t secondValue);
  void OpenElement(std::u16string_view tag);
  void CloseElement(std::u16string_view tag);

  static std::u16string IntToString(std::int32_t value);

  std::int32_t GetCounter() const { return counter; }

 private:
  // The tag with the running number appended.
  std::u16string IndexedTag(std::u16string_view tag) const;

  std::int32_t counter = 0;  // running number of the current numbered list
  std::int32_t radix = 10;   // base of integer conversion
};
