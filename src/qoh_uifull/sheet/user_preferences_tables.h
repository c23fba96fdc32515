#pragma once
// The User preferences page's tables: the text of each control, the help topic of each control and of the
// page, and the texts of its lists and boxes.

#include <cstdint>
#include <span>

#include "entry/help_display.h"
#include "sheet/dialog_texts.h"

// The page's caption and its control texts, in the order the page sets them.
inline constexpr std::int32_t kUserPreferencesCaptionText = 3216;
std::span<const DialogTextRow> UserPreferencesTextRows();

std::span<const ControlHelpRow> UserPreferencesHelpRows();

// The topic of the page's Help button.
inline constexpr char16_t kUserPreferencesHelpTopic[] = u"M064151";

// The language list's item for language index i shows text kFirstLanguageNameText + i.
inline constexpr std::int32_t kFirstLanguageNameText = 6142;

// The box shown when the advanced accounting query fails on model code 12, with its caption.
inline constexpr std::int32_t kAdvancedAccountingFailedText = 3215;
inline constexpr std::int32_t kAccountingFailedCaptionText = 11000;
