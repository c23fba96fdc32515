// Feeders with the media loaded in them, media types under either fold row and roll sizes.

#include "query_cases.h"

namespace ulvo::client::testing {
namespace {

class MediaQueries : public QueryTest {};

// The media half of a feeder line when nothing joins. It ends a feeder with no id, one whose
// resource is a sheet, and one whose roll is missing from the status answer.
const char kEmptyFeeder[] =
    "media type  weight=0 material= thickness=0 color= short= long= folder=0 irt=0 | size width=0 series= roll=";

// Two rolls named roll-1 (the last wins), a sheet, and a printer status after the first.
const char kFeederStatus[] = R"({
  "ns2:printerStatus": [
    {"ns1:printerState": "Busy", "ns1:feederStatus": [
      {"ns1:feederType": "RollFeeder", "ns1:feederState": "Loaded", "ns1:mediaId": "roll-1", "ns1:mediaLevel": 80},
      {"ns1:feederType": "PortraitSheetFeeder", "ns1:feederState": "Empty"},
      {"ns1:feederType": "RollFeeder", "ns1:feederState": "Loaded", "ns1:mediaId": "sheet-9"}]},
    {"ns1:printerState": "Idle", "ns1:feederStatus": [
      {"ns1:feederType": "RollFeeder", "ns1:feederState": "Opened", "ns1:mediaId": "roll-1"}]}],
  "ns2:printResources": {"datRes:resource": [
    {"@type": "datRes:Roll", "datRes:resourceId": "roll-1", "datRes:shortDescription": "first",
     "datRes:longDescription": "first roll", "datRes:mediaTypeId": "mt-9", "datRes:rollSizeId": "rs-9"},
    {"@type": "datRes:Roll", "datRes:resourceId": "roll-1", "datRes:shortDescription": "Papier €",
     "datRes:longDescription": "紙ロール", "datRes:mediaTypeId": "M1", "datRes:rollSizeId": "A0"},
    {"@type": "datRes:Sheet", "datRes:resourceId": "sheet-9", "datRes:shortDescription": "sheet",
     "datRes:longDescription": "a sheet", "datRes:mediaTypeId": "M1", "datRes:sheetSizeId": "A4"}]}})";

// Two media types and two roll sizes. M10 begins with the characters of M1, so a row can show that
// ids are matched whole. A0 has two portrait sheet sizes; B1 has none.
std::string media_configuration(const std::string& constraints) {
  return R"({"apiCap:constraints": {"datCap:queue": {"datCap:printConstraint": [)" + constraints + R"(]}},
  "apiCap:printResources": {"datRes:resource": [
    {"@type": "datRes:MediaType", "datRes:resourceId": "M1", "datRes:shortDescription": "Bond",
     "datRes:longDescription": "Bond 80", "datRes:material": "paper", "datRes:weight": 80,
     "datRes:thickness": 100, "datRes:color": "white"},
    {"@type": "datRes:MediaType", "datRes:resourceId": "M10", "datRes:shortDescription": "Film",
     "datRes:longDescription": "Film 120", "datRes:material": "film", "datRes:weight": 120,
     "datRes:thickness": 90, "datRes:color": "clear"},
    {"@type": "datRes:RollSize", "datRes:resourceId": "A0", "datRes:shortDescription": "A0",
     "datRes:longDescription": "A0 roll", "datRes:rollWidth": 841000, "datRes:mediaSeries": "ISO A",
     "datRes:portraitSheetSizeId": ["A0P", "A0P2"], "datRes:landscapeSheetSizeId": ["A0L"]},
    {"@type": "datRes:RollSize", "datRes:resourceId": "B1", "datRes:shortDescription": "B1",
     "datRes:longDescription": "B1 roll", "datRes:rollWidth": 707000, "datRes:mediaSeries": "ISO B"}]}})";
}

