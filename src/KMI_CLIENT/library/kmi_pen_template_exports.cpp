// Pens and scanner templates. A pen call names a range of pens and answers all of them at once, the first pen
// of the range first; a template call names one template. Both families first test that the library is
// initialised (3).

#include <algorithm>
#include <cstdint>

#include "kmi_attribute_calls.h"
#include "kmi_exports.h"
#include "kmi_result_set.h"

namespace kmi {
namespace {

constexpr LONG kAllObjects = -1;

int pen_call(std::uint32_t session, std::int32_t first, std::int32_t last, const AttributeArrays& arrays,
             Access access) {
  if (!library().initialised()) return kNotInitialised;
  // A range that ends before it starts holds no pen and has no room in the caller's arrays, and one beyond the
  // bound of a read has more than any caller's: nothing is sent, no status written.
  const std::int64_t pens = std::int64_t{last} - first + 1;
  if (pens <= 0 || pens > INT32_MAX || !within_result_bounds(std::max(arrays.count, 1), static_cast<LONG>(pens)))
    return kInvalidArgument;
  return attribute_call(session, ObjectClass::Pen, {first, last}, arrays, access, static_cast<LONG>(pens));
}

int template_call(std::uint32_t session, std::int32_t scanner_template, const AttributeArrays& arrays,
                  Access access) {
  if (!library().initialised()) return kNotInitialised;
  return attribute_call(session, ObjectClass::ScannerTemplate, {scanner_template}, arrays, access);
}

int initialised_count(std::uint32_t session, ObjectClass object_class, std::int32_t* count) {
  if (!library().initialised()) return kNotInitialised;
  return count_call(session, object_class, kAllObjects, count);
}

}  // namespace
}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiPenCount(std::uint32_t session, std::int32_t* count) {
  return initialised_count(session, ObjectClass::Pen, count);
}

DLLEXPORT int KmiGetPenInfo(std::uint32_t session, std::int32_t first, std::int32_t last, std::int32_t count,
                            const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return pen_call(session, first, last, {count, ids, values, statuses}, Access::Read);
}

DLLEXPORT int KmiGetPenDefault(std::uint32_t session, std::int32_t first, std::int32_t last, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return pen_call(session, first, last, {count, ids, values, statuses}, Access::ReadDefaults);
}

DLLEXPORT int KmiSetPenInfo(std::uint32_t session, std::int32_t first, std::int32_t last, std::int32_t count,
                            const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return pen_call(session, first, last, {count, ids, values, statuses}, Access::Write);
}

DLLEXPORT int KmiScannerTemplateCount(std::uint32_t session, std::int32_t* count) {
  return initialised_count(session, ObjectClass::ScannerTemplate, count);
}

DLLEXPORT int KmiGetScannerTemplate(std::uint32_t session, std::int32_t scanner_template, std::int32_t count,
                                    const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return template_call(session, scanner_template, {count, ids, values, statuses}, Access::Read);
}

DLLEXPORT int KmiSetScannerTemplate(std::uint32_t session, std::int32_t scanner_template, std::int32_t count,
                                    const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return template_call(session, scanner_template, {count, ids, values, statuses}, Access::Write);
}
