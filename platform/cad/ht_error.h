#pragma once
// The kit's errors and its error handler. A kit error names where it happened (source file, function,
// version of that source) and the message to show: a number in the string table of a resource module. The
// kit's own messages live in its GDI library, whose module GetGDIResourceHandle answers.

#include <string>

#include "base/wintypes.h"
#include "cad/ht_object.h"

class WINPLAT_VISIBLE HT_Error {
 public:
  // Texts may be null (empty). A function name longer than kMaxFunctionName characters is cut.
  HT_Error(int severity, HINSTANCE resources, int message_number, const char16_t* source, const char* function,
           const char* version);
  virtual ~HT_Error();
  HT_Error(const HT_Error&) = default;
  HT_Error& operator=(const HT_Error&) = default;

  static constexpr std::size_t kMaxFunctionName = 128;

  int severity() const { return severity_; }
  HINSTANCE resource_handle() const { return resources_; }
  int message_number() const { return message_number_; }
  const std::u16string& source() const { return source_; }
  // The source text in the ANSI code page, for hosts that log 8-bit text.
  const std::string& source_ansi() const { return source_ansi_; }
  const std::string& function() const { return function_; }
  const std::string& version() const { return version_; }
  // The message's text from the resource module's string table; empty when it has none.
  std::u16string message() const;

 private:
  int severity_;
  HINSTANCE resources_;
  int message_number_;
  std::u16string source_;
  std::string source_ansi_;
  std::string function_;
  std::string version_;
};

// What kit code throws; hosts and plug-ins catch it as HT_Error.
class WINPLAT_VISIBLE HT_Exception : public HT_Error {
 public:
  using HT_Error::HT_Error;
  ~HT_Exception() override;
  HT_Exception(const HT_Exception&) = default;
  HT_Exception& operator=(const HT_Exception&) = default;
};

// The host's error handler: it shows kit errors and messages to the user (or logs them in a batch plot).
// This base writes them to the trace output; hosts derive their own.
class WINPLAT_VISIBLE HT_Error_Handler : public HT_Counted_Object {
 public:
  HT_Error_Handler() = default;
  ~HT_Error_Handler() override;
  virtual void handle(const HT_Error& error);
  // A message with its title; `flags` are MessageBox's (64 shows the information icon).
  virtual void message(const char16_t* text, const char16_t* title, UINT flags);
};

// The kit's GDI library, which holds the kit's own message texts.
WINPLAT_VISIBLE HINSTANCE GetGDIResourceHandle();

// String `id` of a module's string table ("" when it has none): the kit's way for plug-ins to read their own
// texts and for the kit to read its messages.
WINPLAT_VISIBLE std::u16string loadGDIPrnStringResource(HINSTANCE module, UINT id);
