#pragma once
// CXMLParser: the accounting DLL's one gateway to XML. It holds a text (an accounting field definition or a
// queue answer), loads it into an "Msxml2.DOMDocument", answers the queries of the field model and the queue
// parsers, and saves the loaded document as the definition cache.
//
// Queries never build a pattern from a text the caller supplies (a caption, an id, a code, a depends value):
// a fixed pattern or a walk over the children selects the candidates and their text is compared here,
// exactly and case-sensitively. Patterns the program passes itself (element names, short paths) go to the
// document unchanged, as "//%s", "./%s" and "@%s". The text of a node is the value of its first child.
//
// Used on the thread that loaded it: each successful InitParser holds one COM initialisation of that thread
// until ReleaseParser. No method lets an exception out: failures write a debug line and give the method's
// failure result.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/wintypes.h"
#include "parser/queue_setting_groups.h"
#include "queue_records.h"
#include "xml/msxml2.h"

class CXMLString;
class FieldIndex;

// How TestTextValueFromPredefinedList_3 compares a value with a list's entries.
enum MatchBy { byId, byCaption };

class CXMLParser {
 public:
  CXMLParser();
  explicit CXMLParser(const std::u16string& text);
  virtual ~CXMLParser();
  CXMLParser(const CXMLParser&) = delete;
  CXMLParser& operator=(const CXMLParser&) = delete;

  void SetXMLText(const std::u16string& text);
  // Keeps the user name only when `useUserNameFlag` is set.
  void SetUserContext(const std::u16string& name, int useUserNameFlag, int useSovantaFlag);

  // Loads the file at `filePath`, or, without one, `xmlText` with its DOCTYPE cut out. 1 loaded, 0 failed
  // (reported as the two reporting flags say).
  int InitParser(std::u16string_view filePath = {});
  // Drops the document and gives back the COM initialisations this instance still holds.
  void ReleaseParser();

  // ---- Document access --------------------------------------------------------------------------------
  // 1 with the number of elements matching "//pattern"; 0 without a document.
  int GetFieldNumbers_3(int& count, const std::u16string& pattern);
  int GetFieldNumbers(int& count, const std::u16string& pattern);
  // 1 with the parent of the first `caption` element whose text is `caption`; 0 (node untouched) otherwise.
  int GetParentOfCaptionNodeByName_3(const std::u16string& caption, IXMLDOMNodePtr& node);
  int GetParentOfCaptionNodeByName(const std::u16string& caption, IXMLDOMNodePtr& node);
  // 1 with the entries (metadata/enumeration/enumvalue) of every field captioned `caption`, in document
  // order, and their number (also none); 0 without a document.
  int GetListOfNodes_3(const std::u16string& caption, IXMLDOMNodeListPtr& list, int& count);
  // 1 when a field is captioned `caption` and any hashtable of the document holds `code`; 0 when not; 2
  // without a document.
  int GetHashFromValue_3(const std::u16string& caption, const std::u16string& code);
  // 1 when a field captioned `caption` has an entry whose id or caption is `value`; 0 when not; 2 without a
  // document.
  int TestTextValueFromPredefinedList_3(const std::u16string& caption, const std::u16string& value,
                                        MatchBy matchBy);
  // 1 when the field node has an entry captioned `caption`; 0 when not; 2 without a node.
  int ValidateTextValueFromPredefinedList_3(IXMLDOMNodePtr fieldNode, const std::u16string& caption);
  // 1 with the attribute's value (an empty one included) on the first element matching "//pattern"; 0 and
  // an empty value otherwise.
  int GetAttributeValues_3(const std::u16string& pattern, const std::u16string& attributeName,
                           std::u16string& value);
  // The attribute's text: 1 with it; a missing attribute 1 with an empty value when not mandatory, 0 when
  // mandatory; an empty attribute (it has no text) 0. The value is emptied first.
  int GetAttributeFromNode(IXMLDOMNodePtr node, const std::u16string& attributeName, int mandatory,
                           std::u16string& value);
  // 1 with the text of the node's first match of "./pattern"; 0 and an empty value otherwise.
  int GetNodeValueFromNode(IXMLDOMNodePtr node, const std::u16string& pattern, std::u16string& value);
  // 1 with the text of the first element matching "//pattern"; 0 and an empty value otherwise.
  int GetNodeValue_3(const std::u16string& pattern, std::u16string& value);
  // 1 with the enumeration of the field found by caption whose dependsvalue is `dependsValue`; 0 and a null
  // node otherwise.
  int GetAllEnumDependsvalue_3(const std::u16string& caption, const std::u16string& dependsValue,
                               IXMLDOMNodePtr& node);
  // 1 with the id of the first field holding a caption `caption` at any depth (the id attribute's child at
  // `index`); 0 (id untouched) otherwise.
  int GetNodeIDByName(const std::u16string& caption, std::u16string& id, int index);
  // 1 with the caption text of the list's entry at `index`; 0 (caption untouched) otherwise.
  int GetValueForNode_3(IXMLDOMNodeListPtr list, int index, std::u16string& caption);

