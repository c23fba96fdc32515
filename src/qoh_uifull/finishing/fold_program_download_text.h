#pragma once
// The body of the controller's fold-program answer as text for the fold-program reader.

#include <string_view>

#include "ui/afxstr.h"

// Appends the body to `text` without its carriage returns: decoded as UTF-8 when the bytes are valid UTF-8
// (the document declares it), else one character per byte, as older controllers send Latin-1 names.
void AppendFoldProgramBody(std::string_view body, CString& text);
