#pragma once
// CString: the framework's text, UTF-16 as on Windows' Unicode builds.

#include <cstdarg>
#include <string>
#include <string_view>

#include "base/wintypes.h"

class WINPLAT_VISIBLE CString {
 public:
  CString() = default;
  CString(LPCWSTR text) : text_(text ? text : u"") {}  // NOLINT: converts as the framework's does
  CString(const char* text);                           // NOLINT: from the ANSI code page
  CString(WCHAR c, int count = 1) : text_(count > 0 ? static_cast<std::size_t>(count) : 0, c) {}
  CString(LPCWSTR text, int length) : text_(text ? std::u16string(text, static_cast<std::size_t>(length)) : u"") {}
  CString(std::u16string_view text) : text_(text) {}  // NOLINT

  operator LPCWSTR() const { return text_.c_str(); }  // NOLINT
  LPCWSTR GetString() const { return text_.c_str(); }
  int GetLength() const { return static_cast<int>(text_.size()); }
  BOOL IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  WCHAR GetAt(int index) const { return text_.at(static_cast<std::size_t>(index)); }
  WCHAR operator[](int index) const { return GetAt(index); }
  void SetAt(int index, WCHAR c) { text_.at(static_cast<std::size_t>(index)) = c; }

  CString& operator=(LPCWSTR text) {
    text_ = text ? text : u"";
    return *this;
  }
  CString& operator+=(const CString& other) {
    text_ += other.text_;
    return *this;
  }
  CString& operator+=(LPCWSTR text) {
    if (text) text_ += text;
    return *this;
  }
  CString& operator+=(WCHAR c) {
    text_ += c;
    return *this;
  }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.text_ + b.text_); }
  friend CString operator+(const CString& a, LPCWSTR b) { return CString(a.text_ + (b ? b : u"")); }
  friend CString operator+(LPCWSTR a, const CString& b) { return CString((a ? a : u"") + b.text_); }
  friend CString operator+(const CString& a, WCHAR b) { return CString(a.text_ + b); }
  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CString& a, LPCWSTR b) { return a.text_ == (b ? b : u""); }
  friend bool operator!=(const CString& a, const CString& b) { return a.text_ != b.text_; }
  friend bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.text_ < b.text_; }

  int Compare(LPCWSTR other) const;
  int CompareNoCase(LPCWSTR other) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const { return Mid(0, count); }
  CString Right(int count) const;
  int Find(WCHAR c, int start = 0) const;
  int Find(LPCWSTR text, int start = 0) const;
  int ReverseFind(WCHAR c) const;
  int Replace(LPCWSTR old_text, LPCWSTR new_text);
  int Replace(WCHAR old_char, WCHAR new_char);
  int Remove(WCHAR c);
  int Insert(int index, LPCWSTR text);
  int Delete(int index, int count = 1);
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  CString& MakeUpper();
  CString& MakeLower();
  CString Tokenize(LPCWSTR delimiters, int& start) const;

  // printf-style formatting: %s and %c are wide, %S and %C narrow, as the framework's wide strings take them.
  void Format(LPCWSTR format, ...);
  void AppendFormat(LPCWSTR format, ...);
  void FormatV(LPCWSTR format, va_list arguments);
  BOOL LoadString(UINT id);

  LPWSTR GetBuffer(int minimum_length = 0);
  LPWSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int new_length = -1);

  const std::u16string& str() const { return text_; }

 private:
  std::u16string text_;
};

using CStringW = CString;

namespace winplat {

// printf-style formatting of wide texts (the C library's wide functions use 32-bit characters here).
WINPLAT_VISIBLE std::u16string format_wide(const char16_t* format, va_list arguments);

}  // namespace winplat
