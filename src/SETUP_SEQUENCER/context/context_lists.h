#pragma once
// Preparing a context list for an acquisition: made when missing, emptied when it holds entries.

#include <new>

#include "logging/setup_log.h"
#include "records/record_list.h"
#include "records/service_access.h"

// False, with the line of a system out of memory, when the list cannot be made.
template <typename Record>
bool PrepareRecordList(CRecordList<Record>*& list, const CLogBinding* log) {
  if (!list) list = new (std::nothrow) CRecordList<Record>;
  if (!list) {
    SetupLog(log, kLogAdvanced, u"Not Enough Memory:Low resources system. Exiting");
    return false;
  }
  list->Clear();
  return true;
}

