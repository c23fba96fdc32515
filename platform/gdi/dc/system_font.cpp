// The system font seam and the font object it makes.

#include "gdi/dc/system_font.h"

#include <charconv>
#include <mutex>

#include "base/seams.h"

namespace winplat::seams {
namespace {

constexpr char kSeam[] = "system_font";

template <class T>
T number_or(const SeamValues& values, const char* key, T fallback) {
  const auto it = values.find(key);
  if (it == values.end()) return fallback;
  long parsed = 0;
  const std::string& text = it->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  return error == std::errc() && end == text.data() + text.size() ? static_cast<T>(parsed) : fallback;
}

}  // namespace

SystemFont system_font() {
  const SeamValues values = read_seam(kSeam);
  SystemFont font;
  font.height = number_or<LONG>(values, "height", font.height);
  font.char_set = number_or<BYTE>(values, "charset", font.char_set);
  if (font.height <= 0) font.height = SystemFont{}.height;
  return font;
}

void set_system_font(const SystemFont& font) {
  write_seam(kSeam, {{"height", std::to_string(font.height)}, {"charset", std::to_string(font.char_set)}});
}

}  // namespace winplat::seams

namespace winplat::gdi::dc {

Selected system_font_selection() {
  static std::mutex mutex;
  static Selected current;
  static seams::SystemFont made_for;
  const seams::SystemFont wanted = seams::system_font();
  std::lock_guard lock(mutex);
  // A deleted handle may name another object by now.
  const bool entered = current.handle && lookup_gdi_object(current.handle) == current.object;
  if (entered && made_for.height == wanted.height && made_for.char_set == wanted.char_set) return current;
  // The object of an earlier seam stays with the contexts that selected it; its handle goes.
  if (entered) remove_gdi_object(current.handle);
  auto font = std::make_shared<FontObject>();
  font->logfont.lfHeight = wanted.height;
  font->logfont.lfWeight = FW_NORMAL;
  font->logfont.lfCharSet = wanted.char_set;
  const std::u16string_view face = u"MS Shell Dlg";
  std::copy(face.begin(), face.end(), font->logfont.lfFaceName);
  current.object = font;
  current.handle = insert_gdi_object(std::move(font));
  made_for = wanted;
  return current;
}

}  // namespace winplat::gdi::dc