  // ---- Field model ------------------------------------------------------------------------------------
  // 1 with the id of the list's entry at `position`; 0 (id untouched) otherwise.
  int GetIDForNode_3(IXMLDOMNodeListPtr list, int position, std::u16string& id);
  // 1 with the text of the first code of id `codeId` in the hashtables of the fields captioned `caption`; 2
  // otherwise.
  int GetHashFromValue_3(const std::u16string& caption, std::u16string& code, const std::u16string& codeId);
  // 1 with the text of the element at `position` among those matching "//pattern"; 0 (text untouched)
  // otherwise.
  int GetValueForNodeByNumber(int position, const std::u16string& pattern, std::u16string& text);
  // 1 with the attribute's value (an empty one included) on the first element matching "//pattern"; 0
  // (value untouched) otherwise.
  int GetAttributeForNode(const std::u16string& pattern, const std::u16string& attributeName,
                          std::u16string& value);
  // 1 with the field at `position` among its siblings named `elementName`: its caption and attributes,
  // read in the order caption, required, dependsfield, id, clear, sovanta, type; 0 at the first that fails,
  // the outputs after it untouched.
  int GetFieldParamByNumber_3(const std::u16string& elementName, std::u16string& required, std::u16string& caption,
                              int position, std::u16string& dependsField, std::u16string& id,
                              std::u16string& clear, std::u16string& sovanta, std::u16string& type);
  // 1 with the asked items of the field found by caption; an output preset to exactly "N" is not asked. 0 at
  // the first that fails.
  int GetFieldValueByName_3(const std::u16string& caption, std::u16string& type, std::u16string& id,
                            std::u16string& metadataType, std::u16string& dependsField, std::u16string& clear,
                            std::u16string& sovanta);
  // 1 with the number of entries of the enumeration for `dependsValue`; 0 otherwise.
  int GetNumberOfDependsValue_3(const std::u16string& caption, const std::u16string& dependsValue, int& count);
  // 1 with the caption and id of that enumeration's entry at `position`; 0 otherwise.
  int GetEnumDependsValueFromIndex_3(const std::u16string& caption, const std::u16string& dependsValue,
                                     int position, std::u16string& entryCaption, std::u16string& entryId);
  // The first field whose id is `fieldId`: 1 with its type, metadata type, caption, flags and element; 0 not
  // found or incomplete; 2 without a document.
  int GetNodeAttrBasedOnFieldID(const std::u16string& fieldId, std::u16string& type, std::u16string& metadataType,
                                std::u16string& caption, int& sovantaFlag, int& clearFlag, IXMLDOMNodePtr& field);
  // 1 when no field is always required; 0 when one is.
  int TestNoAlwaysRequiredField();
  // 1 when an element captioned `text` carries `id`; 0 when none does or one before it has no id.
  int TestCaptionForID(const std::u16string& text, const std::u16string& id);
  // 1 with the id of the element carrying the first caption `caption`; 2 otherwise.
  int GetParentIDByCaption(const std::u16string& caption, std::u16string& id);
  // 1 with every element named `elementName` and their number; 0 without a document.
  int GetFieldListAndNumbers_3(int& count, const std::u16string& elementName, IXMLDOMNodeListPtr& list);

  // ---- Stored-value merge ------------------------------------------------------------------------------
  // Reconciles the user's stored ticket and display values (changed in place, and written to the printer's
  // store once the pass over them ends) with the loaded document under the user context, then decides whether the user
  // must be asked: 0 input needed, 1 complete (the values-missing flag written as 1 and 0), 2 the document
  // cannot answer (the flag untouched).
  int ApplyStoredValues(CXMLString& ticketValues, CXMLString& displayValues);
  // For a display value that is the document's only caption of that text: 1 when it lies in the field
  // `fieldId` (without regard to case), the ticket value then made the entry's id (and both texts written)
  // unless it is empty or already that; 0 when it lies elsewhere or the ticket value cannot be replaced.
  int SyncEnumValueID(const std::u16string& fieldId, const std::u16string& value, CXMLString& ticketValues,
                      const CXMLString& displayValues);

  // ---- Queue documents (queue_caps_parse.cpp, queue_info_parse.cpp, queue_lists.cpp) --------------------
  // Refreshes `caps.status`, then reads every capability of a document whose QueueVersion is new: -1 the
  // version is the record's, 1 no QueueVersion (both with the capabilities untouched), else ParseQueueInfo's
  // answer. Members the document does not supply keep their values; the media and size arrays that a new
  // list replaces are freed (LocalFree), and the owner frees the last ones.
  int ParseQueueCaps(QueueCapsInfo& caps);
  // The queue's names, held flag and status: 6 when a status was read, 0 when not.
  int ParseQueueInfo(QueueStatusInfo& status);

