#pragma once
// The records' tests: the setup machine with every record class bound to its real log writer at level 1 (and,
// once LoadServices is called, to the real services root), unbound again at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/connected_printer.h"
#include "records/driver_record.h"
#include "records/monitor_record.h"
#include "records/package.h"
#include "records/port_record.h"
#include "records/printer_record.h"
#include "testing/setup_machine.h"

namespace velnor_test {

using Lines = std::vector<std::u16string>;

class RecordsTest : public SetupMachineTest {
 protected:
  void SetUp() override {
    SetLogLevel(1);
    ClearLog();
    BindRecords(nullptr);
  }
  void TearDown() override { ClearRecordBindings(); }

  // Binds every record class to `services` and the log.
  void BindRecords(ISetupServices* services) {
    CLogBinding* log = LoggerBinding();
    for (RecordBinding* binding :
         {&CPackage::Binding(), &CDriverRecord::Binding(), &CPrinterRecord::Binding(), &CPortRecord::Binding(),
          &CMonitorRecord::Binding(), &CConnectedPrinter::Binding()}) {
      *binding = {services, log};
    }
  }
  // Loads the real services and binds the records to them.
  ISetupServices* BindServices() {
    ISetupServices* services = LoadServices();
    EXPECT_NE(services, nullptr);
    BindRecords(services);
    return services;
  }
  // The log lines written since the last call.
  Lines TakeLog() {
    Lines lines = LogLines();
    ClearLog();
    return lines;
  }
};

}  // namespace velnor_test
