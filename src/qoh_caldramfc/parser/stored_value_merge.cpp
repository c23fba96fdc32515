// CXMLParser: the merge of the user's stored accounting values into the loaded definition, and the decision
// whether the user must be asked before the next job.

#include <string>
#include <utility>
#include <vector>

#include "parser/dom_reading.h"
#include "parser/failure_trace.h"
#include "parser/xml_parser.h"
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

// The two stored texts under merge: every change goes to the store at once. A write that fails is not
// reported; the merge goes on with the texts in memory.
class StoredTexts {
 public:
  StoredTexts(CXMLString& ticket, CXMLString& display, HANDLE printer)
      : ticket(ticket), display(display), printer_(printer) {}

  void Write() const { WriteStoredValues(ticket, display, printer_); }
  void Drop(const std::u16string& tag) {
    Remove(tag);
    Write();
  }
  void Remove(const std::u16string& tag) {
    ticket.DeleteItem(tag);
    display.DeleteItem(tag);
  }
  bool Displays(const std::u16string& tag) const {
    std::u16string value;
    return display.GetValue(tag, value);
  }

  CXMLString& ticket;
  CXMLString& display;

 private:
  HANDLE printer_;
};

}  // namespace

int CXMLParser::CountCaptionsWithText(const std::u16string& text, int& count) {
  return GuardedQuery(kCaptionCountLines, 0, [&] {
    const IXMLDOMElementPtr root = Root();
    if (!root) return 0;
    int matches = 0;
    dom_reading::AnyOf(root->selectNodes(u"//caption"), [&](IXMLDOMNode* node) {
      if (dom_reading::NodeTextIs(node, text)) ++matches;
      return false;
    });
    count = matches;
    return 1;
  });
}

int CXMLParser::SyncEnumValueID(const std::u16string& fieldId, const std::u16string& value, CXMLString& ticketValues,
                                const CXMLString& displayValues) {
  std::u16string owner;
  if (!GetNodeIDByName(value, owner, 0) || !EqualsIgnoringCase(owner, fieldId)) return 0;
  // The entry's id, or the field's own when the value is the field's caption; empty when it has none.
  std::u16string entryId;
  GetParentIDByCaption(value, entryId);
  std::u16string ticketValue;
  ticketValues.GetValue(fieldId, ticketValue);
  if (ticketValue.empty() || ticketValue == entryId) return 1;
  // Item values are stored escaped, as the store's own writers put them.
  std::u16string stored = entryId;
  CXMLString::EscapeEntities(stored);
  CXMLString::EscapeBackslashes(stored);
  if (!ticketValues.ReplaceValue(fieldId, stored)) return 0;
  WriteStoredValues(ticketValues, displayValues, printer);
  return 1;
}

int CXMLParser::ApplyStoredValues(CXMLString& ticketValues, CXMLString& displayValues) {
  StoredTexts texts(ticketValues, displayValues, printer);
  std::u16string type, metadataType, caption;
  int sovantaFlag = 0;
  int clearFlag = 0;
  IXMLDOMNodePtr field;

  // Every stored value once, as the user left them: drops and re-settings at the end of the text change
  // nothing of the pass, and the placeholders put in below are not values to check.
  std::vector<std::pair<std::u16string, std::u16string>> items;
  for (std::int32_t index = 0, count = displayValues.CountItems(); index < count; ++index) {
    std::u16string tag, value;
    if (!displayValues.GetItem(tag, value, index)) return kMergeError;
    items.emplace_back(std::move(tag), std::move(value));
  }

  // Placeholders for the user's name and id in the sovanta mode.
  if (useUserName) {
    for (const std::u16string id : {u"_USR", u"_UID"}) {
      sovantaFlag = 0;
      clearFlag = 0;
      if (GetNodeAttrBasedOnFieldID(id, type, metadataType, caption, sovantaFlag, clearFlag, field) != 1) continue;
      if (!sovantaFlag || (clearFlag && !useSovanta) || texts.Displays(id)) continue;
      ticketValues.SetItem(id, kPlaceholder);
      displayValues.SetItem(id, kPlaceholder);
      texts.Write();
    }
  }

  for (auto& item : items) {
    const std::u16string& tag = item.first;
    std::u16string& value = item.second;
    sovantaFlag = 0;
    clearFlag = 0;
    const int found = GetNodeAttrBasedOnFieldID(tag, type, metadataType, caption, sovantaFlag, clearFlag, field);
    if (found == 2) return kMergeError;
    if (found != 1) {
      texts.Drop(tag);
      continue;
    }
    bool substituted = false;
    if (useUserName && sovantaFlag && !EqualsIgnoringCase(value, userName)) {
      texts.Remove(tag);
      texts.Write();
      value = userName;
      substituted = true;
    }
    // A substituted list value takes the id of the first entry captioned with it.
    const auto setChosenEntry = [&] {
      displayValues.SetItem(tag, value);
      std::u16string entryId;
      GetParentIDByCaption(value, entryId);
      ticketValues.SetItem(tag, entryId);
      texts.Write();
    };
    if (type == u"text" && metadataType == u"enum") {
      const int listed = ValidateTextValueFromPredefinedList_3(field, value);
      if (listed == 2) return kMergeError;
      if (listed == 0) {
        texts.Drop(tag);
      } else if (substituted) {
        setChosenEntry();
      }
    } else if (type == u"text" || type == u"textarea") {
      if (substituted) {
        displayValues.SetItem(tag, value);
        ticketValues.SetItem(tag, value);
        texts.Write();
      }
    } else if (type == u"enum") {
      int occurrences = 0;
      if (!CountCaptionsWithText(value, occurrences)) return kMergeError;
      bool stays = false;
      if (occurrences == 1) {
        stays = SyncEnumValueID(tag, value, ticketValues, displayValues) == 1;
      } else if (occurrences > 1) {
        std::u16string ticketValue;
        ticketValues.GetValue(tag, ticketValue);
        stays = TestCaptionForID(value, ticketValue) == 1;
      }
      if (substituted) setChosenEntry();
      if (!stays) texts.Drop(tag);
    }
  }

  // Whether input is missing: the first field in document order that needs it decides.
  int fieldCount = 0;
  if (!GetFieldNumbers_3(fieldCount, u"field")) return kMergeError;
  for (int position = 0; position < fieldCount; ++position) {
    std::u16string required, dependsField, id, clear, sovanta;
    if (!GetFieldParamByNumber_3(u"field", required, caption, position, dependsField, id, clear, sovanta, type)) {
      return kMergeError;
    }
    const bool missing = EqualsIgnoringCase(clear, u"clear") ||
                         (EqualsIgnoringCase(required, u"always") &&
                          displayValues.GetText().find(u"<" + id + u">") == std::u16string::npos);
    if (missing) {
      WriteValuesClearedFlag(printer, 1);
      return kInputNeeded;
    }
  }
  WriteValuesClearedFlag(printer, 0);
  return kComplete;
}
