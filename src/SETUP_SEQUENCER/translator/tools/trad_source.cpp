/*
 * Parses a text table source into a TradTable, checks a translation against the English table, and
 * writes table and plain-text resources with CR LF line ends. ParseTradSource first checks the
 * whole content is UTF-8, then splits it with Lines, checks the DOC opening and closing lines, and
 * hands each non-empty line between them to ParseEntry. Every fault goes through Fail, which
 * throws a TradError whose message carries the 1-based line number. CheckAgainstEnglish works on
 * two tables that have already been parsed and compares the result of textcat::ConversionsOf for
 * each key. TableResource rebuilds the bytes from the locale and the entries, so the empty lines
 * of a source are not written.
 */
#include "trad_source.h"

#include <map>
#include <set>

#include "base/winplat.h"
#include "text_catalogue.h"

namespace trad {

namespace {

constexpr std::string_view kDocOpening = "<DOC LOCALE=\"";
constexpr std::string_view kDocClosing = "</DOC>";
constexpr std::string_view kEntryOpening = "<PTXT ID=\"";
constexpr std::string_view kEntryClosing = "</PTXT>";
constexpr std::string_view kCrLf = "\r\n";

// Every parse fault leads here, so each message opens with "line N: ".
[[noreturn]] void Fail(int line, const std::string& what) {
  throw TradError("line " + std::to_string(line) + ": " + what);
}

// The lines of a text without their line ends (LF or CR LF).
std::vector<std::string_view> Lines(std::string_view content) {
  std::vector<std::string_view> lines;
  // A last line with no line end is still taken, and a final line end adds no empty line, because
  // the loop stops once content is empty; "a\r\n\nb" gives "a", "", "b".
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
  }
  return lines;
}

bool IsUtf8(std::string_view text) { return winplat::from_utf8_strict(text).has_value(); }

// substr stops at the text's end, so a text shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size test must come first, because for a shorter text the subtraction would wrap around.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

TradEntry ParseEntry(std::string_view line, int number) {
  if (!StartsWith(line, kEntryOpening) || !EndsWith(line, kEntryClosing)) {
    Fail(number, "not an entry <PTXT ID=\"KEY\">text</PTXT>");
  }
  // inner is what lies between the tags: for <PTXT ID="OK">Fine</PTXT> it is OK">Fine.
  const std::string_view inner = line.substr(kEntryOpening.size(), line.size() - kEntryOpening.size() -
                                                                        kEntryClosing.size());
  // The first quote-and-bracket pair ends the key, so a text may itself hold one; keyEnd 0 means
  // the key is empty.
  const std::size_t keyEnd = inner.find("\">");
  if (keyEnd == std::string_view::npos || keyEnd == 0) Fail(number, "an entry without a key");
  // The text starts two characters after keyEnd, past the quote-and-bracket pair; the line number
  // is kept so that CheckAgainstEnglish can name the line.
  TradEntry entry{std::string(inner.substr(0, keyEnd)), std::string(inner.substr(keyEnd + 2)), number};
  for (const char c : entry.key) {
    // Only upper-case ASCII letters, digits and underscore are allowed; a lower-case letter fails.
    const bool keyCharacter = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!keyCharacter) Fail(number, "key \"" + entry.key + "\" holds more than A-Z, 0-9 and _");
  }
  // The translator ends a text at the first closing tag.
  if (entry.text.find(kEntryClosing) != std::string::npos) Fail(number, "a text holds " + std::string(kEntryClosing));
  return entry;
}

}  // namespace

TradTable ParseTradSource(std::string_view content) {
  if (!IsUtf8(content)) throw TradError("the source is not UTF-8");
  std::vector<std::string_view> lines = Lines(content);
  TradTable table;
  if (lines.empty() || !StartsWith(lines.front(), kDocOpening) || !EndsWith(lines.front(), "\">")) {
    Fail(1, "the first line must be <DOC LOCALE=\"...\">");
  }
  // The locale is what lies between the two: <DOC LOCALE="FR"> gives FR.
  table.locale = std::string(lines.front().substr(kDocOpening.size(), lines.front().size() - kDocOpening.size() - 2));
  // Trailing empty lines are skipped before </DOC> is sought, so last also becomes the 1-based
  // number of the closing line; for the lines <DOC…>, <PTXT…>, </DOC>, "" it falls from 4 to 3. A
  // value of 1 or less means only the first line is left.
  std::size_t last = lines.size();
  while (last > 1 && lines[last - 1].empty()) --last;
  if (last <= 1 || lines[last - 1] != kDocClosing) Fail(static_cast<int>(last), "the last line must be </DOC>");

  std::set<std::string> keys;
  // Only the lines strictly between the first line and the closing line are read; number turns the
  // 0-based index into the file's 1-based line.
  for (std::size_t i = 1; i + 1 < last; ++i) {
    const int number = static_cast<int>(i) + 1;
    if (lines[i].empty()) continue;
    TradEntry entry = ParseEntry(lines[i], number);
    // The translator answers the first entry of a key: a later one would be dead text.
    if (!keys.insert(entry.key).second) Fail(number, "key " + entry.key + " repeated");
    // The entries keep their source order, and TableResource writes them back in that order.
    table.entries.push_back(std::move(entry));
  }
  return table;
}

// Fails at the first translated entry, in table order, whose key is missing from the English table
// or whose conversions differ. English keys that the translation lacks are not looked for.
void CheckAgainstEnglish(const TradTable& english, const TradTable& translation) {
  std::map<std::string, std::string> englishConversions;
  // emplace keeps the first entry of a key, although ParseTradSource already refuses repeated
  // keys.
  for (const TradEntry& entry : english.entries) englishConversions.emplace(entry.key, textcat::ConversionsOf(entry.text));
  for (const TradEntry& entry : translation.entries) {
    const auto base = englishConversions.find(entry.key);
    if (base == englishConversions.end()) Fail(entry.line, "key " + entry.key + " is not in the English table");
    const std::string own = textcat::ConversionsOf(entry.text);
    const std::string& expected = base->second;
    // The two strings from ConversionsOf are compared whole, so any difference between them fails.
    if (own != expected) {
      Fail(entry.line, "key " + entry.key + " has the conversions \"" + own + "\", English \"" + expected + "\"");
    }
  }
}

// For locale FR and one entry A with text x, this yields <DOC LOCALE="FR">, <PTXT ID="A">x</PTXT>
// and </DOC>, each followed by CR LF.
std::string TableResource(const TradTable& table) {
  std::string out = std::string(kDocOpening) + table.locale + "\">" + std::string(kCrLf);
  for (const TradEntry& entry : table.entries) {
    out += std::string(kEntryOpening) + entry.key + "\">" + entry.text + std::string(kEntryClosing) +
           std::string(kCrLf);
  }
  return out + std::string(kDocClosing) + std::string(kCrLf);
}

// Every line, including a last line that had no line end, gets CR LF: "a\nb" gives "a\r\nb\r\n",
// and an empty source gives "".
std::string TextResource(std::string_view content) {
  if (!IsUtf8(content)) throw TradError("the text is not UTF-8");
  std::string out;
  for (const std::string_view line : Lines(content)) out += std::string(line) + std::string(kCrLf);
  return out;
}

}  // namespace trad
