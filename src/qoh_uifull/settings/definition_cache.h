#pragma once
// The printer's definition file read once and kept between calls with the index of its tags, for
// readers that ask it on every call (the standard page sizes of every DEVMODE validation). The driver's
// data-file name is asked of the store on every call and an entry serves while that file's time stamp
// and size stay as they were when it was read, so a change by any process is seen by the very next
// call. Entries live as long as the module.

#include <memory>
#include <string>
#include <utility>

#include "base/wintypes.h"
#include "settings/indexed_values.h"

class LoadedDefinition {
 public:
  explicit LoadedDefinition(std::u16string text) : text_(std::move(text)), values_(text_) {}
  LoadedDefinition(const LoadedDefinition&) = delete;
  LoadedDefinition& operator=(const LoadedDefinition&) = delete;

  const std::u16string& text() const { return text_; }
  // The typed values, answered from the tag index.
  const IndexedValues& values() const { return values_; }

 private:
  const std::u16string text_;
  const IndexedValues values_;  // views text_, which never moves
};

using SharedDefinition = std::shared_ptr<const LoadedDefinition>;

// The definition as ReadDefinitionFile reads it; null where that reads nothing or memory ran out.
SharedDefinition CachedDefinitionFile(HANDLE printer);

// Drops every entry (the module's exit, and tests that change machine roots).
void ClearDefinitionFileCache();
