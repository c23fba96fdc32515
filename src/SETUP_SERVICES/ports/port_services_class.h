#pragma once
// The port services: monitors and ports as the spooler lists them, the port table's choices for a model,
// and ports made and removed through the monitors' configuration calls (XcvDataW).

#include <cstdint>
#include <optional>
#include <string>

#include "package/owned_value.h"
#include "port_monitor.h"
#include "port_services.h"
#include "port_table.h"
#include "print_port.h"
#include "value_list.h"

// The numbers GetLastError of the port services answers.
enum PortServicesError : std::int32_t {
  kPortNoError = 0,
  kPortMissingArgument = 1,
  kPortNoMemory = 2,
  kPortAccessDenied = 3,
  kPortMonitorsUnreadableForModel = 4,
  kPortEnumerationFailed = 5,  // also: no port at all, no port name can be built
  kPortModelUnknown = 6,
  kPortNameTooLong = 7,
  kPortQueueTooLong = 8,
  kPortHostTooLong = 9,
  kPortServerUnreachable = 10,
  kPortExists = 11,
  kPortNotInstalled = 12,
  kPortInUse = 13,
  kPortDevicePort = 14,
  kPortMonitorMissing = 15,
  kPortAddRefused = 16,
  kPortDeleteRefused = 17,
  kPortKindUnsupported = 18,
  kPortPrintersUnreadable = 19,
};

using PortList = ValueList<CPrintPort>;
using MonitorList = ValueList<CPortMonitor>;

class CPortServices final : public IPortServices {
 public:
  IMonitorList* GetSupportedPortMonitorList() override;
  IPortList* GetSupportedPrintPortList(std::int32_t resolveHostNames) override;
  IPrintPort* Tavrel(std::int32_t modelId, const VersionRecord* controllerRelease, const WCHAR* host,
                     const WCHAR* ipAddress, std::uint8_t* newPort, std::int32_t forcedKind) override;
  IPortList* GetSupportedPrintPortListForModel(std::int32_t modelId) override;
  IMonitorList* GetSupportedPortMonitorListForModel(std::int32_t modelId) override;
  IPrintPort* ValidatePortName(const WCHAR* name) override;
  bool ValidateServer(const WCHAR* address, std::uint8_t* sameAddress, IString** ipAddress) override;
  IString* PrefetchPortName(const WCHAR* host, std::int32_t modelId, std::int32_t kind) override;
  IString* PrefetchQueueName(std::int32_t modelId) override;
  std::uint8_t PrefetchByteCountEnabled(std::int32_t modelId) override;
  bool InstallPrintPort(const WCHAR* name, std::int32_t kind, const WCHAR* host, const WCHAR* queue,
                        const WCHAR* ipAddress, std::uint8_t byteCounting) override;
  bool DeletePrintPort(const WCHAR* name) override;
  std::int32_t GetLastError() override { return lastError_; }

 private:
  // The lists as the spooler gives them; null with the last error 5 (or 2) when they cannot be read.
  Owned<MonitorList> ReadMonitors();
  Owned<PortList> ReadPorts(bool resolveHostNames);
  // Whether a monitor of the kind is installed; a monitor list that cannot be read counts as none, with 15.
  bool IsMonitorInstalled(std::int32_t kind);
  // What became of the search for an installed port of a name (ignoring case).
  enum class PortSearch { found, absent, unreadable };
  PortSearch FindInstalledPort(const WCHAR* name, CPrintPort* found);
  // The first free name of name, name_1, name_2 ... (the name itself when the ports cannot be read, with 5);
  // none with 7 when it would reach 64 characters.
  std::optional<std::u16string> FreePortName(const WCHAR* name);
  // The checks before a port is made; its result is the last error.
  std::int32_t ValidatePortRecord(const WCHAR* name, std::int32_t kind, const WCHAR* host, const WCHAR* queue,
                                  const WCHAR* ipAddress);
  bool AddPortThroughMonitor(const WCHAR* monitor, const BYTE* input, DWORD inputSize, bool withOutput);
  bool DeletePortThroughMonitor(const WCHAR* monitor, CPrintPort& port);
  // Whether a local printer prints to the port; printers that cannot be listed count as none, with 19.
  bool IsPortUsedByPrinter(const WCHAR* name);

  std::int32_t lastError_ = 0;
  std::int32_t printerEnumerationError_ = 0;  // kept with 19
};
