/*
 * Builds the JSON that the fake controller sends for the status and configuration requests of the
 * web-service path. ControllerAnswers holds each variable part as a string field with a default,
 * and Status and Configuration splice those fields into fixed JSON, through Quoted and Notes where
 * the field is plain text. A test changes a field and then asks for the two answers. Ids used in
 * both answers, such as the roll ids, media type ids and roll size ids, have to stay in step.
 */
#pragma once
// What the fake controller answers in the end-to-end tests of the web-service path, built from a few named
// parts so that each test row changes only what it is about.

#include <string>
#include <vector>

namespace backchannel_test {

// Wraps the text in double quotes and leaves its characters unescaped.
inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Turns each value into a note object and joins them with commas. Notes({"a", "b"}) gives
// [{"ns1:name": "note", "ns1:value": "a"}, {"ns1:name": "note", "ns1:value": "b"}], and an empty
// list gives [].
inline std::string Notes(const std::vector<std::string>& values) {
  std::string notes;
  // The separator goes only before a note that follows another, since notes is empty only before
  // the first note.
  for (const std::string& value : values)
    notes += (notes.empty() ? "" : ", ") + std::string(R"({"ns1:name": "note", "ns1:value": )") + Quoted(value) + "}";
  return "[" + notes + "]";
}

struct ControllerAnswers {
  std::string printerState = "Stopped";
  // Each reason becomes one note under ns1:printerStateNote, and folderReasons does the same under
  // ns1:finisherStateNote.
  std::vector<std::string> printerReasons = {"PaperJam", "MediaRequest", "LowInkLevel", "CoverCleaning"};
  std::string queueState = "Running";
  std::string folderModel = "vornfold-2";
  std::string folderState = "Stopped";
  std::vector<std::string> folderReasons = {"SwitchedOff"};
  std::string model = "MF7200";
  std::string firmware = "Controller 4.2.1 build 2024-05-17";
  // Spliced into the JSON array unquoted, so the field holds its own quoted, comma-separated
  // constants.
  std::string jobWorkflow = R"("Store", "PrintAndStore")";
  // Kept as a string and quoted into the PrinterHardwareMargins constraint value.
  std::string margin = "5999";
  // Two rolls and a tray, as the controller lists them.
  std::string feeders = R"([
      {"ns1:feederType": "RollFeeder", "ns1:feederState": "Loaded", "ns1:mediaId": "roll-1", "ns1:mediaLevel": 80},
      {"ns1:feederType": "PortraitSheetFeeder", "ns1:feederState": "Empty"},
      {"ns1:feederType": "RollFeeder", "ns1:feederState": "Opened", "ns1:mediaId": "roll-2"}])";
  // Inserted verbatim as the ns1:inkStatus array.
  std::string inks = R"([{"ns1:inkId": "black", "ns1:inkLevel": 12}, {"ns1:inkId": "cyan", "ns1:inkLevel": 95},
      {"ns1:inkId": "magenta", "ns1:inkLevel": 40}, {"ns1:inkId": "yellow", "ns1:inkLevel": 7}])";

  // Produces one queue status, one printer status with its notes, feeders and inks, and one
  // finisher with id folder-1. It also produces the print resources: the printer with its model
  // and firmware, and two rolls whose media types M1 and M10 and roll sizes are defined in
  // Configuration.
  std::string Status() const {
    return R"({"ns2:queueStatus": {"ns1:queueState": )" + Quoted(queueState) +
           R"(}, "ns2:printerStatus": [{"ns1:printerState": )" + Quoted(printerState) +
           R"(, "ns1:printerStateNote": )" + Notes(printerReasons) + R"(, "ns1:feederStatus": )" + feeders +
           R"(, "ns1:inkStatus": )" + inks +
           R"(}], "ns2:finisherStatus": [{"ns1:finisherId": "folder-1", "ns1:finisherState": )" + Quoted(folderState) +
           R"(, "ns1:finisherStateNote": )" + Notes(folderReasons) + R"(}],
      "ns2:printResources": {"datRes:resource": [
        {"@type": "datRes:Printer", "datRes:resourceId": "p1", "datRes:model": )" + Quoted(model) +
           R"(, "datRes:firmware": )" + Quoted(firmware) + R"(},
        {"@type": "datRes:Roll", "datRes:resourceId": "roll-1", "datRes:shortDescription": "Rolle 1",
         "datRes:mediaTypeId": "M1", "datRes:rollSizeId": "iso-a0-roll"},
        {"@type": "datRes:Roll", "datRes:resourceId": "roll-2", "datRes:shortDescription": "Rolle 2",
         "datRes:mediaTypeId": "M10", "datRes:rollSizeId": "poster-b0-roll"}]}})";
  }

  // Lists the capabilities, constraints and resources of the queue. The folder-1 finisher matches
  // the finisher id in Status, M1 and M10 match the rolls' media types, and odd-roll is a roll
  // size that no roll in Status uses. The roll size ids iso-a0-roll and poster-b0-roll are names
  // that the roll name table maps to 1 and 37.
  std::string Configuration() const {
    return R"({"apiCap:capabilities": {"datCap:queue": {"datCap:printCapability": [
        {"datCap:settingName": "JobWorkflow", "datCap:settingRange": {"@type": "datCap:PrintSettingSupportedConstants",
         "datCap:constant": [)" + jobWorkflow + R"(]}},
        {"datCap:settingName": "StampSelection", "datCap:settingRange": {"@type": "datCap:PrintSettingSupportedConstants",
         "datCap:constant": ["Draft", "CustomStamp"]}},
        {"datCap:settingName": "FinishingFoldMethod", "datCap:settingRange": {"@type": "datCap:PrintSettingSupportedConstants",
         "datCap:constant": ["None", "SpecifiedFoldSettings", "PredefinedFoldProgram"]}},
        {"datCap:settingName": "FoldOperation", "datCap:settingRange": {"@type": "datCap:PrintSettingSupportedConstants",
         "datCap:constant": ["CrossFold"]}},
        {"datCap:settingName": "FoldOption", "datCap:settingRange": {"@type": "datCap:PrintSettingSupportedConstants",
         "datCap:constant": ["AddReinforcementStrip"]}},
        {"datCap:settingName": "FoldPackageWidth", "datCap:settingRange": {"@type": "datCap:PrintSettingSupportedSizes",
         "datCap:minSize": 100000, "datCap:maxSize": 300000}},
        {"datCap:settingName": "FoldPackageHeight", "datCap:settingRange": {"@type": "datCap:PrintSettingSupportedSizes",
         "datCap:minSize": 100, "datCap:maxSize": 300}}]}},
      "apiCap:constraints": {"datCap:queue": {"datCap:printConstraint": [
        {"datCap:constraintName": "PrinterHardwareMargins", "datCap:constraintValue": )" + Quoted(margin) + R"(},
        {"datCap:constraintName": "FoldPackageSupportedHeights", "datCap:constraintValue": "100 300"},
        {"datCap:constraintName": "FolderSupportedMediaTypeList", "datCap:constraintValue": "M1 M10"},
        {"datCap:constraintName": "UnsupportedMediaTypesOnFolder", "datCap:constraintValue": "M10"},
        {"datCap:constraintName": "UnsupportedMediaTypesOnIRT", "datCap:constraintValue": "M1"}]}},
      "apiCap:printResources": {"datRes:resource": [
        {"@type": "datRes:Finisher", "datRes:resourceId": "folder-1", "datRes:shortDescription": "Falz",
         "datRes:type": "Folder", "datRes:model": )" + Quoted(folderModel) + R"(},
        {"@type": "datRes:MediaType", "datRes:resourceId": "M1", "datRes:shortDescription": "Bond 80 g/m²",
         "datRes:material": "paper", "datRes:weight": 80, "datRes:thickness": 100, "datRes:color": "white"},
        {"@type": "datRes:MediaType", "datRes:resourceId": "M10", "datRes:shortDescription": "Film",
         "datRes:material": "film", "datRes:weight": 120, "datRes:thickness": 90, "datRes:color": "clear"},
        {"@type": "datRes:RollSize", "datRes:resourceId": "iso-a0-roll", "datRes:shortDescription": "A0",
         "datRes:rollWidth": 841000, "datRes:mediaSeries": "ISO A"},
        {"@type": "datRes:RollSize", "datRes:resourceId": "poster-b0-roll", "datRes:shortDescription": "B0 Poster",
         "datRes:rollWidth": 1000000, "datRes:mediaSeries": "ISO B"},
        {"@type": "datRes:RollSize", "datRes:resourceId": "odd-roll", "datRes:shortDescription": "Odd",
         "datRes:rollWidth": 500000, "datRes:mediaSeries": "none"}]}})";
  }
};

}  // namespace backchannel_test
