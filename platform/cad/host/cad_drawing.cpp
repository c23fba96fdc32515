// Reading the drawing format of winplat-cadplot and handing its elements to a plotter device.

#include "cad/host/cad_drawing.h"

#include <charconv>
#include <map>
#include <sstream>

namespace winplat::cad_host {

namespace {

// The words an image line may name as its kind; any other word fails the line.
const std::map<std::string, int, std::less<>> kKinds = {
    {"bitonal", kImageBitonal}, {"indexed", kImageIndexed}, {"gray", kImageGray}, {"truecolor", kImageTrueColor}};

// An embedded object that draws its own frame.
class FrameObject : public HT_Self_Rendering_Object {
 public:
  bool valid() const override { return true; }
  bool render(HDC dc, const RECT& bounds) override {
    // The null brush leaves the inside unpainted, and the old object is restored afterwards.
    HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Rectangle leaves out its right and bottom edges, so both grow by one to include the bounds'
    // own.
    const bool drawn = Rectangle(dc, bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1) != FALSE;
    SelectObject(dc, old);
    return drawn;
  }
};

class Reader {
 public:
  Reader(int line, std::vector<std::string> words) : line_(line), words_(std::move(words)) {}

  // Counts the words not yet read; the element's name is never among them, since next_ starts at
  // 1.
  std::size_t left() const { return words_.size() - next_; }
  bool more() const { return next_ < words_.size(); }
  const std::string& word() { return words_[next_++]; }
  std::optional<int> number() {
    if (!more()) return fail("a number is missing");
    const std::string& text = word();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be an int: "12a" and values beyond int's range both fail.
    if (error != std::errc() || end != text.data() + text.size()) return fail("\"" + text + "\" is no number");
    return value;
  }
  std::optional<COLORREF> color() {
    // All three are read before any is checked, and the first failure recorded gives the reason.
    const auto r = number(), g = number(), b = number();
    if (!r || !g || !b) return std::nullopt;
    if (*r < 0 || *r > 255 || *g < 0 || *g > 255 || *b < 0 || *b > 255) return fail("a colour is out of 0..255");
    return RGB(*r, *g, *b);
  }
  std::optional<std::vector<HT_Point>> points(std::size_t at_least) {
    if (left() < 2 * at_least || left() % 2 != 0) return fail("needs pairs of coordinates");
    std::vector<HT_Point> points;
    while (more()) {
      const auto x = number(), y = number();
      if (!x || !y) return std::nullopt;
      points.push_back({static_cast<float>(*x), static_cast<float>(*y)});
    }
    return points;
  }
  std::nullopt_t fail(const std::string& reason) {
    // Only the first reason is kept. Returning nullopt_t lets any caller that returns an optional
    // return it directly.
    if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + reason;
    return std::nullopt;
  }
  const std::string& error() const { return error_; }

