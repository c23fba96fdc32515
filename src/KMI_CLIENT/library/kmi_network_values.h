#pragma once
// The network single values of older callers, asked for by one id and answered through the network family's
// read of one attribute of a setting group.

#include <cstdint>

namespace kmi {

// One network value into `value` (an integer, or a text buffer of the id's capacity): the read's result when it
// is not 0, else the attribute's status. 22 for an id without an equivalent, 14 for an id the table does not know.
int network_single_value(std::uint32_t session, std::int32_t id, void* value);

}  // namespace kmi
