/*
 * Tests AddLanguageBit, which ORs in the bit of the first table row whose code begins the text,
 * and GetInstalledLanguages, which narrows a language mask and index to the language DLLs the
 * printer's driver ships.
 */
#include "entry/installed_languages.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "entry_test_support.h"

namespace {

using entry_test::Built;

TEST(AddLanguageBitTest, FirstRowWhoseCodeBeginsTheText) {
  const struct {
    const char16_t* code;
    std::uint32_t bit;
  } cases[] = {{u"en", 0x1}, {u"de", 0x8}, {u"ko", 0x100000}, {u"la", 0x40000}, {u"dex", 0x8},
               {u"DE", 0},   {u"d", 0},    {u"", 0},          {u"xx", 0},       {u"zt.dll", 0x10000}};
  for (const auto& c : cases) {
    // The preset high bit shows that the bit is ORed in, never assigned. A code that differs only
    // in case, is too short or is unknown adds nothing.
    std::uint32_t mask = 0x80000000;
    AddLanguageBit(c.code, &mask);
    EXPECT_EQ(mask, 0x80000000 | c.bit) << winplat::to_utf8(c.code);
  }
}

class InstalledLanguagesTest : public entry_test::DriverPrinterTest {};

TEST_F(InstalledLanguagesTest, MaskNarrowedToTheShippedDlls) {
  InstallPrinter({Built("jivfyklen.dll"), Built("jivfyklde.dll")});
  // The last argument is the default index. It replaces an index outside the table or one whose
  // mask narrows to zero, so index 1 with mask 0x2 gives mask 0 and index 7.
  const struct {
    int index;
    std::uint32_t mask;
    int expectedIndex;
    std::uint32_t expectedMask;
  } cases[] = {
      {3, 0x1 | 0x8 | 0x2, 3, 0x1 | 0x8},  // English, German and French: French is not shipped
      {1, 0x2, 7, 0},                      // French alone: nothing left, the default index
      {3, 0xFFFFFFFF, 3, 0x9},
      {21, 0x8, 7, 0x8},  // an index outside the table takes the default
      {-1, 0x8, 7, 0x8},
      {1, 0x9, 1, 0x9},  // an installed mask keeps an index it does not contain
  };
  for (const auto& c : cases) {
    int index = c.index;
    std::uint32_t mask = c.mask;
    GetInstalledLanguages(printer_, &index, &mask, 7);
    EXPECT_EQ(mask, c.expectedMask) << c.index << " " << c.mask;
    EXPECT_EQ(index, c.expectedIndex) << c.index << " " << c.mask;
  }
}

TEST_F(InstalledLanguagesTest, UnreadableDriverChangesNothing) {
  int index = 25;
  std::uint32_t mask = 0x2;
  // A null printer leaves both outputs as given, even an index outside the table.
  GetInstalledLanguages(nullptr, &index, &mask, 7);
  EXPECT_EQ(index, 25);
  EXPECT_EQ(mask, 0x2u);
}

TEST_F(InstalledLanguagesTest, DriverWithoutDependentFilesHasNoLanguage) {
  InstallPrinter({});
  int index = 3;
  std::uint32_t mask = 0x9;
  // With no dependent files, every bit is cleared and the index takes the default, here 0.
  GetInstalledLanguages(printer_, &index, &mask, 0);
  EXPECT_EQ(mask, 0u);
  EXPECT_EQ(index, 0);
}

}  // namespace
