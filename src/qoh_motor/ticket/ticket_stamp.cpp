// The stamp the controller prints on each page: the stored stamp text with the job's own macros filled in,
// then its position, size, colour and font.

#include <algorithm>
#include <array>

#include "definition/ui_module_calls.h"
#include "ticket/ticket_texts.h"

namespace {

constexpr std::size_t kStampTextChars = 2048;
constexpr std::size_t kLongestStampText = 1023;
constexpr std::size_t kStampPieceChars = 200;
constexpr std::size_t kUserNameChars = 256;

struct MacroName {
  std::u16string_view text;
  StampMacro kind;
};
constexpr std::array<MacroName, 3> kMacros = {{
    {u"%User", StampMacro::User},
    {u"%DocFile", StampMacro::DocFile},
    {u"%DocPath", StampMacro::DocPath},
}};

constexpr std::array<std::u16string_view, 8> kStampFonts = {
    u"arial ",     u"MS Gothic ",          u"simsun ",
    u"gulim ",     u"Arial_WGL ",          u"Heisei_Kaku_Gothic ",
    u"Sung_Light_GB_18030 ", u"Hangul_Round_Gothic_Medium ",
};

// Where the file name of an escaped path starts: after its last separator, which the escaper doubled.
std::size_t FileNameStart(std::u16string_view escaped_path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < escaped_path.size(); ++i) {
    if (escaped_path[i] != u'\\' || i + 1 == escaped_path.size()) continue;
    if (escaped_path[i + 1] == u'\\') start = i + 2;
    ++i;
  }
  return start;
}

// Printer data "STPOS": 0 and 1 the upper left corner, 2 and 3 the lower left one.
constexpr std::uint32_t kLastStampPosition = 3;
bool IsLowerCorner(std::uint32_t position) { return position >= 2; }

}  // namespace

void SplitDocumentPath(const char16_t* document_name, std::u16string& file_name, std::u16string& full_path) {
  file_name.clear();
  full_path.clear();
  const std::u16string_view name = DocumentNameText(document_name);
  if (name.empty()) return;
  full_path = EscapeTicketPath(name);
  file_name = full_path.substr(FileNameStart(full_path));
}

std::u16string GetJobUserName(const PDEV& pdev) {
  const std::u16string_view name = FieldText(pdev.DevMode.UserName);
  return EscapeTicketPath(name.substr(0, std::min(name.size(), kUserNameChars)));
}

StampMacroMatch FindStampMacro(std::u16string_view text) {
  for (std::size_t i = text.find(u'%'); i != std::u16string_view::npos; i = text.find(u'%', i + 1)) {
    for (const MacroName& macro : kMacros) {
      if (text.substr(i, macro.text.size()) == macro.text) return {i, macro.text.size(), macro.kind};
    }
  }
  return {};
}

std::u16string ExpandStampMacros(std::u16string_view text, std::u16string_view file_name,
                                 std::u16string_view full_path, std::u16string_view user_name) {
  // The user-interface DLL quotes the stamp text; a line break that still arrives would end the stamp's line.
  const std::u16string single_line = WithoutLineBreaks(text);
  std::u16string_view unexpanded = single_line;
  std::u16string expanded;
  for (StampMacroMatch match = FindStampMacro(unexpanded); match.length != 0; match = FindStampMacro(unexpanded)) {
    expanded += unexpanded.substr(0, match.offset);
    switch (match.kind) {
      case StampMacro::User: expanded += user_name; break;
      case StampMacro::DocFile: expanded += file_name; break;
      case StampMacro::DocPath: expanded += full_path; break;
    }
    unexpanded.remove_prefix(match.offset + match.length);
  }
  expanded += unexpanded;

  std::u16string cut;
  std::u16string_view rest = expanded;
  while (rest.size() > kStampPieceChars) {
    const std::size_t piece = WholeEscapeBoundary(rest, kStampPieceChars);
    cut += rest.substr(0, piece);
    cut += u"\"\n+ \"";
    rest.remove_prefix(piece);
  }
  cut += rest;
  cut += u'"';
  return cut;
}

std::optional<std::u16string> BuildStampValue(const PDEV& pdev) {
  std::array<char16_t, kStampTextChars> stored{};
  if (!GetStampText(pdev.PrinterHandle, stored.data())) return std::nullopt;
  std::size_t length = 0;
  while (length < stored.size() && stored[length] != u'\0') ++length;
  if (length == 0 || length > kLongestStampText) return std::nullopt;

  const std::uint32_t position = ReadStampPosition(pdev.PrinterHandle);
  const std::uint32_t points = ReadStampFontSize(pdev.PrinterHandle);
  const std::uint32_t font = ReadStampFont(pdev.PrinterHandle);
  if (position > kLastStampPosition || points < 10 || points > 18 || font >= kStampFonts.size()) {
    return std::nullopt;
  }

  std::u16string file_name, full_path;
  SplitDocumentPath(pdev.DocumentName, file_name, full_path);
  std::u16string value = u" text \n+ \"";
  value += ExpandStampMacros(std::u16string_view(stored.data(), length), file_name, full_path,
                             GetJobUserName(pdev));

  const std::int32_t dx = std::max<std::int32_t>(5, pdev.Layout.OffsetX2 / 1000);
  std::int32_t dy = std::max<std::int32_t>(5, pdev.Layout.OffsetY2 / 1000);
  if (IsLowerCorner(position)) dy = -dy;
  value += u" \n+ position ";
  value += IsLowerCorner(position) ? u"ll shift " : u"ul shift ";
  value += u' ' + DecimalText(dx) + u' ' + DecimalText(dy) + u" mm";
  value += u" size " + DecimalText(points) + u" pt";
  value += u" color black rotate 0 ";
  value += u" fontname \"";
  value += kStampFonts[font];
  value += u'"';
  return value;
}
