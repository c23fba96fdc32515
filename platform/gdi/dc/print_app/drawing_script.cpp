// Reading the drawing format and playing it as drawing calls on a device context.

#include "gdi/dc/print_app/drawing_script.h"

#include <charconv>
#include <functional>
#include <map>
#include <sstream>

#include "base/winerror.h"
#include "base/winplat.h"

namespace winplat::print_app {
namespace {

// How many words a command takes after its name: at least `min`, at most `max` (-1: no limit), and
// whether they are all numbers.
struct Shape {
  int min;
  int max;
  // When true, check needs every word to parse as an int. Commands mixing keywords and numbers are
  // checked later in Player.
  bool numbers;
};

// Built on first use. Minimums encode geometry: polyline needs 2 points, polygon 3 and bezier 4.
// text and font need at least one word of free text.
const std::map<std::string, Shape, std::less<>>& commands() {
  static const std::map<std::string, Shape, std::less<>> table = {
      {"page", {0, 0, true}},       {"mapmode", {1, 1, false}},      {"pen", {5, 7, false}},
      {"brush", {1, 5, false}},     {"font", {3, -1, false}},        {"textcolor", {3, 3, true}},
      {"bkcolor", {3, 3, true}},    {"bkmode", {1, 1, false}},       {"textalign", {2, 2, false}},
      {"rop2", {1, 1, true}},       {"fillmode", {1, 1, false}},     {"clip", {1, 4, false}},
      {"moveto", {2, 2, true}},     {"lineto", {2, 2, true}},        {"polyline", {4, -1, true}},
      {"polygon", {6, -1, true}},   {"bezier", {8, -1, true}},       {"rectangle", {4, 4, true}},
      {"ellipse", {4, 4, true}},    {"roundrect", {6, 6, true}},     {"arc", {8, 8, true}},
      {"beginpath", {0, 0, true}},  {"endpath", {0, 0, true}},       {"closefigure", {0, 0, true}},
      {"strokepath", {0, 0, true}}, {"fillpath", {0, 0, true}},      {"strokeandfillpath", {0, 0, true}},
      {"text", {3, -1, false}},     {"image", {4, 4, true}},
  };
  return table;
}

// Only MM_TEXT and the fixed modes have keywords; scripts cannot name the scalable modes.
const std::map<std::string, int, std::less<>> kMapModes = {{"text", MM_TEXT},         {"lometric", MM_LOMETRIC},
                                                           {"himetric", MM_HIMETRIC}, {"loenglish", MM_LOENGLISH},
                                                           {"hienglish", MM_HIENGLISH}, {"twips", MM_TWIPS}};
const std::map<std::string, int, std::less<>> kPenStyles = {{"solid", PS_SOLID},     {"dash", PS_DASH},
                                                            {"dot", PS_DOT},         {"dashdot", PS_DASHDOT},
                                                            {"dashdotdot", PS_DASHDOTDOT}, {"null", PS_NULL}};
const std::map<std::string, int, std::less<>> kCaps = {
    {"round", PS_ENDCAP_ROUND}, {"square", PS_ENDCAP_SQUARE}, {"flat", PS_ENDCAP_FLAT}};
const std::map<std::string, int, std::less<>> kJoins = {
    {"round", PS_JOIN_ROUND}, {"bevel", PS_JOIN_BEVEL}, {"miter", PS_JOIN_MITER}};
const std::map<std::string, int, std::less<>> kHatches = {
    {"horizontal", HS_HORIZONTAL}, {"vertical", HS_VERTICAL}, {"fdiagonal", HS_FDIAGONAL},
    {"bdiagonal", HS_BDIAGONAL},   {"cross", HS_CROSS},       {"diagcross", HS_DIAGCROSS}};
const std::map<std::string, int, std::less<>> kBkModes = {{"transparent", TRANSPARENT}, {"opaque", OPAQUE}};
const std::map<std::string, int, std::less<>> kFillModes = {{"alternate", ALTERNATE}, {"winding", WINDING}};
const std::map<std::string, int, std::less<>> kHorizontal = {{"left", TA_LEFT}, {"center", TA_CENTER}, {"right", TA_RIGHT}};
const std::map<std::string, int, std::less<>> kVertical = {{"top", TA_TOP}, {"baseline", TA_BASELINE}, {"bottom", TA_BOTTOM}};

// Takes a word only if all of it is a base-10 int: "-5" passes, but "5px", "+5" and out-of-range
// values fail.
std::optional<int> number(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Checks a line's words: a known command with the right count of words of the right kinds.
std::string check(const ScriptLine& line) {
  // The line must have at least one word; parse drops empty lines before calling.
  const std::string& name = line.words[0];
  const auto command = commands().find(name);
  if (command == commands().end()) return "unknown command \"" + name + "\"";
  // count excludes the name, so "lineto 3 4" has count 2.
  const int count = static_cast<int>(line.words.size()) - 1;
  const Shape shape = command->second;
  if (count < shape.min || (shape.max >= 0 && count > shape.max)) return "wrong number of values for " + name;
  for (int i = 1; shape.numbers && i <= count; ++i)
    if (!number(line.words[i])) return "\"" + line.words[i] + "\" is not a number";
  // Points come as x y pairs. A bezier of n points needs n = 1 + 3k: 4 points give (4 - 1) % 3 = 0
  // and pass, but 5 points fail.
  if ((name == "polyline" || name == "polygon" || name == "bezier") && count % 2 != 0)
    return name + " needs pairs of coordinates";
  if (name == "bezier" && (count / 2 - 1) % 3 != 0) return "bezier needs 1 + 3n points";
  return {};
}

// Plays the lines on one device context, keeping the objects it made selected.
class Player {
 public:
  explicit Player(HDC dc) : dc_(dc) {}
  // Stock objects are selected first, so no object deleted here is still selected. The context
  // keeps the stock pen, brush and font, whatever it held before.
  ~Player() {
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    SelectObject(dc_, GetStockObject(DEVICE_DEFAULT_FONT));
    for (HGDIOBJ object : {pen_, brush_, font_})
      if (object) DeleteObject(object);
  }
  // Copies would delete the same handles twice, so copying is refused.
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // An empty answer when the line was drawn, else the reason.
  std::string play(const ScriptLine& line);

 private:
  // Dereferences the parse unchecked. It is called only on words already confirmed as numbers by
  // check or an earlier test.
  int n(std::size_t i) const { return *number(words_->at(i)); }
  // Three consecutive words give red, green and blue.
  COLORREF color(std::size_t first) const { return RGB(n(first), n(first + 1), n(first + 2)); }
  std::vector<POINT> points(std::size_t first) const {
    std::vector<POINT> list;
    // check made the count even, so no word is left over.
    for (std::size_t i = first; i + 1 < words_->size(); i += 2) list.push_back(POINT{n(i), n(i + 1)});
    return list;
  }
  std::string rest(std::size_t first) const {
    std::string text;
    // Words are rejoined with single spaces, so "Hello   world" comes back as "Hello world".
    for (std::size_t i = first; i < words_->size(); ++i) text += (i > first ? " " : "") + words_->at(i);
    return text;
  }
  // The keyword's value in a table, or none.
  static std::optional<int> keyword(const std::map<std::string, int, std::less<>>& table, const std::string& word) {
    const auto it = table.find(word);
    return it == table.end() ? std::nullopt : std::optional<int>(it->second);
  }
  // The new object is selected before the old one is deleted, so the deleted one is never
  // selected. An empty slot means the context's prior object is deselected but not deleted.
  void replace(HGDIOBJ& slot, HGDIOBJ object) {
    SelectObject(dc_, object);
    if (slot) DeleteObject(slot);
    slot = object;
  }
  std::string pen();
  std::string brush();
  std::string image();

  HDC dc_;
  const std::vector<std::string>* words_ = nullptr;
  HGDIOBJ pen_ = nullptr;
  HGDIOBJ brush_ = nullptr;
  HGDIOBJ font_ = nullptr;
};

std::string Player::pen() {
  // Words are style, width, red, green and blue, then an optional cap and join, each round by
  // default. "pen dash 3 255 0 0 flat" gives a flat-ended red dashed pen 3 wide.
  const auto style = keyword(kPenStyles, words_->at(1));
  const auto cap = words_->size() > 6 ? keyword(kCaps, words_->at(6)) : std::optional<int>(PS_ENDCAP_ROUND);
  const auto join = words_->size() > 7 ? keyword(kJoins, words_->at(7)) : std::optional<int>(PS_JOIN_ROUND);
  const auto width = number(words_->at(2));
  if (!style || !cap || !join || !width || !number(words_->at(3)) || !number(words_->at(4)) || !number(words_->at(5)))
    return "bad pen";
  HPEN pen = nullptr;
  // Above width 1, ExtCreatePen carries the cap and join. CreatePen gets narrower pens, for which
  // the cap and join words are checked but not used.
  if (*width > 1) {
    const LOGBRUSH solid{BS_SOLID, color(3), 0};
    pen = ExtCreatePen(static_cast<DWORD>(PS_GEOMETRIC | *style | *cap | *join), static_cast<DWORD>(*width), &solid, 0,
                       nullptr);
  } else {
    pen = CreatePen(*style, *width, color(3));
  }
  if (!pen) return "the pen was refused";
  replace(pen_, pen);
  return {};
}

std::string Player::brush() {
  // Accepted forms are "brush null", "brush solid r g b" and "brush hatch kind r g b". Any other
  // kind or word count leaves brush null and reports "bad brush".
  const std::string& kind = words_->at(1);
  // A hatch brush has its keyword at word 2, so its numbers start one later.
  const std::size_t colour_at = kind == "hatch" ? 3 : 2;
  for (std::size_t i = colour_at; i < words_->size(); ++i)
    if (!number(words_->at(i))) return "bad brush";
  HBRUSH brush = nullptr;
  if (kind == "null" && words_->size() == 2) {
    const LOGBRUSH hollow{BS_NULL, 0, 0};
    brush = CreateBrushIndirect(&hollow);
  } else if (kind == "solid" && words_->size() == 5) {
    brush = CreateSolidBrush(color(2));
  } else if (kind == "hatch" && words_->size() == 6) {
    const auto hatch = keyword(kHatches, words_->at(2));
    if (!hatch) return "unknown hatch \"" + words_->at(2) + "\"";
    brush = CreateHatchBrush(*hatch, color(3));
  }
  if (!brush) return "bad brush";
  replace(brush_, brush);
  return {};
}

// A 16 x 16 colour image: red grows to the right, green downwards, blue along the diagonal.
std::string Player::image() {
  constexpr int kSide = 16;
  // A negative height makes the rows top-down. Rows are 16 * 3 = 48 bytes, a multiple of 4, so
  // bits needs no padding.
  BITMAPINFO info{{sizeof(BITMAPINFOHEADER), kSide, -kSide, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {}};
  std::vector<BYTE> bits(static_cast<std::size_t>(kSide) * kSide * 3);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      BYTE* pixel = &bits[static_cast<std::size_t>(y * kSide + x) * 3];
      // Pixels are stored blue, green, red; at x = 15, y = 3 that is blue 144, green 48, red 240.
      pixel[0] = static_cast<BYTE>((x + y) * 8);
      pixel[1] = static_cast<BYTE>(y * 16);
      pixel[2] = static_cast<BYTE>(x * 16);
    }
  // Words 1 to 4 are the destination x, y, width and height. StretchDIBits answers the scan lines
  // copied, so 0 or less counts as refusal.
  return StretchDIBits(dc_, n(1), n(2), n(3), n(4), 0, 0, kSide, kSide, bits.data(), &info, DIB_RGB_COLORS,
                       SRCCOPY) > 0
             ? ""
             : "the image was refused";
}

std::string Player::play(const ScriptLine& line) {
  // Helpers read the line through words_, so it is set first; it points into line, which outlives
  // this call.
  words_ = &line.words;
  const std::string& name = line.words[0];
  const auto done = [](BOOL ok) { return ok ? std::string() : "the call failed"; };
  // The current page ends before the next starts, so the context must already be inside a page.
  if (name == "page") return EndPage(dc_) > 0 && StartPage(dc_) > 0 ? "" : "the page could not be started";
  if (name == "mapmode") {
    const auto mode = keyword(kMapModes, words_->at(1));
    return mode ? done(SetMapMode(dc_, *mode) != 0) : "unknown mapping mode";
  }
  if (name == "pen") return pen();
  if (name == "brush") return brush();
  if (name == "font") {
    const auto height = number(words_->at(1));
    const auto weight = number(words_->at(2));
    if (!height || !weight) return "bad font";
    // Height and weight are words 1 and 2, and the rest of the line is the face name, spaces
    // allowed.
    const std::u16string face = from_utf8(rest(3));
    HFONT font = CreateFontW(*height, 0, 0, 0, *weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
    if (!font) return "the font was refused";
    replace(font_, font);
    return {};
  }
  if (name == "textcolor") return done(SetTextColor(dc_, color(1)) != CLR_INVALID);
  if (name == "bkcolor") return done(SetBkColor(dc_, color(1)) != CLR_INVALID);
  if (name == "bkmode") {
    const auto mode = keyword(kBkModes, words_->at(1));
    return mode ? done(SetBkMode(dc_, *mode) != 0) : "unknown background mode";
  }
  if (name == "textalign") {
    const auto horizontal = keyword(kHorizontal, words_->at(1));
    const auto vertical = keyword(kVertical, words_->at(2));
    if (!horizontal || !vertical) return "unknown alignment";
    return done(SetTextAlign(dc_, static_cast<UINT>(*horizontal | *vertical)) != GDI_ERROR);
  }
  // The number goes straight to SetROP2, with no keyword table.
  if (name == "rop2") return done(SetROP2(dc_, n(1)) != 0);
  if (name == "fillmode") {
    const auto mode = keyword(kFillModes, words_->at(1));
    return mode ? done(SetPolyFillMode(dc_, *mode) != 0) : "unknown fill mode";
  }
  if (name == "clip") {
    if (words_->size() == 2 && words_->at(1) == "none") return done(SelectClipRgn(dc_, nullptr) != ERROR);
    if (words_->size() != 5 || !number(words_->at(1)) || !number(words_->at(2)) || !number(words_->at(3)) ||
        !number(words_->at(4)))
      return "bad clip";
    // Clearing first makes each clip replace the last rather than narrow it: "clip 0 0 100 100"
    // then "clip 50 50 200 200" leaves 50,50 to 200,200.
    SelectClipRgn(dc_, nullptr);
    return done(IntersectClipRect(dc_, n(1), n(2), n(3), n(4)) != ERROR);
  }
  if (name == "moveto") return done(MoveToEx(dc_, n(1), n(2), nullptr));
  if (name == "lineto") return done(LineTo(dc_, n(1), n(2)));
  if (name == "polyline" || name == "polygon" || name == "bezier") {
    // check has already enforced the point count each call needs.
    const std::vector<POINT> list = points(1);
    const auto count = static_cast<int>(list.size());
    if (name == "polyline") return done(Polyline(dc_, list.data(), count));
    if (name == "polygon") return done(Polygon(dc_, list.data(), count));
    return done(PolyBezier(dc_, list.data(), static_cast<DWORD>(count)));
  }
  if (name == "rectangle") return done(Rectangle(dc_, n(1), n(2), n(3), n(4)));
  if (name == "ellipse") return done(Ellipse(dc_, n(1), n(2), n(3), n(4)));
  if (name == "roundrect") return done(RoundRect(dc_, n(1), n(2), n(3), n(4), n(5), n(6)));
  if (name == "arc") return done(Arc(dc_, n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8)));
  if (name == "beginpath") return done(BeginPath(dc_));
  if (name == "endpath") return done(EndPath(dc_));
  if (name == "closefigure") return done(CloseFigure(dc_));
  if (name == "strokepath") return done(StrokePath(dc_));
  if (name == "fillpath") return done(FillPath(dc_));
  if (name == "strokeandfillpath") return done(StrokeAndFillPath(dc_));
  if (name == "text") {
    if (!number(words_->at(1)) || !number(words_->at(2))) return "bad text position";
    const std::u16string text = from_utf8(rest(3));
    // The length passed is in UTF-16 units of the converted text, not in source words or bytes.
    return done(TextOutW(dc_, n(1), n(2), text.c_str(), static_cast<int>(text.size())));
  }
  // Lines reach here only through parse, whose check knows no other command, so only image is
  // left.
  return image();
}

}  // namespace

// Splits on newlines, then on whitespace. Every source line counts, blank and # lines too, so
// error numbers match the text. The first bad line ends parsing with nothing returned, and error
// must be non-null then.
std::optional<DrawingScript> DrawingScript::parse(std::string_view text, std::string* error) {
  DrawingScript script;
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string source; std::getline(in, source);) {
    ++number;
    ScriptLine line{number, {}};
    std::istringstream words(source);
    for (std::string word; words >> word;) line.words.push_back(word);
    if (line.words.empty() || line.words[0][0] == '#') continue;
    const std::string problem = check(line);
    if (!problem.empty()) {
      *error = "line " + std::to_string(number) + ": " + problem;
      return std::nullopt;
    }
    script.lines_.push_back(std::move(line));
  }
  return script;
}

bool DrawingScript::play(HDC dc, std::string* error) const {
  // One Player serves the whole script, so a pen, brush or font made on one line stays selected
  // for later lines. On every return, including failure, its destructor reselects stock objects
  // and deletes its own.
  Player player(dc);
  for (const ScriptLine& line : lines_) {
    const std::string problem = player.play(line);
    if (!problem.empty()) {
      *error = "line " + std::to_string(line.number) + ": " + problem + " (last error " +
               std::to_string(GetLastError()) + ")";
      return false;
    }
  }
  return true;
}

}  // namespace winplat::print_app
