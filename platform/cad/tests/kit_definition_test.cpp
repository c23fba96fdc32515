// Plotter definitions, their class factory, the validators and the capabilities loader's list holders.

#include <gtest/gtest.h>

#include <cstring>

#include "cad/gdi_caps_loader.h"
#include "cad/ht_class_factory.h"
#include "cad/object_seams.h"
#include "gdi/wingdi.h"
#include "testing/machine_root_fixture.h"

namespace {

// TearDown restores an allocator that never fails, so one test's out-of-memory setting cannot
// reach the next.
class KitDefinitionTest : public winplat::testing::MachineRootTest {
 protected:
  void TearDown() override { winplat::cad::fail_kit_allocations_after(-1); }

  // A definition with an error handler and meta capabilities already made, which most tests start
  // from.
  static HT_Ptr<HT_GDI_Plotter_Definition> Definition() {
    HT_Ptr<HT_GDI_Plotter_Definition> definition = new HT_GDI_Plotter_Definition(new HT_Error_Handler);
    EXPECT_TRUE(definition->initialize());
    return definition;
  }
};

TEST_F(KitDefinitionTest, DefaultsTakeTheKitsLevelsAndMemoryPairs) {
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition();
  DEVMODEW devmode{};
  // The copy length is dmSize + dmDriverExtra, so leaving dmSize at 0 would copy nothing.
  devmode.dmSize = sizeof devmode;
  devmode.dmPaperSize = 9;
  ASSERT_TRUE(definition->DevmodeConfigure(&devmode, true));
  const HT_Ptr<HT_GDI_Plotter_Configuration>& configuration = definition->plotter_configuration();
  ASSERT_TRUE(configuration);
  ASSERT_EQ(configuration->devmode.size(), sizeof devmode);
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(configuration->devmode.data())->dmPaperSize, 9);
  const HT_ResColorMem_Configuration& settings = *configuration->res_color_mem;
  // With defaults, the validator sets raster level 4, OLE level 6 and memory pairs {1, 5} and {1,
  // 6}.
  EXPECT_EQ(settings.raster_quality, 4);
  EXPECT_EQ(settings.ole_quality, 6);
  EXPECT_EQ(settings.raster_memory_pair[0], 1);
  EXPECT_EQ(settings.raster_memory_pair[1], 5);
  EXPECT_EQ(settings.ole_memory_pair[0], 1);
  EXPECT_EQ(settings.ole_memory_pair[1], 6);
}

TEST_F(KitDefinitionTest, ConfiguringWithoutDefaultsLeavesTheLevelsUnset) {
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition();
  // A null DEVMODE leaves the bytes empty. Without defaults, the settings made keep level 0,
  // meaning unset.
  ASSERT_TRUE(definition->DevmodeConfigure(nullptr, false));
  EXPECT_TRUE(definition->plotter_configuration()->devmode.empty());
  EXPECT_EQ(definition->plotter_configuration()->res_color_mem->raster_quality, 0);
}

TEST_F(KitDefinitionTest, ValidationReplacesLevelsOutOfRangeAndUnsetOnesOnlyWithoutTheUpdateMark) {
  struct Case {
    bool update_mark;
    std::uint8_t raster, ole;
    std::uint8_t want_raster, want_ole;
  };
  // With the mark, 0 stays 0, in-range 2 and 3 stay, and 7 and 200 fall back to 4 and 6. Without
  // it, both 0 and out-of-range 9 become the defaults, while 1 and 6, the ends of the range, stay.
  const Case cases[] = {
      {true, 0, 0, 0, 0},  {true, 7, 2, 4, 2},  {true, 3, 200, 3, 6},
      {false, 0, 0, 4, 6}, {false, 1, 6, 1, 6}, {false, 9, 0, 4, 6},
  };
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition();
  HT_Ptr<HT_GDI_ResColorMem_Validator> validator =
      definition->class_factory()->HD_Create_ResColorMem_Validator(definition.get());
  for (const Case& c : cases) {
    // Fresh settings for each case, so one case's result cannot feed the next.
    HT_ResColorMem_Configuration settings;
    settings.raster_quality = c.raster;
    settings.ole_quality = c.ole;
    validator->set_update_mark(c.update_mark);
    validator->validate(settings);
    EXPECT_EQ(settings.raster_quality, c.want_raster) << int{c.raster} << " mark " << c.update_mark;
    EXPECT_EQ(settings.ole_quality, c.want_ole) << int{c.ole} << " mark " << c.update_mark;
  }
}

