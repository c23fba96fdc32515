// The queue capability document as a whole: the full queue, the version rules, the colour and orientation
// rules, media and sizes, margins, resolutions, the finishing gate, codes foreign to their settings, and the
// arrays that change hands between parses.

#include <span>
#include <vector>

#include "queue_test_support.h"

namespace {

using namespace parser_test;
using namespace queue_test;

// Adds helpers for reading the capability record. Inheriting ParserTest gives every test the trace
// sink switched on and the TearDown checks on unanswered modal calls and left-over COM state.
class QueueCapsParse : public ParserTest {
 protected:
  // Loads the fixture into a parser that lives only for this call and returns ParseQueueCaps'
  // answer. A failed load is a non-fatal failure, so the parse still runs and its answer is still
  // returned. TheFullQueue reads caps.media and caps.sizes after this returns, so the record's
  // arrays must outlive the parser that filled them.
  static int Parse(const std::string& fixture, QueueCapsInfo& caps) {
    LoadedParser parser(FixtureText(fixture));
    EXPECT_EQ(parser.loaded(), 1) << fixture;
    return parser->ParseQueueCaps(caps);
  }
  // Keeps only the leading codes, as many as HeldEntries allows for the stored count and the
  // list's size. The result is what a caller can read from the list without going past its end.
  static std::vector<std::int32_t> Codes(std::span<const std::int32_t> codes, std::int32_t count) {
    return {codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(HeldEntries(count, codes.size()))};
  }
  // The resolution entries that differ from `untouched`, as quality, content, colour and value.
  static std::vector<std::array<std::int32_t, 4>> ResolutionsSet(const QueueCapsInfo& caps, std::int32_t untouched) {
    // Entries are pushed in quality, content, colour order, so every expected vector must list its
    // entries in that same lexicographic order.
    std::vector<std::array<std::int32_t, 4>> set;
    // Walks all 4 × 4 × 4 = 64 entries, the same 64 that FillResolutions covers.
    for (std::int32_t q = 0; q < 4; ++q) {
      for (std::int32_t c = 0; c < 4; ++c) {
        for (std::int32_t k = 0; k < 4; ++k) {
          if (caps.resolution[q][c][k] != untouched) set.push_back({q, c, k, caps.resolution[q][c][k]});
        }
      }
    }
    return set;
  }
  static void FillResolutions(QueueCapsInfo& caps) {
    // Fills from the first element's address, treating the three-dimensional array as 64
    // contiguous ints. Any entry that still reads kUntouched after a parse was not written by it.
    std::fill_n(&caps.resolution[0][0][0], 64, kUntouched);
  }
};

// Checks every group of the full fixture in one parse: the answer 6, version 12, status, each
// setting's support, default and codes, the resolution table, media, sizes, margins and the
// finishing values.
TEST_F(QueueCapsParse, TheFullQueue) {
  OwnedCaps owned;
  QueueCapsInfo& caps = owned.caps;
  // The resolutions are preset so that ResolutionsSet afterwards reports exactly the entries the
  // parse wrote.
  FillResolutions(caps);
  // ASSERT rather than EXPECT, because the checks below index into the media and sizes arrays.
  ASSERT_EQ(Parse(kFullQueue, caps), 6);
  EXPECT_EQ(caps.version, 12);
  EXPECT_EQ(FieldText(caps.status.queueName), u"Plans A0");
  EXPECT_EQ(caps.status.statusCode, 11);
  EXPECT_EQ(caps.status.held, 0);
  // Grouping related members into one std::array makes a failure print all of them together.
  EXPECT_EQ((std::array{caps.docCollateSupported, caps.docCollateSortByDocument, caps.printAreaSupported,
                        caps.printAreaUsePageSize}),
            (std::array{1, 1, 1, 1}));
  EXPECT_EQ((std::array{caps.imageOrientationSupported, caps.imageOrientationDefault}), (std::array{1, 0}));
  EXPECT_EQ(Codes(caps.imageOrientationCodes, caps.imageOrientationCount), (std::vector<std::int32_t>{0, 1, 3}));
  EXPECT_EQ(caps.scaleFactorSupported, 1);
  // These are compared exactly as doubles; 2.5, 100 and 400 are exactly representable, so no
  // tolerance is needed.
  EXPECT_EQ((std::array{caps.scaleFactorDefault, caps.scaleFactorMin, caps.scaleFactorMax}),
            (std::array{100.0, 2.5, 400.0}));
  EXPECT_EQ((std::array{caps.alignmentSupported, caps.alignmentDefault}), (std::array{1, 4}));
  EXPECT_EQ(Codes(caps.alignmentCodes, caps.alignmentCount), (std::vector<std::int32_t>{0, 4}));
  EXPECT_EQ((std::array{caps.colorModeSupported, caps.colorModeDefault}), (std::array{1, 0}));
  EXPECT_EQ(Codes(caps.colorModeCodes, caps.colorModeCount), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ((std::array{caps.jobCopiesSupported, caps.jobCopiesDefault, caps.jobCopiesMin, caps.jobCopiesMax}),
            (std::array{1, 1, 1, 99}));
  EXPECT_EQ(Codes(caps.contentTypeCodes, caps.contentTypeCount), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(Codes(caps.qualityModeCodes, caps.qualityModeCount), (std::vector<std::int32_t>{1, 2}));
  // Quality 1 and 2, content 0 and 1, colour 0 and 1: 300 where the document gives no pair of resolutions.
  EXPECT_EQ(ResolutionsSet(caps, kUntouched),
            (std::vector<std::array<std::int32_t, 4>>{{1, 0, 0, 600}, {1, 0, 1, 300}, {1, 1, 0, 300}, {1, 1, 1, 300},
                                                      {2, 0, 0, 300}, {2, 0, 1, 300}, {2, 1, 0, 300},
                                                      {2, 1, 1, 1200}}));
  // The duplex list holds the single code 0.
  EXPECT_EQ(Codes(caps.duplexCodes, caps.duplexCount), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(caps.orientationPreferenceSupported, 1);
  EXPECT_EQ(Codes(caps.orientationPreferenceCodes, caps.orientationPreferenceCount),
            (std::vector<std::int32_t>{4, 5, 8}));
  EXPECT_EQ((std::array{caps.cutMethodSupported, caps.cutMethodDefault}), (std::array{1, 1}));
  EXPECT_EQ((std::array{caps.leadingEdgeSupported, caps.leadingEdgeDefault, caps.leadingEdgeMin, caps.leadingEdgeMax,
                        caps.trailingEdgeSupported, caps.trailingEdgeDefault, caps.trailingEdgeMin,
                        caps.trailingEdgeMax}),
            (std::array{1, 10, 0, 50, 1, 20, 5, 60}));
  EXPECT_EQ((std::array{caps.marginsPresent, caps.marginTop, caps.marginBottom, caps.marginLeft, caps.marginRight}),
            (std::array{1, 7, 7, 7, 7}));
  // Asserted first, because media[1] is read below.
  ASSERT_EQ(caps.mediaCount, 2);
  // mediaMarker is -1 even though media is present; AListWithoutCompleteEntriesCountsNone expects
  // -1 again.
  EXPECT_EQ((std::array{caps.mediaPresent, caps.mediaMarker}), (std::array{1, -1}));
  EXPECT_EQ(FieldText(caps.media[1].mediaId), u"film-4mil");
  EXPECT_EQ(FieldText(caps.media[1].friendlyName), u"Polyester film");
  // media[0] is both roll and plain paper; media[1] is neither.
  EXPECT_EQ((std::array{caps.media[0].isRoll, caps.media[0].isPlainPaper, caps.media[1].isRoll,
                        caps.media[1].isPlainPaper}),
            (std::array{1, 1, 0, 0}));
  // Asserted first, because sizes[1] is read below.
  ASSERT_EQ(caps.sizesCount, 2);
  EXPECT_EQ(caps.sizesPresent, 1);
  EXPECT_EQ((std::array{caps.sizes[0].width, caps.sizes[0].height, caps.sizes[1].width, caps.sizes[1].height}),
            (std::array{841, 1189, 594, 841}));
  EXPECT_EQ(FieldText(caps.sizes[1].friendlyName), u"A1");
  // With folderPresent at 1, the finishing members are read. Compare
  // ListsMarginsFallBacksAndTheFinishingGate, where the folder is absent and all of them keep
  // their sentinels.
  EXPECT_EQ((std::array{caps.folderPresent, caps.finishingTypePresent, caps.punchUnitPresent,
                        caps.reinforceUnitPresent, caps.beltDefault, caps.deliveryIrtAllowed, caps.cdtPresent,
                        caps.hvsPresent, caps.lotPresent, caps.deliveryDefault}),
            (std::array{1, 1, 1, 1, 3, 1, 1, 0, 1, 6}));
  EXPECT_EQ((std::array{caps.bindingEdgeWidthSupported, caps.bindingEdgeDefault, caps.bindingEdgeMin,
                        caps.bindingEdgeMax, caps.punchedBindingEdgeDefault, caps.punchedBindingEdgeMin,
                        caps.punchedBindingEdgeMax}),
            (std::array{1, 20, 10, 40, 25, 15, 35}));
  EXPECT_EQ((std::array{caps.foldSupported, caps.foldLengthDefault, caps.foldLengthMin, caps.foldLengthMax,
                        caps.foldWidthDefault, caps.foldWidthMin, caps.foldWidthMax}),
            (std::array{1, 297, 200, 310, 190, 180, 220}));
  EXPECT_EQ((std::array{caps.cadOrientationSupported, caps.cadOrientationDefault}), (std::array{1, 2}));
  EXPECT_EQ(Codes(caps.cadOrientationCodes, caps.cadOrientationCount), (std::vector<std::int32_t>{0, 2}));
  // The finishing option default is 2.
  EXPECT_EQ(caps.finishingOptionDefault, 2);
}

// Each case presets the record's version and expects it unchanged. Same version 12 on a version-12
// record gives -1, as do zero and unnumbered versions on a zero record. A missing version gives 1,
// and so does a version carried only on a second Queue element, because only the first Queue is
// consulted.
TEST_F(QueueCapsParse, VersionRules) {
  const struct {
    const char* name;
    std::u16string document;
    std::int32_t version;  // the record's before the parse
    int answer;
  } cases[] = {
      {"same version", FixtureText(kFullQueue), 12, -1},
      {"zero version on a zero record", QueueDocument(R"(<Queue QueueVersion="0"/>)"), 0, -1},
      {"no number on a zero record", QueueDocument(R"(<Queue QueueVersion="new"/>)"), 0, -1},
      {"no version", FixtureText(kWithoutVersion), 0, 1},
      {"a later queue's version does not count", QueueDocument(R"(<Queue/><Queue QueueVersion="4"/>)"), 0, 1},
  };
  // Each case builds a fresh record, so a media array from one case cannot show up in the next
  // case's null check.
  for (const auto& c : cases) {
    OwnedCaps owned;
    QueueCapsInfo& caps = owned.caps;
    caps.version = c.version;
    // Sentinels on three settings and two status fields. They tell members the parse skipped apart
    // from members it wrote.
    caps.docCollateSupported = kUntouched;
    caps.colorModeCount = kUntouched;
    caps.orientationPreferenceCount = kUntouched;
    caps.status.held = kUntouched;
    caps.status.statusCode = kUntouched;
    // Built from document text rather than a fixture name, using the u16string constructor of
    // LoadedParser.
    LoadedParser parser(c.document);
    EXPECT_EQ(parser->ParseQueueCaps(caps), c.answer) << c.name;
    EXPECT_EQ(caps.version, c.version) << c.name;
    EXPECT_EQ((std::array{caps.docCollateSupported, caps.colorModeCount, caps.orientationPreferenceCount}),
              (std::array{kUntouched, kUntouched, kUntouched}))
        << c.name << ": the settings stay";
    // None of these answers builds the media list, so the pointer stays null.
    EXPECT_EQ(caps.media, nullptr) << c.name;
    // The status fields are written even when the answer is -1 or 1 and the settings are left
    // alone.
    EXPECT_NE(caps.status.held, kUntouched) << c.name << ": the status is refreshed on every parse";
    EXPECT_NE(caps.status.statusCode, kUntouched) << c.name;
  }
}

// One fixture covers list fall-backs, clamped and filtered media and sizes, margins, and the
// finishing gate: finishing members keep their sentinels when no folder is present.
TEST_F(QueueCapsParse, ListsMarginsFallBacksAndTheFinishingGate) {
  OwnedCaps owned;
  QueueCapsInfo& caps = owned.caps;
  FillResolutions(caps);
  // Takes the addresses of seven finishing members so that one loop can set them all to the
  // sentinel.
  for (std::int32_t* finishing : {&caps.bindingEdgeWidthSupported, &caps.bindingEdgeMin, &caps.foldSupported,
                                  &caps.foldLengthMax, &caps.cadOrientationSupported, &caps.cadOrientationCount,
                                  &caps.finishingOptionDefault}) {
    *finishing = kUntouched;
  }
  // The answer is 6, the same as for the full fixture.
  ASSERT_EQ(Parse(kListsEdges, caps), 6);
  // Held is 1 and the status code is 999 for this fixture.
  EXPECT_EQ((std::array{caps.status.held, caps.status.statusCode}), (std::array{1, 999}));
  // Colour mode is unsupported with default 0, yet its code list still holds the code 1.
  EXPECT_EQ((std::array{caps.colorModeSupported, caps.colorModeDefault}), (std::array{0, 0}));
  EXPECT_EQ(Codes(caps.colorModeCodes, caps.colorModeCount), (std::vector<std::int32_t>{1}));
  // The only content code is 2. Together with colour 1, this gives the single resolution entry
  // checked next: quality 0, content 2, colour 1, value 1200.
  EXPECT_EQ(Codes(caps.contentTypeCodes, caps.contentTypeCount), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(ResolutionsSet(caps, kUntouched), (std::vector<std::array<std::int32_t, 4>>{{0, 2, 1, 1200}}))
      << "grey scale alone, from the colour fall-back";
  // Orientation preference is unsupported, yet its list holds the code 8.
  EXPECT_EQ(caps.orientationPreferenceSupported, 0);
  EXPECT_EQ(Codes(caps.orientationPreferenceCodes, caps.orientationPreferenceCount), (std::vector<std::int32_t>{8}));
  // All four margins are 5 and the present flag is 1.
  EXPECT_EQ((std::array{caps.marginsPresent, caps.marginTop, caps.marginBottom, caps.marginLeft, caps.marginRight}),
            (std::array{1, 5, 5, 5, 5}));

  ASSERT_EQ(caps.mediaCount, 2) << "the media without a name and without a unit are skipped";
  // The first kept medium is the one with id roll-plain, even though other Media elements come
  // before it in document order and are skipped.
  EXPECT_EQ(FieldText(caps.media[0].mediaId), u"roll-plain");
  EXPECT_EQ(FieldText(caps.media[0].friendlyName), u"Plain") << "a U+00C2 after the first character goes";
  // media[0] is a roll but not plain paper here, while media[1] below is plain paper but not a
  // roll.
  EXPECT_EQ((std::array{caps.media[0].isRoll, caps.media[0].isPlainPaper}), (std::array{1, 0}));
  // The expected id has 47 characters: the document's longer id cut to what the field holds.
  EXPECT_EQ(FieldText(caps.media[1].mediaId), u"a-medium-id-of-sixty-characters-that-is-cut-aft");
  // The expected name is built here and cut with substr to its first 69 code units. Both U+00C2
  // characters fall inside that cut.
  const std::u16string name =
      u"\u00C2Marked first \u00C2and later, with a name that runs well past sixty-nine characters";
  EXPECT_EQ(FieldText(caps.media[1].friendlyName), name.substr(0, 69)) << "a leading U+00C2 and a later one stay";
  EXPECT_EQ((std::array{caps.media[1].isRoll, caps.media[1].isPlainPaper}), (std::array{0, 1}));

  ASSERT_EQ(caps.sizesCount, 2);
  // The expected text has 31 characters, and the next line checks that index 31 holds the
  // terminator.
  EXPECT_EQ(FieldText(caps.sizes[0].friendlyName), u"A2 with a name of forty charact");
  EXPECT_EQ(caps.sizes[0].friendlyName[31], u'\0');
  // sizes[1] is 297 wide by 420 high.
  EXPECT_EQ((std::array{caps.sizes[1].width, caps.sizes[1].height}), (std::array{297, 420}));
  EXPECT_EQ(FieldText(caps.sizes[1].friendlyName), u"A3");

  // Neither a folder nor a finishing type is present, which closes the gate checked next.
  EXPECT_EQ((std::array{caps.folderPresent, caps.finishingTypePresent}), (std::array{0, 0}));
  EXPECT_EQ((std::array{caps.bindingEdgeWidthSupported, caps.bindingEdgeMin, caps.foldSupported, caps.foldLengthMax,
                        caps.cadOrientationSupported, caps.cadOrientationCount, caps.finishingOptionDefault}),
            (std::array{kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched}))
      << "without a folder nothing of finishing is read";
}

// The record starts with margins present and four sentinel margins. The document gives top 0.9,
// left -4 and an empty right, and no bottom at all. After the parse, marginsPresent drops to 0
// while all four values keep their sentinels.
TEST_F(QueueCapsParse, MarginsBelowOneLeaveTheMarginsAlone) {
  OwnedCaps owned;
  QueueCapsInfo& caps = owned.caps;
  // A chained assignment sets all four margins to the sentinel.
  caps.marginTop = caps.marginBottom = caps.marginLeft = caps.marginRight = kUntouched;
  caps.marginsPresent = 1;
  // Adjacent string literals join into one document string before QueueDocument wraps it.
  LoadedParser parser(QueueDocument(R"(<Queue QueueVersion="2"/><PhysicalMarginsTop>0.9</PhysicalMarginsTop>)"
                                    "<PhysicalMarginsLeft>-4</PhysicalMarginsLeft><PhysicalMarginsRight/>"));
  // The answer is 0 for this version-2 document on a fresh record.
  EXPECT_EQ(parser->ParseQueueCaps(caps), 0);
  EXPECT_EQ((std::array{caps.marginsPresent, caps.marginTop, caps.marginBottom, caps.marginLeft, caps.marginRight}),
            (std::array{0, kUntouched, kUntouched, kUntouched, kUntouched}));
}

// Codes that have no meaning for their setting still enter the lists, but only up to each list's
// room. The test also checks the trace line for a preference code with no room and a reversed
// binding-edge range that is not written.
TEST_F(QueueCapsParse, CodesForeignToTheirSettingsStayInsideTheLists) {
  OwnedCaps owned;
  QueueCapsInfo& caps = owned.caps;
  FillResolutions(caps);
  // Sentinels here show whether the binding-edge range is written.
  caps.bindingEdgeMin = caps.bindingEdgeMax = caps.bindingEdgeDefault = kUntouched;
  ASSERT_EQ(Parse(kForeignCodes, caps), 0);
  EXPECT_EQ(caps.qualityModeSupported, 1);
  // The quality codes stay in document order, 8 then 2, and are not sorted.
  EXPECT_EQ(Codes(caps.qualityModeCodes, caps.qualityModeCount), (std::vector<std::int32_t>{8, 2}));
  EXPECT_EQ(Codes(caps.colorModeCodes, caps.colorModeCount), (std::vector<std::int32_t>{0, 1, 2, 3}))
      << "two more distinct codes than the list holds are dropped";
  EXPECT_EQ(caps.duplexSupported, 1) << "the default counts as allowed although it found no room";
  // The duplex list holds codes 0 to 3.
  EXPECT_EQ(Codes(caps.duplexCodes, caps.duplexCount), (std::vector<std::int32_t>{0, 1, 2, 3}));
  // The preference list holds five codes, 0 to 4, which leaves no slot for the code appended when
  // None is missing. That is what the trace line checked at the end reports.
  EXPECT_EQ(Codes(caps.orientationPreferenceCodes, caps.orientationPreferenceCount),
            (std::vector<std::int32_t>{0, 1, 2, 3, 4}))
      << "a full list gets no room for None";
  // The CAD orientation codes are 0, 1, 2 and 4; the code 3 is absent.
  EXPECT_EQ(Codes(caps.cadOrientationCodes, caps.cadOrientationCount), (std::vector<std::int32_t>{0, 1, 2, 4}));
  // Quality code 8 has no row in the table; quality 2 with content 0 and colour 0 to 3 has.
  EXPECT_EQ(ResolutionsSet(caps, kUntouched),
            (std::vector<std::array<std::int32_t, 4>>{{2, 0, 0, 300}, {2, 0, 1, 300}, {2, 0, 2, 300}, {2, 0, 3, 300}}));
  // With a reversed range, binding edge width is unsupported.
  EXPECT_EQ(caps.bindingEdgeWidthSupported, 0);
  EXPECT_EQ((std::array{caps.bindingEdgeMin, caps.bindingEdgeMax, caps.bindingEdgeDefault}),
            (std::array{kUntouched, kUntouched, kUntouched}))
      << "a reversed binding edge range is not written";
  // These are all trace lines since SetUp switched tracing on. The search needs an exact,
  // whole-line match.
  const std::vector<std::string> lines = TraceLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "CXMLParser::ParseQueueCaps: no room for the orientation preference None"),
            lines.end());
}

// The preference count is preset to 1000, far beyond the list. The parse looks only at the entries
// the list holds and finds 8 at the last of them, index 4, so it appends nothing and the count
// stays 1000.
TEST_F(QueueCapsParse, CountsBeyondTheListsAreHeldToThem) {
  OwnedCaps owned;
  QueueCapsInfo& caps = owned.caps;
  FillResolutions(caps);
  caps.version = 1;
  caps.orientationPreferenceCount = 1000;
  // Index 4 is the fifth and last of the five slots the preference list holds.
  caps.orientationPreferenceCodes[4] = 8;
  LoadedParser parser(QueueDocument(R"(<Queue QueueVersion="2"/>)"));
  // The record's version 1 differs from the document's 2, so the settings are read; the answer is
  // 0.
  EXPECT_EQ(parser->ParseQueueCaps(caps), 0);
  EXPECT_EQ(caps.orientationPreferenceCount, 1000) << "None is among the five codes the list holds";
}

// Three parses go into one record. The second swaps in the other fixture's media and sizes. The
// version is then reset to 0, because parsing the version-12 fixture onto a record already at 12
// answers -1 and leaves the lists alone (VersionRules). With the reset, the third parse rebuilds
// them.
TEST_F(QueueCapsParse, ANewListReleasesTheOneItReplaces) {
  OwnedCaps owned;
  QueueCapsInfo& caps = owned.caps;
  ASSERT_EQ(Parse(kFullQueue, caps), 6);
  // Kept only to assert that a first array existed; it is never read after the second parse.
  const QueueMediaEntry* firstMedia = caps.media;
  ASSERT_NE(firstMedia, nullptr);
  ASSERT_EQ(Parse(kListsEdges, caps), 6);
  EXPECT_EQ(caps.mediaCount, 2);
  EXPECT_EQ(FieldText(caps.media[0].mediaId), u"roll-plain");
  EXPECT_EQ(FieldText(caps.sizes[1].friendlyName), u"A3");
  // Without this reset, the third parse would see the same version 12 and keep the kListsEdges
  // arrays.
  caps.version = 0;
  ASSERT_EQ(Parse(kFullQueue, caps), 6);
  EXPECT_EQ(FieldText(caps.media[0].mediaId), u"plain-80");
  // The replaced arrays are gone (the leak check at exit sees every one not freed); the owner frees the last.
}

// The arrays hold what was kept: elements without the needed attributes take no room, so a large document of
// empty elements costs the parse no more than a document of the kept ones.
TEST_F(QueueCapsParse, ArraysHoldOnlyTheKeptEntries) {
  // Each list gets one complete element followed by 100000 empty ones, so the kept count and the
  // allocation can be checked against a large number of skipped elements.
  constexpr int kEmptyElements = 100000;
  std::string media = R"(<MediaList><Media ID="roll-plain" FriendlyName="Plain roll" Unit="Roll"/>)";
  std::string sizes = R"(<StandardSizeList><StandardSize Width="210" Height="297" FriendlyName="A4"/>)";
  for (int i = 0; i < kEmptyElements; ++i) {
    media += "<Media/>";
    sizes += "<StandardSize/>";
  }
  OwnedCaps owned;
  QueueCapsInfo& caps = owned.caps;
  // One document holds both lists: one complete Media and one complete StandardSize, each followed
  // by its empty copies.
  LoadedParser parser(QueueDocument(R"(<Queue QueueVersion="2"/>)" + media + "</MediaList>" + sizes +
                                    "</StandardSizeList>"));
  ASSERT_EQ(parser.loaded(), 1);
  // The answer is not checked; only the arrays matter here.
  parser->ParseQueueCaps(caps);
  ASSERT_EQ(caps.mediaCount, 1);
  ASSERT_NE(caps.media, nullptr);
  EXPECT_EQ(FieldText(caps.media[0].mediaId), u"roll-plain");
  // The allocation behind media is exactly one entry in size, so no room was reserved for the
  // empty elements.
  EXPECT_EQ(LocalSize(caps.media), sizeof(QueueMediaEntry));
  ASSERT_EQ(caps.sizesCount, 1);
  ASSERT_NE(caps.sizes, nullptr);
  EXPECT_EQ(FieldText(caps.sizes[0].friendlyName), u"A4");
  // The same holds for sizes: one QueueSizeEntry.
  EXPECT_EQ(LocalSize(caps.sizes), sizeof(QueueSizeEntry));
}

// A list whose elements are all incomplete still replaces the array it held, and counts none.
TEST_F(QueueCapsParse, AListWithoutCompleteEntriesCountsNone) {
  // The record first gets a non-empty media list from the full fixture, so this test shows that a
  // later list with nothing kept still replaces it.
  OwnedCaps owned;
  QueueCapsInfo& caps = owned.caps;
  ASSERT_EQ(Parse(kFullQueue, caps), 6);
  ASSERT_GT(caps.mediaCount, 0);
  // Reset so that the version-3 document is not compared against the record's 12 and its lists are
  // read.
  caps.version = 0;
  // One Media carries only an ID and the other carries nothing, so neither is complete.
  LoadedParser parser(QueueDocument(R"(<Queue QueueVersion="3"/><MediaList><Media ID="x"/><Media/></MediaList>)"));
  ASSERT_EQ(parser.loaded(), 1);
  parser->ParseQueueCaps(caps);
  // The count and the present flag fall to 0, while mediaMarker is -1, as it was after the full
  // fixture.
  EXPECT_EQ(caps.mediaCount, 0);
  EXPECT_EQ(caps.mediaPresent, 0);
  EXPECT_EQ(caps.mediaMarker, -1);
}

}  // namespace
