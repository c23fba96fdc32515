// CXMLParser: the merge of the user's stored accounting values into the loaded definition, and the decision
// whether the user must be asked before the next job.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parser/dom_reading.h"
#include "parser/failure_trace.h"
#include "parser/field_index.h"
#include "parser/tag_positions.h"
#include "parser/xml_parser.h"
#include "settings/item_edits.h"
#include "settings/xml_string.h"
#include "store/accounting_store.h"

using dom_reading::EqualsIgnoringCase;

namespace {

constexpr int kInputNeeded = 0;
constexpr int kComplete = 1;
constexpr int kMergeError = 2;
// What stands for the user's name and id before they are known; present like any other value.
constexpr char16_t kPlaceholder[] = u"*_EMPTY_*";

constexpr FailureLines kCaptionCountLines = {"CXMLParser::ApplyStoredValues: Exception with error: %s",
                                             "CXMLParser::ApplyStoredValues: Exception with error: %d"};

// The two stored texts under merge. Changes go to the store once the pass over the stored values ends, or
// ends early: a write of both whole texts at every change would cost the square of their size when many
// values go. A write that fails is not reported; the merge goes on with the texts in memory. The texts are
// read and edited through item edits, so that reading every item's ticket value and dropping or setting
// many items stays linear in the texts.
class StoredTexts {
 public:
  StoredTexts(CXMLString& ticketValues, CXMLString& displayValues, HANDLE printer)
      : ticket(ticketValues),
        display(displayValues),
        ticketValues_(ticketValues),
        displayValues_(displayValues),
        printer_(printer) {}

  // The texts changed: they are written at the next Flush.
  void Changed() { unwritten_ = true; }
  void Flush() {
    ticket.Commit();
    display.Commit();
    if (unwritten_) WriteStoredValues(ticketValues_, displayValues_, printer_);
    unwritten_ = false;
  }
  void Drop(const std::u16string& tag) { Remove(tag); }
  void Remove(const std::u16string& tag) {
    Changed();
    ticket.DeleteItem(tag);
    display.DeleteItem(tag);
  }
  void Set(const std::u16string& tag, const std::u16string& ticketValue, const std::u16string& displayValue) {
    display.SetItem(tag, displayValue);
    ticket.SetItem(tag, ticketValue);
    Changed();
  }
  bool Displays(const std::u16string& tag) {
    std::u16string value;
    return display.GetValue(tag, value);
  }
  // The tag's ticket value as CXMLString::GetValue reads it; empty when there is none.
  std::u16string TicketValue(const std::u16string& tag) {
    std::u16string value;
    ticket.GetValue(tag, value);
    return value;
  }
  // CXMLString::ReplaceValue on the ticket values.
  bool ReplaceTicketValue(const std::u16string& tag, const std::u16string& value) {
    if (!ticket.ReplaceValue(tag, value)) return false;
    Changed();
    return true;
  }

  ItemEdits ticket;
  ItemEdits display;

 private:
  CXMLString& ticketValues_;
  CXMLString& displayValues_;
  HANDLE printer_;
  bool unwritten_ = false;
};

}  // namespace

int CXMLParser::CountCaptionsWithText(const std::u16string& text, int& count) {
  return GuardedQuery(kCaptionCountLines, 0, [&] {
    const FieldIndex* fields = Fields();
    if (!fields) return 0;
    const FieldIndex::Captions* captions = fields->CaptionsWithText(text);
    count = captions ? captions->count : 0;
    return 1;
  });
}

int CXMLParser::SyncEnumValueID(const std::u16string& fieldId, const std::u16string& value, CXMLString& ticketValues,
                                const CXMLString& displayValues) {
  std::u16string ticketValue;
  ticketValues.GetValue(fieldId, ticketValue);
  std::optional<std::u16string> newTicketValue;
  if (!SyncEnumEntry(fieldId, value, ticketValue, newTicketValue)) return 0;
  if (!newTicketValue) return 1;
  if (!ticketValues.ReplaceValue(fieldId, *newTicketValue)) return 0;
  WriteStoredValues(ticketValues, displayValues, printer);
  return 1;
}

int CXMLParser::SyncEnumEntry(const std::u16string& fieldId, const std::u16string& value,
                              const std::u16string& ticketValue, std::optional<std::u16string>& newTicketValue) {
  std::u16string owner;
  if (!GetNodeIDByName(value, owner, 0) || !EqualsIgnoringCase(owner, fieldId)) return 0;
  // The entry's id, or the field's own when the value is the field's caption; empty when it has none.
  std::u16string entryId;
  GetParentIDByCaption(value, entryId);
  if (ticketValue.empty() || ticketValue == entryId) return 1;
  // Item values are stored escaped, as the store's own writers put them.
  CXMLString::EscapeEntities(entryId);
  CXMLString::EscapeBackslashes(entryId);
  newTicketValue = std::move(entryId);
  return 1;
}

