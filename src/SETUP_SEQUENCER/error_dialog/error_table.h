#pragma once
// The setup error table: every error the setup shows is one code, and the code names the texts of its
// dialog (title, header, message, hint, extra) by their translation ids. The wizard pages take only the
// message and the hint of a code. Some texts are formats that take a value the caller gives with the code.

#include "base/wintypes.h"

// Where a text's "%s" conversions take their values from: one of the dialog's value slots, or a fixed pair
// of names.
enum class ErrorValue {
  None,
  System,          // operating system and service pack
  Printer,         // printer name or address
  Port,
  Share,
  Product,         // product display name
  PackagePath,
  Space,           // free space needed, in MB
  RebootProduct,   // the product named by the restart warning
  InstanceNames,   // "Velnor.dll", "Inno.exe"
  ComponentNames,  // "jivfyk2dp.exe", "Soft proof"
};
inline constexpr int kErrorValueCount = static_cast<int>(ErrorValue::ComponentNames) + 1;

// The texts of a code by translation id; an empty id (u"") names no text.
struct ErrorTextIds {
  LPCWSTR title;
  LPCWSTR header;
  LPCWSTR message;
  LPCWSTR hint;
  LPCWSTR extra;
  ErrorValue messageValue;
  ErrorValue hintValue;
  ErrorValue extraValue;
};

// The restart warning of the finish pages, shown in the dialog's restart form.
inline constexpr int kRestartWarningCode = 1000;

// Always a row: a code without one of its own (0, 32 to 34, anything unknown) gives the general failure.
ErrorTextIds GetErrorTextIds(int code);
LPCWSTR GetErrorMessageId(int code);
LPCWSTR GetErrorHintId(int code);
