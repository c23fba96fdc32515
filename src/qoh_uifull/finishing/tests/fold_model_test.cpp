// The fold-program model: templates and their texts, deep copies in and out of a collection, the settings a
// program stands for, and the small unit and limit conversions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "finishing/fold_program_settings.h"
#include "finishing/fold_template.h"
#include "finishing/fold_templates.h"

namespace {

// Template values in setter order: operation, method, width, height, option, strip, with sizes in
// hundredths of a millimetre.
struct ProgramValues {
  int operation;
  int method;
  int width;
  int height;
  int option;
  int strip;
};

// Sets the name and every value through the interface's setters, so each case starts from known
// values rather than from the template defaults.
std::unique_ptr<IFoldTemplate> MakeProgram(const std::u16string& name, const ProgramValues& values) {
  std::unique_ptr<IFoldTemplate> program(CreateFoldTemplate());
  program->SetName(name);
  program->SetFoldOperation(values.operation);
  program->SetFoldMethod(values.method);
  program->SetFoldPackageWidth(values.width);
  program->SetFoldPackageHeight(values.height);
  program->SetFoldOption(values.option);
  program->SetFoldBindingStripWidth(values.strip);
  return program;
}

ProgramValues ValuesOf(const IFoldTemplate& program) {
  return {program.GetFoldOperation(),     program.GetFoldMethod(), program.GetFoldPackageWidth(),
          program.GetFoldPackageHeight(), program.GetFoldOption(), program.GetFoldBindingStripWidth()};
}

bool operator==(const ProgramValues& a, const ProgramValues& b) {
  return a.operation == b.operation && a.method == b.method && a.width == b.width && a.height == b.height &&
         a.option == b.option && a.strip == b.strip;
}

// Compares all six settings fields exactly; EqualFoldProgramSettings, tested below, skips some
// fields depending on action and method, so this stricter form is the one that checks
// MakeFoldProgramSettings.
bool operator==(const FoldProgramSettings& a, const FoldProgramSettings& b) {
  return a.eFoldAction == b.eFoldAction && a.eFoldMethod == b.eFoldMethod &&
         a.bUseDefaultPacketSize == b.bUseDefaultPacketSize && a.iWidth == b.iWidth && a.iHeight == b.iHeight &&
         a.iBindingStrip == b.iBindingStrip;
}

// Names in collection order; GetTemplates is null for an empty collection, so it is indexed only
// below GetCount.
std::vector<std::u16string> NamesOf(const IFoldTemplates& templates) {
  std::vector<std::u16string> names;
  for (int i = 0; i < templates.GetCount(); ++i) names.push_back(templates.GetTemplates()[i]->GetName());
  return names;
}

// A fresh template's values: 9999 in each code, which reads back as the text "Default", a 2100
// width, a 29700 height and a 2000 strip.
constexpr ProgramValues kNewTemplate = {9999, 9999, 2100, 29700, 9999, 2000};

TEST(FoldTemplate, NewTemplateHasTheDefaultValuesAndTexts) {
  std::unique_ptr<IFoldTemplate> program(CreateFoldTemplate());
  EXPECT_EQ(program->GetName(), u"");
  EXPECT_TRUE(ValuesOf(*program) == kNewTemplate);
  EXPECT_EQ(program->GetFoldOperationText(), u"Default");
  EXPECT_EQ(program->GetFoldMethodText(), u"Default");
  EXPECT_EQ(program->GetFoldOptionText(), u"Default");
  // Its settings take width 2100 / 100 = 21, while height and strip drop to 0 because 9999 is
  // neither a cross fold nor the binding strip method.
  EXPECT_TRUE(MakeFoldProgramSettings(*program) == (FoldProgramSettings{9999, 9999, 0, 21, 0, 0}));
}

TEST(FoldTemplate, TextsOfEveryCode) {
  struct Case {
    int code;
    const char16_t* operation;
    const char16_t* method;
    const char16_t* option;
  };
  // Codes with no text (2 for operation and option, 5, and -1) read as empty strings; only 9999
  // gives "Default".
  const Case cases[] = {
      {0, u"FanFold", u"CompactFold", u"None"},
      {1, u"CrossFold", u"BackPanelCovered", u"AddReinforcementStrip"},
      {2, u"", u"WithBindingStrip", u""},
      {5, u"", u"", u""},
      {-1, u"", u"", u""},
      {9999, u"Default", u"Default", u"Default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Setters store what they are given, unchecked.
    const auto program = MakeProgram(u"p", {c.code, c.code, 0, 0, c.code, 0});
    EXPECT_EQ(program->GetFoldMethod(), c.code);
    EXPECT_EQ(program->GetFoldOperationText(), c.operation);
    EXPECT_EQ(program->GetFoldMethodText(), c.method);
    EXPECT_EQ(program->GetFoldOptionText(), c.option);
  }
}

// Clones and both assignment forms copy the name, non-ASCII text included, and all six values;
// cloning null gives a fresh default template, and assigning an object to itself through its
// interface leaves it unchanged.
TEST(FoldTemplate, CopiesAndAssignmentsTakeEveryField) {
  const auto source = MakeProgram(u"Programme é", {1, 2, 21000, 29000, 1, 2500});
  const std::unique_ptr<IFoldTemplate> clone(CloneFoldTemplate(source.get()));
  EXPECT_EQ(clone->GetName(), u"Programme é");
  EXPECT_TRUE(ValuesOf(*clone) == ValuesOf(*source));

  const std::unique_ptr<IFoldTemplate> fromNull(CloneFoldTemplate(nullptr));
  EXPECT_TRUE(ValuesOf(*fromNull) == kNewTemplate);

  CFoldTemplate assigned;
  assigned = *source;
  EXPECT_EQ(assigned.GetName(), u"Programme é");
  EXPECT_TRUE(ValuesOf(assigned) == ValuesOf(*source));
  CFoldTemplate copy(assigned);
  assigned = static_cast<const IFoldTemplate&>(assigned);
  EXPECT_TRUE(ValuesOf(assigned) == ValuesOf(copy));
  EXPECT_EQ(assigned.GetName(), copy.GetName());

  // Deleting null is accepted.
  DeleteFoldTemplate(nullptr);
}

TEST(FoldTemplates, SetTemplatesCopiesDeeplyAndIgnoresEmptyInput) {
  std::unique_ptr<IFoldTemplates> templates(CreateFoldTemplates());
  // A new collection holds no array: count 0 and a null pointer.
  EXPECT_EQ(templates->GetCount(), 0);
  EXPECT_EQ(templates->GetTemplates(), nullptr);

  std::vector<std::unique_ptr<IFoldTemplate>> owned;
  owned.push_back(MakeProgram(u"one", {0, 0, 10000, 0, 0, 0}));
  owned.push_back(MakeProgram(u"two", {1, 1, 21000, 29700, 1, 0}));
  owned.push_back(MakeProgram(u"three", {1, 2, 21000, 29700, 0, 2500}));
  std::vector<IFoldTemplate*> array;
  for (auto& program : owned) array.push_back(program.get());

  templates->SetTemplates(array.data(), 3);
  EXPECT_EQ(NamesOf(*templates), (std::vector<std::u16string>{u"one", u"two", u"three"}));
  // Each stored template is a new object, not the caller's pointer.
  for (int i = 0; i < 3; ++i) EXPECT_NE(templates->GetTemplates()[i], array[static_cast<std::size_t>(i)]);

  // The caller's templates stay its own: changing and freeing them leaves the collection alone.
  owned[0]->SetName(u"changed");
  owned[1]->SetFoldPackageWidth(1);
  owned.clear();
  EXPECT_EQ(NamesOf(*templates), (std::vector<std::u16string>{u"one", u"two", u"three"}));
  EXPECT_EQ(templates->GetTemplates()[1]->GetFoldPackageWidth(), 21000);

  IFoldTemplate* const* kept = templates->GetTemplates();
  // A null array and counts of 0 or -1 are ignored, so the same array and names stay.
  templates->SetTemplates(nullptr, 5);
  templates->SetTemplates(kept, 0);
  templates->SetTemplates(kept, -1);
  EXPECT_EQ(templates->GetTemplates(), kept);
  EXPECT_EQ(NamesOf(*templates), (std::vector<std::u16string>{u"one", u"two", u"three"}));

  // A null entry becomes a new template; the collection's own array may come back in.
  IFoldTemplate* withNull[] = {nullptr, templates->GetTemplates()[2]};
  templates->SetTemplates(withNull, 2);
  ASSERT_EQ(templates->GetCount(), 2);
  EXPECT_TRUE(ValuesOf(*templates->GetTemplates()[0]) == kNewTemplate);
  EXPECT_EQ(templates->GetTemplates()[1]->GetName(), u"three");
  // Rebuilding from its own entries yields the same names, the first one empty because the null
  // slot was filled with a new template.
  templates->SetTemplates(templates->GetTemplates(), templates->GetCount());
  EXPECT_EQ(NamesOf(*templates), (std::vector<std::u16string>{u"", u"three"}));

  // The interface's delete function frees the released collection, and it accepts null as well.
  DeleteFoldTemplates(templates.release());
  DeleteFoldTemplates(nullptr);
}

TEST(FoldTemplates, CollectionCopiesAreDeep) {
  const auto first = MakeProgram(u"a", {0, 0, 1, 2, 0, 3});
  IFoldTemplate* array[] = {first.get()};
  CFoldTemplates original(array, 1);
  CFoldTemplates copied(original);
  CFoldTemplates fromInterface(static_cast<const IFoldTemplates&>(original));
  CFoldTemplates assigned;
  assigned = original;
  assigned = static_cast<const IFoldTemplates&>(assigned);
  // The original's template is renamed only after all three copies exist, so each copy keeping "a"
  // and its own array shows that none of them shares it.
  original.GetTemplates()[0]->SetName(u"changed");
  for (const CFoldTemplates* copy : {&copied, &fromInterface, &assigned}) {
    ASSERT_EQ(copy->GetCount(), 1);
    EXPECT_NE(copy->GetTemplates(), original.GetTemplates());
    EXPECT_EQ(copy->GetTemplates()[0]->GetName(), u"a");
  }
}

// Hands the collection a program that is destroyed when ReadTemplates returns, so the test passes
// only if SetTemplates kept its own copy.
class RecordingNode : public IFoldTemplatesNode {
 public:
  void ReadTemplates(IFoldTemplates* templates) override {
    const auto program = MakeProgram(u"read", {0, 0, 0, 0, 0, 0});
    IFoldTemplate* array[] = {program.get()};
    templates->SetTemplates(array, 1);
  }
};

// ReadFoldTemplates gives the node a new collection to fill and returns that collection to the
// caller, who owns it.
TEST(FoldTemplates, ReadFoldTemplatesFillsANewCollection) {
  RecordingNode node;
  std::unique_ptr<IFoldTemplates> templates(ReadFoldTemplates(&node));
  EXPECT_EQ(NamesOf(*templates), std::vector<std::u16string>{u"read"});
}

TEST(FoldProgramSettings, MadeFromPrograms) {
  struct Case {
    const char* name;
    ProgramValues program;
    FoldProgramSettings settings;
  };
  // Width, height and strip are divided by 100 and truncated (21099 to 210, 2550 to 25). Operation
  // 1 becomes action 1, or action 2 with option 1; operation 0 stays 0 and drops the height; other
  // operations become 9999 with no height. Methods 0, 1 and 2 become 0, 2 and 3, any other method
  // becomes 9999, and only method 2 keeps the strip; -150 and -199 truncate toward zero to -1.
  const Case cases[] = {
      {"cross fold with reinforcement", {1, 9999, 21000, 29700, 1, 0}, {2, 9999, 0, 210, 297, 0}},
      {"cross fold without", {1, 9999, 21000, 29700, 0, 0}, {1, 9999, 0, 210, 297, 0}},
      {"fan fold drops the height", {0, 9999, 21099, 29700, 1, 0}, {0, 9999, 0, 210, 0, 0}},
      {"unknown operation", {7, 9999, 5050, 29700, 1, 0}, {9999, 9999, 0, 50, 0, 0}},
      {"compact", {0, 0, 10000, 0, 0, 2550}, {0, 0, 0, 100, 0, 0}},
      {"back panel covered drops the strip", {0, 1, 10000, 0, 0, 2550}, {0, 2, 0, 100, 0, 0}},
      {"binding strip", {0, 2, 10000, 0, 0, 2550}, {0, 3, 0, 100, 0, 25}},
      {"unknown method", {0, 3, 10000, 0, 0, 2550}, {0, 9999, 0, 100, 0, 0}},
      {"negative widths truncate toward zero", {1, 2, -150, -250, 0, -199}, {1, 3, 0, -1, -2, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto program = MakeProgram(u"p", c.program);
    EXPECT_TRUE(MakeFoldProgramSettings(*program) == c.settings);
  }
}

TEST(FoldProgramSettings, Equality) {
  struct Case {
    const char* name;
    FoldProgramSettings first;
    FoldProgramSettings second;
    bool equal;
  };
  // Checked both ways round: action, method and the default-size flag each count; height counts
  // only for actions 1 and 2; width and height are skipped when the default size is set; the strip
  // counts only for method 3, even with the default size.
  const Case cases[] = {
      {"height ignored for first fold only", {0, 0, 0, 210, 297, 0}, {0, 0, 0, 210, 100, 0}, true},
      {"height counts for full fold", {1, 0, 0, 210, 297, 0}, {1, 0, 0, 210, 100, 0}, false},
      {"height counts for fold and reinforce", {2, 2, 0, 210, 297, 0}, {2, 2, 0, 210, 100, 0}, false},
      {"width counts", {0, 0, 0, 210, 0, 0}, {0, 0, 0, 211, 0, 0}, false},
      {"sizes ignored with the default size", {1, 0, 1, 210, 297, 0}, {1, 0, 1, 100, 100, 0}, true},
      {"default size flag counts", {1, 0, 1, 210, 297, 0}, {1, 0, 0, 210, 297, 0}, false},
      {"action counts", {0, 0, 0, 210, 0, 0}, {1, 0, 0, 210, 0, 0}, false},
      {"method counts", {0, 0, 0, 210, 0, 0}, {0, 2, 0, 210, 0, 0}, false},
      {"strip ignored without binding edge", {0, 2, 0, 210, 0, 10}, {0, 2, 0, 210, 0, 20}, true},
      {"strip counts with binding edge", {0, 3, 0, 210, 0, 10}, {0, 3, 0, 210, 0, 20}, false},
      {"strip counts with binding edge and default size", {0, 3, 1, 0, 0, 10}, {0, 3, 1, 0, 0, 20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EqualFoldProgramSettings(c.first, c.second), c.equal);
    EXPECT_EQ(EqualFoldProgramSettings(c.second, c.first), c.equal);
  }
}

TEST(FoldValueConstraint, Snapping) {
  const FoldValueConstraint range = {kConstraintRange, 0, 100, 300, 0, 200, 0};
  const FoldValueConstraint list = {kConstraintList, 0, 2, 150, 250, 150, 0};
  const FoldValueConstraint single = {kConstraintList, 0, 1, 297, 0, 297, 0};
  const FoldValueConstraint empty = {kConstraintList, 0, 0, 150, 250, 150, 0};
  const FoldValueConstraint otherKind = {7, 0, 100, 300, 0, 200, 0};
  struct Case {
    const FoldValueConstraint* constraint;
    int value;
    int snapped;
  };
  // A range clamps into [100, 300]; a list snaps to its nearest entry, and 200, which is 50 from
  // both 150 and 250, goes to 150; the one-entry list gives 297 for both 0 and 300. A list with
  // count 0 and an unknown kind return the value unchanged.
  const Case cases[] = {
      {&range, 50, 100},  {&range, 350, 300}, {&range, 250, 250},  {&range, 100, 100}, {&range, 300, 300},
      {&list, 200, 150},  {&list, 240, 250},  {&list, 150, 150},   {&list, 250, 250},  {&list, -5, 150},
      {&list, 1000, 250}, {&single, 0, 297},  {&single, 300, 297}, {&empty, 42, 42},   {&otherKind, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(SnapToConstraint(*c.constraint, c.value), c.snapped);
  }
}

TEST(FoldValueConstraint, UnitsAndDefaults) {
  // Unit 0 is millimetres and unit 1 tenths of an inch, so 100 mm is 39.37 tenths and 100 tenths
  // is 254 mm; an unknown unit, or the same unit on both sides, leaves the value as it is.
  EXPECT_NEAR(ConvertFoldUnit(100, 0, 1), 39.37f, 0.001f);
  EXPECT_NEAR(ConvertFoldUnit(100, 1, 0), 254.0f, 0.001f);
  EXPECT_EQ(ConvertFoldUnit(100, 2, 0), 100.0f);
  EXPECT_EQ(ConvertFoldUnit(100, 1, 1), 100.0f);
  EXPECT_NEAR(ToDisplayUnit(210, 1), 82.677f, 0.001f);
  EXPECT_EQ(ToDisplayUnit(210, 0), 210.0f);
  EXPECT_EQ(ToDisplayUnit(210, 2), 210.0f);

  struct Case {
    FoldValueConstraint constraint;
    int expected;
  };
  // GetConstraintDefault converts the default from its own unit, the last field, into the
  // constraint's unit, the second field, truncating toward zero.
  const Case cases[] = {
      {{kConstraintRange, 0, 10, 30, 0, 20, 0}, 20},
      {{kConstraintRange, 1, 4, 12, 0, 20, 0}, 7},      // 20 mm is 7.87 tenths of an inch
      {{kConstraintList, 1, 1, 117, 0, 297, 0}, 116},   // 116.93, truncated
      {{kConstraintRange, 0, 4, 12, 0, 8, 1}, 20},      // 8 tenths of an inch is 20.32 mm
      {{kConstraintRange, 0, 10, 30, 0, -20, 1}, -50},  // truncated toward zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(GetConstraintDefault(c.constraint), c.expected);
  }
}

TEST(FoldValueTexts, TextIdsAndTypedValues) {
  // FindTextId scans the first count rows and returns the text id of the first row with the code,
  // so code 2 gives 6668 and never the later 1; a code beyond count, a count of 0 or less, and a
  // null table all give -1.
  const CodeTextPair table[] = {{0, 6669}, {2, 6668}, {3, 6665}, {2, 1}};
  EXPECT_EQ(FindTextId(table, 4, 2), 6668);
  EXPECT_EQ(FindTextId(table, 4, 3), 6665);
  EXPECT_EQ(FindTextId(table, 4, 1), -1);
  EXPECT_EQ(FindTextId(table, 2, 3), -1);
  EXPECT_EQ(FindTextId(table, 0, 0), -1);
  EXPECT_EQ(FindTextId(table, -1, 0), -1);
  EXPECT_EQ(FindTextId(nullptr, 4, 0), -1);

  struct Case {
    const char16_t* text;
    bool tenths;
    int value;
  };
  // FoldValueTextToInt skips leading spaces, accepts a sign, stops at the first character it
  // cannot use, yields 0 when nothing parses and caps overflow at 2147483647. With tenths set, the
  // number is scaled by ten and truncated toward zero: "8.27" gives 82 and "-1.25" gives -12,
  // while "8,27" stops at the comma and gives 80.
  const Case cases[] = {
      {u"210", false, 210},
      {u"210.7", false, 210},
      {u" 42", false, 42},
      {u"-7mm", false, -7},
      {u"+5", false, 5},
      {u"abc", false, 0},
      {u"", false, 0},
      {u"99999999999", false, 2147483647},
      {u"4é", false, 4},
      {u"11.7", true, 117},
      {u"8.27", true, 82},
      {u"0.3", true, 3},
      {u"8,27", true, 80},
      {u" 9", true, 90},
      {u"x", true, 0},
      {u"-1.25", true, -12},
      {u"1e300", true, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(FoldValueTextToInt(c.text, c.tenths), c.value);
  }
}

}  // namespace
