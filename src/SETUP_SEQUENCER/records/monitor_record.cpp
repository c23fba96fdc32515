/*
 * Builds a monitor record from a services' monitor; an unknown kind becomes port type 0.
 */
#include "records/monitor_record.h"

#include "records/port_types.h"
#include "records/service_access.h"
#include "value_interfaces.h"

CMonitorRecord::CMonitorRecord(IPortMonitor* monitor)
    : m_strName(TextOf(monitor->GetName())), m_ePortType(PortTypeOfServiceKind(monitor->GetKind(), 0)) {}
