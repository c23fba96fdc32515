#pragma once
// The checks of a password against the hashed codes of the loaded field definition: without a controlling
// field any code of the document admits it; with one, only the code kept for the controlling value does, and
// a controlling value without a code admits anything.

#include <string>

#include "base/wintypes.h"

class CXMLParser;

// 1 when the passwords of the definition are hashed one byte per character: unless the definition's hashtable
// says "utf-16" exactly.
BOOL HashByteMode(CXMLParser& parser);

// Whether the password's hash is one of the codes of the document (for a field captioned `caption`). A
// password that cannot be hashed (too long) and a query that fails admit nothing.
bool CodeAdmitsWithoutParent(CXMLParser& parser, const std::u16string& caption, const std::u16string& password);

// Whether the password matches the code the field keeps for the controlling value; true when the field keeps
// none for it (or the document cannot be asked).
bool CodeAdmitsForParentValue(CXMLParser& parser, const std::u16string& caption, const std::u16string& password,
                              const std::u16string& parentValue);
