#pragma once
// The Standard TCP/IP Port monitor's records (tcpxcv.h) read from and written for XcvDataW callers.

#include <span>
#include <string>

#include "spooler/port_store.h"
#include "spooler/tcpxcv.h"

namespace winplat::spooler {

// The port an "AddPort" record describes. ERROR_INVALID_PARAMETER for a record of the wrong size or
// version, a text that does not end inside its field, no name or a name with "\" or ",", no host address,
// an unknown protocol, an LPR port without queue, or port number 0.
DWORD tcp_port_from(std::span<const BYTE> record, PortRecord* port);

// The port a "DeletePort" record names; ERROR_INVALID_PARAMETER for a record of the wrong size or version,
// or a name that does not end inside its field.
DWORD deleted_tcp_port_from(std::span<const BYTE> record, std::u16string* name);

// Whether a "GetConfigInfo" question has the size and version the monitor knows.
bool valid_config_question(std::span<const BYTE> record);

// A Standard TCP/IP port's configuration, as the monitor answers "GetConfigInfo".
PORT_DATA_1 port_data_of(const PortRecord& port);

}  // namespace winplat::spooler
