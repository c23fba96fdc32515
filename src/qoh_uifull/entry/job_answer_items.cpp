#include "entry/job_answer_items.h"

#include <cstring>
#include <string_view>

#include "entry/accounting_text.h"
#include "entry/job_parameter_items.h"
#include "entry/print_services.h"
#include "settings/definition_keys.h"
#include "settings/version_text.h"

namespace {

constexpr LONG kStateNotReported = 3;
constexpr std::u16string_view kColorFeelVersion = u"11.6.2.0";

bool ReadsBackchannelItems(std::int32_t modelCode) {
  return modelCode == 18 || modelCode == 26 || modelCode == 28 || modelCode == 29 || modelCode == 30;
}

// A text field of the DEVMODE or the answer, read no further than its own end.
template <std::size_t N>
std::u16string_view Field(const char16_t (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != u'\0') ++length;
  return std::u16string_view(field, length);
}

template <std::size_t N, std::size_t M>
void AddWhenDifferent(std::u16string& text, char16_t tag, const char16_t (&value)[N], const char16_t (&current)[M]) {
  if (Field(value) != Field(current)) AppendTaggedItem(text, tag, Field(value));
}

void AddAnswerKind(std::u16string& text, std::uint16_t numJobs, std::uint32_t kind) {
  if (numJobs != kind) AppendTaggedIntItem(text, u'3', static_cast<std::int32_t>(kind));
}

}  // namespace

void AddBackchannelJobTags(HANDLE printer, const DriverDevMode& copy, std::u16string& text) {
  const std::int32_t modelCode = ReadModelCode(printer);
  LONG margin = 0;
  const int state = GetBackChannelDefinedValues(printer, &margin);
  if (state != kStateNotReported) AppendTaggedIntItem(text, u'B', state);
  if (ReadsBackchannelItems(modelCode)) AppendTaggedIntItem(text, u'C', copy.PresBord ? 0 : margin);
}

int ApplyJobAnswer(const DriverDevMode& copy, std::u16string& text, const JobHandoffAnswer* answer, int keep,
                   int state, HANDLE printer) {
  if (!answer) {
    if (state == kJobInfoNone && copy.AccountingChoice != 0) {
      AppendTaggedIntItem(text, u'2', 0);
      AppendTaggedIntItem(text, u'3', 0);
    }
    return kKeepJob;
  }
  if (keep == 0) return kCancelJob;
  if (state == kJobInfoInDevMode) {
    // The accounting text is no item of its own, yet it is read with the same entities.
    text += EscapeParameterEntities(BuildAccountingText(printer));
    return kKeepJob;
  }
  if (answer->kind == kAnswerUserAccount) {
    AddWhenDifferent(text, u'5', answer->userId, copy.UserID);
    AddWhenDifferent(text, u'6', answer->accountId, copy.AccountID);
    AddWhenDifferent(text, u'1', answer->userName, copy.UserName);
    AddAnswerKind(text, copy.NumJobs, kAnswerUserAccount);
  } else if (answer->kind == kAnswerCaldra) {
    AddAnswerKind(text, copy.NumJobs, kAnswerCaldra);
    AddWhenDifferent(text, u'8', answer->truncDocName, copy.TruncDocName);
    if (answer->caldraId != copy.CaldraID) AppendTaggedIntItem(text, u'7', static_cast<std::int32_t>(answer->caldraId));
  } else {
    AddAnswerKind(text, copy.NumJobs, kAnswerNone);
  }
  if (copy.AccountingChoice == 0) AppendTaggedIntItem(text, u'2', 1);
  return kKeepJob;
}

void AddColorFeelItem(const DriverDevMode& copy, std::u16string& text, HANDLE printer) {
  if (copy.ColFeelAv != 0) {
    const std::u16string_view version = Field(copy.ControllerVersion);
    const std::int32_t value = version.empty() ? 1 : (IsVersionAtLeast(kColorFeelVersion, version, printer) ? 1 : 0);
    if (value != copy.JobValue9) AppendTaggedIntItem(text, u'9', value);
  } else if (copy.JobValue9 != 0) {
    AppendTaggedIntItem(text, u'9', 0);
  }
}
