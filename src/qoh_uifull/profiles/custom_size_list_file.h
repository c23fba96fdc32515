#pragma once
// The custom size list file ("*.cpsz"): both lists of the Custom size dialog as one scrambled UTF-16 XML
// text, written by its "Export all" button and merged back into the local list by its "Import" button.

#include <span>
#include <string>
#include <string_view>

#include "profiles/custom_size_entry.h"
#include "profiles/custom_size_import.h"

class CCustomFullPaper;

// The file's text, before scrambling: the declaration, then inside CustomSizeList one CustomPaper element
// for each size of the shared list and then of the local list. The name is escaped so that the reader's
// unescaping of the element and then of the name gives it back exactly.
std::u16string BuildCustomSizeExportText(std::span<const CustomSizeRecord> shared,
                                         std::span<const CustomSizeRecord> local);

// Reads the CustomPaper elements of the text into the list, each with status Accepted; anything around them
// is ignored. A name is cut to 31 characters; a missing element gives an empty name or 0. True when at least
// one element was read and the text is whole: false for a text cut inside a size, or after a size when it
// opened its list, and for one of more sizes than the list takes.
bool ParseCustomSizeImportText(std::u16string_view text, CustomSizeImportList& import);

// The dialog's "Export all" command: asks for a file and writes both lists into it.
void ExportAllCustomSizes(CCustomFullPaper& dialog);
// The dialog's "Import" command: asks for a file, reads it and merges its sizes into the dialog's lists.
void ImportCustomSizes(CCustomFullPaper& dialog);
