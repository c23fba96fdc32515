// The four lists as the web-service client fills them and the backchannel walks them: copying on Add, the
// navigation of each list kind, and value objects that outlive what they came from.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "record_lists.h"

namespace ulvo::api {
namespace {

// The first call passes an empty string with length 0 to learn the needed length. If that is
// non-zero, the string is resized and the getter is called again. Nothing is cut at a zero
// character and the result is ignored, so expected texts must equal the string exactly as the
// getter leaves it.
std::string NarrowOf(const std::function<int(std::string&, int*)>& getter) {
  std::string text;
  int length = 0;
  getter(text, &length);
  if (length != 0) {
    text.resize(static_cast<std::size_t>(length));
    getter(text, &length);
  }
  return text;
}

// Each list kind behind one face: its list filled with entries named "e1", "e2", ... and the name of a
// value object it hands out ("" for null; the value object is released).
struct ListUnderTest {
  // Names the kind in SCOPED_TRACE output.
  const char* kind;
  // The lists are passed as void* so that the four unrelated list types fit in one vector of
  // ListUnderTest.
  std::function<void*(int entries)> make;              // the list, filled
  std::function<std::string(void* list, int op, int position)> call;  // op 0 GetItem, 1 First, 2 Next, 3 Last
  std::function<int(void* list)> count;
  std::function<void(void* list)> release;
};

// Builds the closures for one kind. The pointer-to-member selects the field that carries the entry
// name: media_id for feeders, resource_id for the others.
template <class List, class Record, class Value>
ListUnderTest Kind(const char* kind, List* (*make)(), std::string Record::*name,
                   int (Value::*read)(std::string&, int*)) {
  ListUnderTest list;
  list.kind = kind;
  list.make = [make, name](int entries) -> void* {
    List* made = make();
    for (int i = 1; i <= entries; ++i) {
      Record record;
      // Each record lives only for one loop pass, so the list relies on Add keeping its own copy.
      record.*name = "e" + std::to_string(i);
      ReceiverOf(*made).Add(&record);
    }
    return made;
  };
  list.call = [read](void* opaque, int op, int position) {
    auto* made = static_cast<List*>(opaque);
    // Any op other than 0, 1 or 2 falls through to GetLast.
    Value* value = op == 0 ? made->GetItem(position) : op == 1 ? made->GetFirst() : op == 2 ? made->GetNext() : made->GetLast();
    // An empty name stands for "no object", so entry names are never empty.
    if (!value) return std::string();
    const std::string text = NarrowOf([&](std::string& t, int* n) { return (value->*read)(t, n); });
    // The value object is released right after reading it, while the list keeps its entry.
    value->Release();
    return text;
  };
  list.count = [](void* opaque) { return static_cast<List*>(opaque)->GetCount(); };
  list.release = [](void* opaque) { static_cast<List*>(opaque)->Release(); };
  return list;
}

std::vector<ListUnderTest> AllKinds() {
  using NarrowGetter = int (CMediaType::*)(std::string&, int*);
  // The static_casts pick the narrow std::string overload of each getter. The order of kinds here
  // fixes the column order of every expected vector.
  return {Kind<CFeederList, FeederInfo, CFeeder>("feeders", NewFeederList, &FeederInfo::media_id,
                                                  static_cast<int (CFeeder::*)(std::string&, int*)>(&CFeeder::GetMediaId)),
          Kind<CMediaTypeList, MediaTypeInfo, CMediaType>("media types", NewMediaTypeList, &MediaTypeInfo::resource_id,
                                                          static_cast<NarrowGetter>(&CMediaType::GetResourceId)),
          Kind<CRollSizeList, RollSizeInfo, CRollSize>(
              "roll sizes", NewRollSizeList, &RollSizeInfo::resource_id,
              static_cast<int (CRollSize::*)(std::string&, int*)>(&CRollSize::GetResourceId)),
          Kind<CFinisherList, FinisherInfo, CFinisher>(
              "finishers", NewFinisherList, &FinisherInfo::resource_id,
              static_cast<int (CFinisher::*)(std::string&, int*)>(&CFinisher::GetResourceId))};
}

// The values match the op codes that call dispatches on.
enum Op { kItem = 0, kFirst = 1, kNext = 2, kLast = 3 };
struct Step {
  Op op;
  int position;
};

struct NavigationCase {
  const char* name;
  int entries;
  std::vector<Step> steps;
  // What each kind hands out at the last step: feeders, media types, roll sizes, finishers.
  std::vector<std::string> expected;
};

TEST(RecordLists, NavigationOfEachListKind) {
  // Traced from the rows: every op on an empty list gives nothing. Positions 0 and -4 give e1 for
  // media types and roll sizes and nothing for feeders and finishers. Position 4 of 3 gives
  // nothing. GetNext after GetItem 2 gives e3, except on finishers, which give e1. GetNext after
  // GetLast does not wrap around.
  const NavigationCase cases[] = {
      {"empty: GetFirst", 0, {{kFirst, 0}}, {"", "", "", ""}},
      {"empty: GetNext", 0, {{kNext, 0}}, {"", "", "", ""}},
      {"empty: GetLast", 0, {{kLast, 0}}, {"", "", "", ""}},
      {"empty: GetItem 1", 0, {{kItem, 1}}, {"", "", "", ""}},
      {"GetItem 0", 3, {{kItem, 0}}, {"", "e1", "e1", ""}},
      {"GetItem -4", 3, {{kItem, -4}}, {"", "e1", "e1", ""}},
      {"GetItem count plus 1", 3, {{kItem, 4}}, {"", "", "", ""}},
      {"GetItem 3", 3, {{kItem, 3}}, {"e3", "e3", "e3", "e3"}},
      {"GetItem 2 then GetNext", 3, {{kItem, 2}, {kNext, 0}}, {"e3", "e3", "e3", "e1"}},
      {"GetLast then GetNext", 3, {{kLast, 0}, {kNext, 0}}, {"", "", "", ""}},
      {"GetFirst, GetNext, GetNext", 3, {{kFirst, 0}, {kNext, 0}, {kNext, 0}}, {"e3", "e3", "e3", "e3"}},
      {"GetLast", 3, {{kLast, 0}}, {"e3", "e3", "e3", "e3"}},
  };
  const std::vector<ListUnderTest> kinds = AllKinds();
  for (const NavigationCase& row : cases) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      SCOPED_TRACE(std::string(row.name) + " on " + kinds[k].kind);
      // A fresh list for each row and kind keeps cursor state from carrying over.
      void* list = kinds[k].make(row.entries);
      EXPECT_EQ(kinds[k].count(list), row.entries);
      std::string last;
      // Only the last step's answer is checked; earlier steps just move the cursor.
      for (const Step& step : row.steps) last = kinds[k].call(list, step.op, step.position);
      EXPECT_EQ(last, row.expected[k]);
      kinds[k].release(list);
    }
  }
}

