/*
 * Replaces the context's queued driver of one architecture with a new record for the selected
 * model; any architecture but x86 fills the x64 slot.
 */
#include "address_steps/queued_driver.h"

#include <new>

#include "context/setup_context.h"
#include "records/driver_record.h"

void QueueDriver(CSetupContext& context, std::int32_t architecture) {
  CDriverRecord*& queued =
      architecture == CDriverRecord::kx86 ? context.m_pDriverToInstallx86 : context.m_pDriverToInstallx64;
  delete queued;
  queued = new (std::nothrow) CDriverRecord;
  if (!queued) return;
  queued->m_eArchitecture = architecture;
  queued->m_pModel = context.m_pSelectedModel;
}
