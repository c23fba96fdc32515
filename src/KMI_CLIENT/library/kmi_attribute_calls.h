#pragma once
// What the exports of the attribute families share: the order of their checks (arguments, then the session)
// and the step into the engine.

#include <cstdint>
#include <vector>

#include "kmi_attributes.h"
#include "kmi_results.h"

namespace kmi {

enum class Access { Read, ReadDefaults, Write };

// 10 unless the count is above 0 and every array is present; a write also needs every value pointer of its
// objects, so that a missing value is refused before anything is sent.
LONG check_attribute_arrays(const AttributeArrays& arrays, Access access, LONG objects = 1);

// The target of a call on this session; its session is null when the session is unknown.
AttributeTarget target_of(std::uint32_t session, ObjectClass object_class, std::vector<LONG> index);

// An attribute call of `objects` objects after its argument checks: the session (4), then the engine.
LONG run_attribute_call(std::uint32_t session, ObjectClass object_class, std::vector<LONG> index,
                        const AttributeArrays& arrays, Access access, LONG objects = 1);

// The argument checks, then as above.
LONG attribute_call(std::uint32_t session, ObjectClass object_class, std::vector<LONG> index,
                    const AttributeArrays& arrays, Access access, LONG objects = 1);

// A count of the class's objects under `index`: the output (10), the session (4), then procedure 33.
LONG count_call(std::uint32_t session, ObjectClass object_class, LONG index, std::int32_t* count);

// One attribute of one object, current value: the read's result when it is neither 0 nor 26, else the
// attribute's own status.
LONG read_one_attribute(std::uint32_t session, ObjectClass object_class, LONG index, std::int32_t id, void* value);

}  // namespace kmi
