/*
 * Holds the page's two static tables behind spans. One pairs control ids with string ids for
 * SetDialogTexts; the other pairs control ids with help topics for F1 and the context menu.
 */
#include "sheet/user_preferences_tables.h"

#include "sheet/user_preferences_ids.h"

namespace {

// The Templates button and its group share one text, as do the Accounting button and its group.
constexpr DialogTextRow kTextRows[] = {
    {IDC_PREFS_UNITS_GROUP, 3072},      {IDC_PREFS_MILLIMETRE, 3198},      {IDC_PREFS_INCH, 6181},
    {IDC_PREFS_LANGUAGE_GROUP, 6176},   {IDC_PREFS_LANGUAGE_LABEL, 6177},  {IDC_PREFS_TEMPLATES, 3117},
    {IDC_PREFS_ACCOUNTING_GROUP, 3093}, {IDC_PREFS_ACCOUNTING_HINT, 3282}, {IDC_PREFS_TEMPLATES_GROUP, 3117},
    {IDC_PREFS_TEMPLATES_HINT, 3315},   {IDC_PREFS_UPDATE_GROUP, 10201},   {IDC_PREFS_UPDATE_SWITCH, 10205},
    {IDC_PREFS_ACCOUNTING, 3093},       {IDC_PREFS_DEFAULT, 3074},
};

// The hidden controls keep rows without a topic: help on them opens nothing.
constexpr ControlHelpRow kHelpRows[] = {
    {IDC_PREFS_UNITS_GROUP, u"M022749"},     {IDC_PREFS_MILLIMETRE, u"M022749"},
    {IDC_PREFS_INCH, u"M022749"},            {IDC_PREFS_LANGUAGE_GROUP, u"M026323"},
    {IDC_PREFS_LANGUAGE_LABEL, u"M026323"},  {IDC_PREFS_LANGUAGE, u"M026323"},
    {IDC_PREFS_TEMPLATES, u"M026309"},       {IDC_PREFS_TEMPLATES_HINT, u"M026309"},
    {IDC_PREFS_DEFAULT, u"M028595"},         {IDC_PREFS_ACCOUNTING_HINT, u"M026320"},
    {IDC_PREFS_ACCOUNTING, u"M026320"},      {IDC_PREFS_UPDATE_SWITCH, u"M071644"},
    {IDC_PREFS_CONNECT_AS, u""},             {IDC_PREFS_SHOW_CONFLICTS, u""},
};

}  // namespace

// The span covers the whole array, so adding a row needs no count update.
std::span<const DialogTextRow> UserPreferencesTextRows() { return kTextRows; }

std::span<const ControlHelpRow> UserPreferencesHelpRows() { return kHelpRows; }