int CXMLParser::ApplyStoredValues(CXMLString& ticketValues, CXMLString& displayValues) {
  StoredTexts texts(ticketValues, displayValues, printer);
  // An error ends the merge with what it changed so far stored.
  const auto mergeError = [&texts] {
    texts.Flush();
    return kMergeError;
  };
  std::u16string type, metadataType, caption;
  int sovantaFlag = 0;
  int clearFlag = 0;
  IXMLDOMNodePtr field;

  // Every stored value once, as the user left them: drops and re-settings at the end of the text change
  // nothing of the pass, and the placeholders put in below are not values to check.
  std::vector<std::pair<std::u16string, std::u16string>> items;
  if (!displayValues.GetItems(items)) return kMergeError;

  // Placeholders for the user's name and id in the sovanta mode.
  if (useUserName) {
    for (const std::u16string id : {u"_USR", u"_UID"}) {
      sovantaFlag = 0;
      clearFlag = 0;
      if (GetNodeAttrBasedOnFieldID(id, type, metadataType, caption, sovantaFlag, clearFlag, field) != 1) continue;
      if (!sovantaFlag || (clearFlag && !useSovanta) || texts.Displays(id)) continue;
      texts.Set(id, kPlaceholder, kPlaceholder);
    }
  }

  for (auto& item : items) {
    const std::u16string& tag = item.first;
    std::u16string& value = item.second;
    sovantaFlag = 0;
    clearFlag = 0;
    const int found = GetNodeAttrBasedOnFieldID(tag, type, metadataType, caption, sovantaFlag, clearFlag, field);
    if (found == 2) return mergeError();
    if (found != 1) {
      texts.Drop(tag);
      continue;
    }
    bool substituted = false;
    if (useUserName && sovantaFlag && !EqualsIgnoringCase(value, userName)) {
      texts.Remove(tag);
      value = userName;
      substituted = true;
    }
    // A substituted list value takes the id of the first entry captioned with it.
    const auto setChosenEntry = [&] {
      std::u16string entryId;
      GetParentIDByCaption(value, entryId);
      texts.Set(tag, entryId, value);
    };
    if (type == u"text" && metadataType == u"enum") {
      const int listed = ValidateTextValueFromPredefinedList_3(field, value);
      if (listed == 2) return mergeError();
      if (listed == 0) {
        texts.Drop(tag);
      } else if (substituted) {
        setChosenEntry();
      }
    } else if (type == u"text" || type == u"textarea") {
      if (substituted) texts.Set(tag, value, value);
    } else if (type == u"enum") {
      int occurrences = 0;
      if (!CountCaptionsWithText(value, occurrences)) return mergeError();
      bool stays = false;
      if (occurrences == 1) {
        std::optional<std::u16string> newTicketValue;
        stays = SyncEnumEntry(tag, value, texts.TicketValue(tag), newTicketValue) == 1;
        if (stays && newTicketValue) stays = texts.ReplaceTicketValue(tag, *newTicketValue);
      } else if (occurrences > 1) {
        stays = TestCaptionForID(value, texts.TicketValue(tag)) == 1;
      }
      if (substituted) setChosenEntry();
      if (!stays) texts.Drop(tag);
    }
  }

  texts.Flush();

  // Whether input is missing: the first field in document order that needs it decides.
  int fieldCount = 0;
  if (!GetFieldNumbers_3(fieldCount, u"field")) return kMergeError;
  const TagPositions displayedTags(displayValues.GetText());
  for (int position = 0; position < fieldCount; ++position) {
    std::u16string required, dependsField, id, clear, sovanta;
    if (!GetFieldParamByNumber_3(u"field", required, caption, position, dependsField, id, clear, sovanta, type)) {
      return kMergeError;
    }
    const bool missing = EqualsIgnoringCase(clear, u"clear") ||
                         (EqualsIgnoringCase(required, u"always") &&
                          displayedTags.First(id) == std::u16string::npos);
    if (missing) {
      WriteValuesClearedFlag(printer, 1);
      return kInputNeeded;
    }
  }
  WriteValuesClearedFlag(printer, 0);
  return kComplete;
}
