#pragma once
// Whether a printer's queue holds jobs, as a removal asks before it deletes the queue.

#include "base/wintypes.h"

enum class QueuedJobs { none, some, unreadable, noMemory };

// The first job, if any, tells. A spooler that cannot list the jobs (stopped after the printer was opened, a
// store that cannot be read, a handle it does not know) answers unreadable, never none.
QueuedJobs HasQueuedJobs(HANDLE printer);
