// Forms: the standard sizes every printer offers, and forms users add.

#include <map>

#include "spooler/tests/spooler_test_support.h"

namespace spooler_test {
namespace {

class FormsTest : public SpoolerTest {
 protected:
  void SetUp() override {
    install_driver();
    printer_ = add_printer();
    ASSERT_NE(printer_, nullptr);
  }
  void TearDown() override { ClosePrinter(printer_); }

  std::map<std::u16string, FORM_INFO_1W> forms() {
    DWORD returned = 0;
    buffer_ = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
      return EnumFormsW(printer_, 1, data, size, needed, &returned);
    });
    std::map<std::u16string, FORM_INFO_1W> by_name;
    for (DWORD i = 0; i < returned; ++i) {
      const auto& form = reinterpret_cast<const FORM_INFO_1W*>(buffer_.data())[i];
      by_name.emplace(form.pName, form);
    }
    return by_name;
  }

  HANDLE printer_ = nullptr;
  Buffer buffer_;
};

TEST_F(FormsTest, StandardFormsComeInThousandthsOfAMillimetre) {
  const auto all = forms();
  const struct {
    std::u16string name;
    LONG width;
    LONG height;
  } expected[] = {
      {u"Letter", 215900, 279400},       {u"Legal", 215900, 355600},        {u"Tabloid", 279400, 431800},
      {u"A4", 210000, 297000},           {u"A3", 297000, 420000},           {u"A2", 420000, 594000},
      {u"A1", 594000, 841000},           {u"A0", 841000, 1189000},          {u"B1 (ISO)", 707000, 1000000},
      {u"C size sheet", 431800, 558800}, {u"D size sheet", 558800, 863600}, {u"E size sheet", 863600, 1117600},
      {u"Arch D", 609600, 914400},       {u"Arch E", 914400, 1219200},
  };
  for (const auto& form : expected) {
    const auto found = all.find(form.name);
    ASSERT_NE(found, all.end()) << winplat::to_utf8(form.name);
    EXPECT_EQ(found->second.Size.cx, form.width) << winplat::to_utf8(form.name);
    EXPECT_EQ(found->second.Size.cy, form.height) << winplat::to_utf8(form.name);
    EXPECT_EQ(found->second.ImageableArea.right, form.width);
    EXPECT_EQ(found->second.ImageableArea.bottom, form.height);
    EXPECT_EQ(found->second.Flags, FORM_BUILTIN);
  }
}

TEST_F(FormsTest, AddedFormsAreListedFoundAndDeleted) {
  std::u16string name = u"Banner 914";
  FORM_INFO_1W banner{0, name.data(), {914000, 3000000}, {5000, 5000, 909000, 2995000}};
  ASSERT_TRUE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&banner))) << GetLastError();
  EXPECT_FALSE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&banner)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  FORM_INFO_1W empty{0, name.data(), {0, 100}, {0, 0, 0, 100}};
  EXPECT_FALSE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&empty)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FORM_SIZE));

  const auto all = forms();
  ASSERT_EQ(all.count(name), 1u);
  EXPECT_EQ(all.at(name).Flags, FORM_USER);
  EXPECT_EQ(all.at(name).ImageableArea.left, 5000);

  std::u16string other_case = u"BANNER 914";
  const Buffer buffer = fetch([&](LPBYTE data, DWORD size, LPDWORD needed) {
    return GetFormW(printer_, other_case.data(), 1, data, size, needed);
  });
  EXPECT_EQ(reinterpret_cast<const FORM_INFO_1W*>(buffer.data())->Size.cy, 3000000);

  std::u16string a4 = u"A4";
  EXPECT_FALSE(DeleteFormW(printer_, a4.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(DeleteFormW(printer_, other_case.data()));
  DWORD needed = 0;
  EXPECT_FALSE(GetFormW(printer_, name.data(), 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FORM_NAME));
}

TEST_F(FormsTest, ServerHandleReachesTheSameForms) {
  HANDLE server = nullptr;
  ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
  DWORD needed = 0;
  DWORD returned = 0;
  EXPECT_FALSE(EnumFormsW(server, 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  DWORD printer_needed = 0;
  EXPECT_FALSE(EnumFormsW(printer_, 1, nullptr, 0, &printer_needed, &returned));
  EXPECT_EQ(needed, printer_needed);
  EXPECT_FALSE(EnumFormsW(server, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  ClosePrinter(server);
}

}  // namespace
}  // namespace spooler_test