TEST(RecordLists, GetFirstThenGetNextVisitsEveryEntryOnceOnEachKind) {
  for (const ListUnderTest& kind : AllKinds()) {
    SCOPED_TRACE(kind.kind);
    void* list = kind.make(4);
    // The loop stops at the first empty name, which is the null that ends the walk.
    std::vector<std::string> visited{kind.call(list, kFirst, 0)};
    for (std::string next = kind.call(list, kNext, 0); !next.empty(); next = kind.call(list, kNext, 0))
      visited.push_back(next);
    EXPECT_EQ(visited, (std::vector<std::string>{"e1", "e2", "e3", "e4"}));
    kind.release(list);
  }
}

// Add keeps its own copy: the producer's record, its media parts and its chain link may go at once.
TEST(RecordLists, AddCopiesTheRecordWithItsMediaAndIgnoresItsLink) {
  CFeederList* list = NewFeederList();
  {
    // The records are filled by position. The feeder's last field points at a further record,
    // which Add is expected to ignore.
    MediaTypeInfo type{"plain-paper", 80, "paper", 100, "white", "Normalpapier", "Normalpapier 80 g", 1, 0, nullptr};
    MediaSizeInfo size{914, 0, 0, "ISO", "iso-a0-roll", nullptr};
    FeederInfo other;
    FeederInfo feeder{"roll-1", "Rolle 1", "Rolle eins", "RollFeeder", "Loaded", 40, 0, 0, 2, &type, &size, &other};
    EXPECT_EQ(ReceiverOf(*list).Add(&feeder), 1);
    // Add of null also answers 1; the test does not check whether an entry is added.
    EXPECT_EQ(ReceiverOf(*list).Add(nullptr), 1);
    // These changes, and the end of the scope that destroys all three records, must not reach the
    // list's copy.
    feeder.media_id = "changed";
    type.resource_id = "changed";
    size.roll_size_id = "changed";
  }
  CFeeder* feeder = list->GetItem(1);
  ASSERT_NE(feeder, nullptr);
  EXPECT_EQ(NarrowOf([&](std::string& t, int* n) { return feeder->GetMediaId(t, n); }), "roll-1");
  int number = 0;
  feeder->GetMediaLevel(&number);
  EXPECT_EQ(number, 40);
  feeder->GetFeederIndex(&number);
  EXPECT_EQ(number, 2);
  // Only the exact word "RollFeeder" maps to 0, as the FeederTypeIsRollOnlyForTheExactWord test
  // shows.
  EXPECT_EQ(feeder->GetFeederType(), 0);
  CMedia* media = feeder->GetMedia();
  CMediaType* type = media->GetMediaType();
  CMediaSize* size = media->GetMediaSize();
  EXPECT_EQ(NarrowOf([&](std::string& t, int* n) { return type->GetResourceId(t, n); }), "plain-paper");
  EXPECT_EQ(NarrowOf([&](std::string& t, int* n) { return size->GetRollSizeId(t, n); }), "iso-a0-roll");
  size->GetWidth(&number);
  EXPECT_EQ(number, 914);
  std::uint8_t flag = 0;
  // The flag comes from the 1 in the type record.
  type->GetFolderSupport(&flag);
  EXPECT_EQ(flag, 1);
  type->Release();
  size->Release();
  media->Release();
  feeder->Release();
  list->Release();
}

