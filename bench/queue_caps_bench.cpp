// The queue capability document through CXMLParser::ParseQueueCaps: a queue of about 200 KB with 30 settings,
// 64 resolution entries (the parse visits 3 x 4 x 2 of them), 1500 media and 300 standard sizes, parsed into a
// record whose version differs each time, so every capability is read. Beside it, the document's load alone.
// The goal: a parse under 20 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/memory.h"
#include "base/winplat.h"
#include "parser/xml_parser.h"
#include "testing/machine_root_fixture.h"

namespace {

// Splits values at each comma and writes one AllowedValue per piece. For "A,B" the first find
// gives 1, so "A" is taken and start moves to 2; the next find gives npos, which std::min turns
// into the size 3, so "B" is taken and start becomes 4, ending the loop. An empty values string
// writes an empty Enumeration, and a trailing comma adds no empty entry.
std::string EnumSetting(const std::string& id, const std::string& defaultValue, const std::string& values) {
  std::string text =
      "<Setting ID=\"" + id + "\" DefaultValue=\"" + defaultValue + "\" Type=\"EnumRange\"><Enumeration>";
  std::string::size_type start = 0;
  while (start < values.size()) {
    const std::string::size_type end = std::min(values.find(',', start), values.size());
    text += "<AllowedValue>" + values.substr(start, end - start) + "</AllowedValue>";
    start = end + 1;
  }
  return text + "</Enumeration></Setting>";
}

// The bounds become ValueMin and ValueMax attributes of an IntegerRange element inside the
// setting.
std::string IntegerSetting(const std::string& id, int defaultValue, int minimum, int maximum) {
  return "<Setting ID=\"" + id + "\" DefaultValue=\"" + std::to_string(defaultValue) +
         "\" Type=\"IntegerRange\"><IntegerRange ValueMin=\"" + std::to_string(minimum) + "\" ValueMax=\"" +
         std::to_string(maximum) + "\"/></Setting>";
}

// A setting with only an ID and a default value, with no range or enumeration under it.
std::string Presence(const std::string& id, const std::string& defaultValue) {
  return "<Setting ID=\"" + id + "\" DefaultValue=\"" + defaultValue + "\"/>";
}

// Sections are appended in a fixed order: queue description, settings, media, standard sizes,
// physical margins and resolutions.
std::string QueueDocument() {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QueueCapabilities><Queue QueueVersion=\"1\" FriendlyName=\"Plans\">"
      "<QueueDescription><Description>Plans</Description></QueueDescription><Held>false</Held>"
      "<QueueStatus><Status>ID_Status_QueueReady</Status></QueueStatus><PrinterList><Printer PrinterModel=\"M\" "
      "FriendlyName=\"P\"><Description>D</Description><Location>L</Location></Printer></PrinterList></Queue>"
      "<SettingList>";
  text += EnumSetting("ID_DocCollate", "ID_JobCollate_SortByDoc", "ID_JobCollate_SortByDoc");
  text += EnumSetting("ID_PrintArea", "ID_PrintArea_UsePageSize", "ID_PrintArea_UsePageSize");
  text += EnumSetting("ID_ImageOrientation", "ID_ImageOrientation_None",
                      "ID_ImageOrientation_None,ID_ImageOrientation_90,ID_ImageOrientation_180,ID_ImageOrientation_270,"
                      "ID_ImageOrientation_MatchCAD");
  // Written by hand because none of the helpers writes a DoubleRange.
  text += "<Setting ID=\"ID_ScaleFactor\" DefaultValue=\"100\" Type=\"DoubleRange\"><DoubleRange ValueMin=\"1\" "
          "ValueMax=\"1000\"/></Setting>";
  text += EnumSetting("ID_Alignment", "ID_Alignment_Center",
                      "ID_Alignment_TopLeft,ID_Alignment_TopCenter,ID_Alignment_TopRight,ID_Alignment_Left,"
                      "ID_Alignment_Center,ID_Alignment_Right,ID_Alignment_BottomLeft,ID_Alignment_BottomCenter,"
                      "ID_Alignment_BottomRight,ID_Alignment_Auto");
  text += EnumSetting("ID_ColorMode", "ID_ColorMode_Color", "ID_ColorMode_Color,ID_ColorMode_GrayScale");
  text += IntegerSetting("ID_JobCopies", 1, 1, 999);
  text += EnumSetting("ID_ContentType", "ID_ContentType_Any",
                      "ID_ContentType_Text,ID_ContentType_LineArt,ID_ContentType_Any,ID_ContentType_ImageScreenshot");
  text += EnumSetting("ID_QualityMode", "ID_QualityMode_Normal",
                      "ID_QualityMode_Draft,ID_QualityMode_Normal,ID_QualityMode_High");
  text += EnumSetting("ID_Duplex", "ID_Duplex_None", "ID_Duplex_None,ID_Duplex_LongEdge,ID_Duplex_ShortEdge");
  text += EnumSetting("ID_OrientationPreference", "ID_OrientationPreference_MediaSaving",
                      "ID_OrientationPreference_MediaSaving,ID_OrientationPreference_Productive");
  text += EnumSetting("ID_CutMethod", "ID_CutMethod_ToStandardSize",
                      "ID_CutMethod_ToStandardSize,ID_CutMethod_ToDrawingSize");
  text += IntegerSetting("ID_LeadingEdge", 10, 0, 100);
  text += IntegerSetting("ID_TrailingEdge", 10, 0, 100);
  // Every one of these has an IsPresent-style default except ID_Belt, whose default is "2".
  text += Presence("ID_Folder", "ID_Folder_IsPresent") + Presence("ID_FinishingType", "ID_FinishingType_Fold") +
          Presence("ID_PunchUnit", "ID_PunchUnit_IsPresent") +
          Presence("ID_ReinforceUnit", "ID_ReinforceUnit_IsPresent") +
          Presence("ID_Belt", "2") + Presence("ID_CDT", "ID_CDT_IsPresent") + Presence("ID_HVS", "ID_HVS_IsPresent") +
          Presence("ID_LOT", "ID_LOT_IsPresent");
  text += EnumSetting("ID_Delivery", "ID_Delivery_Stacker", "ID_Delivery_Stacker,ID_Delivery_IRT,ID_Delivery_Belt");
  // Written by hand because this setting holds two Enumerations, each tied by a constraint to a
  // finishing option and each with its own range of 10 to 40.
  text += "<Setting ID=\"ID_BindingEdgeWidth\" DefaultValue=\"20\" Type=\"IntegerRange\">";
  for (const char* option : {"ID_FinishingOption_BindingEdge", "ID_FinishingOption_PunchedBindingEdge"}) {
    text += std::string("<Enumeration DefaultValue=\"20\"><ConstraintList><Constraint><Value>") + option +
            "</Value></Constraint></ConstraintList><IntegerRange ValueMin=\"10\" ValueMax=\"40\"/></Enumeration>";
  }
  text += "</Setting>";
  text += IntegerSetting("ID_FoldLength", 297, 200, 310) + IntegerSetting("ID_FoldWidth", 190, 180, 220);
  text += EnumSetting("ID_CADOrientation", "ID_CADOrientation_Standard",
                      "ID_CADOrientation_Standard,ID_CADOrientation_Ericsson,ID_CADOrientation_Afnor");
  text += EnumSetting("ID_FinishingOption", "ID_FinishingOption_None",
                      "ID_FinishingOption_None,ID_FinishingOption_BindingEdge,ID_FinishingOption_PunchedBindingEdge");
  text += "</SettingList><MediaList>";
  // The count of 1500 must match the mediaCount check in the benchmark loop. Media alternate
  // between Sheet and Roll, and every third one, starting at 0, is Film.
  for (int i = 0; i < 1500; ++i) {
    const std::string n = std::to_string(i);
    text += "<Media ID=\"medium-" + n + "\" FriendlyName=\"Medium number " + n + " of the queue\" Unit=\"" +
            (i % 2 ? "Roll" : "Sheet") + "\" Material=\"" + (i % 3 ? "PlainPaper" : "Film") + "\"/>";
  }
  text += "</MediaList><StandardSizeList>";
  // Sizes grow by one per entry, from 100 x 200 up to 399 x 499.
  for (int i = 0; i < 300; ++i) {
    text += "<StandardSize Width=\"" + std::to_string(100 + i) + "\" Height=\"" + std::to_string(200 + i) +
            "\" FriendlyName=\"Size " + std::to_string(i) + "\"/>";
  }
  text += "</StandardSizeList><PhysicalMarginsTop>5</PhysicalMarginsTop><PhysicalMarginsBottom>5"
          "</PhysicalMarginsBottom><PhysicalMarginsLeft>5</PhysicalMarginsLeft><PhysicalMarginsRight>5"
          "</PhysicalMarginsRight><ResolutionList>";
  // The first three qualities are the allowed values of ID_QualityMode; "ID_QualityMode_Best" is
  // not among them.
  const char* qualities[] = {"ID_QualityMode_Draft", "ID_QualityMode_Normal", "ID_QualityMode_High",
                             "ID_QualityMode_Best"};
  const char* contents[] = {"ID_ContentType_Text", "ID_ContentType_LineArt", "ID_ContentType_Any",
                            "ID_ContentType_ImageScreenshot"};
  // Only the first two colours are allowed values of ID_ColorMode.
  const char* colours[] = {"ID_ColorMode_Color", "ID_ColorMode_GrayScale", "ID_ColorMode_ContinuousTone",
                           "ID_ColorModeGrayScale"};
  // The nested loops write all 4 x 4 x 4 = 64 combinations, with the same resolution in each.
  for (const char* quality : qualities) {
    for (const char* content : contents) {
      for (const char* colour : colours) {
        text += std::string("<Resolution ResX=\"600\" ResY=\"1200\"><ContentType>") + content +
                "</ContentType><QualityMode>" + quality + "</QualityMode><ColorMode>" + colour +
                "</ColorMode></Resolution>";
      }
    }
  }
  return text + "</ResolutionList></QueueCapabilities>";
}

// The static is built on the first call and lives until the program exits, so both benchmarks
// share one fixture.
winplat::testing::FreshMachineRoot& Root() {
  static winplat::testing::FreshMachineRoot root;
  return root;
}

// The document is built, converted and loaded once outside the timed loop, so each iteration times
// ParseQueueCaps alone.
void BM_ParseQueueCaps(benchmark::State& state) {
  Root();
  const std::string document = QueueDocument();
  CXMLParser parser(winplat::from_utf8(document));
  if (!parser.InitParser()) std::abort();
  QueueCapsInfo caps{};
  for (auto _ : state) {
    // Reset on every pass, so each parse starts from a record whose version differs from the
    // document's QueueVersion of 1.
    caps.version = 0;
    // Any unexpected return value or media count aborts the whole run instead of only skipping
    // this benchmark.
    if (parser.ParseQueueCaps(caps) != 6 || caps.mediaCount != 1500) std::abort();
  }
  // The parser is released and the record's media and size arrays are freed only once, after all
  // iterations.
  parser.ReleaseParser();
  LocalFree(caps.media);
  LocalFree(caps.sizes);
  // Counts the UTF-8 text's bytes, not the UTF-16 text handed to the parser.
  state.counters["document_bytes"] = static_cast<double>(document.size());
}
BENCHMARK(BM_ParseQueueCaps)->Unit(benchmark::kMillisecond);

// The conversion to UTF-16 happens once; each iteration builds, initialises and releases a parser,
// so only the load is timed.
void BM_LoadQueueDocument(benchmark::State& state) {
  Root();
  const std::u16string text = winplat::from_utf8(QueueDocument());
  for (auto _ : state) {
    CXMLParser parser(text);
    if (!parser.InitParser()) std::abort();
    parser.ReleaseParser();
  }
}
BENCHMARK(BM_LoadQueueDocument)->Unit(benchmark::kMillisecond);

}  // namespace
