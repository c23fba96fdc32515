// What the queue allows: job destination, custom stamps, the hardware margin and the folders' abilities, each
// with the rows of its failure table.

#include "query_cases.h"

namespace ulvo::client::testing {
namespace {

// run and last_requests_ come from QueryTest. Each row fills QueryCase in this order: name, status
// children, configuration children, server version, expected result, expected receiver calls and,
// in the failure table, per-operation answers.
class CapabilityQueries : public QueryTest {};

// The values are spliced in as raw JSON, so the caller passes them already quoted and
// comma-separated, e.g. R"("Store", "PrintAndStore")".
std::string constants(const std::string& name, const std::string& values) {
  return R"({"datCap:settingName": ")" + name +
         R"(", "datCap:settingRange": {"@type": "datCap:PrintSettingSupportedConstants", "datCap:constant": [)" +
         values + "]}}";
}
// A range with bounds instead of constants. JobWorkflow answers it as not supported; the fold rows
// use it for package width and height.
std::string sizes(const std::string& name, int min, int max) {
  return R"({"datCap:settingName": ")" + name +
         R"(", "datCap:settingRange": {"@type": "datCap:PrintSettingSupportedSizes", "datCap:minSize": )" +
         std::to_string(min) + R"(, "datCap:maxSize": )" + std::to_string(max) + "}}";
}
// Each argument is spliced raw into its own array, so an empty string gives an empty array, not a
// missing member. Rows that want no member at all pass "{}" instead.
std::string configuration(const std::string& capabilities, const std::string& constraints = "",
                          const std::string& resources = "") {
  return R"({"apiCap:capabilities": {"datCap:queue": {"datCap:printCapability": [)" + capabilities +
         R"(]}}, "apiCap:constraints": {"datCap:queue": {"datCap:printConstraint": [)" + constraints +
         R"(]}}, "apiCap:printResources": {"datRes:resource": [)" + resources + "]}}";
}

// What a query wrote back into its argument (which held `start` before), as a call of the receiver, so that
// one row compares it.
Query text_query(int (UX::*ask)(std::string&), std::string start) {
  // start is captured by value, so every row begins from the same text. The recorded line shows
  // whether the query cleared the text, overwrote it or left it alone.
  return [ask, start](UX& client, RecordingReceivers& r) {
    std::string text = start;
    const int result = (client.*ask)(text);
    r.calls.push_back("text " + text);
    return result;
  };
}
// Starting from ToPrinter tells a destination left alone (the failure table) apart from one
// emptied (the unsupported rows).
Query destination_query() { return text_query(&UX::GetJobDestination, "ToPrinter"); }
// Every stamp row records "text " or "text CustomStamp", so the query overwrites this start even
// when its request fails.
Query stamp_query() { return text_query(&UX::GetStampSupport, "left over"); }
// 77 survives when there is no margin constraint or the request fails, which tells those cases
// apart from a parsed 0.
Query margin_query() {
  return [](UX& client, RecordingReceivers& r) {
    std::int32_t value = 77;
    const int result = client.GetHardwareMargins(&value);
    r.calls.push_back("margin " + std::to_string(value));
    return result;
  };
}

TEST_F(CapabilityQueries, JobDestination) {
  const QueryCase rows[] = {
      {"two constants",
       "{}",
       configuration(constants("JobWorkflow", R"("Store", "PrintAndStore")")),
       "1.3.0.0",
       UX_OK,
       {"text AsInTicket"}},
      {"Store alone", "{}", configuration(constants("JobWorkflow", R"("Store")")), "1.3.0.0", UX_OK, {"text ToInbox"}},
      {"PrintAndStore alone",
       "{}",
       configuration(constants("JobWorkflow", R"("PrintAndStore")")),
       "1.3.0.0",
       UX_OK,
       {"text ToPrinter"}},
      {"another single constant",
       "{}",
       configuration(constants("JobWorkflow", R"("Print")")),
       "1.3.0.0",
       UX_NOT_SUPPORTED,
       {"text "}},
      {"a later deciding capability overwrites",
       "{}",
       configuration(constants("JobWorkflow", R"("Store")") + ", " + constants("JobWorkflow", R"("Print")") + ", " +
                     constants("JobWorkflow", R"("PrintAndStore")")),
       "1.3.0.0",
       UX_OK,
       {"text ToPrinter"}},
      {"Parkbox unsupported",
       "{}",
       configuration(constants("JobWorkflow", R"("Store")")),
       "1.0.0.0",
       UX_NOT_SUPPORTED,
       {"text "}},
      {"no capability", "{}", configuration(""), "1.3.0.0", UX_NOT_SUPPORTED, {"text "}},
      {"no queue capabilities at all", "{}", "{}", "1.3.0.0", UX_NOT_SUPPORTED, {"text "}},
      {"a range of another kind",
       "{}",
       configuration(sizes("JobWorkflow", 1, 2)),
       "1.3.0.0",
       UX_NOT_SUPPORTED,
       {"text "}},
  };
  // After the loop, last_requests_ holds what the last row logged, and its entries 1 and 2 are the
  // two requests the query made.
  for (const QueryCase& row : rows) run(row, destination_query());
  // Configuration first, both for every part.
  EXPECT_EQ(last_requests_[1].at("operation"), "getQueueConfiguration");
  // No filter means the configuration request asks for every part.
  EXPECT_EQ(last_requests_[1].count("filter"), 0u);
  EXPECT_EQ(last_requests_[2].at("operation"), "getQueueStatus");
}

TEST_F(CapabilityQueries, StampSupport) {
  const QueryCase rows[] = {
      {"custom stamps offered",
       "{}",
       configuration(constants("StampSelection", R"("Draft", "CustomStamp")")),
       "1.3.0.0",
       UX_OK,
       {"text CustomStamp"}},
      {"other stamps only",
       "{}",
       configuration(constants("StampSelection", R"("Draft")")),
       "1.3.0.0",
       UX_OK,
       {"text "}},
      {"only the first capability counts",
       "{}",
       configuration(constants("StampSelection", R"("Draft")") + ", " +
                     constants("StampSelection", R"("CustomStamp")")),
       "1.3.0.0",
       UX_OK,
       {"text "}},
      {"StampSelection unsupported",
       "{}",
       configuration(constants("StampSelection", R"("CustomStamp")")),
       "1.1.0.0",
       UX_NOT_SUPPORTED,
       {"text "}},
      {"no capability", "{}", "{}", "1.3.0.0", UX_OK, {"text "}},
  };
  for (const QueryCase& row : rows) run(row, stamp_query());
}

// The constraint text is read as leading blanks, an optional sign, digits and anything after. No
// digits give 0, the last constraint wins, and values past 32 bits are clamped, so 99999999999
// gives 2147483647.
TEST_F(CapabilityQueries, HardwareMargins) {
  const QueryCase rows[] = {
      {"blanks, a sign, digits and a unit",
       "{}",
       configuration("", constraint("PrinterHardwareMargins", "  -12mm")),
       "1.3.0.0",
       UX_OK,
       {"margin -12"}},
      {"no digits",
       "{}",
       configuration("", constraint("PrinterHardwareMargins", "mm")),
       "1.3.0.0",
       UX_OK,
       {"margin 0"}},
      {"the last constraint wins",
       "{}",
       configuration("", constraint("PrinterHardwareMargins", "5") + ", " + constraint("PrinterHardwareMargins", "+8")),
       "1.3.0.0",
       UX_OK,
       {"margin 8"}},
      {"beyond 32 bits",
       "{}",
       configuration("", constraint("PrinterHardwareMargins", "99999999999")),
       "1.3.0.0",
       UX_OK,
       {"margin 2147483647"}},
      {"below 32 bits",
       "{}",
       configuration("", constraint("PrinterHardwareMargins", "-99999999999")),
       "1.3.0.0",
       UX_OK,
       {"margin -2147483648"}},
      {"no constraint", "{}", "{}", "1.3.0.0", UX_OK, {"margin 77"}},
  };
  for (const QueryCase& row : rows) run(row, margin_query());
  // The margin needs only the printer status and the constraints, so both of its requests carry a
  // filter.
  EXPECT_EQ(last_requests_[1].at("filter"), "PrinterStatus");
  EXPECT_EQ(last_requests_[2].at("filter"), "PrintConstraints");
}

// On failure each query leaves a different trace: the destination keeps ToPrinter, the stamp is
// emptied, the margin keeps 77 and the folds call no receiver. A refused configuration gives
// UX_FAILURE; a missing status gives UX_HTTP_ERROR.
TEST_F(CapabilityQueries, AFailedRequestLeavesWhatTheFailureTableSays) {
  const std::map<std::string, std::string> refused{{"getQueueConfiguration", "fault"}};
  const std::map<std::string, std::string> missing{{"getQueueStatus", "404"}};
  const std::string offered = configuration(
      constants("JobWorkflow", R"("Store")") + ", " + constants("StampSelection", R"("CustomStamp")"),
      constraint("PrinterHardwareMargins", "5"), R"({"@type": "datRes:Finisher", "datRes:resourceId": "f"})");
  // Each row carries its own query, since this table spans four queries.
  struct Row {
    QueryCase row;
    Query query;
  };
  const Row rows[] = {
      {{"destination, configuration refused", "{}", offered, "1.3.0.0", UX_FAILURE, {"text ToPrinter"}, refused},
       destination_query()},
      {{"destination, status missing", "{}", offered, "1.3.0.0", UX_HTTP_ERROR, {"text ToPrinter"}, missing},
       destination_query()},
      {{"stamp, configuration refused", "{}", offered, "1.3.0.0", UX_FAILURE, {"text "}, refused}, stamp_query()},
      {{"margin, status missing", "{}", offered, "1.3.0.0", UX_HTTP_ERROR, {"margin 77"}, missing}, margin_query()},
      {{"folds, configuration refused", "{}", offered, "1.3.0.0", UX_FAILURE, {}, refused},
       asking(&UX::GetFoldCapabilities)},
  };
  for (const Row& row : rows) run(row.row, row.query);
}

TEST_F(CapabilityQueries, FoldCapabilities) {
  // The Printer resource between the two finishers gets no line. The finishers are reported in
  // their order, each with its descriptions, type and model.
  const std::string two_finishers =
      R"({"@type": "datRes:Finisher", "datRes:resourceId": "folder-1", "datRes:shortDescription": "Falz",
          "datRes:longDescription": "Falzmaschine €", "datRes:type": "Folder", "datRes:model": "F-20"},
         {"@type": "datRes:Printer", "datRes:resourceId": "printer-1", "datRes:model": "P"},
         {"@type": "datRes:Finisher", "datRes:resourceId": "stacker-1", "datRes:shortDescription": "S",
          "datRes:longDescription": "Stapler", "datRes:type": "Stacker", "datRes:model": "S-1"})";
  // Every row gives both finishers the same five flags, so one flag string stands for the whole
  // answer.
  const auto both = [](const std::string& flags) {
    return std::vector<std::string>{
        "finisher folder-1 short=Falz long=Falzmaschine € type=Folder model=F-20 flags=" + flags,
        "finisher stacker-1 short=S long=Stapler type=Stacker model=S-1 flags=" + flags};
  };
  // The width floor here is 100000. The row with a floor of 99999 and a single supported height
  // turns every flag off.
  const std::string all_capabilities =
      constants("FinishingFoldMethod", R"("SpecifiedFoldSettings", "None", "PredefinedFoldProgram", "Other")") + ", " +
      constants("FoldOperation", R"("CrossFold")") + ", " + constants("FoldOption", R"("AddReinforcementStrip")") +
      ", " + sizes("FoldPackageWidth", 100000, 300000) + ", " + sizes("FoldPackageHeight", 100, 300);
  const std::string two_heights = constraint("FoldPackageSupportedHeights", "100 300");
  const QueryCase rows[] = {
      {"every ability", "{}", configuration(all_capabilities, two_heights, two_finishers), "1.3.0.0", UX_OK,
       both("11111")},
      {"FoldCApabilities unsupported", "{}", configuration(all_capabilities, two_heights, two_finishers), "1.2.0.0",
       UX_OK, both("00000")},
      {"fold methods without SpecifiedFoldSettings", "{}",
       configuration(constants("FinishingFoldMethod", R"("None", "PredefinedFoldProgram")"), "", two_finishers),
       "1.3.0.0", UX_OK, both("00000")},
      {"width minimum 99999, one height", "{}",
       configuration(sizes("FoldPackageWidth", 99999, 300000) + ", " + sizes("FoldPackageHeight", 100, 300),
                     constraint("FoldPackageSupportedHeights", "100"), two_finishers),
       "1.3.0.0", UX_OK, both("00000")},
      {"a height that does not vary", "{}",
       configuration(sizes("FoldPackageHeight", 200, 200), two_heights, two_finishers), "1.3.0.0", UX_OK,
       both("00000")},
      {"a later capability overwrites", "{}",
       configuration(constants("FoldOperation", R"("CrossFold")") + ", " + constants("FoldOperation", R"("Half")"), "",
                     two_finishers),
       "1.3.0.0", UX_OK, both("00000")},
      {"no finisher resources", "{}", configuration(all_capabilities, two_heights), "1.3.0.0", UX_OK, {}},
      {"no capabilities", "{}", configuration("", "", two_finishers), "1.3.0.0", UX_OK, both("00000")},
      {"no resources at all", "{}", "{}", "1.3.0.0", UX_OK, {}},
  };
  for (const QueryCase& row : rows) run(row, asking(&UX::GetFoldCapabilities));
  EXPECT_EQ(last_requests_[1].at("filter"), "PrinterStatus");
  // The folds request filters constraints and capabilities together in one request.
  EXPECT_EQ(last_requests_[2].at("filter"), "PrintConstraints|PrintCapabilities");
}

}  // namespace
}  // namespace ulvo::client::testing
