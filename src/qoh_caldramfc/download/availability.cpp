// CSendHTTPRequest: the availability answers of the definition and how it wants the values submitted.

#include <algorithm>
#include <string>

#include "base/time.h"
#include "download/definition_query.h"
#include "download/send_http_request.h"
#include "store/accounting_store.h"

namespace {

// CheckAvailability's answers.
constexpr int kDecided = 0;
constexpr int kInvalidContent = 1;
constexpr int kDownloadFailed = 3;
constexpr int kNoConnection = 4;

// Submission modes.
constexpr int kNoSubmission = 0;
// Also GetSubmissionMode's answer when the definition does not load.
constexpr int kSameFile = 1;
constexpr int kSeparateFile = 2;

// The `supported` words of the first elements of the two submission forms (empty when missing).
struct SubmissionWords {
  bool hasSameFile = false;
  bool hasSeparateFile = false;
  std::u16string sameFile;
  std::u16string separateFile;
  bool both() const { return hasSameFile && hasSeparateFile; }
};

SubmissionWords ReadSubmissionWords(CXMLParser& parser) {
  SubmissionWords words;
  // Each flag is what the attribute lookup returned for its element.
  words.hasSameFile = parser.GetAttributeValues_3(u"insamefile", u"supported", words.sameFile);
  words.hasSeparateFile = parser.GetAttributeValues_3(u"inseparatefile", u"supported", words.separateFile);
  return words;
}

// Copies at most kCaldraTextUnits - 1 units, up to the source's terminator, and zero-fills the
// rest, so the target always ends with a terminator.
void CopyText(char16_t (&target)[kCaldraTextUnits], const char16_t* source) {
  const std::u16string_view text(source, std::char_traits<char16_t>::length(source));
  const std::size_t length = std::min(text.size(), kCaldraTextUnits - 1);
  std::copy_n(text.data(), length, target);
  std::fill(target + length, target + kCaldraTextUnits, u'\0');
}

template <std::size_t units>
bool IsEmpty(const char16_t (&text)[units]) {
  return text[0] == u'\0';
}

}  // namespace

void CSendHTTPRequest::SetAvailInfo(const CaldraAvailInfo& info) {
  request = info.request;
  available = info.available;
  required = info.required;
  // The caller's texts may lack their terminator: they are read within their units.
  char16_t bounded[kCaldraTextUnits + 1] = {};
  std::copy_n(info.time, kCaldraTextUnits, bounded);
  CopyText(time, bounded);
  std::copy_n(info.date, kCaldraTextUnits, bounded);
  CopyText(date, bounded);
}

void CSendHTTPRequest::StampNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // The cache time stamp holds both: "hh:mm:ss##mm/dd/yy".
  const std::u16string stamp = CacheTimestampText(now);
  // The time comes before the separator and the date after it.
  const std::size_t separator = stamp.find(u"##");
  CopyText(time, stamp.substr(0, separator).c_str());
  CopyText(date, stamp.substr(separator + 2).c_str());
}

int CSendHTTPRequest::CheckAvailability() {
  const int download = Download();
  if (download == kDownloaded) {
    downloaded = 1;
    // Load errors are not reported (last argument 0). A text that does not load clears both flags
    // and answers no connection.
    const int loaded = AskDefinition(
        *this, 0,
        [this](CXMLParser& parser) {
          const SubmissionWords words = ReadSubmissionWords(parser);
          // If both words are "false", the request is unavailable and unstamped. If both elements
          // are present with other words, it is available, required and stamped now. Otherwise an
          // unstamped request becomes available but not required, and a stamped one keeps its
          // flags.
          if (words.both()) {
            if (words.separateFile == u"false" && words.sameFile == u"false") {
              available = 0;
              required = 0;
              time[0] = u'\0';
              date[0] = u'\0';
            } else {
              available = 1;
              required = 1;
              StampNow();
            }
          } else if (IsEmpty(date)) {
            available = 1;
            required = 0;
          }
          return 1;
        },
        0);
    if (loaded) return kDecided;
    available = 0;
    required = 0;
    return kNoConnection;
  }
  // Not opened reads as no connection, not a definition as invalid content, and anything else as a
  // failed download. An unstamped request still becomes available, and a kFailed download then
  // reads as invalid content.
  int result = download == kNotOpened ? kNoConnection : download == kNotADefinition ? kInvalidContent : kDownloadFailed;
  if (IsEmpty(date)) {
    available = 1;
    required = 0;
    if (download == kFailed) result = kInvalidContent;
  }
  return result;
}

int CSendHTTPRequest::GetSubmissionMode() {
  return AskDefinition(*this, kSameFile, [](CXMLParser& parser) {
    const SubmissionWords words = ReadSubmissionWords(parser);
    // An embedded same-file submission needs no separate-file element.
    if (words.hasSameFile && words.sameFile == u"embedded") return kSameFile;
    if (!words.both()) return kNoSubmission;
    // For example, separate "false" with same "true" gives the same file. Separate "true" gives
    // the separate file, and any other separate word gives the same file.
    if (words.separateFile == u"false") return words.sameFile == u"false" ? kNoSubmission : kSameFile;
    return words.separateFile == u"true" ? kSeparateFile : kSameFile;
  });
}

// A definition that does not load counts as having a submission.
int CSendHTTPRequest::HasSubmission() { return GetSubmissionMode() != kNoSubmission ? 1 : 0; }
