#pragma once
// The lists the setup services return: the same six slots over each value type. Positions are 0-based; a
// list is handed out with its cursor on the last item, so a walk starts with MoveTo(0). Items belong to the
// list.

#include <cstdint>

#include "value_interfaces.h"

template <typename Item>
class ISetupList {
  SETUP_INTERFACE_LIFETIME(ISetupList)
  virtual void MoveTo(std::int32_t position) = 0;
  virtual Item* GetAt(std::int32_t position) = 0;
  virtual Item* GetCurrent() = 0;
  virtual Item* MoveNext() = 0;
  virtual void Release() = 0;
  virtual std::int32_t GetCount() = 0;
};

using IModelList = ISetupList<IModel>;
using IDriverList = ISetupList<IDriver>;
using IPackageList = ISetupList<IPackage>;
using IPortList = ISetupList<IPrintPort>;
using IPrinterList = ISetupList<IPrinter>;
using IMonitorList = ISetupList<IPortMonitor>;
using IConnectedPrinterList = ISetupList<IConnectedPrinter>;
using IStringList = ISetupList<IString>;
