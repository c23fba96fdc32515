#pragma once
// Preparing a context list for an acquisition: made when missing, emptied when it holds entries.

#include <new>

#include "logging/setup_log.h"
#include "records/record_list.h"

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

// Walks a list the services handed out, from its first item; `visit` takes each item.
template <typename ServiceList, typename Visit>
void ForEachServiceItem(ServiceList* list, Visit visit) {
  const std::int32_t count = list->GetCount();
  for (std::int32_t position = 0; position < count; ++position) {
    if (auto* item = list->GetAt(position)) visit(item);
  }
}
