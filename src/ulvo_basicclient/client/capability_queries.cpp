// What the queue allows: the job destination, custom stamps, the hardware margin and the folders' abilities.

#include <algorithm>
#include <cctype>
#include <climits>

#include "client_object.h"
#include "feature_table.h"
#include "queue_answers.h"

namespace ulvo::client {
namespace {

// These filters name parts of the queue answers; RequestBoth takes an empty filter to mean every
// part.
const FilterList kPrinterStatus{"PrinterStatus"};
const FilterList kConstraints{"PrintConstraints"};
const FilterList kConstraintsAndCapabilities{"PrintConstraints", "PrintCapabilities"};

// Every wanted text is among the supported ones, each occurrence counted.
bool IncludesAll(std::vector<std::string> wanted, std::vector<std::string> supported) {
  // std::includes needs both ranges sorted, hence the sorted copies. It also counts repeats: a
  // wanted list with "A" twice is not included in a supported list with one "A".
  std::sort(wanted.begin(), wanted.end());
  std::sort(supported.begin(), supported.end());
  return std::includes(supported.begin(), supported.end(), wanted.begin(), wanted.end());
}

// A decimal integer as the C runtime's atoi-family reads it, held to the 32-bit range.
std::int32_t margin_value(const std::string& text) {
  // Leading white space is skipped, then one optional sign. Reading stops at the first non-digit,
  // so "abc" gives 0.
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Capping at INT32_MAX + 1 keeps long digit runs from overflowing and still lets "-2147483648"
    // reach INT32_MIN. "-2147483649" caps at 2147483648 and turns into INT32_MIN, while
    // "2147483648" clamps to INT32_MAX.
    value = std::min<long long>(value * 10 + (text[at] - '0'), static_cast<long long>(INT32_MAX) + 1);
  }
  value = negative ? -value : value;
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The destination one "JobWorkflow" capability decides; empty when it decides nothing.
std::string destination_of(const std::vector<std::string>& constants) {
  // Any two constants mean the ticket decides, whatever their values. A single constant must be
  // exactly Store or PrintAndStore, and any other list decides nothing.
  if (constants.size() == 2) return "AsInTicket";
  if (constants.size() == 1 && constants.front() == "Store") return "ToInbox";
  if (constants.size() == 1 && constants.front() == "PrintAndStore") return "ToPrinter";
  return {};
}

struct FoldFlags {
  std::uint8_t fold_program = 0;
  std::uint8_t cross_fold = 0;
  std::uint8_t reinforcement_strip = 0;
  std::uint8_t fold_package_width = 0;
  std::uint8_t fold_package_height = 0;
};

// Null capabilities and those without a range are skipped. A later capability with the same name
// overwrites an earlier flag. The height flag needs two things: a varying height range among the
// capabilities, and a blank-separated value in the constraints.
FoldFlags fold_flags_of(const apiCap__GetQueueConfigurationResponse& configuration) {
  FoldFlags flags;
  bool height_varies = false;
  for (const datCap__PrintSettingCapability* capability : queue_capabilities_of(configuration)) {
    if (!capability || !capability->settingRange) continue;
    const std::string& name = capability->settingName;
    if (const std::vector<std::string>* constants = supported_constants(*capability)) {
      // The fold program flag needs all three methods, None among them.
      if (name == "FinishingFoldMethod")
        flags.fold_program = IncludesAll({"None", "PredefinedFoldProgram", "SpecifiedFoldSettings"}, *constants);
      else if (name == "FoldOperation")
        flags.cross_fold = IncludesAll({"CrossFold"}, *constants);
      else if (name == "FoldOption")
        flags.reinforcement_strip = IncludesAll({"AddReinforcementStrip"}, *constants);
    } else if (const auto* sizes = dynamic_cast<const datCap__PrintSettingSupportedSizes*>(capability->settingRange)) {
      // This is set only when the smallest supported width is exactly 100000; otherwise it is
      // reset to 0.
      if (name == "FoldPackageWidth") flags.fold_package_width = sizes->minSize == 100000 ? 1 : 0;
      if (name == "FoldPackageHeight" && sizes->minSize != sizes->maxSize) height_varies = true;
    }
  }
  if (height_varies) {
    // More than one supported height is listed with a blank between them.
    for (const datCap__PrintSettingConstraint* constraint : queue_constraints_of(configuration)) {
      if (constraint && constraint->constraintName == "FoldPackageSupportedHeights" &&
          constraint->constraintValue.find(' ') != std::string::npos) {
        // Once set, the flag stays set whatever later constraints hold.
        flags.fold_package_height = 1;
      }
    }
  }
  return flags;
}

}  // namespace

int UX1::GetJobDestination(std::string& destination) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  // Without the feature the destination is cleared, whereas the login check before it leaves the
  // destination untouched.
  if (!IsFeatureSupported(kParkbox)) {
    destination.clear();
    return UX_NOT_SUPPORTED;
  }
  QueueAnswers answers;
  if (const int result = RequestBoth(answers, RequestOrder::configuration_first, {}, {}); result != UX_OK)
    return result;
  std::string decided;
  for (const datCap__PrintSettingCapability* capability : queue_capabilities_of(answers.configuration)) {
    if (!capability || capability->settingName != "JobWorkflow") continue;
    const std::vector<std::string>* constants = supported_constants(*capability);
    if (!constants) continue;
    // The last JobWorkflow capability that decides something wins; capabilities without constants
    // are skipped.
    if (std::string workflow = destination_of(*constants); !workflow.empty()) decided = std::move(workflow);
  }
  // Once both requests have succeeded, the destination is overwritten even when nothing was
  // decided, and UX_NOT_SUPPORTED goes with the empty value.
  destination = decided;
  return decided.empty() ? UX_NOT_SUPPORTED : UX_OK;
}

