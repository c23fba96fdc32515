// Context help of the configuration dialogs: every row of a dialog's table opens its topic through HTML Help,
// and a control without a row opens nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/help_control.h"
#include "entry/help_display.h"
#include "entry/tests/entry_test_support.h"
#include "finishing/finisher_fields.h"
#include "finishing/printer_configuration_ids.h"
#include "finishing/tests/configuration_test_support.h"

namespace {

using configuration_test::InitialConfiguration;
using configuration_test::JobInfoInDevModeModel;
using configuration_test::Languages;
using configuration_test::ModelDefinition;
using configuration_test::QueryResults;
using winplat::ui::DialogSession;

struct HelpRow {
  int control;
  // When the topic is null, the row expects that help opens nothing.
  const char* topic;  // null: no topic
};

class ConfigurationHelpTest : public configuration_test::ConfigurationPrinterTest {
 protected:
  // Copies the built help control into the emulated System32 so HtmlHelp calls can be recorded. If
  // either path cannot be mapped, the assertion ends the test before any copy.
  void SetUp() override {
    ConfigurationPrinterTest::SetUp();
    const auto from = winplat::map_path(entry_test::Built("hhctrl.ocx"));
    const auto to = winplat::map_path(u"C:\\Windows\\System32\\hhctrl.ocx");
    ASSERT_TRUE(from && to);
    std::filesystem::create_directories(to->parent_path());
    std::filesystem::copy_file(*from, *to, std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    // Releases the help control before the base fixture tears the printer down.
    ReleaseHelpControl();
    ConfigurationPrinterTest::TearDown();
  }

  // Asks for help on each row's control and compares the topics shown.
  void ExpectTopics(const ModelDefinition& model, const std::vector<HelpRow>& rows) {
    HANDLE printer = AddModelPrinter(model.Text(), Languages::English);
    ASSERT_NE(printer, nullptr);
    // Every dialog opens from the same stored state: options locked, one roll feed, no folder
    // capabilities and empty query results.
    PrinterConfiguration configuration = InitialConfiguration();
    configuration.lockOptions = 1;
    configuration.feedConfig.rolls = 1;
    configuration.finisherOptions.F[kFolderCapabilities] = 0;
    Store(printer, configuration);
    StoreQueryResults(printer, QueryResults{}.Record());
    Modify(printer, model.Values(), [&](DialogSession& dialog) {
      for (const HelpRow& row : rows) {
        // Counts the shell calls before each request, so only calls made by this request are
        // checked.
        const std::size_t before = driver().shell_calls().size();
        dialog.help(row.control);
        std::vector<std::u16string> topics;
        const auto calls = driver().shell_calls();
        for (std::size_t i = before; i < calls.size(); ++i) {
          // Only HtmlHelpW calls count; any other shell call is ignored.
          if (calls[i].call == "HtmlHelpW") topics.push_back(calls[i].file);
        }
        // A row without a topic expects no HtmlHelpW call. Otherwise exactly one is expected,
        // whose file is built by concatenation. For example, M071644 gives the help file followed
        // by "::/JVFYK_LA-M071644.htm>second".
        if (row.topic == nullptr) {
          EXPECT_TRUE(topics.empty()) << row.control;
        } else {
          ASSERT_EQ(topics.size(), 1u) << row.control;
          EXPECT_EQ(utf8(topics[0]), utf8(configuration_test::kHelpFile) + "::/JVFYK_LA-" + row.topic + ".htm>second")
              << row.control;
        }
      }
      // Cancels after the last row, so the dialog stores nothing.
      dialog.cancel();
    });
  }
};

// The default model covers the finisher, belt and accounting controls. IDOK and the options group
// have no rows, so they open nothing.
TEST_F(ConfigurationHelpTest, DeviceSettings) {
  ExpectTopics(ModelDefinition{}, {
                                      {IDC_FEEDS_LABEL, "M026324"},        {IDC_FEED_LIST, "M026324"},
                                      {IDC_FINISHERS_LABEL, "M026332"},    {IDC_RECEIVING_TRAY, "M026332"},
                                      {IDC_COPY_DELIVERY_TRAY, "M026332"}, {IDC_TWO_TRAY_STACKER, "M026332"},
                                      {IDC_LOWER_OUTPUT_TRAY, "M026332"},  {IDC_FOLDER, "M026332"},
                                      {IDC_REINFORCEMENT_UNIT, "M026334"}, {IDC_BELT_LIST, "M026334"},
                                      {IDC_BELTS_LABEL, "M026334"},        {IDC_PUNCHING_UNIT, "M026334"},
                                      {IDC_ACCOUNTING_LABEL, "M026339"},   {IDC_ADVANCED_ACCOUNTING, "M026339"},
                                      {IDC_AUTO_UPDATE, "M071644"},        {IDC_LOCK_OPTIONS, "M071644"},
                                      {IDC_BACKCHANNEL_GROUP, "M071644"},  {IDOK, nullptr},
                                      {IDC_OPTIONS_GROUP, nullptr},
                                  });
}

// The model changes only colAv. The same controls keep their topics, and IDCANCEL opens nothing.
TEST_F(ConfigurationHelpTest, WithoutFinishers) {
  ModelDefinition model;
  model.colAv = 1;
  ExpectTopics(model, {
                          {IDC_FEED_LIST, "M026324"},        {IDC_FINISHERS_LABEL, "M026332"},
                          {IDC_FOLDER, "M026332"},           {IDC_ADVANCED_ACCOUNTING, "M026339"},
                          {IDC_LOCK_OPTIONS, "M071644"},     {IDCANCEL, nullptr},
                      });
}

// Model 28 gets the Marune dialog. Each folder variant and option opens the finishers topic,
// matching that dialog's table, while IDOK opens nothing.
TEST_F(ConfigurationHelpTest, Marune) {
  const ModelDefinition model = JobInfoInDevModeModel(28);
  ExpectTopics(model, {
                          {IDC_FEEDS_LABEL, "M026324"},         {IDC_FEED_LIST, "M026324"},
                          {IDC_NO_FOLDER, "M026332"},           {IDC_VORN_NOT_INTEGRATED, "M026332"},
                          {IDC_VORN_FIRST_FOLD, "M026332"},     {IDC_VORN_FULL_FOLD, "M026332"},
                          {IDC_VORN_NARROW_FOLDING, "M026332"}, {IDC_VORN_REINFORCEMENT, "M026332"},
                          {IDC_VORN_SWITCHABLE_CROSSFOLD, "M026332"}, {IDC_FINISHERS_LABEL, "M026332"},
                          {IDC_AUTO_UPDATE, "M071644"},         {IDC_BACKCHANNEL_GROUP, "M071644"},
                          {IDOK, nullptr},
                      });
}

// Model 18 shows a single Vorn folder button. The belts label, which has a topic in the default
// dialog, opens nothing here.
TEST_F(ConfigurationHelpTest, Dravo) {
  const ModelDefinition model = JobInfoInDevModeModel(18);
  ExpectTopics(model, {
                          {IDC_FEED_LIST, "M026324"},        {IDC_NO_FOLDER, "M026332"},
                          {IDC_VORN_FOLDER, "M026332"},      {IDC_FINISHERS_LABEL, "M026332"},
                          {IDC_LOCK_OPTIONS, "M071644"},     {IDC_BELTS_LABEL, nullptr},
                      });
}

}  // namespace
