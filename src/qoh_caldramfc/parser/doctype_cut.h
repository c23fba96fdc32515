#pragma once
// The DOCTYPE cut applied to a definition text before it is parsed: the document type declaration and
// everything between it and the root start tag ("<ledvin>", else "<merovane>", the first at or after the
// declaration) are dropped. Without either root start tag there, only the declaration itself goes (through
// its closing ">", over a bracketed internal subset). A text without "<!DOCTYPE" stays as it is.

#include <string>
#include <string_view>

std::u16string CutDoctype(std::u16string_view text);
