#include "flow/job_parameters.h"

#include <algorithm>

#include "base/strings.h"
#include "definition/plotter_definition.h"

namespace {

constexpr std::size_t kNumberChars = 15;

// Where the value of "<tag>" begins, or npos.
std::size_t FindValue(std::u16string_view text, char16_t tag) {
  const char16_t open[] = {u'<', tag, u'>'};
  const std::size_t at = text.find(std::u16string_view(open, 3));
  return at == std::u16string_view::npos ? at : at + 3;
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A text field into another, reading the source no further than its own end.
template <std::size_t N, std::size_t M>
void CopyTextField(char16_t (&field)[N], const char16_t (&source)[M]) {
  const std::size_t length = std::find(source, source + M, u'\0') - source;
  SetTextField(field, std::u16string_view(source, length));
}

}  // namespace

std::u16string DecodeParameterEntities(std::u16string_view text) {
  std::u16string decoded(text);
  ReplaceAll(decoded, u"&lt;", u"<");
  ReplaceAll(decoded, u"&amp;", u"&");
  return decoded;
}

std::u16string LowerParameterString(std::u16string_view stored) {
  std::u16string text(stored);
  for (char16_t& c : text) c = static_cast<char16_t>(c - 1);
  return text;
}

int GetJobParameterText(std::u16string_view text, char16_t tag, char16_t* destination, std::size_t capacity) {
  const std::size_t begin = FindValue(text, tag);
  if (begin == std::u16string_view::npos) return 0;
  const std::size_t end = text.find(u'<', begin);
  if (end == std::u16string_view::npos || capacity == 0) return 1;
  const std::u16string value = DecodeParameterEntities(text.substr(begin, end - begin));
  const std::size_t length = std::min(value.size(), capacity - 1);
  std::copy_n(value.begin(), length, destination);
  std::fill(destination + length, destination + capacity, u'\0');
  return 1;
}

int GetJobParameterNumber(std::u16string_view text, char16_t tag, std::int32_t* destination) {
  const std::size_t begin = FindValue(text, tag);
  if (begin == std::u16string_view::npos) return 0;
  const std::size_t end = text.find(u'<', begin);
  if (end == std::u16string_view::npos) return 0;
  std::u16string digits(text.substr(begin, std::min(end - begin, kNumberChars)));
  *destination = _wtoi(digits.c_str());
  return 1;
}

void SkipJobParameterTag(std::u16string_view text, std::size_t* position, char16_t tag) {
  const char16_t close[] = {u'<', u'/', tag, u'>'};
  const std::size_t at = text.find(std::u16string_view(close, 4), *position);
  if (at != std::u16string_view::npos) *position = at + 4;
}

std::optional<std::u16string> ApplyJobParameters(PDEV* pdev, std::u16string_view text) {
  DriverDevMode& devmode = pdev->DevMode;
  PlotterDefinition& definition = *pdev->Definition;
  if (definition.JobInfoInDevMode == 0) {
    GetJobParameterText(text, u'A', devmode.UserName);
    GetJobParameterText(text, u'A', devmode.ParkName);
    GetJobParameterNumber(text, u'2', &devmode.AccountingChoice);
    std::int32_t accounting_mode = 0;
    if (GetJobParameterNumber(text, u'3', &accounting_mode))
      devmode.NumJobs = static_cast<std::uint16_t>(accounting_mode);
    GetJobParameterNumber(text, u'4', &devmode.JobValue4);
    GetJobParameterText(text, u'5', devmode.UserID);
    GetJobParameterText(text, u'6', devmode.AccountID);
    std::int32_t caldra_id = 0;
    if (GetJobParameterNumber(text, u'7', &caldra_id)) devmode.CaldraID = static_cast<std::uint32_t>(caldra_id);
    GetJobParameterText(text, u'8', devmode.TruncDocName);
    GetJobParameterNumber(text, u'9', &devmode.JobValue9);
    return std::nullopt;
  }
  std::size_t position = 0;
  if (IsBackchannelModel(definition.ModelCode)) {
    GetJobParameterNumber(text, u'B', &definition.BackchannelValueB);
    SkipJobParameterTag(text, &position, u'B');
    GetJobParameterNumber(text.substr(position), u'C', &definition.BackchannelValueA);
    SkipJobParameterTag(text, &position, u'C');
  }
  if (GetJobParameterText(text.substr(position), u'A', devmode.UserName))
    CopyTextField(devmode.ParkName, devmode.UserName);
  SkipJobParameterTag(text, &position, u'A');
  return DecodeParameterEntities(text.substr(position));
}
