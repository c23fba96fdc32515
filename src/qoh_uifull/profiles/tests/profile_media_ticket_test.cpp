// A media name that an imported template file brings reaches the job ticket through the built driver: the
// Templates dialog imports the file into the user's registry and applies it to the sheet, and a job printed
// with the sheet's settings carries the name. Line breaks in the name, which the file holds as entities, must
// not start ticket lines of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "entry/tests/spooled_ticket.h"
#include "profiles/profile_file.h"
#include "profiles/settings_file_transfer.h"
#include "profiles/tests/profiles_dialog_test_support.h"
#include "sheet/stamp_settings.h"
#include "testing/printed_job.h"

namespace {

using entry_test::HasTicketLine;
using entry_test::TicketLineKeys;
using winplat::ui::DialogSession;

// The media type that stands for "the name in MediaDyn".
constexpr std::int32_t kImportedNamedMedia = 9999;

class ProfileMediaTicketTest : public profiles_test::ProfilesDialogTest {
 protected:
  // The ticket of a job printed after a template file of the media name was imported and applied to the sheet.
  // The file holds a line break of the name as an entity, which the import decodes.
  std::u16string TicketAfterImport(std::u16string_view mediaName) {
    const std::u16string name = u"media " + std::u16string(1, static_cast<char16_t>(u'a' + imports_++));
    DriverDevMode exported = *devMode_;
    exported.MediaType = kImportedNamedMedia;
    SetTextField(exported.MediaDyn, mediaName);
    std::vector<BYTE> file = BuildProfileFile(exported, StampSettings{}, context_.description->DrVer);
    ScrambleFrom(file, kProfileHeaderBytes);
    std::filesystem::create_directories(root() / "c" / "in.d");
    std::ofstream(root() / "c" / "in.d" / (winplat::to_utf8(name) + ".cnf"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    // The sheet held another medium before.
    devMode_->MediaType = 0;
    SetTextField(devMode_->MediaDyn, u"");
    EXPECT_EQ(RunProfiles([&](DialogSession& session) {
                driver().expect_choice(u"C:\\in.d\\" + name + u".cnf");
                session.click(IDC_PROFILES_IMPORT);
                Select(session, name);
                session.ok();
              }),
              IDOK);
    EXPECT_TRUE(recorded_.errors.empty());
    EXPECT_EQ(devMode_->MediaType, kImportedNamedMedia);
    EXPECT_EQ(std::u16string_view(devMode_->MediaDyn), mediaName);
    return entry_test::TicketOf(winplat::testing::print_rectangle_job(dialog_test::kPrinterName,
                                                                      &devMode_->dmPublic, u"Imported media"));
  }

  int imports_ = 0;
};

TEST_F(ProfileMediaTicketTest, MediaNameWithDecodedLineBreaksKeepsToItsLine) {
  const std::u16string plain = TicketAfterImport(u"PlainCopies 99");
  ASSERT_TRUE(HasTicketLine(plain, u"MediaType PlainCopies 99")) << winplat::to_utf8(plain);
  for (const std::u16string_view hostile :
       {u"Plain\nCopies 99", u"Plain\r\nCopies 99", u"Plain\rCopies 99"}) {
    SCOPED_TRACE(winplat::to_utf8(std::u16string(hostile)));
    const std::u16string ticket = TicketAfterImport(hostile);
    EXPECT_EQ(TicketLineKeys(ticket), TicketLineKeys(plain)) << winplat::to_utf8(ticket);
    EXPECT_TRUE(HasTicketLine(ticket, u"MediaType PlainCopies 99")) << winplat::to_utf8(ticket);
    EXPECT_FALSE(HasTicketLine(ticket, u"Copies 99"));
  }
}

}  // namespace
