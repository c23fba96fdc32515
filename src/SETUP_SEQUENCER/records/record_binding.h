#pragma once
// The class-wide binding of a record class: the services root and the log binding its operations use. The
// context (or a step) assigns them before the class's operations run; one session at a time per process.

#include "logging/log_binding.h"
#include "setup_services.h"

struct RecordBinding {
  ISetupServices* m_pServices = nullptr;
  CLogBinding* m_pLogger = nullptr;
};

// Clears the bindings of every record class, for the end of a session that releases services and logger.
void ClearRecordBindings();
