#pragma once
// The drivers the install step installs are queued in the context, one per architecture.

#include <cstdint>

class CSetupContext;

// The context's driver to install of `architecture` (x86 or x64) becomes a new record, all flags clear, for the
// selected model; the record it replaces is freed.
void QueueDriver(CSetupContext& context, std::int32_t architecture);
