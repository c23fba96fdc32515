/*
 * Keeps a fixed table of 20 devices, each a type with its parent's type, and derives at compile
 * time the type under which each device index is found. Build copies that mapping to the heap
 * once, behind an atomic flag and a lock, and DeviceOfMappedType searches it only after Build has
 * succeeded. A second fixed table, read by device_attribute_of, maps a device type and a
 * single-value id to an attribute id. device_table hands out one shared DeviceTable.
 */
#include "kmi_device_table.h"

#include <new>

#include "kmi_results.h"

namespace kmi {
namespace {

// parent holds the type of the enclosing device, not its index: the scanner input {816, 803} hangs
// under type 803.
struct Device {
  std::int32_t type;
  std::int32_t parent;
};

// By device index: the printing system, controller, scanner and its input, printer and its output tray,
// folder with input and exit, stacker output, reinforcer, belt unit with two belts, copy delivery tray with its
// output, scan delivery tray with its output, punching unit, high-volume stacker.
constexpr std::array<Device, DeviceTable::kDeviceCount> kDevices = {{{800, 800}, {801, 800}, {803, 800}, {816, 803}, {802, 800},
                                              {817, 802}, {804, 802}, {816, 804}, {817, 804}, {817, 805},
                                              {805, 804}, {806, 805}, {817, 806}, {817, 806}, {808, 802},
                                              {817, 808}, {815, 803}, {817, 815}, {810, 804}, {818, 802}}};

constexpr std::int32_t kInputType = 816, kOutputType = 817, kPrinterType = 802, kPrinterOutputType = 9023;

// 800 to 806 keep their own type, 807 and 808 take 9022 and 9020, and any other type, such as 815,
// gets 0.
constexpr std::int32_t own_mapped_type(std::int32_t type) {
  if (type >= 800 && type <= 806) return type;
  if (type == 807) return 9022;
  if (type == 808) return 9020;
  return 0;
}

// Inputs and outputs are found under the type of their parent; the printer's outputs under a type of their own.
constexpr std::array<std::int32_t, kDevices.size()> mapped_types() {
  std::array<std::int32_t, kDevices.size()> mapped{};
  for (std::size_t i = 0; i < kDevices.size(); ++i) mapped[i] = own_mapped_type(kDevices[i].type);
  // The first pass has already filled in every own type, so a parent listed after its child is
  // still found. For example, index 9 {817, 805} finds index 10 and reads 805, and index 17 finds
  // 815 at index 16 and reads 0.
  for (std::size_t i = 0; i < kDevices.size(); ++i) {
    if (kDevices[i].type != kInputType && kDevices[i].type != kOutputType) continue;
    for (std::size_t parent = 0; parent < kDevices.size(); ++parent) {
      if (kDevices[parent].type == kDevices[i].parent) {
        mapped[i] = mapped[parent];
        break;
      }
    }
    // Index 5 first copies 802 from the printer, then becomes 9023.
    if (kDevices[i].type == kOutputType && kDevices[i].parent == kPrinterType) mapped[i] = kPrinterOutputType;
  }
  return mapped;
}

constexpr std::array<std::int32_t, kDevices.size()> kMappedTypes = mapped_types();
// Pins the derived mapping, so any table edit that changes a mapped type fails to compile.
static_assert(kMappedTypes == std::array<std::int32_t, kDevices.size()>{800,  801,  803, 803, 802, 9023, 804,
                                                                        804,  804,  805, 805, 806, 806,  806,
                                                                        9020, 9020, 0,   0,   0,   0});

struct SingleValue {
  std::int32_t type;
  std::int32_t id;
  std::int32_t attribute;
};

constexpr std::int32_t kNone = kNoEquivalent;
// Only type 802 has id 11000, and only type 806 has id 1040.
constexpr SingleValue kSingleValues[] = {
    {800, 20820, kNone},  {800, 10825, 10825},  {800, 9015, kNone},   {800, 9016, kNone},   {800, 20821, 20821},
    {800, 20822, 20822},  {800, 9040, kNone},   {800, 20920, 20920},  {800, 20921, 20921},  {800, 20922, 20922},
    {800, 20923, 20923},  {800, 950, 950},      {800, 951, 951},      {800, 954, 954},      {800, 955, 955},
    {801, 20820, kNone},  {801, 10825, 10825},  {801, 9015, kNone},   {801, 9016, kNone},   {801, 20821, 20821},
    {801, 20822, 20822},  {802, 20820, kNone},  {802, 10825, 10825},  {802, 9015, kNone},   {802, 9016, kNone},
    {802, 20821, 20821},  {802, 20822, 20822},  {802, 11000, 11000},  {803, 20820, 20820},  {803, 10825, 10825},
    {803, 9015, kNone},   {803, 9016, kNone},   {803, 20821, kNone},  {803, 20822, 20822},  {804, 20820, kNone},
    {804, 10825, 10825},  {804, 9015, kNone},   {804, 9016, kNone},   {804, 20821, kNone},  {804, 20822, kNone},
    {9022, 20820, kNone}, {9022, 10825, kNone}, {9022, 9015, kNone},  {9022, 9016, kNone},  {9022, 20821, kNone},
    {9022, 20822, kNone}, {9023, 20820, kNone}, {9023, 10825, 10825}, {9023, 9015, kNone},  {9023, 9016, kNone},
    {9023, 20821, kNone}, {9023, 20822, kNone}, {9020, 20820, kNone}, {9020, 10825, 10825}, {9020, 9015, kNone},
    {9020, 9016, kNone},  {9020, 20821, kNone}, {9020, 20822, kNone}, {805, 20820, kNone},  {805, 10825, 10825},
    {805, 9015, kNone},   {805, 9016, kNone},   {805, 20821, kNone},  {805, 20822, kNone},  {806, 20820, kNone},
    {806, 10825, 10825},  {806, 9015, kNone},   {806, 9016, kNone},   {806, 20821, kNone},  {806, 20822, kNone},
    {806, 1040, 1040},
};
static_assert(std::size(kSingleValues) == 71);

}  // namespace

// The flag is read again under the lock, because another thread may have built the table in
// between. A failed allocation leaves built_ false, so a later call tries again. The release store
// publishes the array to any acquire load that sees true.
std::int32_t DeviceTable::Build() {
  // Built already: the shared lock is not asked for again.
  if (built_.load(std::memory_order_acquire)) return kSuccess;
  const std::lock_guard lock(lock_);
  if (built_.load(std::memory_order_acquire)) return kSuccess;
  mapped_types_.reset(new (std::nothrow) std::array<std::int32_t, kDeviceCount>(kMappedTypes));
  if (!mapped_types_) return kNoMemory;
  built_.store(true, std::memory_order_release);
  return kSuccess;
}

// The first match wins, so 803 gives index 2 and not its input at index 3.
std::optional<std::int32_t> DeviceTable::DeviceOfMappedType(std::int32_t type) const {
  if (!built_.load(std::memory_order_acquire)) return std::nullopt;
  for (std::size_t i = 0; i < kDeviceCount; ++i)
    if ((*mapped_types_)[i] == type) return static_cast<std::int32_t>(i);
  return std::nullopt;
}

DeviceTable& device_table() {
  // A function-local static, constructed once on first use, even when callers arrive concurrently.
  static DeviceTable table;
  return table;
}

// type_known turns true on any row of the type, even when no row has the id. For example, (803,
// 20821) gives kNone, (803, 1040) gives a known type with no attribute, and 807 gives type_known
// false.
SingleValueLookup device_attribute_of(std::int32_t type, std::int32_t single_value_id) {
  SingleValueLookup lookup{false, std::nullopt};
  for (const SingleValue& row : kSingleValues) {
    if (row.type != type) continue;
    lookup.type_known = true;
    if (row.id == single_value_id) {
      lookup.attribute = row.attribute;
      return lookup;
    }
  }
  return lookup;
}

}  // namespace kmi