  // ---- Queue setting readers (queue_setting_readers.cpp); setting ids are the program's own -----------
  // 0 or 1 with what the setting holds; the setting is usable when the answer is 1 and it is present.
  int ReadSetting(std::u16string_view settingId, SettingProbe& probe);
  // Fill the group as far as the setting allows; answer 1. Codes beyond the list's room are dropped.
  int ReadEnumSetting(std::u16string_view settingId, EnumSettingGroup group, EnumStart start = EnumStart::kAsHeld);
  int ReadDoubleSetting(std::u16string_view settingId, RangeSettingGroup<double> group);
  int ReadIntegerSetting(std::u16string_view settingId, RangeSettingGroup<std::int32_t> group);
  // 1 with the range of the setting's first range element (all 0 from an empty bound on); 0 when a bound is
  // missing.
  int ReadDoubleRange(std::u16string_view settingId, double& minimum, double& maximum);
  int ReadIntegerRange(std::u16string_view settingId, std::int32_t& minimum, std::int32_t& maximum);
  // The same for the IntegerRange of the setting's Enumeration that `predicate` ("[...]") chooses, with the
  // enumeration's default.
  int ReadEnumerationRange(std::u16string_view settingId, std::u16string_view predicate, std::int32_t& minimum,
                           std::int32_t& maximum, std::int32_t& defaultValue);

  // ---- Saving -----------------------------------------------------------------------------------------
  // Saves the document to `savePath`: 400 saved, 300 access denied, 2 otherwise.
  int WriteXMLOnDisk();
  // Saves to the printer's cache path and records it with the time: 1 saved, 0 not.
  int SaveToCache();
  // Saves to `path`; when there is none or access is denied, lets the user choose a folder for the cache
  // instead. 0 only when the user cancels that choice.
  int SaveAs(const std::u16string& path);

  std::u16string xmlText;
  IXMLDOMDocumentPtr document;
  int language = 0;
  HANDLE printer = nullptr;
  std::u16string savePath;
  // Whether a failed load is reported at all, and whether by the error dialog (else a message box).
  int reportLoadErrors = 0;
  int reportByErrorDialog = 0;
  int useUserName = 0;
  int useSovanta = 0;
  std::u16string userName;

 private:
  // SyncEnumValueID's answer with the tag's ticket value already read, the texts left to the caller: when it
  // is 1 and the ticket value must become the entry's id, `newTicketValue` is that id as it is stored
  // (escaped), for CXMLString::ReplaceValue; a failed replacement makes the answer 0.
  int SyncEnumEntry(const std::u16string& fieldId, const std::u16string& value, const std::u16string& ticketValue,
                    std::optional<std::u16string>& newTicketValue);
  // The root element of the loaded document, or null.
  IXMLDOMElementPtr Root() const;
  // The loaded document's field index, made at its first use and kept while the document is the same; null
  // without a root element. Throws as the DOM calls do.
  const FieldIndex* Fields();
  void ReportLoadFailure(bool notCreatedOrThrown) const;
  // 1 with the number of caption elements of the document whose text is `text`; 0 when it cannot be taken.
  int CountCaptionsWithText(const std::u16string& text, int& count);

  // Calls `visit` with the text of each element matching "//pattern" that has one, in document order; 1 when
  // the selection was made.
  int VisitMatchTexts(const std::u16string& pattern, const std::function<void(const std::u16string&)>& visit);
  // Calls `read` with the element; 1 when it answered true.
  int ReadElement(IXMLDOMNode* element, const std::function<bool(IXMLDOMNode*)>& read);
  // Calls `visit` with each position below `limit` and the `entry` child there, as "list/entry[position]"
  // picks them: at each position the entry of the first list that has one there. The entries are walked, not
  // gathered, so a document of many costs no memory for them. 1 when the selection was made.
  int VisitEntriesByPosition(const std::u16string& list, const std::u16string& entry, int limit,
                             const std::function<void(IXMLDOMNode*)>& visit);
  // The setting's enumerated codes from its allowed values (ReadEnumSetting's loop).
  void StoreAllowedCodes(std::u16string_view settingId, EnumSettingGroup group);
  // The readers of ParseQueueCaps, each answering 1.
  int ReadFolderPresence(QueueCapsInfo& caps);
  int ReadFinishingUnits(QueueCapsInfo& caps);
  int ReadPhysicalMargins(QueueCapsInfo& caps);
  int ReadMediaList(QueueCapsInfo& caps);
  int ReadStandardSizes(QueueCapsInfo& caps);
  int ReadBindingEdgeWidth(QueueCapsInfo& caps);
  int ReadResolutions(QueueCapsInfo& caps);
  // The code of the setting's default value; 0 when it has none that CapabilityValueTable knows.
  std::int32_t DefaultValueCode(std::u16string_view settingId);

  // Successful CoInitialize calls of this instance not yet given back.
  unsigned heldComInitializations_ = 0;
  std::unique_ptr<FieldIndex> fieldIndex_;
};
