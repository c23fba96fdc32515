// FindResourceW and friends, LoadStringW's rules, and the bytes the resource compiler lays out.

#include <cstring>

#include "base/resource_format.h"
#include "base/resources.h"
#include "module_test_support.h"

namespace fs = std::filesystem;
using module_test::Loaded;

class Resources : public module_test::FixtureModuleTest {
 protected:
  // The bytes of a resource, found with FindResourceExW.
  std::vector<std::uint8_t> bytes(LPCWSTR type, LPCWSTR name, WORD language = 0) const {
    HRSRC found = FindResourceExW(module_, type, name, language);
    if (!found) return {};
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module_, found)));
    return std::vector<std::uint8_t>(data, data + SizeofResource(module_, found));
  }

};

namespace {

std::u16string load_string(HMODULE module, UINT id, int size = 256) {
  std::vector<WCHAR> buffer(size + 1, u'#');
  const int length = LoadStringW(module, id, buffer.data(), size);
  return std::u16string(buffer.data(), length);
}

// Reads little-endian fields and zero-terminated or sz_Or_Ord texts of a resource in order.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& data) : data_(data) {}
  template <class T>
  T read() {
    T value{};
    EXPECT_LE(at_ + sizeof value, data_.size());
    if (at_ + sizeof value <= data_.size()) std::memcpy(&value, data_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  std::u16string text() {
    std::u16string out;
    for (char16_t c; (c = read<char16_t>()) != 0 && at_ <= data_.size();) out += c;
    return out;
  }
  // sz_Or_Ord: "#<ordinal>" for the ordinal form.
  std::u16string text_or_ordinal() {
    const auto first = read<char16_t>();
    if (first == 0xFFFF) return u"#" + winplat::from_utf8(std::to_string(read<std::uint16_t>()));
    at_ -= 2;
    return text();
  }
  void align(std::size_t boundary) { at_ = (at_ + boundary - 1) / boundary * boundary; }
  std::size_t offset() const { return at_; }

 private:
  const std::vector<std::uint8_t>& data_;
  std::size_t at_ = 0;
};

}  // namespace

TEST_F(Resources, EveryKindIsFoundLoadedAndSized) {
  struct Case {
    LPCWSTR type;
    LPCWSTR name;
  } cases[] = {
      {RT_STRING, MAKEINTRESOURCEW(IDS_HELLO / 16 + 1)}, {RT_BITMAP, MAKEINTRESOURCEW(IDB_TINY)},
      {RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_FIXTURE)},    {RT_ICON, MAKEINTRESOURCEW(1)},
      {RT_DIALOG, MAKEINTRESOURCEW(IDD_FIXTURE)},        {RT_VERSION, MAKEINTRESOURCEW(1)},
      {RT_RCDATA, MAKEINTRESOURCEW(IDR_SPANISH_ONLY)},   {u"LICENSE", MAKEINTRESOURCEW(IDR_LICENSE)},
      {u"license", u"#104"},                             {u"BMPFILE", u"Named"},
      {u"TRAD", MAKEINTRESOURCEW(IDR_TRAD)},
  };
  for (const Case& c : cases) {
    HRSRC found = FindResourceW(module_, c.name, c.type);
    ASSERT_TRUE(found) << "type " << reinterpret_cast<ULONG_PTR>(c.type) << " error " << GetLastError();
    HGLOBAL loaded = LoadResource(module_, found);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(LockResource(loaded), loaded);
    EXPECT_GT(SizeofResource(module_, found), 0u);
    EXPECT_FALSE(FreeResource(loaded));
  }
}

