#pragma once
// The readable sources of the setup's text tables and agreement texts, and the resources built from them.
// A table source is the table itself with plain line ends: a first line <DOC LOCALE="...">, one entry
// <PTXT ID="KEY">text</PTXT> per line (empty lines allowed), and a last line </DOC>. The resources end
// every line with CR LF, as the translator's tables must.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trad {

struct TradEntry {
  std::string key;
  std::string text;  // UTF-8, as it stands ("\n" stays two characters)
  int line = 0;
};

struct TradTable {
  std::string locale;
  std::vector<TradEntry> entries;
};

// A fault of a source: "line N: what".
class TradError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a table source; throws TradError for a malformed line, a repeated key or text that is not UTF-8.
TradTable ParseTradSource(std::string_view content);

// A translation fills the same values as the English text of each key, and has no key the English table
// lacks; it may lack keys. Throws TradError on the first fault.
void CheckAgainstEnglish(const TradTable& english, const TradTable& translation);

// The resource bytes of a table: UTF-8 without byte-order mark, CR LF line ends, closing line included.
std::string TableResource(const TradTable& table);

// The resource bytes of a plain text (an agreement): checked UTF-8, CR LF line ends.
std::string TextResource(std::string_view content);

}  // namespace trad
