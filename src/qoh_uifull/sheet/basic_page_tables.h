#pragma once
// The Basic page's tables: the text of each control, the help topic of each control and of the page.

#include <cstdint>
#include <span>

#include "entry/help_display.h"
#include "settings/printer_description.h"
#include "sheet/dialog_texts.h"

// The rows in the order the page sets them.
std::span<const DialogTextRow> BasicPageTextRows();

// A row's text id: a printer whose description names the row's control (`InboxCtrlID`) gives that
// control the text `InboxTradID` instead.
std::int32_t BasicPageTextId(const DialogTextRow& row, const PrinterDescription& description);

std::span<const ControlHelpRow> BasicPageHelpRows();

// The topic of the page's Help button.
inline constexpr char16_t kBasicPageHelpTopic[] = u"M059560";

// Texts of the page order combo, in item order: front to back, back to front.
inline constexpr std::int32_t kFrontToBackText = 6502;
inline constexpr std::int32_t kBackToFrontText = 6503;

// Message shown when a refreshed list no longer offers the chosen media, with its caption.
inline constexpr std::int32_t kMediaUnavailableText = 6442;
inline constexpr std::int32_t kWarningCaptionText = 11000;