int UX1::GetStampSupport(std::string& stamp) {
  // The stamp is cleared first, so every failing return, and every queue without custom stamps,
  // leaves it empty.
  stamp.clear();
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  if (!IsFeatureSupported(kStampSelection)) return UX_NOT_SUPPORTED;
  QueueAnswers answers;
  if (const int result = RequestBoth(answers, RequestOrder::configuration_first, {}, {}); result != UX_OK)
    return result;
  const auto& capabilities = queue_capabilities_of(answers.configuration);
  // Only the first StampSelection capability counts; finding none is still UX_OK.
  const auto first = std::find_if(capabilities.begin(), capabilities.end(), [](const auto* capability) {
    return capability && capability->settingName == "StampSelection";
  });
  if (first == capabilities.end()) return UX_OK;
  if (const std::vector<std::string>* constants = supported_constants(**first);
      constants && std::find(constants->begin(), constants->end(), "CustomStamp") != constants->end()) {
    stamp = "CustomStamp";
  }
  return UX_OK;
}

int UX1::GetHardwareMargins(std::int32_t* margin) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  QueueAnswers answers;
  if (const int result = RequestBoth(answers, RequestOrder::status_first, kPrinterStatus, kConstraints);
      result != UX_OK) {
    return result;
  }
  for (const datCap__PrintSettingConstraint* constraint : queue_constraints_of(answers.configuration)) {
    // The last matching constraint wins. With none, or with a null margin, nothing is written and
    // the call still answers UX_OK; no feature check guards this query.
    if (constraint && constraint->constraintName == "PrinterHardwareMargins" && margin)
      *margin = margin_value(constraint->constraintValue);
  }
  return UX_OK;
}

int UX1::GetFoldCapabilities(IFinisherList& receiver) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  QueueAnswers answers;
  if (const int result = RequestBoth(answers, RequestOrder::status_first, kPrinterStatus, kConstraintsAndCapabilities);
      result != UX_OK) {
    return result;
  }
  // Without the fold feature every flag is 0, yet the finishers are still listed.
  const FoldFlags flags = IsFeatureSupported(kFoldCapabilities) ? fold_flags_of(answers.configuration) : FoldFlags{};
  for (const datRes__Finisher* finisher : resources_of_kind<datRes__Finisher>(answers.configuration.printResources)) {
    FinisherInfo info = record_of_resource<FinisherInfo>(*finisher);
    info.type = finisher->type;
    info.model = finisher->model;
    info.fold_program = flags.fold_program;
    info.cross_fold = flags.cross_fold;
    info.reinforcement_strip = flags.reinforcement_strip;
    info.fold_package_width = flags.fold_package_width;
    info.fold_package_height = flags.fold_package_height;
    // There is one Add per finisher resource, and each record carries the same queue-wide fold
    // flags.
    receiver.Add(&info);
  }
  return UX_OK;
}

}  // namespace ulvo::client