 private:
  int line_;
  std::vector<std::string> words_;
  std::size_t next_ = 1;  // after the element's name
  std::string error_;
};

std::optional<Pattern> ReadPattern(Reader& in) {
  if (!in.more()) return in.fail("the pattern is missing");
  const std::string name = in.word();
  Pattern pattern;
  // gradient takes no further words; checker takes a square size and then a colour; solid takes
  // only a colour.
  if (name == "gradient") {
    pattern.kind = Pattern::Kind::kGradient;
    return pattern;
  }
  if (name == "checker") {
    pattern.kind = Pattern::Kind::kChecker;
    const auto cell = in.number();
    if (!cell) return std::nullopt;
    if (*cell < 1) return in.fail("a checker square needs at least one pixel");
    pattern.cell = *cell;
  } else if (name != "solid") {
    return in.fail("unknown pattern \"" + name + "\"");
  }
  const auto color = in.color();
  if (!color) return std::nullopt;
  pattern.color = *color;
  return pattern;
}

// Ends reading with the reader's error.
std::nullopt_t Failed(std::nullopt_t, const Reader& in, std::string* error) {
  *error = in.error();
  return std::nullopt;
}

}  // namespace

std::optional<CadDrawing> CadDrawing::parse(std::string_view text, std::string* error) {
  CadDrawing drawing;
  HT_Ptr<HT_Rendition> clip;
  std::istringstream lines{std::string(text)};
  std::string line;
  // Lines count from 1; blank lines and lines whose first word starts with # are skipped.
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty() || words[0][0] == '#') continue;
    Reader in(number, words);
    Element element;
    // Each element keeps the clip in force when it is read; a clip line changes it for the lines
    // after it.
    element.clip = clip;
    if (words[0] == "line") {
      const auto points = in.points(2);
      if (!points) return Failed(std::nullopt, in, error);
      element.line = *points;
    } else if (words[0] == "clip") {
      // "clip none" ends clipping only as exactly two words; "clip none 1" is read as coordinates
      // and fails.
      if (words.size() == 2 && words[1] == "none") {
        clip = nullptr;
        continue;
      }
      const auto points = in.points(3);
      if (!points) return Failed(std::nullopt, in, error);
      // Each clip line makes a new rendition, so the elements after it carry a different pointer
      // and the device flushes before drawing them.
      clip = new HT_Rendition;
      clip->clip_points = *points;
      clip->polygon_sizes = {static_cast<int>(points->size())};
      continue;
    } else if (words[0] == "image") {
      const auto format = in.number();
      if (!format) return Failed(std::nullopt, in, error);
      const auto kind = in.more() ? kKinds.find(in.word()) : kKinds.end();
      if (kind == kKinds.end()) return Failed(in.fail("unknown image kind"), in, error);
      // The four numbers are read in order, and the pattern is read only when all four parsed:
      // "image 0 gray 10 20 30 40 checker 4 255 0 0" gives a 30 by 40 checker of 4-pixel squares
      // in red.
      const auto x = in.number(), y = in.number(), w = in.number(), h = in.number();
      const auto pattern = x && y && w && h ? ReadPattern(in) : std::nullopt;
      if (!pattern) return Failed(std::nullopt, in, error);
      // The size is checked after the pattern, so a line with both a bad pattern and a zero size
      // reports the pattern.
      if (*w < 1 || *h < 1) return Failed(in.fail("an image needs at least one pixel"), in, error);
      bool transparent = false, ole = false;
      while (in.more()) {
        const std::string option = in.word();
        if (option == "transparent") transparent = true;
        else if (option == "ole") ole = true;
        else if (option == "dci") element.dci = true;
        else return Failed(in.fail("unknown image option \"" + option + "\""), in, error);
      }
      element.pattern = std::make_shared<PatternImage>(*pattern, *x, *y, *w, *h, transparent);
      HT_Image_Record record = element.pattern->Record(*format, kind->second);
      // An ole image carries a FrameObject, which draws only an outline.
      if (ole) {
        record.ole = 1;
        record.object = new FrameObject;
      }
      element.image = new HT_Shared_Image;
      element.image->records.push_back(std::move(record));
      element.corner = {static_cast<float>(*x), static_cast<float>(*y)};
    } else {
      return Failed(in.fail("unknown element \"" + words[0] + "\""), in, error);
    }
    drawing.elements_.push_back(std::move(element));
  }
  return drawing;
}

void CadDrawing::play(GDI_Plotter_Device& device, HT_Renderer_Data& renderer) const {
  for (const Element& element : elements_) {
    if (!element.image) {
      device.draw_polyline(element.line, element.clip.get());
    } else if (element.dci) {
      // The DCI corner truncates the float corner, which is exact here because it came from
      // integers.
      const HT_DCI_Point corner{static_cast<std::int32_t>(element.corner.x),
                                static_cast<std::int32_t>(element.corner.y)};
      device.draw_dci_image(renderer, element.clip.get(), corner, *element.image);
    } else {
      device.draw_dc_image(renderer, element.clip.get(), element.corner, *element.image);
    }
  }
}

std::size_t CadDrawing::image_count() const {
  std::size_t images = 0;
  // Counts image elements only; polylines add zero, and clip lines are never stored.
  for (const Element& element : elements_) images += element.image ? 1 : 0;
  return images;
}

}  // namespace winplat::cad_host