// A definition whose factory makes a validator that records the update mark it is run under.
class RecordingValidator : public HT_GDI_ResColorMem_Validator {
 public:
  // Records the update mark current when default setting is asked for and writes raster level 2,
  // so the test can tell this override ran.
  RecordingValidator(HT_GDI_Plotter_Definition* definition, bool* marked)
      : HT_GDI_ResColorMem_Validator(definition), marked_(marked) {}
  void set_ISM_max_mem_to_default(HT_ResColorMem_Configuration& settings) override {
    *marked_ = update_mark();
    settings.raster_quality = 2;
  }

 private:
  bool* marked_;
};

// Makes RecordingValidators that all share one flag.
class RecordingFactory : public HT_GDI_Plotter_Class_Factory {
 public:
  RecordingFactory(HT_GDI_Plotter_Definition* definition, bool* marked)
      : HT_GDI_Plotter_Class_Factory(definition), marked_(marked) {}
  HT_GDI_ResColorMem_Validator* HD_Create_ResColorMem_Validator(HT_GDI_Plotter_Definition* definition) override {
    return new RecordingValidator(definition, marked_);
  }

 private:
  bool* marked_;
};

// Has a null error handler. Overriding createClassFactory makes class_factory's lazy creation
// produce a RecordingFactory.
class RecordingDefinition : public HT_GDI_Plotter_Definition {
 public:
  explicit RecordingDefinition(bool* marked) : HT_GDI_Plotter_Definition(nullptr), marked_(marked) {}
  HT_GDI_Plotter_Class_Factory* createClassFactory() override { return new RecordingFactory(this, marked_); }

 private:
  bool* marked_;
};

TEST_F(KitDefinitionTest, TheDefinitionsOwnFactoryIsMadeOnceAndValidatesUnderTheUpdateMark) {
  bool marked = false;
  HT_Ptr<HT_GDI_Plotter_Definition> definition = new RecordingDefinition(&marked);
  ASSERT_TRUE(definition->initialize());
  HT_Ptr<HT_GDI_Plotter_Class_Factory> factory = definition->class_factory();
  // The second call returns the cached factory_ instead of making another.
  EXPECT_EQ(definition->class_factory().get(), factory.get());
  EXPECT_EQ(factory->definition(), definition.get());
  ASSERT_TRUE(definition->DevmodeConfigure(nullptr, false));
  // Level 8 is above kMaxQualityLevel, so validation has to replace it, and that reaches the
  // recording override.
  definition->plotter_configuration()->res_color_mem->raster_quality = 8;
  ASSERT_TRUE(definition->validate_res_color_mem());
  // The flag was written inside validate, so the mark was set while the check ran.
  EXPECT_TRUE(marked);
  EXPECT_EQ(definition->plotter_configuration()->res_color_mem->raster_quality, 2);
}

TEST_F(KitDefinitionTest, ThePlotterValidatorMakesMissingSettings) {
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition();
  HT_Ptr<HT_GDI_Plotter_Validator> validator = definition->class_factory()->HD_Create_Plotter_Validator(definition.get());
  // Without a configuration the plotter validator fails. Once one exists, validate makes its
  // missing settings with raster default 4.
  EXPECT_FALSE(validator->validate());  // no configuration yet
  definition->set_plotter_configuration(new HT_GDI_Plotter_Configuration);
  ASSERT_TRUE(validator->validate());
  EXPECT_EQ(definition->plotter_configuration()->res_color_mem->raster_quality, 4);
}

TEST_F(KitDefinitionTest, OutOfMemoryFailsConfiguringAndMakesNoFactory) {
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition();
  // From here every kit allocation fails, so DevmodeConfigure cannot make the configuration and
  // the factory's new answers null.
  winplat::cad::fail_kit_allocations_after(0);
  EXPECT_FALSE(definition->DevmodeConfigure(nullptr, true));
  // The failed factory is not cached; factory_ stays null, so the call after lifting the limit
  // makes one.
  EXPECT_FALSE(definition->class_factory());
  winplat::cad::fail_kit_allocations_after(-1);
  EXPECT_TRUE(definition->class_factory());
}

TEST_F(KitDefinitionTest, TheDriverIsTheKitsLibrary) {
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition();
  std::u16string path;
  // Fails when the module path fills MAX_PATH.
  ASSERT_TRUE(definition->getDriverPathName(path));
  EXPECT_NE(path.find(u"winplat"), std::u16string::npos);
  EXPECT_FALSE(definition->getDriverDescription().empty());
}

