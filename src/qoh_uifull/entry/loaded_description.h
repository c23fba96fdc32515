#pragma once
// A zeroed printer description on the heap whose lists are released with it, for the exports that load
// a description for one call.

#include <cstring>
#include <memory>
#include <new>

#include "settings/description_lists.h"
#include "settings/printer_description.h"

class LoadedDescription {
 public:
  LoadedDescription() : record_(new (std::nothrow) PrinterDescription) {
    if (record_) std::memset(static_cast<void*>(record_.get()), 0, sizeof *record_);
  }
  ~LoadedDescription() {
    if (record_) FreeDescriptionLists(*record_);
  }
  LoadedDescription(const LoadedDescription&) = delete;
  LoadedDescription& operator=(const LoadedDescription&) = delete;

  // Null only when memory ran out.
  PrinterDescription* get() const { return record_.get(); }

 private:
  std::unique_ptr<PrinterDescription> record_;
};