// Value objects share their entry's copy: each outlives the value object or list it came from.
TEST(RecordLists, ValueObjectsOutliveWhatTheyCameFrom) {
  CFeederList* list = NewFeederList();
  MediaTypeInfo type;
  type.resource_id = "film";
  MediaSizeInfo size;
  FeederInfo record;
  record.media_id = "roll-2";
  record.media_type = &type;
  record.media_size = &size;
  ReceiverOf(*list).Add(&record);
  // Two value objects for the same entry: releasing one leaves the other readable.
  CFeeder* first = list->GetItem(1);
  CFeeder* second = list->GetFirst();
  first->Release();
  EXPECT_EQ(NarrowOf([&](std::string& t, int* n) { return second->GetMediaId(t, n); }), "roll-2");
  CMedia* media = second->GetMedia();
  // The media outlives its feeder, and its media type then outlives the media and the whole list.
  second->Release();
  CMediaType* mediaType = media->GetMediaType();
  media->Release();
  list->Release();
  EXPECT_EQ(NarrowOf([&](std::string& t, int* n) { return mediaType->GetResourceId(t, n); }), "film");
  mediaType->Release();
}

TEST(RecordLists, FeederTypeIsRollOnlyForTheExactWord) {
  for (const auto& [word, type] : std::vector<std::pair<std::string, int>>{
           {"RollFeeder", 0}, {"rollfeeder", 1}, {"ROLLFEEDER", 1}, {"TrayFeeder", 1}, {"", 1}}) {
    SCOPED_TRACE(word);
    CFeederList* list = NewFeederList();
    MediaTypeInfo mediaType;
    MediaSizeInfo mediaSize;
    FeederInfo record;
    record.feeder_type = word;
    record.media_type = &mediaType;
    record.media_size = &mediaSize;
    ReceiverOf(*list).Add(&record);
    CFeeder* feeder = list->GetFirst();
    EXPECT_EQ(feeder->GetFeederType(), type);
    feeder->Release();
    list->Release();
  }
}

// Rule "capacity" on a feeder state, rule "length" on a finisher's texts.
TEST(RecordLists, ValueGettersFollowTheirClassesRules) {
  CFeederList* feeders = NewFeederList();
  MediaTypeInfo mediaType;
  MediaSizeInfo mediaSize;
  FeederInfo record;
  record.feeder_state = "Loaded";
  record.media_type = &mediaType;
  record.media_size = &mediaSize;
  ReceiverOf(*feeders).Add(&record);
  CFeeder* feeder = feeders->GetFirst();
  std::u16string state;
  // On an empty string, shrink_to_fit keeps only the built-in buffer. Under rule "capacity" the
  // getter fills the string whenever that capacity is enough, even at size 0 and length 0.
  state.shrink_to_fit();
  int length = 0;
  feeder->GetFeederState(state, &length);
  EXPECT_EQ(state, u"Loaded");  // the empty string's own capacity holds six units
  feeder->Release();
  feeders->Release();

  CFinisherList* finishers = NewFinisherList();
  FinisherInfo finisher;
  finisher.type = "Folder";
  ReceiverOf(*finishers).Add(&finisher);
  CFinisher* value = finishers->GetFirst();
  std::u16string type;
  // Under rule "length" capacity counts for nothing: at size 0 the text stays empty and the needed
  // length comes back as 6, with no room for a zero. A size of exactly 6 then suffices, unlike the
  // model rule, which needs one more.
  type.reserve(64);
  length = 0;
  value->GetType(type, &length);
  EXPECT_TRUE(type.empty());
  EXPECT_EQ(length, 6);
  type.resize(6);
  value->GetType(type, &length);
  EXPECT_EQ(type, u"Folder");
  value->Release();
  finishers->Release();
}

}  // namespace
}  // namespace ulvo::api
