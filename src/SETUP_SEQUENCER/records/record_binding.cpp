/*
 * Defines each record class's Binding as a function-local static, so every class gets one
 * RecordBinding on first use, shared by all its records. ClearRecordBindings resets all six of
 * them.
 */
#include "records/record_binding.h"

#include "records/connected_printer.h"
#include "records/driver_record.h"
#include "records/monitor_record.h"
#include "records/package.h"
#include "records/port_record.h"
#include "records/printer_record.h"

RecordBinding& CPackage::Binding() {
  static RecordBinding binding;
  return binding;
}

RecordBinding& CDriverRecord::Binding() {
  static RecordBinding binding;
  return binding;
}

RecordBinding& CPrinterRecord::Binding() {
  static RecordBinding binding;
  return binding;
}

RecordBinding& CPortRecord::Binding() {
  static RecordBinding binding;
  return binding;
}

RecordBinding& CMonitorRecord::Binding() {
  static RecordBinding binding;
  return binding;
}

RecordBinding& CConnectedPrinter::Binding() {
  static RecordBinding binding;
  return binding;
}

void ClearRecordBindings() {
  // Assigning {} sets the services root and the logger back to null. Operations run after this
  // take FetchService's no-root path until a context binds the class again.
  for (RecordBinding* binding : {&CPackage::Binding(), &CDriverRecord::Binding(), &CPrinterRecord::Binding(),
                                 &CPortRecord::Binding(), &CMonitorRecord::Binding(), &CConnectedPrinter::Binding()}) {
    *binding = {};
  }
}
