#pragma once
// How the setup makes a print port for each printer model: the LPR queue, byte counting and the monitors the
// model may use.

#include <cstddef>
#include <cstdint>
#include <span>

namespace product_data {

inline constexpr std::size_t kQueueNameChars = 24;  // 23 characters and the terminating NUL

// One row of the port table (60 bytes, little-endian).
struct PortTableRow {
  std::int32_t modelId;
  std::uint8_t lprByteCounting;    // byte counting of a new Standard TCP/IP port (0/1)
  std::uint8_t localPortsAllowed;  // 0/1
  std::uint8_t lprMonitorAllowed;  // 0/1
  std::uint8_t reserved0;
  char16_t lprQueueName[kQueueNameChars];
  std::uint8_t invertsByteCountingAfterRelease7;  // controllers above release 7.0 want the opposite byte counting
  std::uint8_t reserved1[3];
};
static_assert(offsetof(PortTableRow, modelId) == 0);
static_assert(offsetof(PortTableRow, lprByteCounting) == 4);
static_assert(offsetof(PortTableRow, localPortsAllowed) == 5);
static_assert(offsetof(PortTableRow, lprMonitorAllowed) == 6);
static_assert(offsetof(PortTableRow, reserved0) == 7);
static_assert(offsetof(PortTableRow, lprQueueName) == 8);
static_assert(offsetof(PortTableRow, invertsByteCountingAfterRelease7) == 56);
static_assert(offsetof(PortTableRow, reserved1) == 57);
static_assert(sizeof(PortTableRow) == 60);

// The port table, one row per catalogue model id.
std::span<const PortTableRow> PortTable();

// The first row of the model, or null when the model has none.
const PortTableRow* FindPortTableRow(std::int32_t modelId);

}  // namespace product_data