// A loader over a printer that lists the papers it is given.
class ListedPapersLoader : public GDI_Caps_Loader {
 public:
  // Overrides initMetaCaps and getDevCap, so loading asks no printer and sees only these lists.
  ListedPapersLoader(std::vector<std::u16string> names, std::vector<std::uint16_t> ids)
      : GDI_Caps_Loader(nullptr), names_(std::move(names)), ids_(std::move(ids)) {}
  bool initMetaCaps() override { return true; }
  // Names come in fixed slots of kPaperNameChars two-byte characters, and ids come as 16-bit
  // values. Any other capability gets count 0 and no bytes.
  std::vector<std::uint8_t> getDevCap(const std::u16string&, WORD capability, int& count, DWORD& error) override {
    error = 0;
    std::vector<std::uint8_t> answer;
    if (capability == DC_PAPERNAMES) {
      count = static_cast<int>(names_.size());
      // resize zero-fills, so a name shorter than its slot keeps a terminating zero.
      answer.resize(names_.size() * kPaperNameChars * 2);
      for (std::size_t i = 0; i < names_.size(); ++i)
        std::memcpy(answer.data() + i * kPaperNameChars * 2, names_[i].data(), names_[i].size() * 2);
    } else if (capability == DC_PAPERS) {
      count = static_cast<int>(ids_.size());
      answer.resize(ids_.size() * 2);
      std::memcpy(answer.data(), ids_.data(), answer.size());
    } else {
      count = 0;
    }
    return answer;
  }

 private:
  std::vector<std::u16string> names_;
  std::vector<std::uint16_t> ids_;
};

TEST_F(KitDefinitionTest, TheLoadersPaperListsEndInTheCapabilities) {
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition();
  // kPaperNameChars - 1 characters is the longest name that still leaves a terminating zero in its
  // slot.
  const std::u16string longest(kPaperNameChars - 1, u'x');
  // Ids 9, 1 and 256 check that order is kept and that values above one byte survive.
  HT_Ptr<GDI_Caps_Loader> loader = new ListedPapersLoader({u"A4", u"Letter", longest}, {9, 1, 256});
  ASSERT_TRUE(loader->load(*definition));
  const HT_Ptr<HT_GDI_Plotter_Capabilities>& capabilities = definition->plotter_capabilities();
  ASSERT_TRUE(capabilities);
  EXPECT_EQ(capabilities->paper_names, (std::vector<std::u16string>{u"A4", u"Letter", longest}));
  EXPECT_EQ(capabilities->paper_ids, (std::vector<std::uint16_t>{9, 1, 256}));
  EXPECT_TRUE(capabilities->res_color_mem);
  // The capabilities share the definition's meta capabilities object, not a copy.
  EXPECT_EQ(capabilities->meta.get(), definition->meta_capabilities().get());
}

TEST_F(KitDefinitionTest, APrinterTheSpoolerDoesNotKnowFailsTheLoader) {
  HT_Ptr<HT_GDI_Plotter_Definition> definition = Definition();
  definition->meta_capabilities()->device_name = u"No Such Printer";
  // The factory's own loader, given no error handler, looks up a printer name the spooler does not
  // know.
  HT_Ptr<GDI_Caps_Loader> loader = definition->class_factory()->HD_Create_Caps_Loader(nullptr);
  EXPECT_FALSE(loader->load(*definition));
  EXPECT_TRUE(loader->failed());
  // The capabilities are still set after the failure, just with no papers.
  EXPECT_TRUE(definition->plotter_capabilities()->paper_ids.empty());
}

TEST_F(KitDefinitionTest, PaperSelectionMatchesIdsAndSetsTheDevmode) {
  HT_Ptr<GDI_Caps_Loader> loader = new GDI_Caps_Loader(nullptr);
  DEVMODEW devmode{};
  devmode.dmPaperSize = 1;
  // paperIdFromDevmode reads dmPaperSize.
  EXPECT_EQ(loader->paperIdFromDevmode(devmode), 1);
  EXPECT_FALSE(loader->selectPaperIfMatches(9, devmode, 8));
  EXPECT_EQ(devmode.dmPaperSize, 1);
  // The paper is selected only when the first and third arguments are equal, here 9 and 9. That
  // writes dmPaperSize and sets DM_PAPERSIZE; a mismatch leaves the DEVMODE untouched.
  EXPECT_TRUE(loader->selectPaperIfMatches(9, devmode, 9));
  EXPECT_EQ(devmode.dmPaperSize, 9);
  EXPECT_NE(devmode.dmFields & DM_PAPERSIZE, 0u);
}

}  // namespace
