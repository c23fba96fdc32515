// The kit's allocator, counted holders, errors and default error handler.

#include <gtest/gtest.h>

#include <string>

#include "base/trace.h"
#include "cad/ht_error.h"
#include "cad/ht_object.h"
#include "cad/object_seams.h"
#include "testing/machine_root_fixture.h"

namespace {

// Reports its destruction through the flag it was given, so a test can see when the last holder
// lets go.
class Tracked : public HT_Counted_Object {
 public:
  explicit Tracked(bool* deleted) : deleted_(deleted) {}
  ~Tracked() override { *deleted_ = true; }

 private:
  bool* deleted_;
};

class KitObjectsTest : public winplat::testing::MachineRootTest {
 protected:
  // Lifts any allocation limit a test set, so a failed assertion can't leave later tests with a
  // refusing allocator.
  void TearDown() override { winplat::cad::fail_kit_allocations_after(-1); }
};

TEST_F(KitObjectsTest, TheLastHolderDeletesTheObject) {
  // Counted against the objects already live, since other kit objects may exist before the test.
  const std::size_t before = winplat::cad::live_kit_objects();
  bool deleted = false;
  {
    HT_Ptr<Tracked> first(new Tracked(&deleted));
    EXPECT_EQ(winplat::cad::live_kit_objects(), before + 1);
    // A holder of the base type shares the object and raises the count to 2. Moving leaves first
    // empty without changing the count, and emptying moved drops it to 1, so second alone keeps
    // the object alive until the scope ends.
    HT_Ptr<HT_Counted_Object> second = first;
    EXPECT_EQ(first->references(), 2);
    HT_Ptr<Tracked> moved = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(moved->references(), 2);
    moved = HT_Ptr<Tracked>();
    EXPECT_FALSE(deleted);
  }
  EXPECT_TRUE(deleted);
  EXPECT_EQ(winplat::cad::live_kit_objects(), before);
}

TEST_F(KitObjectsTest, AnExhaustedAllocatorAnswersNullAndConstructsNothing) {
  bool deleted = false;
  // After one more allocation the kit's allocator refuses. A refused new gives null instead of
  // throwing, and no Tracked is constructed.
  winplat::cad::fail_kit_allocations_after(1);
  Tracked* granted = new Tracked(&deleted);
  Tracked* refused = new Tracked(&deleted);
  EXPECT_NE(granted, nullptr);
  EXPECT_EQ(refused, nullptr);
  winplat::cad::fail_kit_allocations_after(-1);
  Tracked* again = new Tracked(&deleted);
  EXPECT_NE(again, nullptr);
  delete granted;
  delete again;
}

TEST_F(KitObjectsTest, AnExceptionKeepsWhereItHappenedAndCutsLongFunctionNames) {
  // 200 characters is longer than kMaxFunctionName, so the stored name is expected cut to that
  // length. The accented source is expected as the single byte 0xE9 in its ANSI form, and message
  // 150 comes from the kit's resource module.
  const std::string long_name(200, 'f');
  try {
    throw HT_Exception(2, GetGDIResourceHandle(), 150, u"..\\src\\raster\u00e9", long_name.c_str(), "$Revision: 3 $");
  } catch (const HT_Error& error) {
    EXPECT_EQ(error.severity(), 2);
    EXPECT_EQ(error.message_number(), 150);
    EXPECT_EQ(error.source(), u"..\\src\\raster\u00e9");
    EXPECT_EQ(error.source_ansi(), "..\\src\\raster\xe9");
    EXPECT_EQ(error.function(), std::string(HT_Error::kMaxFunctionName, 'f'));
    EXPECT_EQ(error.version(), "$Revision: 3 $");
    EXPECT_EQ(error.message(), u"The plot driver could not draw an image.");
  }
}

TEST_F(KitObjectsTest, MessagesComeFromTheNamedResourceModuleOnly) {
  EXPECT_NE(GetGDIResourceHandle(), nullptr);
  // An unknown message number and a missing module both give an empty message, and a missing
  // source gives an empty source.
  const HT_Error unknown_number(2, GetGDIResourceHandle(), 9999, nullptr, nullptr, nullptr);
  const HT_Error no_module(2, nullptr, 150, nullptr, nullptr, nullptr);
  EXPECT_EQ(unknown_number.message(), u"");
  EXPECT_EQ(no_module.message(), u"");
  EXPECT_EQ(no_module.source(), u"");
  EXPECT_EQ(loadGDIPrnStringResource(nullptr, 601), u"");
  EXPECT_EQ(loadGDIPrnStringResource(GetGDIResourceHandle(), 601), u"");
}

TEST_F(KitObjectsTest, TheDefaultHandlerTracesErrorsAndMessages) {
  // The handler's two outputs are expected as the last two trace lines. An error reads "kit error
  // <number> in <function>: <message>" and a message reads "<caption>: <text>".
  winplat::trace::enable(true);
  HT_Ptr<HT_Error_Handler> handler(new HT_Error_Handler());
  handler->handle(HT_Exception(2, GetGDIResourceHandle(), 150, nullptr, "pClone", nullptr));
  handler->message(u"The request is not supported.", u"Error", 64);
  winplat::trace::enable(false);
  const auto lines = winplat::trace::read_all();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], u"kit error 150 in pClone: The plot driver could not draw an image.");
  EXPECT_EQ(lines.back(), u"Error: The request is not supported.");
}

}  // namespace
