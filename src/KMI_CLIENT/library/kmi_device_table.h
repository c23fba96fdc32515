#pragma once
// The fixed device table behind the single-value reads of older callers: twenty devices by index, each with
// its device type, its parent's type and the type under which single values find it, and the mapping of
// (device type, single-value id) to a device attribute.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "kmi_shared_lock.h"

namespace kmi {

inline constexpr std::int32_t kNoEquivalent = -7;

// The table KmiInit builds once per process, under the lock every process loading the library shares.
// Readers use it without the lock once it is built.
class DeviceTable {
 public:
  static constexpr int kLockNumber = 10042;
  static constexpr std::size_t kDeviceCount = 20;

  // 0 when the table is built (now or before); 21 when memory is short, the table staying unbuilt.
  std::int32_t Build();
  // The index of the first device whose mapped type is `type`; nothing when no device has it or the table is
  // not built.
  std::optional<std::int32_t> DeviceOfMappedType(std::int32_t type) const;

 private:
  SharedLock lock_{kLockNumber};
  std::unique_ptr<std::array<std::int32_t, kDeviceCount>> mapped_types_;  // by device index; set under `lock_`
  std::atomic<bool> built_ = false;
};

DeviceTable& device_table();

// The device attribute that answers a single value of a device type: the attribute id, or kNoEquivalent.
struct SingleValueLookup {
  bool type_known;                        // the map has rows of the device type
  std::optional<std::int32_t> attribute;  // set when a row of the type has the id
};
SingleValueLookup device_attribute_of(std::int32_t type, std::int32_t single_value_id);

}  // namespace kmi
