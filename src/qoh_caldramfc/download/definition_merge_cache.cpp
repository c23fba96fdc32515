// CSendHTTPRequest: the job-time merge of the user's stored values into the definition, and the caching of a
// downloaded definition.

#include <string>

#include "download/definition_query.h"
#include "download/send_http_request.h"
#include "settings/xml_string.h"
#include "store/accounting_store.h"
#include "store/definition_cache.h"

int CSendHTTPRequest::MergeStoredValues() {
  std::u16string ticketValues;
  std::u16string displayValues;
  const bool stored = ReadStoredValues(printer, ticketValues, displayValues) == 0;
  CXMLString ticketStore;
  CXMLString displayStore;
  displayStore.SetText(displayValues);
  if (stored) ticketStore.SetText(ticketValues);
  return AskDefinition(*this, 0, [&](CXMLParser& parser) {
    if (stored) {
      parser.SetUserContext(userName, useUserName, mergeFlag);
      return parser.ApplyStoredValues(ticketStore, displayStore);
    }
    // Without stored values the merge only puts the placeholders in, and the document alone decides.
    if (useUserName) {
      parser.SetUserContext(userName, useUserName, mergeFlag);
      CXMLString emptyTicket;
      CXMLString emptyDisplay;
      parser.ApplyStoredValues(emptyTicket, emptyDisplay);
    }
    return parser.TestNoAlwaysRequiredField();
  });
}

void CSendHTTPRequest::CacheDefinition() {
  AskDefinition(*this, 0, [this](CXMLParser& parser) {
    if (parser.SaveToCache()) WriteRawDefinitionCopy(printer, rawText, language);
    return 0;
  });
}
