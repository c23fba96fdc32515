#pragma once
// One port monitor.

#include <cstdint>
#include <string>

#include "records/record_binding.h"

class IPortMonitor;

class CMonitorRecord {
 public:
  CMonitorRecord() = default;
  explicit CMonitorRecord(IPortMonitor* monitor);

  static RecordBinding& Binding();

  std::u16string m_strName;
  std::int32_t m_ePortType = 0;  // PortType; 0 for a kind the sequencer does not know
};