// Only the first printer status's feeders are listed, numbered from 0, and a feeder without
// mediaLevel shows level=-1. A roll resource supplies the descriptions, media type id and roll
// size id, which are then joined with the configuration's media types and roll sizes.
TEST_F(MediaQueries, FeedersJoinTheirMediaFromBothAnswers) {
  // The last list, M10 M2, decides, so M1 gets folder 0.
  const std::string two_folder_lists =
      constraint("FolderSupportedMediaTypeList", "M1 M2") + ", " + constraint("FolderSupportedMediaTypeList", "M10 M2");
  // Ids may also be separated by a comma. This list names M1, so folder becomes 1.
  const std::string one_folder_list = constraint("FolderSupportedMediaTypeList", "M2,M1");
  const std::string first_feeder =
      "feeder 0 id=roll-1 short=Papier € long=紙ロール type=RollFeeder state=Loaded "
      "level=80 reserved=0,0 | media type M1 weight=80 material=paper thickness=100 "
      "color=white short=Bond long=Bond 80 folder=";
  // Roll size A0 joins its RollSize resource for width and series. irt stays 0 in every feeder
  // line shown.
  const std::string first_size = " irt=0 | size width=841000 series=ISO A roll=A0";
  const std::string other_feeders[] = {
      std::string("feeder 1 id= short= long= type=PortraitSheetFeeder state=Empty level=-1 reserved=0,0 | ") +
          kEmptyFeeder,
      std::string("feeder 2 id=sheet-9 short=sheet long=a sheet type=RollFeeder state=Loaded level=-1 "
                  "reserved=0,0 | ") +
          kEmptyFeeder};
  // Without configuration resources, the roll's media type and size ids still show, with every
  // joined field empty or 0. Without a printer status, no feeder is reported.
  const QueryCase rows[] = {
      {"the last folder list decides, and M1 is not in M10",
       kFeederStatus,
       media_configuration(two_folder_lists),
       "1.3.0.0",
       UX_OK,
       {first_feeder + "0" + first_size, other_feeders[0], other_feeders[1]}},
      {"a folder list that names M1",
       kFeederStatus,
       media_configuration(one_folder_list),
       "1.3.0.0",
       UX_OK,
       {first_feeder + "1" + first_size, other_feeders[0], other_feeders[1]}},
      {"no configuration resources: the roll's ids only",
       kFeederStatus,
       "{}",
       "1.3.0.0",
       UX_OK,
       {"feeder 0 id=roll-1 short=Papier € long=紙ロール type=RollFeeder state=Loaded level=80 reserved=0,0 | "
        "media type M1 weight=0 material= thickness=0 color= short= long= folder=0 irt=0 | size width=0 series= "
        "roll=A0",
        other_feeders[0], other_feeders[1]}},
      {"no printer status", R"({"ns2:queueStatus": {"ns1:queueState": "Running"}})", "{}", "1.3.0.0", UX_OK, {}},
      {"no status resources",
       R"({"ns2:printerStatus": [{"ns1:printerState": "Idle", "ns1:feederStatus": [
           {"ns1:feederType": "RollFeeder", "ns1:feederState": "Loaded", "ns1:mediaId": "roll-1"}]}]})",
       media_configuration(one_folder_list),
       "1.3.0.0",
       UX_OK,
       {std::string("feeder 0 id=roll-1 short= long= type=RollFeeder state=Loaded level=-1 reserved=0,0 | ") +
        kEmptyFeeder}},
  };
  for (const QueryCase& row : rows) run(row, asking(&UX::GetFeeders));
  // Both requests ask for every part.
  EXPECT_EQ(last_requests_[1].count("filter"), 0u);
  EXPECT_EQ(last_requests_[2].count("filter"), 0u);
}

TEST_F(MediaQueries, MediaTypesUnderEitherFoldRow) {
  const std::string m1_line =
      "media type M1 weight=80 material=paper thickness=100 color=white short=Bond long=Bond 80";
  const std::string m10_line =
      "media type M10 weight=120 material=film thickness=90 color=clear short=Film "
      "long=Film 120";
  // M1 is excluded on the IRT and M10 on the folder; the semicolon separates M10 from M7.
  const std::string exclusions =
      constraint("UnsupportedMediaTypesOnIRT", "M1") + ", " + constraint("UnsupportedMediaTypesOnFolder", "M10;M7");
  const QueryCase rows[] = {
      {"FoldableOnly: the last folder list decides, the tray takes every type",
       "{}",
       media_configuration(constraint("FolderSupportedMediaTypeList", "M10") + ", " +
                           constraint("FolderSupportedMediaTypeList", "M1 M2")),
       "1.0.0.0",
       UX_OK,
       {m1_line + " folder=1 irt=1", m10_line + " folder=0 irt=1"}},
      {"FoldableOnly without a folder list",
       "{}",
       media_configuration(""),
       "1.0.0.0",
       UX_OK,
       {m1_line + " folder=0 irt=0", m10_line + " folder=0 irt=0"}},
      {"FoldableAndTDTable: exclusion lists",
       "{}",
       media_configuration(exclusions),
       "1.3.0.0",
       UX_OK,
       {m1_line + " folder=1 irt=0", m10_line + " folder=0 irt=1"}},
      {"neither fold row", "{}", media_configuration(exclusions), "1.-1", UX_FAILURE, {}},
  };
  for (const QueryCase& row : rows) run(row, asking(&UX::GetMediaTypes));
  // Media types need the capabilities and the constraints but no status part.
  EXPECT_EQ(last_requests_[1].at("filter"), "PrintCapabilities|PrintConstraints");
}

