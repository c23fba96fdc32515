#pragma once
// One call's reads of the settings store: a registry read scope, so that the call's some tens of store
// reads share one snapshot instead of taking one each, and the printer lookups the call repeats made
// once for it: where the printer's PrinterDriverData key lives, the driver's data file and that file's
// time stamp and size. A call that reads the store many times opens one around itself on its thread;
// outside any, every lookup asks the spooler or the file system. They nest: the outermost keeps the
// answers, which serve until it ends, so a change is seen by the next call.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/wintypes.h"
#include "registry/read_scope.h"
#include "settings/file_stamp.h"
#include "settings/registry_operations.h"

class CallReads {
 public:
  CallReads();
  ~CallReads();
  CallReads(const CallReads&) = delete;
  CallReads& operator=(const CallReads&) = delete;

  // What the thread's open call keeps; nothing when it keeps none or no call is open. Keeping without an
  // open call does nothing.
  static std::optional<DriverDataKeyLocation> KeptDriverDataKey(HANDLE printer);
  static void KeepDriverDataKey(HANDLE printer, const DriverDataKeyLocation& location);
  static std::optional<std::u16string> KeptDataFile(HANDLE printer);
  static void KeepDataFile(HANDLE printer, const std::u16string& path);
  static std::optional<FileStamp> KeptStamp(const std::u16string& path);
  static void KeepStamp(const std::u16string& path, const FileStamp& stamp);

 private:
  template <typename Key, typename Value>
  using Kept = std::vector<std::pair<Key, Value>>;

  const winplat::registry::ReadScope reads_;
  CallReads* const outer_;
  Kept<HANDLE, DriverDataKeyLocation> driverDataKeys_;
  Kept<HANDLE, std::u16string> dataFiles_;
  Kept<std::u16string, FileStamp> stamps_;
};
