/*
 * Answers the single values of older callers for a device type. The derived-status id is worked
 * out from a few attributes read in one KmiGetDeviceInfo call; any other id goes through the
 * device table's attribute map and is read as that one attribute. Both paths use the first device
 * whose mapped type matches and answer not-supported when there is none. DeviceValues wraps the
 * one read and shows a value only where its own status was success; the status rules treat every
 * other value as absent, never equal to a state and never above zero.
 */
#include "kmi_device_values.h"

#include <array>
#include <optional>

#include "kmi_device_table.h"
#include "kmi_exports.h"
#include "kmi_results.h"

namespace kmi {
namespace {

constexpr std::int32_t kDerivedStatusId = 10828;

// Device types.
constexpr std::int32_t kSystem = 800, kController = 801, kPrinter = 802, kScanner = 803, kFolder = 804,
                       kReinforcer = 805, kBeltUnit = 806, kCopyDelivery = 9020, kOtherDevice = 9022,
                       kPrinterOutput = 9023;

// Attribute values and the derived statuses.
constexpr std::int32_t kReadyState = 841, kErrorState = 850, kWarningState = 851, kTrueValue = 80, kFalseValue = 81;
constexpr std::int32_t kIdle = 9030, kWarning = 9031, kReady = 9032, kAttention = 9033;

// Attributes: the state, an alarm flag, three counters of conditions, the availability.
constexpr std::int32_t kState = 10828, kAlarm = 10826, kErrors = 829, kWaitings = 830, kWarnings = 831,
                       kActivity = 10827, kPresence = 10825;

// The integer attributes of one device, each present only when it was read.
template <std::size_t Count>
class DeviceValues {
 public:
  // Each target points into values_, so KmiGetDeviceInfo writes the values straight into this
  // object, and one status per id lands in statuses_ at the same position.
  DeviceValues(std::uint32_t session, std::int32_t device, const std::array<std::int32_t, Count>& ids) {
    std::array<void*, Count> targets{};
    for (std::size_t i = 0; i < Count; ++i) targets[i] = &values_[i];
    result_ = KmiGetDeviceInfo(session, device, static_cast<std::int32_t>(Count), ids.data(), targets.data(),
                               statuses_.data());
  }
  // The read counts when it answered 0 or 26.
  bool read() const { return result_ == kSuccess || result_ == kPartial; }
  int result() const { return result_; }
  // The i-th value, counted from 1.
  std::optional<std::int32_t> v(std::size_t i) const {
    // Positions count from 1 and must lie in 1..Count. A value whose status is not success comes
    // back empty, whatever the read left in values_.
    if (statuses_[i - 1] != kSuccess) return std::nullopt;
    return values_[i - 1];
  }
  // An absent value never equals `expected`.
  bool is(std::size_t i, std::int32_t expected) const { return v(i) == expected; }
  // An absent value counts as 0, so it never raises a condition.
  bool above_zero(std::size_t i) const { return v(i).value_or(0) > 0; }

 private:
  int result_ = kSuccess;
  std::array<std::int32_t, Count> values_{};
  std::array<std::int32_t, Count> statuses_{};
};

// The status a folder or the printer's output shows from its condition counters, from the given position on.
template <std::size_t Count>
std::int32_t condition_status(const DeviceValues<Count>& values, std::size_t errors) {
  // Positions `errors`, `errors + 1` and `errors + 2` hold the error, waiting and warning
  // counters. With counters 0, 2 and 0, the waiting count of 2 gives kAttention. All three at 0 or
  // absent give kReady.
  if (values.above_zero(errors) || values.above_zero(errors + 1)) return kAttention;
  return values.above_zero(errors + 2) ? kAttention : kReady;
}

// The status is written only when the read succeeds (result 0 or 26), and the function then
// answers success. A failed read returns the read's own code and leaves `*status` as it was.
int derived_status(std::uint32_t session, std::int32_t type, std::int32_t* status) {
  switch (type) {
    case kSystem:
    case kController:
    case kPrinter:
    case kFolder:
    case kPrinterOutput:
      break;
    case kScanner:
    case kReinforcer:
    case kBeltUnit:
    case kCopyDelivery:
    case kOtherDevice:
      return kNotSupported;
    default:
      return kUnknownObject;
  }
  // A controller has no table entry of its own here, so it is read through the device mapped as
  // the system.
  const std::optional<std::int32_t> device = device_table().DeviceOfMappedType(type == kController ? kSystem : type);
  if (!device) return kNotSupported;
  if (type == kSystem || type == kController) {
    // System and controller share one rule: kReady only when the activity attribute reads
    // kReadyState, and kIdle otherwise, including when it is absent.
    const DeviceValues<1> values(session, *device, {kActivity});
    if (!values.read()) return values.result();
    *status = values.is(1, kReadyState) ? kReady : kIdle;
  } else if (type == kPrinter) {
    const DeviceValues<6> values(session, *device, {kState, kAlarm, kErrors, kWaitings, kWarnings, kActivity});
    if (!values.read()) return values.result();
    // The checks run from most to least severe, and the first that holds wins: error state, then
    // warning state or a true alarm, then a positive error or warning counter, then activity.
    if (values.is(1, kErrorState))
      *status = kErrorState;
    else if (values.is(1, kWarningState) || values.is(2, kTrueValue))
      *status = kWarning;
    else if (values.above_zero(3) || values.above_zero(5))
      *status = kAttention;
    else
      *status = values.is(6, kReadyState) ? kReady : kIdle;
  } else if (type == kFolder) {
    // The counters sit at positions 2 to 4, which is why condition_status starts at 2.
    const DeviceValues<4> values(session, *device, {kState, kErrors, kWaitings, kWarnings});
    if (!values.read()) return values.result();
    *status = values.is(1, kErrorState) ? kErrorState : condition_status(values, 2);
  } else {
    // Every other type that reaches this branch is the printer output. There an availability
    // reading kFalseValue outweighs the counters.
    const DeviceValues<4> values(session, *device, {kPresence, kErrors, kWaitings, kWarnings});
    if (!values.read()) return values.result();
    *status = values.is(1, kFalseValue) ? kAttention : condition_status(values, 2);
  }
  return kSuccess;
}

}  // namespace

int device_single_value(std::uint32_t session, std::int32_t type, std::int32_t id, void* value) {
  // `value` must point to an integer for this id, because the derived status is always written as
  // a 32-bit integer.
  if (id == kDerivedStatusId) return derived_status(session, type, static_cast<std::int32_t*>(value));
  const SingleValueLookup lookup = device_attribute_of(type, id);
  // With no attribute found, the answer tells whether the map knows the type at all
  // (kUnknownSingleValue) or not (kUnknownObject).
  if (!lookup.attribute) return lookup.type_known ? kUnknownSingleValue : kUnknownObject;
  if (*lookup.attribute == kNoEquivalent) return kNotSupported;
  const std::optional<std::int32_t> device = device_table().DeviceOfMappedType(type);
  if (!device) return kNotSupported;
  // This status stays kStatusNotProcessed if the read does not write it.
  std::int32_t status = kStatusNotProcessed;
  void* const values[] = {value};
  // The read is a single one: one attribute id and one target, the caller's buffer itself.
  const int result = KmiGetDeviceInfo(session, *device, 1, &*lookup.attribute, values, &status);
  // A call result other than success is returned as it is. On success the attribute's own status
  // is the answer.
  return result != kSuccess ? result : status;
}

}  // namespace kmi
