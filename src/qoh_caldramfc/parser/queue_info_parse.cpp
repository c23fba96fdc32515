// CXMLParser::ParseQueueInfo: the queue's names, held flag and status from a queue document.

#include "fixed_text_field.h"
#include "parser/xml_parser.h"
#include "store/queue_tables.h"

namespace {

// The code of a status that the document does not name, or names unknown to the table.
constexpr std::int32_t kServerErrorStatus = 5;
constexpr int kStatusRead = 6;
constexpr int kNoStatus = 0;

}  // namespace

int CXMLParser::ParseQueueInfo(QueueStatusInfo& status) {
  status.statusCode = kServerErrorStatus;
  status.held = 0;
  std::u16string text;
  // Any text but "false" holds the queue, "FALSE" included.
  if (GetNodeValue_3(u"Held", text) && text != u"false") status.held = 1;
  const struct {
    const char16_t* pattern;
    const char16_t* attribute;  // null: the element's own text
    char16_t (&field)[kQueueTextUnits];
  } texts[] = {
      {u"Queue", u"FriendlyName", status.queueName},
      {u"QueueDescription/Description", nullptr, status.queueDescription},
      {u"PrinterList/Printer", u"PrinterModel", status.printerModel},
      {u"PrinterList/Printer", u"FriendlyName", status.printerName},
      {u"PrinterList/Printer/Description", nullptr, status.printerDescription},
      {u"PrinterList/Printer/Location", nullptr, status.printerLocation},
  };
  for (const auto& entry : texts) {
    const int read = entry.attribute ? GetAttributeForNode(entry.pattern, entry.attribute, text)
                                     : GetNodeValue_3(entry.pattern, text);
    if (read) CopyIntoField(entry.field, text);
  }
  if (!GetNodeValue_3(u"QueueStatus/Status", text)) return kNoStatus;
  LookupStatusReason(StatusReasonTable, text, status.statusCode);
  return kStatusRead;
}
