// The kit's GDI plotter device on a printer of the recording graphics DLL: its DC, documents, the action
// table and the kit's own image drawing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/winplat.h"
#include "cad/gdi_plotter_device.h"
#include "gdi/winddi.h"
#include "testing/machine_root_fixture.h"
#include "testing/test_printers.h"

namespace {

// SetPrinter writes both names into the definition, so they must stay equal to the driver and
// printer that SetUp registers.
constexpr char16_t kDriver[] = u"Kit Fixture Driver";
constexpr char16_t kPrinter[] = u"Kit Fixture Printer";

// An image of one colour that counts the requests it answers and the answers given back.
struct SolidImage {
  SolidImage(std::uint32_t w, std::uint32_t h) : width(w), height(h) {}
  std::uint32_t width;
  std::uint32_t height;
  std::vector<std::uint8_t> rows;
  // Answer hands back a pointer to this member, and Release checks that it gets the same pointer
  // back.
  HT_Scan_Line_Answer answer;
  std::vector<HT_Scan_Line_Request> requests;
  int released = 0;

  // Records each request, then refills rows with width * 3 bytes a row of 0x40, 24 bits a pixel.
  // For 3 by 2 that is 18 bytes with a stride of 9.
  static HT_Scan_Line_Answer* Answer(void* source, const HT_Scan_Line_Request& request) {
    auto* image = static_cast<SolidImage*>(source);
    image->requests.push_back(request);
    image->rows.assign(std::size_t{image->width} * 3 * image->height, 0x40);
    image->answer = {HT_Scan_Line_Status::kDone, image->width, image->height, image->width * 3, image->rows.data()};
    return &image->answer;
  }
  static void Release(void* source, HT_Scan_Line_Answer* answer) {
    auto* image = static_cast<SolidImage*>(source);
    EXPECT_EQ(answer, &image->answer);
    ++image->released;
  }

  // The single record's callbacks get this object back as their source, so the SolidImage must
  // outlive the shared image and every draw made with it.
  HT_Ptr<HT_Shared_Image> Shared() {
    HT_Ptr<HT_Shared_Image> shared = new HT_Shared_Image;
    HT_Image_Record record;
    record.width = static_cast<std::int32_t>(width);
    record.height = static_cast<std::int32_t>(height);
    record.scan_lines = &Answer;
    record.release = &Release;
    record.source = this;
    shared->records.push_back(record);
    return shared;
  }
};

struct ActionCall {
  void* owner = nullptr;
  void* data = nullptr;
  HT_Image_Action action;
  int calls = 0;
};

// Treats the owner pointer as its ActionCall, so an entry installed with &first records into
// first; the data pointer is stored as passed.
void RecordAction(void* owner, void* data, const HT_Image_Action& action) {
  auto* call = static_cast<ActionCall*>(owner);
  call->owner = owner;
  call->data = data;
  call->action = action;
  ++call->calls;
}

class KitDeviceTest : public winplat::testing::MachineRootTest {
 protected:
  // Writes a definition file into the machine root's staging directory. It then registers a driver
  // whose graphics DLL and document-events DLL are the built fixtures and whose definition path
  // names that file.
  void SetUp() override {
    const std::filesystem::path staging = root() / "c" / "staging";
    std::filesystem::create_directories(staging);
    std::ofstream(staging / "kit.def") << "definition";
    const winplat::testing::TestDriver driver{kDriver, built("fixturegdi.dll"), u"C:\\staging\\kit.def",
                                              built("fixturedocevents.dll")};
    ASSERT_TRUE(winplat::testing::add_test_driver(driver)) << GetLastError();
    // On a device port: the documents' jobs are printed there.
    HANDLE printer = winplat::testing::add_test_printer(kPrinter, kDriver, u"LPT1:");
    ASSERT_NE(printer, nullptr) << GetLastError();
    // Only the printer's registration is needed, so the handle add_test_printer returns is closed
    // at once.
    ClosePrinter(printer);
  }

  // The Windows form of a file's path in the test build's output directory.
  static std::u16string built(const std::string& name) {
    return winplat::to_windows_path(winplat::testing::output_dir() / name);
  }

  // A device with its default definition set to the printer.
  static void SetPrinter(GDI_Plotter_Device& device) {
    // ASSERT macros in a void helper return only from the helper, so a caller goes on after a
    // failed step.
    HT_Ptr<HT_GDI_Plotter_Definition> definition = device.create_plotter_definition();
    ASSERT_TRUE(definition);
    definition->meta_capabilities()->device_name = kPrinter;
    definition->meta_capabilities()->driver_name = kDriver;
    ASSERT_TRUE(definition->DevmodeConfigure(nullptr, true));
    ASSERT_TRUE(device.set_plotter_definition(definition));
  }
};

// Each entry is {id, callback, owner, data, enabled}. run calls only an enabled entry and reports
// whether it did, and a second install for the same id replaces the first. 42 was never installed,
// so find gives nothing.
TEST_F(KitDeviceTest, TheActionTableRunsTheEnabledEntryOfAnId) {
  HT_Action_Table table;
  ActionCall first;
  ActionCall second;
  int data = 0;
  table.install({kActionDrawDcImage, &RecordAction, &first, &data, true});
  table.install({kActionDrawDciImage, &RecordAction, &second, nullptr, false});
  EXPECT_TRUE(table.run(kActionDrawDcImage, {}));
  EXPECT_FALSE(table.run(kActionDrawDciImage, {}));
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.data, &data);
  EXPECT_EQ(second.calls, 0);
  table.install({kActionDrawDcImage, &RecordAction, &second, nullptr, true});  // replaces the first entry
  EXPECT_TRUE(table.run(kActionDrawDcImage, {}));
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_FALSE(table.find(42));
}

