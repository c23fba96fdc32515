#include "entry/dialog_requests.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/trace.h"
#include "ui/afxdlgs.h"
#include "entry_test_support.h"
#include "testing/machine_root_fixture.h"

namespace {

class DialogRequestsTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { winplat::trace::enable(true); }
  static bool Traced(const std::u16string& line) {
    const auto lines = winplat::trace::read_all();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(DialogRequestsTest, StandInTracesAndAnswersAsTheDefaultButton) {
  ErrorDialogRequest error;
  error.errorCode = 0x20000;
  error.languageIndex = 3;
  error.firstInsert = u"C:\\drv\\jivfyklfr.dll";
  error.checkBoxOffer = 1;
  const DialogAnswer errorAnswer = CurrentDialogs().ShowErrorMessage(error);
  EXPECT_EQ(errorAnswer.result, IDOK);
  EXPECT_EQ(errorAnswer.checkState, 0);
  EXPECT_TRUE(
      Traced(u"----->CErrorMessage::DoModal call - code 0x20000, kind 1, language 3, texts "
             u"\"C:\\drv\\jivfyklfr.dll\" \"\", check box 1"));

  std::u16string name = u"plotter1";
  const DialogAnswer nameAnswer = CurrentDialogs().AskNewPrinterName(name, 1, nullptr);
  EXPECT_EQ(nameAnswer.result, IDOK);
  EXPECT_EQ(name, u"plotter1");
  EXPECT_TRUE(Traced(u"----->AskNewPrinterName call - name \"plotter1\", language 1"));

  const DialogAnswer warning = CurrentDialogs().ShowPlotDriverWarning({nullptr, 5, nullptr});
  EXPECT_EQ(warning.result, IDOK);
  EXPECT_EQ(warning.checkState, 0);
  EXPECT_TRUE(Traced(u"----->CWarningDialog::DoModal call - language 5"));
}

TEST_F(DialogRequestsTest, SheetNeighboursStandInAsCancelled) {
  FinishingPageRequest finishing;
  finishing.kind = FinishingPageKind::IntegratedFolder;
  finishing.languageIndex = 2;
  finishing.folderWord = 45;
  finishing.foldAction = 9999;
  EXPECT_EQ(CurrentDialogs().CreateFinishingPage(finishing), nullptr);
  EXPECT_TRUE(Traced(u"----->CreateFinishingPage call - kind 2, language 2, folder word 45, fold action 9999 - no page"));

  const CustomPaperSizesAnswer sizes = CurrentDialogs().ShowCustomPaperSizes(nullptr, nullptr);
  EXPECT_EQ(sizes.result, IDCANCEL);
  EXPECT_FALSE(sizes.changed);
  EXPECT_TRUE(Traced(u"----->ShowCustomPaperSizes call - cancelled, unchanged"));

  EXPECT_EQ(CurrentDialogs().ShowProfiles(nullptr, nullptr).result, IDCANCEL);
  EXPECT_TRUE(Traced(u"----->ShowProfiles call - cancelled"));
}

// A recorder overrides only what it scripts; every other entry keeps its stand-in answer.
TEST_F(DialogRequestsTest, RecorderKeepsTheStandInOfWhatItDoesNotScript) {
  entry_test::RecordingDialogs recording;
  EXPECT_EQ(recording.ShowPlotDriverWarning({nullptr, 4, nullptr}).result, IDOK);
  EXPECT_TRUE(Traced(u"----->CWarningDialog::DoModal call - language 4"));
  EXPECT_EQ(recording.ShowProfiles(nullptr, nullptr).result, IDCANCEL);
  EXPECT_TRUE(recording.errors.empty());
}

TEST_F(DialogRequestsTest, InstalledDialogsAnswerUntilRemoved) {
  {
    entry_test::RecordingDialogs recording;
    EXPECT_EQ(&CurrentDialogs(), &recording);
    CurrentDialogs().ShowErrorMessage({});
    EXPECT_EQ(recording.errors.size(), 1u);
  }
  EXPECT_EQ(InstallDialogs(nullptr), nullptr);  // the recorder put the stand-in back
  EXPECT_EQ(CurrentDialogs().ShowErrorMessage({}).result, IDOK);
}

// A module takes back only its own dialogs: what was installed over them stays in force.
TEST_F(DialogRequestsTest, RemovingTakesBackOnlyTheDialogsInForce) {
  DialogRequests moduleDialogs;
  InstallDialogs(&moduleDialogs);
  {
    entry_test::RecordingDialogs recording;
    RemoveDialogs(&moduleDialogs);
    EXPECT_EQ(&CurrentDialogs(), &recording);
  }
  EXPECT_EQ(&CurrentDialogs(), &moduleDialogs);
  RemoveDialogs(&moduleDialogs);
  EXPECT_EQ(InstallDialogs(nullptr), nullptr);
}

}  // namespace