TEST_F(Resources, MissingResourcesAnswerWhatIsMissing) {
  struct Case {
    LPCWSTR type;
    LPCWSTR name;
    WORD language;
    DWORD error;
  } cases[] = {
      {u"NOSUCHTYPE", MAKEINTRESOURCEW(1), 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {RT_MENU, MAKEINTRESOURCEW(1), 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {RT_BITMAP, MAKEINTRESOURCEW(999), 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {u"BMPFILE", u"UNNAMED", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {RT_RCDATA, MAKEINTRESOURCEW(IDR_SPANISH_ONLY), 0x0407, ERROR_RESOURCE_LANG_NOT_FOUND},
      {RT_RCDATA, MAKEINTRESOURCEW(IDR_SPANISH_ONLY), 0x040A, ERROR_RESOURCE_LANG_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FindResourceExW(module_, c.type, c.name, c.language), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The program of the test has no resources at all.
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_VERSION), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
}

TEST_F(Resources, LanguagesFallBackToNeutralAndANeutralRequestTakesAny) {
  const auto first_string = [&](WORD language) {
    const std::vector<std::uint8_t> block = bytes(RT_STRING, MAKEINTRESOURCEW(1), language);
    Reader reader(block);
    reader.read<std::uint16_t>();  // string 0 is absent
    const auto length = reader.read<std::uint16_t>();
    std::u16string text;
    for (int i = 0; i < length; ++i) text += reader.read<char16_t>();
    return text;
  };
  EXPECT_EQ(first_string(0x0C0A), u"Hola desde A");  // exact
  EXPECT_EQ(first_string(0x0809), u"Hello from A");  // no English: the neutral table
  EXPECT_EQ(first_string(0), u"Hello from A");       // neutral first
  EXPECT_EQ(bytes(RT_RCDATA, MAKEINTRESOURCEW(IDR_SPANISH_ONLY), 0x0C0A), (std::vector<std::uint8_t>{'e', 's'}));
  EXPECT_TRUE(FindResourceW(module_, MAKEINTRESOURCEW(IDR_SPANISH_ONLY), RT_RCDATA)) << "any language";
}

TEST_F(Resources, LoadStringFollowsTheWindowsRules) {
  EXPECT_EQ(load_string(module_, IDS_HELLO), u"Hello from A");
  EXPECT_EQ(load_string(module_, IDS_SPANISH), u"Configuración — 10 €");
  EXPECT_EQ(load_string(module_, IDS_ESCAPES), u"Tab\there, \"quoted\", back\\slash\nnext line \u00e9");
  EXPECT_EQ(load_string(module_, IDS_LAST_IN_BLOCK), u"last of the first block");
  EXPECT_EQ(load_string(module_, IDS_FAR), u"far away");

  struct Case {
    UINT id;
    int size;
    int answer;
    std::u16string buffer;
  } cases[] = {
      {IDS_HELLO, 13, 12, u"Hello from A"},  // fits with its terminator
      {IDS_HELLO, 12, 11, u"Hello from "},   // truncated and terminated
      {IDS_HELLO, 1, 0, u""},
      {IDS_EMPTY, 10, 0, u""},    // an empty string counts as missing
      {IDS_MISSING, 10, 0, u""},  // missing in an existing block
      {9999, 10, 0, u""},         // missing block
  };
  for (const Case& c : cases) {
    std::vector<WCHAR> buffer(c.size + 1, u'#');
    EXPECT_EQ(LoadStringW(module_, c.id, buffer.data(), c.size), c.answer) << c.id << "/" << c.size;
    EXPECT_EQ(std::u16string(buffer.data()), c.buffer) << c.id << "/" << c.size;
    EXPECT_EQ(buffer[c.size], u'#') << "wrote past the buffer";
  }
}

TEST_F(Resources, LoadStringWithoutBufferSizeAnswersAPointerIntoTheResource) {
  const WCHAR* text = nullptr;
  ASSERT_EQ(LoadStringW(module_, IDS_HELLO, reinterpret_cast<LPWSTR>(&text), 0), 12);
  EXPECT_EQ(std::u16string(text, 12), u"Hello from A");
  const std::vector<std::uint8_t> block = bytes(RT_STRING, MAKEINTRESOURCEW(1));
  HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(1), RT_STRING);
  const auto* start = static_cast<const std::uint8_t*>(LockResource(LoadResource(module_, found)));
  const auto* pointer = reinterpret_cast<const std::uint8_t*>(text);
  EXPECT_TRUE(pointer > start && pointer + 24 <= start + block.size());
  EXPECT_EQ(LoadStringW(module_, IDS_EMPTY, reinterpret_cast<LPWSTR>(&text), 0), 0);
}

TEST_F(Resources, LoadStringAConvertsToWindows1252) {
  char buffer[64];
  EXPECT_EQ(LoadStringA(module_, IDS_SPANISH, buffer, sizeof buffer), 20);
  EXPECT_EQ(std::string(buffer), "Configuraci\xF3n \x97 10 \x80");
  EXPECT_EQ(LoadStringA(module_, IDS_SPANISH, buffer, 12), 11);
  EXPECT_EQ(std::string(buffer), "Configuraci");
  EXPECT_EQ(LoadStringA(module_, IDS_MISSING, buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(Resources, StringTablesAreBlocksOfSixteenCountedStrings) {
  const std::vector<std::uint8_t> block = bytes(RT_STRING, MAKEINTRESOURCEW(1));
  Reader reader(block);
  std::vector<std::u16string> strings;
  for (int i = 0; i < 16; ++i) {
    const auto length = reader.read<std::uint16_t>();
    std::u16string text;
    for (int k = 0; k < length; ++k) text += reader.read<char16_t>();
    strings.push_back(text);
  }
  EXPECT_EQ(strings[0], u"");
  EXPECT_EQ(strings[IDS_HELLO], u"Hello from A");
  EXPECT_EQ(strings[IDS_EMPTY], u"");
  EXPECT_EQ(strings[IDS_LAST_IN_BLOCK], u"last of the first block");
  std::size_t expected_size = 16 * 2;
  for (const auto& text : strings) expected_size += text.size() * 2;
  EXPECT_EQ(block.size(), expected_size);
  // 4000 is the first string of block 251.
  const std::vector<std::uint8_t> far_block = bytes(RT_STRING, MAKEINTRESOURCEW(IDS_FAR / 16 + 1));
  Reader far(far_block);
  EXPECT_EQ(far.read<std::uint16_t>(), 8u);
}

TEST_F(Resources, CustomTypesKeepTheirBytes) {
  const std::string license = "Fixture license text.\n";
  EXPECT_EQ(bytes(u"LICENSE", MAKEINTRESOURCEW(IDR_LICENSE)), std::vector<std::uint8_t>(license.begin(), license.end()));
  EXPECT_EQ(bytes(u"TRAD", MAKEINTRESOURCEW(IDR_TRAD)),
            (std::vector<std::uint8_t>{0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 'a', 'b', 0xAC, 0x20}));
  // A custom type keeps the whole file; RT_BITMAP keeps the DIB without the file header.
  const std::vector<std::uint8_t> file = bytes(u"BMPFILE", u"NAMED");
  ASSERT_EQ(file.size(), 70u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(bytes(RT_BITMAP, MAKEINTRESOURCEW(IDB_TINY)), std::vector<std::uint8_t>(file.begin() + 14, file.end()));
}

TEST_F(Resources, DialogsAreExtendedTemplates) {
  constexpr DWORD WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_CAPTION = 0x00C00000,
                  WS_SYSMENU = 0x00080000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000, WS_BORDER = 0x00800000,
                  DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, BS_AUTOCHECKBOX = 3, BS_DEFPUSHBUTTON = 1,
                  ES_AUTOHSCROLL = 0x80;
  const std::vector<std::uint8_t> data = bytes(RT_DIALOG, MAKEINTRESOURCEW(IDD_FIXTURE));
  Reader reader(data);
  const auto head = reader.read<winplat::rsrc::DialogTemplateExHead>();
  EXPECT_EQ(head.dlgVer, 1);
  EXPECT_EQ(head.signature, 0xFFFF);
  EXPECT_EQ(head.style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
  EXPECT_EQ(head.cDlgItems, 5);
  EXPECT_EQ(head.x, 10);
  EXPECT_EQ(head.y, 20);
  EXPECT_EQ(head.cx, 200);
  EXPECT_EQ(head.cy, 100);
  EXPECT_EQ(reader.text_or_ordinal(), u"");  // menu
  EXPECT_EQ(reader.text_or_ordinal(), u"");  // class
  EXPECT_EQ(reader.text(), u"Título");
  EXPECT_EQ(reader.read<std::uint16_t>(), 8);    // point size
  EXPECT_EQ(reader.read<std::uint16_t>(), 400);  // weight
  EXPECT_EQ(reader.read<std::uint8_t>(), 0);     // italic
  EXPECT_EQ(reader.read<std::uint8_t>(), 1);     // charset
  EXPECT_EQ(reader.text(), u"MS Shell Dlg");

  struct Item {
    DWORD style;
    DWORD id;
    std::u16string window_class;
    std::u16string title;
  } expected[] = {
      {WS_CHILD | WS_VISIBLE | WS_GROUP, 0xFFFFFFFF, u"#130", u"&Name:"},
      {WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, IDC_NAME, u"#129", u""},
      {WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, IDC_ENABLE, u"#128", u"Enable"},
      {WS_CHILD | WS_VISIBLE | WS_BORDER | 1, IDC_LIST, u"SysListView32", u""},
      {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 1, u"#128", u"OK"},
  };
  for (const Item& item : expected) {
    reader.align(4);
    const auto control = reader.read<winplat::rsrc::DialogItemTemplateExHead>();
    EXPECT_EQ(control.style, item.style) << winplat::to_utf8(item.title);
    EXPECT_EQ(control.id, item.id);
    EXPECT_EQ(reader.text_or_ordinal(), item.window_class);
    EXPECT_EQ(reader.text_or_ordinal(), item.title);
    EXPECT_EQ(reader.read<std::uint16_t>(), 0);  // no creation data
  }
  EXPECT_EQ(reader.offset(), data.size()) << "the template ends with its last control";
}

TEST_F(Resources, EnumResourceNamesListsEachNameOnce) {
  using Names = std::vector<std::u16string>;
  const auto names_of = [&](LPCWSTR type, BOOL answer = TRUE) {
    Names names;
    const auto collect = [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) -> BOOL {
      auto& out = *reinterpret_cast<Names*>(list);
      out.push_back(IS_INTRESOURCE(name) ? u"#" + winplat::from_utf8(std::to_string(reinterpret_cast<ULONG_PTR>(name)))
                                         : std::u16string(name));
      return TRUE;
    };
    EXPECT_EQ(EnumResourceNamesW(module_, type, collect, reinterpret_cast<LONG_PTR>(&names)), answer);
    return names;
  };
  EXPECT_EQ(names_of(RT_STRING), (Names{u"#1", u"#251"}));  // block 1 in two languages, listed once
  EXPECT_EQ(names_of(u"bmpfile"), Names{u"NAMED"});
  EXPECT_EQ(names_of(u"NOSUCHTYPE", FALSE), Names{});
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));

  int calls = 0;
  const auto stop = [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR count) -> BOOL {
    ++*reinterpret_cast<int*>(count);
    return FALSE;
  };
  EXPECT_FALSE(EnumResourceNamesW(module_, RT_STRING, stop, reinterpret_cast<LONG_PTR>(&calls)));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_ENUM_USER_STOP));
}

TEST_F(Resources, AResourceHandleBelongsToItsModule) {
  Loaded other(LoadLibraryW(u"fixtureb.dll"));
  HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(1), RT_STRING);
  ASSERT_TRUE(found);
  EXPECT_EQ(LoadResource(other.get(), found), nullptr);
  EXPECT_EQ(SizeofResource(other.get(), found), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}
