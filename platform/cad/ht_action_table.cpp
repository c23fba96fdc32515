/*
 * Keeps one entry an id, in the order ids were first installed. install replaces an entry in
 * place; find and run skip entries that are disabled or have no function.
 */
#include "cad/ht_action_table.h"

#include <algorithm>

void HT_Action_Table::install(const HT_Action& action) {
  auto same_id = [&](const HT_Action& entry) { return entry.id == action.id; };
  auto entry = std::find_if(actions_.begin(), actions_.end(), same_id);
  if (entry == actions_.end())
    actions_.push_back(action);
  else
    *entry = action;
}

std::optional<HT_Action> HT_Action_Table::find(int id) const {
  auto entry = std::find_if(actions_.begin(), actions_.end(),
                            [&](const HT_Action& a) { return a.id == id && a.enabled && a.function; });
  if (entry == actions_.end()) return std::nullopt;
  return *entry;
}

// The entry's owner and data go to its function as they were installed.
bool HT_Action_Table::run(int id, const HT_Image_Action& action) const {
  const std::optional<HT_Action> entry = find(id);
  if (!entry) return false;
  entry->function(entry->owner, entry->data, action);
  return true;
}
