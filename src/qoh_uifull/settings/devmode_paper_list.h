#pragma once
// The paper sizes a printer offers for the chosen paper series, as the merge reads them: entries with a
// name and a size in micrometres.

#include <cstdint>
#include <string>

class PaperSizeList {
 public:
  virtual ~PaperSizeList() = default;
  virtual std::int32_t Count() const = 0;
  // Indexes are below Count().
  virtual std::u16string Name(std::int32_t index) const = 0;
  virtual std::int32_t Width(std::int32_t index) const = 0;
  virtual std::int32_t Length(std::int32_t index) const = 0;
};
