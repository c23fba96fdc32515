// The check of the chosen media source against the printer's media list.

#include "sheet/basic_page_media_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// kind goes into MSrcType; the manual-feed row uses 2.
struct Entry {
  std::u16string name;
  std::int32_t kind;
};

struct MediaSourceRow {
  const char* what;
  std::int32_t curPaperSource;
  std::u16string chosen;
  std::vector<Entry> list;
  bool offered;
};

TEST(BasicPageMediaSource, ChosenSourceFoundByNameOutsideTheManualFeed) {
  // This 60-character text goes through SetTextField into both the chosen name and the list entry.
  const std::u16string longName(60, u'r');
  // Read from the rows: a source counts only when a list entry has exactly the same name, with
  // case and full length, and is not of kind 2. An empty choice with no list counts as offered.
  const MediaSourceRow rows[] = {
      {"nothing chosen, no list", 0, u"", {}, true},
      {"same name", 2, u"Roll 2", {{u"Roll 1", 1}, {u"Roll 2", 1}}, true},
      {"numbered source", 1, u"1", {{u"1", 0}}, true},
      {"gone", 2, u"Roll 2", {{u"Roll 1", 1}}, false},
      {"only as the manual feed", 1, u"38", {{u"38", 2}}, false},
      {"names compare exactly", 1, u"roll 1", {{u"Roll 1", 1}}, false},
      {"a prefix is not the name", 1, u"Roll", {{u"Roll 1", 1}}, false},
      {"long name as the DEVMODE holds it", 1, longName, {{longName, 1}}, true},
      {"no list", 1, u"Roll 1", {}, false},
  };
  for (const MediaSourceRow& row : rows) {
    auto devMode = std::make_unique<DriverDevMode>();
    auto description = std::make_unique<PrinterDescription>();
    devMode->CurPaperSource = row.curPaperSource;
    SetTextField(devMode->CurMediaName, row.chosen);
    // The vector owns the entries; the description only points at them for this row.
    std::vector<MediaDefinition> list(row.list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      list[i] = MediaDefinition{};
      SetTextField(list[i].Name, row.list[i].name);
      list[i].MSrcType = row.list[i].kind;
    }
    description->MSrcNum = static_cast<std::int32_t>(list.size());
    // An empty list becomes a null pointer with a count of 0.
    description->MediaList = list.empty() ? nullptr : list.data();
    EXPECT_EQ(MediaSourceStillOffered(*devMode, *description), row.offered) << row.what;
    description->MediaList = nullptr;  // the description does not own the test's list
  }
}

}  // namespace
