#include "entry/job_handoff_parse.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "entry/job_answer_items.h"

namespace {

constexpr std::u16string_view kLineEnd = u"\n";

// Where the first line that starts with the key begins; npos when none does.
std::size_t FindLineKey(std::u16string_view block, std::u16string_view key) {
  for (std::size_t at = block.find(key); at != std::u16string_view::npos; at = block.find(key, at + 1)) {
    if (at == 0 || block[at - 1] == u'\n') return at;
  }
  return std::u16string_view::npos;
}

// The value into a text field of the answer, cut to `limit` characters and ended by a zero.
template <std::size_t N>
void CopyValue(char16_t (&field)[N], std::u16string_view value, std::size_t limit) {
  static_assert(N > 0);
  const std::size_t length = std::min({value.size(), limit, N - 1});
  std::memset(field, 0, sizeof field);
  value.copy(field, length);
}

template <std::size_t N>
void ReadText(std::u16string_view block, std::u16string_view key, char16_t (&field)[N], std::size_t limit) {
  if (const auto value = FindLineValue(block, key)) CopyValue(field, *value, limit);
}

}  // namespace

std::optional<std::u16string_view> FindLineValue(std::u16string_view block, std::u16string_view key) {
  const std::size_t at = FindLineKey(block, key);
  if (at == std::u16string_view::npos) return std::nullopt;
  const std::size_t start = at + key.size();
  const std::size_t end = block.find(kLineEnd, start);
  if (end == std::u16string_view::npos) return std::nullopt;
  return block.substr(start, end - start);
}

bool HasLineKey(std::u16string_view block, std::u16string_view key) {
  return FindLineKey(block, key) != std::u16string_view::npos;
}

std::uint32_t ParseUnsignedValue(std::u16string_view value) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  std::uint64_t number = 0;
  for (const char16_t unit : value) {
    if (unit < u'0' || unit > u'9') break;
    number = std::min(kMax, number * 10 + static_cast<std::uint64_t>(unit - u'0'));
  }
  return static_cast<std::uint32_t>(number);
}

std::optional<std::uint64_t> ReadMappingHandle(std::u16string_view block) {
  const auto value = FindLineValue(block, u"FileMappingHandle=");
  if (!value || value->empty()) return std::nullopt;
  std::uint64_t handle = 0;
  for (const char16_t unit : *value) {
    if (unit < u'0' || unit > u'9' || handle > std::numeric_limits<std::uint64_t>::max() / 10) return std::nullopt;
    handle = handle * 10 + static_cast<std::uint64_t>(unit - u'0');
  }
  return handle;
}

void InitJobHandoffAnswer(JobHandoffAnswer* answer) { std::memset(answer, 0, sizeof *answer); }

int ParseJobMappingAnswer(std::u16string_view block, JobHandoffAnswer* answer, int state) {
  if (HasLineKey(block, u"Cancel=")) return 0;
  if (state == kJobInfoInDevMode) return 1;
  const auto kind = FindLineValue(block, u"NumJob=");
  answer->kind = kind ? ParseUnsignedValue(*kind) : kAnswerNone;
  if (answer->kind == kAnswerUserAccount) {
    ReadText(block, u"UserID=", answer->userId, 256);
    ReadText(block, u"UserName=", answer->userName, 256);
    ReadText(block, u"AccountID=", answer->accountId, 256);
  } else if (answer->kind == kAnswerCaldra) {
    ReadText(block, u"TruncDocName=", answer->truncDocName, 255);
    if (const auto id = FindLineValue(block, u"CaldraID=")) answer->caldraId = ParseUnsignedValue(*id);
  } else {
    answer->kind = kAnswerNone;
  }
  return 1;
}
