// Seams on classes, for every process of the machine root: an unregistered class, a failing creation.

#include "com/class_seams.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/seams.h"
#include "base/winplat.h"
#include "com/class_registry.h"
#include "com/system_classes.h"

namespace winplat::com {
namespace {

// Entries "{clsid}" = the result as an unsigned number.
constexpr std::string_view kFailingClasses = "com_failing_classes";

}  // namespace

void unregister_class(std::u16string_view prog_id) {
  // Registered first, so that the system's registration never brings the class back.
  register_system_classes_once();
  remove_registration(prog_id);
}

void fail_class_creation(REFCLSID clsid, HRESULT result) {
  seams::SeamValues failing = seams::read_seam(kFailingClasses);
  const std::string key = to_utf8(clsid_text(clsid));
  if (result == S_OK)
    failing.erase(key);
  else
    failing[key] = std::to_string(static_cast<std::uint32_t>(result));
  if (failing.empty())
    seams::remove_seam(kFailingClasses);
  else
    seams::write_seam(kFailingClasses, failing);
}

std::optional<HRESULT> forced_creation_failure(REFCLSID clsid) {
  const seams::SeamValues failing = seams::read_seam(kFailingClasses);
  const auto it = failing.find(to_utf8(clsid_text(clsid)));
  if (it == failing.end()) return std::nullopt;
  return static_cast<HRESULT>(std::strtoul(it->second.c_str(), nullptr, 10));
}

}  // namespace winplat::com
