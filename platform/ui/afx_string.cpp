// CString's operations.

#include <algorithm>

#include "base/resources.h"
#include "base/strings.h"
#include "base/winplat.h"
#include "ui/afxstr.h"
#include "ui/afxwin.h"

namespace {

bool is_space(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

std::size_t clamp_index(const std::u16string& text, int index) {
  return index < 0 ? 0 : std::min(static_cast<std::size_t>(index), text.size());
}

}  // namespace

CString::CString(const char* text) : text_(text ? winplat::from_cp1252(text) : u"") {}

int CString::Compare(LPCWSTR other) const { return text_.compare(other ? other : u""); }

int CString::CompareNoCase(LPCWSTR other) const {
  return winplat::fold_case(text_).compare(winplat::fold_case(other ? other : u""));
}

CString CString::Mid(int first) const { return CString(text_.substr(clamp_index(text_, first))); }

CString CString::Mid(int first, int count) const {
  const std::size_t from = clamp_index(text_, first);
  return CString(text_.substr(from, count < 0 ? 0 : static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
  const std::size_t n = std::min(text_.size(), static_cast<std::size_t>(std::max(count, 0)));
  return CString(text_.substr(text_.size() - n));
}

int CString::Find(WCHAR c, int start) const {
  const auto at = text_.find(c, clamp_index(text_, start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR text, int start) const {
  if (!text || static_cast<std::size_t>(std::max(start, 0)) > text_.size()) return -1;
  const auto at = text_.find(text, clamp_index(text_, start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(WCHAR c) const {
  const auto at = text_.rfind(c);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(LPCWSTR old_text, LPCWSTR new_text) {
  if (!old_text || !*old_text) return 0;
  const std::u16string from = old_text;
  const std::u16string to = new_text ? new_text : u"";
  int count = 0;
  for (std::size_t at = text_.find(from); at != std::u16string::npos; at = text_.find(from, at + to.size())) {
    text_.replace(at, from.size(), to);
    ++count;
  }
  return count;
}

int CString::Replace(WCHAR old_char, WCHAR new_char) {
  int count = 0;
  for (WCHAR& c : text_) {
    if (c == old_char) {
      c = new_char;
      ++count;
    }
  }
  return count;
}

int CString::Remove(WCHAR c) {
  const auto before = text_.size();
  std::erase(text_, c);
  return static_cast<int>(before - text_.size());
}

int CString::Insert(int index, LPCWSTR text) {
  if (text) text_.insert(clamp_index(text_, index), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  const std::size_t from = clamp_index(text_, index);
  if (count > 0) text_.erase(from, static_cast<std::size_t>(count));
  return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
  const auto first = std::find_if_not(text_.begin(), text_.end(), is_space);
  text_.erase(text_.begin(), first);
  return *this;
}

CString& CString::TrimRight() {
  while (!text_.empty() && is_space(text_.back())) text_.pop_back();
  return *this;
}

CString& CString::MakeUpper() {
  CharUpperW(text_.data());
  return *this;
}

CString& CString::MakeLower() {
  CharLowerW(text_.data());
  return *this;
}

CString CString::Tokenize(LPCWSTR delimiters, int& start) const {
  const std::u16string_view set = delimiters ? delimiters : u"";
  if (start < 0 || static_cast<std::size_t>(start) >= text_.size()) {
    start = -1;
    return CString();
  }
  std::size_t from = text_.find_first_not_of(set, static_cast<std::size_t>(start));
  if (from == std::u16string::npos) {
    start = -1;
    return CString();
  }
  std::size_t end = text_.find_first_of(set, from);
  if (end == std::u16string::npos) end = text_.size();
  start = static_cast<int>(end + 1);
  return CString(text_.substr(from, end - from));
}

void CString::Format(LPCWSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FormatV(format, arguments);
  va_end(arguments);
}

void CString::AppendFormat(LPCWSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  text_ += winplat::format_wide(format, arguments);
  va_end(arguments);
}

void CString::FormatV(LPCWSTR format, va_list arguments) { text_ = winplat::format_wide(format, arguments); }

BOOL CString::LoadString(UINT id) {
  LPCWSTR resource = nullptr;
  const int length = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&resource), 0);
  if (length <= 0 || !resource) return FALSE;
  text_.assign(resource, static_cast<std::size_t>(length));
  return TRUE;
}

LPWSTR CString::GetBuffer(int minimum_length) {
  if (minimum_length > GetLength()) text_.resize(static_cast<std::size_t>(minimum_length));
  return text_.data();
}

LPWSTR CString::GetBufferSetLength(int length) {
  text_.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text_.data();
}

void CString::ReleaseBuffer(int new_length) {
  if (new_length < 0) {
    text_.resize(winplat::wide_length(text_.c_str()));
  } else {
    text_.resize(std::min(static_cast<std::size_t>(new_length), text_.size()));
  }
}
