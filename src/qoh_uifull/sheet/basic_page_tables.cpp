/*
 * Holds the Basic page's two fixed tables and hands them out as spans: one pairs each control with
 * the text id the page writes into it, the other pairs controls with their help topics for the
 * help display calls. BasicPageTextId lets the printer description replace the text of one
 * control, so callers must pass every text row through it rather than read textId directly.
 */
#include "sheet/basic_page_tables.h"

#include <iterator>

#include "sheet/basic_page_ids.h"

namespace {

// ShowTranslatedControlesName walks these rows front to back and sets each control's window text;
// a control the dialog lacks is skipped there.
constexpr DialogTextRow kTextRows[] = {
    {IDC_BASIC_PAGE_SIZE_LABEL, 6190},  {IDC_BASIC_CUSTOM_SIZE, 6194},    {IDC_BASIC_PORTRAIT, 6192},
    {IDC_BASIC_LANDSCAPE, 6193},        {IDC_BASIC_PRINTED_AREA, 6400},   {IDC_BASIC_MEDIA_GROUP, 6184},
    {IDC_BASIC_MEDIA_SOURCE_LABEL, 6185}, {IDC_BASIC_MEDIA_TYPE_LABEL, 6186}, {IDC_BASIC_JOB_GROUP, 6440},
    {IDC_BASIC_COLLATE, 6183},          {IDC_BASIC_TO_INBOX, 4010},       {IDC_BASIC_CUT_SIZE, 3094},
    {IDC_BASIC_PRINTER_INFO_LABEL, 3184}, {IDC_BASIC_REFRESH, 3203},      {IDC_BASIC_DEFAULTS, 3074},
    {IDC_BASIC_COPIES_LABEL, 6182},     {IDC_BASIC_PAGE_ORDER_LABEL, 6501}, {IDC_BASIC_PARKBOX_GROUP, 6437},
    {IDC_BASIC_OPEN_PARKBOX, 6439},     {IDC_BASIC_DIRECT_PRINT, 6438},
};

// Several controls share a topic (the copies label, field, collate box and both copies pictures;
// the printer information label and the tree), so help on any of them opens the same topic.
constexpr ControlHelpRow kHelpRows[] = {
    {IDC_BASIC_MEDIA_SOURCE, u"M026273"},  {IDC_BASIC_MEDIA_TYPE, u"M026271"},
    {IDC_BASIC_PRINTER_INFO_LABEL, u"M026304"}, {IDC_BASIC_PAGE_SIZE, u"M026302"},
    {IDC_BASIC_PORTRAIT, u"M064575"},      {IDC_BASIC_TREE, u"M026304"},
    {IDC_BASIC_COPIES, u"M026283"},        {IDC_BASIC_LANDSCAPE, u"M064575"},
    {IDC_BASIC_EXPAND_ALL, u"M026318"},    {IDC_BASIC_COLLATE, u"M026283"},
    {IDC_BASIC_TO_INBOX, u"M022779"},      {IDC_BASIC_COLLAPSE_ALL, u"M026317"},
    {IDC_BASIC_COPIES_LABEL, u"M026283"},  {IDC_BASIC_DEFAULTS, u"M028595"},
    {IDC_BASIC_REFRESH, u"M075066"},       {IDC_BASIC_COPIES_PICTURE_1, u"M026283"},
    {IDC_BASIC_CUSTOM_SIZE, u"M026263"},   {IDC_BASIC_PAGE_ORDER, u"M094530"},
    {IDC_BASIC_COPIES_PICTURE_2, u"M026283"}, {IDC_BASIC_CUT_SIZE, u"M026284"},
    {IDC_BASIC_PARKBOX_GROUP, u""},        {IDC_BASIC_PRINTED_AREA, u"M095161"},
    {IDC_BASIC_PARK_NAME, u""},            {IDC_BASIC_OPEN_PARKBOX, u"M095136"},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const DialogTextRow> BasicPageTextRows() { return kTextRows; }

std::int32_t BasicPageTextId(const DialogTextRow& row, const PrinterDescription& description) {
  // Only the one control named by InboxCtrlID is swapped: with InboxCtrlID equal to
  // IDC_BASIC_TO_INBOX, that row yields InboxTradID instead of 4010 and every other row keeps its
  // own id.
  return row.controlId == description.InboxCtrlID ? description.InboxTradID : row.textId;
}

std::span<const ControlHelpRow> BasicPageHelpRows() { return kHelpRows; }