// Thousands of feeders naming one roll, thousands of rolls of that id, media types and ids in one list each:
// a join that scanned one answer per entry of the other would not end within the test's time.
constexpr int kManyMediaEntries = 3000;

// Space-separated ids M0 up to M2999, with a trailing space.
std::string many_media_ids() {
  std::string ids;
  for (int entry = 0; entry < kManyMediaEntries; ++entry) ids += "M" + std::to_string(entry) + " ";
  return ids;
}

// Every feeder names the same roll, and of the 3000 roll resources sharing that id the last one,
// with M2999, serves them all. Each type's weight equals its id number, so the feeder's media line
// reads weight=2999.
TEST_F(MediaQueries, ThousandsOfEntriesJoinInOnePass) {
  std::string feeders, rolls, types;
  for (int entry = 0; entry < kManyMediaEntries; ++entry) {
    const std::string separator = entry == 0 ? "" : ", ";
    const std::string id = std::to_string(entry);
    feeders += separator + R"({"ns1:feederType": "RollFeeder", "ns1:feederState": "Loaded", "ns1:mediaId": "roll"})";
    rolls += separator + R"({"@type": "datRes:Roll", "datRes:resourceId": "roll", "datRes:mediaTypeId": "M)" + id +
             R"(", "datRes:rollSizeId": "A0"})";
    types += separator + R"({"@type": "datRes:MediaType", "datRes:resourceId": "M)" + id +
             R"(", "datRes:material": "paper", "datRes:weight": )" + id + "}";
  }
  const std::string status = R"({"ns2:printerStatus": [{"ns1:printerState": "Idle", "ns1:feederStatus": [)" + feeders +
                             R"(]}], "ns2:printResources": {"datRes:resource": [)" + rolls + "]}}";
  // Each list names every id. Feeder lines take their folder flag from the folder list and show 1;
  // media-type lines follow the exclusion lists and show 0 for both flags.
  const std::string lists = constraint("FolderSupportedMediaTypeList", many_media_ids()) + ", " +
                            constraint("UnsupportedMediaTypesOnFolder", many_media_ids()) + ", " +
                            constraint("UnsupportedMediaTypesOnIRT", many_media_ids());
  const std::string configuration = R"({"apiCap:constraints": {"datCap:queue": {"datCap:printConstraint": [)" + lists +
                                    R"(]}}, "apiCap:printResources": {"datRes:resource": [)" + types + "]}}";
  // The expected calls are filled in below, one per entry, in entry order.
  QueryCase feeders_row{"every feeder joins the last roll", status, configuration, "1.3.0.0", UX_OK, {}};
  QueryCase types_row{"every media type is excluded", "{}", configuration, "1.3.0.0", UX_OK, {}};
  const std::string last = std::to_string(kManyMediaEntries - 1);
  for (int entry = 0; entry < kManyMediaEntries; ++entry) {
    // Width is 0, and thickness and color are empty, because the configuration holds only media
    // types: no roll sizes, and no thickness or color.
    feeders_row.calls.push_back("feeder " + std::to_string(entry) +
                                " id=roll short= long= type=RollFeeder state=Loaded level=-1 reserved=0,0 | "
                                "media type M" +
                                last + " weight=" + last +
                                " material=paper thickness=0 color= short= long= folder=1 irt=0 | size width=0 "
                                "series= roll=A0");
    const std::string id = std::to_string(entry);
    types_row.calls.push_back("media type M" + id + " weight=" + id +
                              " material=paper thickness=0 color= short= long= folder=0 irt=0");
  }
  run(feeders_row, asking(&UX::GetFeeders));
  run(types_row, asking(&UX::GetMediaTypes));
}

// Each roll size reports only the first entry of its portrait and landscape sheet size lists, and
// empty ones when it has none, as B1 shows.
TEST_F(MediaQueries, RollSizesWithTheirFirstSheetSizes) {
  const QueryCase rows[] = {
      {"two roll sizes",
       "{}",
       media_configuration(""),
       "1.3.0.0",
       UX_OK,
       {"roll size A0 short=A0 long=A0 roll width=841000 series=ISO A portrait=A0P landscape=A0L",
        "roll size B1 short=B1 long=B1 roll width=707000 series=ISO B portrait= landscape="}},
      {"no roll sizes", "{}", "{}", "1.3.0.0", UX_OK, {}},
  };
  for (const QueryCase& row : rows) run(row, asking(&UX::GetRollSizes));
  // Roll sizes ask with the same filter as media types.
  EXPECT_EQ(last_requests_[1].at("filter"), "PrintCapabilities|PrintConstraints");
}

}  // namespace
}  // namespace ulvo::client::testing