// yFudge is expected one less than the DC's vertical resolution, so a 6600-row page gives 6599.
// The raster quality set in the definition's configuration is expected in the device configuration
// once establish_configuration runs.
TEST_F(KitDeviceTest, TheDefinitionOpensARasterPrinterDcAndTheConfigurationTakesItsLevels) {
  auto* device = new GDI_Plotter_Device;
  ASSERT_NE(device, nullptr);
  SetPrinter(*device);
  ASSERT_NE(device->plotter_dc(), nullptr);
  EXPECT_EQ(GetDeviceCaps(device->plotter_dc(), TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(device->yFudge(), GetDeviceCaps(device->plotter_dc(), VERTRES) - 1);
  device->plotter_definition()->plotter_configuration()->res_color_mem->raster_quality = 2;
  ASSERT_TRUE(device->establish_configuration());
  EXPECT_EQ(device->device_configuration().raster_quality, 2);
  EXPECT_EQ(device->device_configuration().ole_quality, 6);
  delete device;
}

TEST_F(KitDeviceTest, APrinterTheSpoolerDoesNotKnowGivesNoDc) {
  GDI_Plotter_Device device;
  HT_Ptr<HT_GDI_Plotter_Definition> definition = device.create_plotter_definition();
  definition->meta_capabilities()->device_name = u"No Such Printer";
  // With a printer name the spooler lacks, no DC is opened, and start_document then fails as well.
  EXPECT_FALSE(device.set_plotter_definition(definition));
  EXPECT_FALSE(device.start_document({u"drawing", u""}));
}

TEST_F(KitDeviceTest, ImagesGoToTheirActionOrToTheKitsDrawing) {
  GDI_Plotter_Device device;
  SetPrinter(device);
  ASSERT_TRUE(device.start_document({u"drawing", u""}));
  // 3 by 2 pixels drawn at (10.7, 20.2) are expected to ask for left 10 and top 20, both
  // truncated. Right is 10 + 3 - 1 = 12 and bottom is 20 - 2 + 1 = 19, at 24 bits a pixel.
  SolidImage pixels{3, 2};
  HT_Ptr<HT_Shared_Image> image = pixels.Shared();
  HT_Renderer_Data renderer;

  device.draw_dc_image(renderer, nullptr, {10.7f, 20.2f}, *image);
  ASSERT_EQ(pixels.requests.size(), 1u);
  // The single answer is expected to be released once the drawing is done.
  EXPECT_EQ(pixels.released, 1);
  const HT_Scan_Line_Request& request = pixels.requests.front();
  EXPECT_EQ(request.rectangle.left, 10);
  EXPECT_EQ(request.rectangle.top, 20);
  EXPECT_EQ(request.rectangle.right, 12);
  EXPECT_EQ(request.rectangle.bottom, 19);
  EXPECT_EQ(request.bits_per_pixel, 24);
  EXPECT_EQ(request.transform[1][1], -1);  // rows asked top row first
  EXPECT_EQ(request.transform[1][2], 1);

  ActionCall call;
  // With an enabled DCI action installed, draw_dci_image hands the point and the image to it and
  // never asks the image for scan lines, so the request count stays 1.
  device.action_table().install({kActionDrawDciImage, &RecordAction, &call, nullptr, true});
  device.draw_dci_image(renderer, nullptr, {5, 6}, *image);
  EXPECT_EQ(call.calls, 1);
  EXPECT_EQ(call.action.dci_point.x, 5);
  EXPECT_EQ(call.action.image, image.get());
  EXPECT_EQ(pixels.requests.size(), 1u);

  // A progress that is already cancelled makes draw_dc_image go on without asking the image for
  // any scan lines.
  renderer.progress = new HT_Progress;
  renderer.progress->set_status(kProgressCancelled);
  device.draw_dc_image(renderer, nullptr, {0, 10}, *image);
  EXPECT_EQ(pixels.requests.size(), 1u);
  EXPECT_TRUE(device.end_document());
}

TEST_F(KitDeviceTest, VectorsWaitInTheOutputBufferUntilFlushed) {
  GDI_Plotter_Device device;
  SetPrinter(device);
  ASSERT_TRUE(device.start_document({u"drawing", u""}));
  // The polyline is held in the output buffer instead of being drawn at once.
  device.draw_polyline({{0, 0}, {100, 100}}, nullptr);
  EXPECT_FALSE(device.output_buffer().empty());
  HT_Rendition clipped;
  clipped.clip_points = {{0, 0}, {50, 0}, {50, 50}};
  clipped.polygon_sizes = {3};
  device.draw_polyline({{0, 50}, {50, 0}}, &clipped);  // another rendition: the first line is drawn
  // The device keeps the clipped rendition as its current one, and flush_output_buffer is expected
  // to succeed and leave the buffer empty.
  EXPECT_EQ(device.current_rendition(), &clipped);
  EXPECT_TRUE(device.flush_output_buffer());
  EXPECT_TRUE(device.output_buffer().empty());
  EXPECT_TRUE(device.end_document());
}

}  // namespace
