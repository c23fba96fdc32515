// The password checks against the definition's codes, with codes made by md5sum over the same bytes: one byte
// per character, or UTF-16LE when the hashtable says "utf-16" exactly; without a controlling field any code of
// the document admits, with one only the code of the controlling value (none: anything is admitted).

#include <cstdint>
#include <string>
#include <vector>

#include "account_view_test_support.h"
#include "dialog/value_checks.h"
#include "digest_md5sum.h"
#include "parser/xml_parser.h"

namespace {

using namespace account_view_test;
using digest_test::Block;

// Keeps only the low byte of each UTF-16 unit, the default form the codes are made over; for
// u"west" the block is the four bytes w, e, s, t.
Block ByteForm(const std::u16string& text) {
  Block block;
  for (const char16_t c : text) block.push_back(static_cast<std::uint8_t>(c & 0xFF));
  return block;
}

// Low byte then high byte of each unit, which is UTF-16LE: "open sesame" has 11 characters and
// gives 22 bytes, every second one zero.
Block Utf16Form(const std::u16string& text) {
  Block block;
  for (const char16_t c : text) {
    block.push_back(static_cast<std::uint8_t>(c & 0xFF));
    block.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return block;
}

const std::u16string kPassword = u"open sesame";
const std::u16string kOther = u"west";
const std::u16string kTooLong = u"abcdefghijklmnopqrstu";  // 21 characters

// Expected codes come from digest_test::Md5sumOf over the same byte blocks the checks hash, so a
// case passes only when both agree on the bytes and the digest.
class ValueChecks : public AccountViewTest {
 protected:
  void SetUp() override {
    AccountViewTest::SetUp();
    // The order of the four blocks fixes the indexes the digests are read back by below.
    const std::vector<std::string> digests =
        digest_test::Md5sumOf(root(), {ByteForm(kPassword), Utf16Form(kPassword), ByteForm(kOther), ByteForm(kTooLong)});
    // With fewer than four digests the ASSERT ends SetUp before any member is filled.
    ASSERT_EQ(digests.size(), 4u) << "md5sum did not run";
    bytePassword_ = digests[0];
    utf16Password_ = digests[1];
    byteOther_ = digests[2];
    byteTooLong_ = digests[3];
  }
  void TearDown() override {
    parser_.ReleaseParser();
    AccountViewTest::TearDown();
  }

  // Loads a definition with a parent list "Department" and the password field "PIN" with the hashtable.
  void Load(const std::string& hashtable, const std::string& pinAttributes = "") {
    // The parent list has one entry, D-10 captioned Design; PIN is tied to it only when
    // pinAttributes carries dependsfield.
    const std::string department = Field("id=\"dept\" type=\"enum\" required=\"no\"", "Department",
                                         "<metadata type=\"enum\">" + Enumeration({{"D-10", "Design"}}) + "</metadata>");
    const std::string pin = Field("id=\"pin\" type=\"password\" required=\"no\" " + pinAttributes, "PIN",
                                  "<metadata type=\"hashtable\">" + hashtable + "</metadata>");
    parser_.SetXMLText(winplat::from_utf8(Definition(department + pin)));
    parser_.printer = printer_;
    ASSERT_EQ(parser_.InitParser(), 1);
  }
  // One code entry: the id attribute with the digest as its text.
  static std::string Code(const std::string& id, const std::string& digest) {
    return "<code id=\"" + id + "\">" + digest + "</code>";
  }

  CXMLParser parser_;
  std::string bytePassword_, utf16Password_, byteOther_, byteTooLong_;
};

TEST_F(ValueChecks, WithoutAControllingFieldAnyCodeOfTheDocumentAdmits) {
  struct Case {
    const char* name;
    std::string hashtable;
    std::u16string password;
    bool admitted;
  };
  // The "UTF-16" in capitals case passes with the byte code because HashByteMode compares exactly;
  // the 21-character case fails even against its own digest, since a password that long cannot be
  // hashed.
  const Case cases[] = {
      {"one byte per character, found", "<hashtable>" + Code("a", byteOther_) + Code("b", bytePassword_) + "</hashtable>",
       kPassword, true},
      {"one byte per character, not found", "<hashtable>" + Code("a", byteOther_) + "</hashtable>", kPassword, false},
      {"utf-16, found", "<hashtable encoding=\"utf-16\">" + Code("a", utf16Password_) + "</hashtable>", kPassword, true},
      {"utf-16 does not take the byte form", "<hashtable encoding=\"utf-16\">" + Code("a", bytePassword_) + "</hashtable>",
       kPassword, false},
      {"UTF-16 in capitals hashes one byte per character",
       "<hashtable encoding=\"UTF-16\">" + Code("a", bytePassword_) + "</hashtable>", kPassword, true},
      {"21 characters never match", "<hashtable>" + Code("a", byteTooLong_) + "</hashtable>", kTooLong, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.hashtable);
    EXPECT_EQ(CodeAdmitsWithoutParent(parser_, u"PIN", c.password), c.admitted);
    // Released after each case so the next Load starts from an empty parser.
    parser_.ReleaseParser();
  }
  // A query that cannot be made (no document) admits nothing.
  EXPECT_FALSE(CodeAdmitsWithoutParent(parser_, u"PIN", kPassword));
}

TEST_F(ValueChecks, WithAControllingFieldOnlyTheCodeOfItsValueCounts) {
  struct Case {
    const char* name;
    std::string hashtable;
    std::u16string parentValue;
    std::u16string password;
    bool admitted;
  };
  // Codes are keyed by the controlling value: Design holds the password's code, Sales the other
  // word's.
  const std::string byteTable = "<hashtable>" + Code("Design", bytePassword_) + Code("Sales", byteOther_) + "</hashtable>";
  // Admin has no code in the table, so the lookup misses and the check returns true without
  // hashing "anything".
  const Case cases[] = {
      {"the code of the value, matching", byteTable, u"Design", kPassword, true},
      {"the code of the value, not matching", byteTable, u"Design", kOther, false},
      {"another value's code does not admit", byteTable, u"Sales", kPassword, false},
      {"no code for the value: unchecked", byteTable, u"Admin", u"anything", true},
      {"utf-16", "<hashtable encoding=\"utf-16\">" + Code("Design", utf16Password_) + "</hashtable>", u"Design",
       kPassword, true},
      {"21 characters never match", "<hashtable>" + Code("Design", byteTooLong_) + "</hashtable>", u"Design", kTooLong,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // dependsfield ties PIN to Department, so the code is looked up for the given parent value.
    Load(c.hashtable, "dependsfield=\"dept\"");
    EXPECT_EQ(CodeAdmitsForParentValue(parser_, u"PIN", c.password, c.parentValue), c.admitted);
    parser_.ReleaseParser();
  }
  // Without a document nothing can be asked: the value stays unchecked.
  EXPECT_TRUE(CodeAdmitsForParentValue(parser_, u"PIN", kOther, u"Design"));
}

// In the dialog: a refused password is reported, not stored, and the field stays without a value.
TEST_F(ValueChecks, TheDialogRefusesAWrongPassword) {
  // A required password field with a single code made from the byte form of kPassword; "a" is only
  // the code's id.
  const std::string pin =
      Field("id=\"pin\" type=\"password\" required=\"always\"", "PIN",
            "<metadata type=\"hashtable\"><hashtable>" + Code("a", bytePassword_) + "</hashtable></metadata>");
  struct Case {
    const char* name;
    std::u16string typed;
    std::optional<std::u16string> stored;
  };
  const Case cases[] = {{"right", kPassword, kPassword}, {"wrong", kOther, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty stores and a reset driver, so a value or message box from the
    // first case cannot carry over.
    StoreValues({}, {});
    driver().reset();
    // Only the refused case expects the invalid-value message box, answered with IDOK.
    if (!c.stored) driver().expect_message_box(IDOK);
    std::vector<TreeRow> rows;
    RunGiven(Definition(pin), [&](DialogSession& session) {
      SetWindowTextW(session.item(IDC_ACCOUNT_PASSWORD_EDITOR), c.typed.c_str());
      session.click(IDC_ACCOUNT_APPLY);
      // Tree rows are read after Apply and before OK, while the dialog is still open.
      rows = TreeRows(session);
      session.click(IDC_ACCOUNT_OK);
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].image, c.stored ? 4 : 3);
    const auto values = StoredText(u"F3218");
    // When no stored text exists, the comparison uses nullopt, so the refused case passes whether
    // the store is absent or only lacks pin.
    EXPECT_EQ(values ? ItemOf(*values, u"pin") : std::nullopt, c.stored);
    const auto boxes = driver().message_boxes();
    EXPECT_EQ(boxes.size(), c.stored ? 0u : 1u);
  }
}

}  // namespace
