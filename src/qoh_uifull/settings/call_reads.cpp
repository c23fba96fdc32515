#include "settings/call_reads.h"

namespace {

thread_local CallReads* outermost = nullptr;

template <typename Key, typename Value>
std::optional<Value> Find(const std::vector<std::pair<Key, Value>>& kept, const Key& key) {
  for (const auto& [keptKey, value] : kept) {
    if (keptKey == key) return value;
  }
  return std::nullopt;
}

}  // namespace

CallReads::CallReads() : outer_(outermost) {
  if (outer_ == nullptr) outermost = this;
}

CallReads::~CallReads() {
  if (outer_ == nullptr) outermost = nullptr;
}

std::optional<DriverDataKeyLocation> CallReads::KeptDriverDataKey(HANDLE printer) {
  return outermost ? Find(outermost->driverDataKeys_, printer) : std::nullopt;
}

void CallReads::KeepDriverDataKey(HANDLE printer, const DriverDataKeyLocation& location) {
  if (outermost) outermost->driverDataKeys_.emplace_back(printer, location);
}

std::optional<std::u16string> CallReads::KeptDataFile(HANDLE printer) {
  return outermost ? Find(outermost->dataFiles_, printer) : std::nullopt;
}

void CallReads::KeepDataFile(HANDLE printer, const std::u16string& path) {
  if (outermost) outermost->dataFiles_.emplace_back(printer, path);
}

std::optional<FileStamp> CallReads::KeptStamp(const std::u16string& path) {
  return outermost ? Find(outermost->stamps_, path) : std::nullopt;
}

void CallReads::KeepStamp(const std::u16string& path, const FileStamp& stamp) {
  if (outermost) outermost->stamps_.emplace_back(path, stamp);
}
