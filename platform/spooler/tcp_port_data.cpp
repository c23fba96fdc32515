#include "spooler/tcp_port_data.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/winerror.h"

namespace winplat::spooler {
namespace {

constexpr DWORD kRecordVersion = 1;

// A record of exactly its type's size, copied out of the caller's bytes (which need not be aligned).
template <class Record>
std::optional<Record> record_of(std::span<const BYTE> bytes) {
  if (bytes.size() != sizeof(Record)) return std::nullopt;
  Record record;
  std::memcpy(&record, bytes.data(), sizeof(Record));
  return record;
}

// A fixed text field's text; none when it fills its field without a terminating NUL.
template <std::size_t N>
std::optional<std::u16string> field_text(const WCHAR (&field)[N]) {
  const WCHAR* end = std::find(field, field + N, u'\0');
  if (end == field + N) return std::nullopt;
  return std::u16string(field, end);
}

// Stores a text in a fixed field, cut to leave room for the NUL.
template <std::size_t N>
void set_field(WCHAR (&field)[N], std::u16string_view text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), length, field);
  field[length] = u'\0';
}

bool valid_port_name(std::u16string_view name) {
  return !name.empty() && name.find_first_of(u"\\,") == std::u16string_view::npos;
}

}  // namespace

DWORD tcp_port_from(std::span<const BYTE> record, PortRecord* port) {
  const auto data = record_of<PORT_DATA_1>(record);
  if (!data || data->dwVersion != kRecordVersion || data->cbSize != sizeof(PORT_DATA_1)) {
    return ERROR_INVALID_PARAMETER;
  }
  const auto name = field_text(data->sztPortName);
  const auto host = field_text(data->sztHostAddress);
  const auto community = field_text(data->sztSNMPCommunity);
  const auto queue = field_text(data->sztQueue);
  const auto address = field_text(data->sztIPAddress);
  if (!name || !host || !community || !queue || !address) return ERROR_INVALID_PARAMETER;
  if (!valid_port_name(*name) || host->empty() || data->dwPortNumber == 0) return ERROR_INVALID_PARAMETER;
  if (data->dwProtocol != PROTOCOL_RAWTCP_TYPE && data->dwProtocol != PROTOCOL_LPR_TYPE) return ERROR_INVALID_PARAMETER;
  if (data->dwProtocol == PROTOCOL_LPR_TYPE && queue->empty()) return ERROR_INVALID_PARAMETER;
  port->name = *name;
  port->monitor = MonitorKind::standard_tcp;
  TcpPortConfig& config = port->tcp.emplace();
  config.protocol = data->dwProtocol;
  config.port_number = data->dwPortNumber;
  config.host_address = *host;
  config.ip_address = *address;
  config.queue = *queue;
  config.snmp_community = *community;
  config.double_spool = data->dwDoubleSpool;
  config.snmp_enabled = data->dwSNMPEnabled;
  config.snmp_device_index = data->dwSNMPDevIndex;
  return ERROR_SUCCESS;
}

DWORD deleted_tcp_port_from(std::span<const BYTE> record, std::u16string* name) {
  const auto data = record_of<DELETE_PORT_DATA_1>(record);
  if (!data || data->dwVersion != kRecordVersion) return ERROR_INVALID_PARAMETER;
  const auto text = field_text(data->psztPortName);
  if (!text) return ERROR_INVALID_PARAMETER;
  *name = *text;
  return ERROR_SUCCESS;
}

bool valid_config_question(std::span<const BYTE> record) {
  const auto question = record_of<CONFIG_INFO_DATA_1>(record);
  return question && question->dwVersion == kRecordVersion;
}

PORT_DATA_1 port_data_of(const PortRecord& port) {
  const TcpPortConfig config = port.tcp.value_or(TcpPortConfig{});
  PORT_DATA_1 data{};
  set_field(data.sztPortName, port.name);
  data.dwVersion = kRecordVersion;
  data.dwProtocol = config.protocol;
  data.cbSize = sizeof(PORT_DATA_1);
  set_field(data.sztHostAddress, config.host_address);
  set_field(data.sztSNMPCommunity, config.snmp_community);
  data.dwDoubleSpool = config.double_spool;
  set_field(data.sztQueue, config.queue);
  set_field(data.sztIPAddress, config.ip_address);
  data.dwPortNumber = config.port_number;
  data.dwSNMPEnabled = config.snmp_enabled;
  data.dwSNMPDevIndex = config.snmp_device_index;
  return data;
}

}  // namespace winplat::spooler
