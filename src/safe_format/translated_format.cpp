/*
 * Fills a translated text's "%s" and "%d" conversions from the caller's inserts without any printf
 * call. Two InsertQueue objects split the inserts by kind, each keeping its order. The loop copies
 * the text character by character and, at a conversion, takes the next value of the matching kind;
 * any other "%" is copied unchanged, as is a conversion whose kind has no value left.
 */
#include "translated_format.h"

#include <vector>

namespace {

// The values of one kind, taken in order.
template <class T>
class InsertQueue {
 public:
  InsertQueue(std::span<const TextInsert> inserts, const T* (TextInsert::*get)() const) {
    for (const TextInsert& insert : inserts) {
      if (const T* value = (insert.*get)()) values_.push_back(value);
    }
  }
  // Returns null once every value of the kind is taken, which leaves that conversion as written.
  const T* Next() { return next_ < values_.size() ? values_[next_++] : nullptr; }

 private:
  std::vector<const T*> values_;
  std::size_t next_ = 0;
};

}  // namespace

std::u16string FormatTranslatedText(std::u16string_view text, std::span<const TextInsert> inserts) {
  InsertQueue<std::u16string_view> texts(inserts, &TextInsert::text);
  InsertQueue<int> numbers(inserts, &TextInsert::number);
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" as the last character has nothing after it, so it is copied as it stands.
    const bool conversion = text[i] == u'%' && i + 1 < text.size();
    if (conversion && text[i + 1] == u's') {
      if (const std::u16string_view* value = texts.Next()) {
        out += *value;
        ++i;
        continue;
      }
    } else if (conversion && text[i + 1] == u'd') {
      if (const int* value = numbers.Next()) {
        const std::string digits = std::to_string(*value);
        out.append(digits.begin(), digits.end());
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
