// A device of a graphics driver: its PDEV and surface, the document and page flow, escapes and resets.

#include <cstring>
#include <mutex>
#include <set>

#include "base/winerror.h"
#include "gdi/banding/page_recording.h"
#include "gdi/engine.h"

namespace winplat::gdi {
namespace {

struct DeviceTable {
  std::mutex mutex;
  std::set<Device*> devices;
};
DeviceTable& device_table() {
  static DeviceTable table;
  return table;
}

void enter(Device* device) {
  std::lock_guard lock(device_table().mutex);
  device_table().devices.insert(device);
}

void leave(Device* device) {
  std::lock_guard lock(device_table().mutex);
  device_table().devices.erase(device);
}

}  // namespace

Device* device_of(HDEV hdev) {
  auto* device = reinterpret_cast<Device*>(hdev);
  std::lock_guard lock(device_table().mutex);
  return device_table().devices.count(device) ? device : nullptr;
}

std::unique_ptr<Device> Device::enable(std::shared_ptr<Driver> driver, const DEVMODEW* devmode, HANDLE printer,
                                       std::u16string_view device_name, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  if (!driver) {
    *error = "no graphics driver";
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::unique_ptr<Device> device(new Device(std::move(driver)));
  enter(device.get());
  device->printer_ = printer;
  device->device_name_.assign(device_name);
  if (!device->enable_pdev(devmode, error) || !device->enable_surface(error)) return nullptr;
  return device;
}

// The job's DEVMODE, public and private part, in a copy the driver may write.
static std::vector<std::uint64_t> devmode_copy(const DEVMODEW* devmode) {
  if (!devmode) return {};
  const std::size_t size = static_cast<std::size_t>(devmode->dmSize) + devmode->dmDriverExtra;
  std::vector<std::uint64_t> copy((std::max(size, sizeof(DEVMODEW)) + 7) / 8, 0);
  std::memcpy(copy.data(), devmode, size);
  return copy;
}

bool Device::enable_pdev(const DEVMODEW* devmode, std::string* error) {
  auto enable = driver_->entry<PFN_DrvEnablePDEV>(INDEX_DrvEnablePDEV);
  auto complete = driver_->entry<PFN_DrvCompletePDEV>(INDEX_DrvCompletePDEV);
  std::vector<std::uint64_t> devmode_buffer = devmode_copy(devmode);
  std::u16string name = device_name_;
  GDIINFO gdi_info{};
  DEVINFO dev_info{};
  std::array<HSURF, HS_DDI_MAX> hatches{};
  DHPDEV pdev = enable(devmode_buffer.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(devmode_buffer.data()),
                       nullptr, HS_DDI_MAX, hatches.data(), sizeof(GDIINFO), reinterpret_cast<ULONG*>(&gdi_info),
                       sizeof(DEVINFO), &dev_info, handle(), name.data(), printer_);
  if (!pdev) {
    *error = "the graphics driver refused DrvEnablePDEV";
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  complete(pdev, handle());
  pdev_ = pdev;
  gdi_info_ = gdi_info;
  dev_info_ = dev_info;
  hatches_ = hatches;
  return true;
}

bool Device::enable_surface(std::string* error) {
  HSURF surface = driver_->entry<PFN_DrvEnableSurface>(INDEX_DrvEnableSurface)(pdev_);
  auto object = surface_object(surface);
  if (!object || !object->associated || object->so.hdev != handle()) {
    *error = object ? "the graphics driver's surface is not associated with its device"
                    : "the graphics driver refused DrvEnableSurface";
    // The driver made a surface the engine cannot use: it takes it back.
    if (surface) driver_->entry<PFN_DrvDisableSurface>(INDEX_DrvDisableSurface)(pdev_);
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  surface_handle_ = surface;
  surface_ = EngLockSurface(surface);
  return true;
}

void Device::disable() {
  if (surface_) {
    EngUnlockSurface(surface_);
    surface_ = nullptr;
    driver_->entry<PFN_DrvDisableSurface>(INDEX_DrvDisableSurface)(pdev_);
  }
  if (pdev_) driver_->entry<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV)(pdev_);
  pdev_ = nullptr;
  surface_handle_ = nullptr;
}

Device::Device(std::shared_ptr<Driver> driver) : driver_(std::move(driver)) {}

Device::~Device() {
  disable();
  leave(this);
}

bool Device::reset(const DEVMODEW* devmode, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  auto reset_pdev = driver_->entry<PFN_DrvResetPDEV>(INDEX_DrvResetPDEV);
  const DHPDEV old_pdev = pdev_;
  const GDIINFO old_gdi = gdi_info_;
  const DEVINFO old_dev = dev_info_;
  const auto old_hatches = hatches_;
  if (!enable_pdev(devmode, error)) return false;
  const DHPDEV new_pdev = pdev_;
  if (reset_pdev && !reset_pdev(old_pdev, new_pdev)) {
    driver_->entry<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV)(new_pdev);
    pdev_ = old_pdev;
    gdi_info_ = old_gdi;
    dev_info_ = old_dev;
    hatches_ = old_hatches;
    *error = "the graphics driver refused DrvResetPDEV";
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  pdev_ = old_pdev;
  disable();
  pdev_ = new_pdev;
  if (!enable_surface(error)) return false;
  return true;
}

// After a failed reset the device has no surface left: its calls fail until it is deleted.
BOOL Device::without_surface() const {
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

BOOL Device::start_doc(std::u16string_view document_name, DWORD job_id) {
  if (!surface_) return without_surface();
  aborted_ = false;  // an aborted document ends there; the next one on this device starts clean
  auto start = driver_->entry<PFN_DrvStartDoc>(INDEX_DrvStartDoc);
  std::u16string name(document_name);
  return start ? start(surface_, name.data(), job_id) : TRUE;
}

bool Device::banding() const {
  auto surface = surface_object(surface_);
  return surface && surface->banding;
}

SIZEL Device::page_size() const {
  if (gdi_info_.ulHorzRes > 0 && gdi_info_.ulVertRes > 0 && gdi_info_.ulHorzRes <= INT32_MAX &&
      gdi_info_.ulVertRes <= INT32_MAX)
    return {static_cast<LONG>(gdi_info_.ulHorzRes), static_cast<LONG>(gdi_info_.ulVertRes)};
  return surface_ ? surface_->sizlBitmap : SIZEL{0, 0};
}

BOOL Device::start_page() {
  if (!surface_) return without_surface();
  recording_.reset();
  if (banding() || keep_pages_) recording_ = std::make_unique<PageRecording>(page_size());
  auto start = driver_->entry<PFN_DrvStartPage>(INDEX_DrvStartPage);
  return start ? start(surface_) : TRUE;
}

BOOL Device::send_page() {
  if (!surface_) return without_surface();
  std::shared_ptr<PageRecording> page = std::move(recording_);
  if (keep_pages_) last_page_ = page;
  // An aborted job prints no bands; the driver still ends its page.
  if (banding() && !aborted_ && !play_bands(page.get())) return FALSE;
  auto send = driver_->entry<PFN_DrvSendPage>(INDEX_DrvSendPage);
  return send ? send(surface_) : TRUE;
}

BOOL Device::end_doc(FLONG flags) {
  if (!surface_) return without_surface();
  auto end = driver_->entry<PFN_DrvEndDoc>(INDEX_DrvEndDoc);
  return end ? end(surface_, flags) : TRUE;
}

ULONG Device::escape(ULONG escape, ULONG in_size, PVOID in, ULONG out_size, PVOID out) {
  auto entry = driver_->entry<PFN_DrvEscape>(INDEX_DrvEscape);
  if (!surface_) return without_surface();
  return entry ? entry(surface_, escape, in_size, in, out_size, out) : 0;
}

void Device::prepare(Brush& brush) {
  brush.target = surface_;
  brush.realize = driver_->entry<PFN_DrvRealizeBrush>(INDEX_DrvRealizeBrush);
}

ULONG Device::glyph_mode(Font& font) {
  auto entry = driver_->entry<PFN_DrvGetGlyphMode>(INDEX_DrvGetGlyphMode);
  return entry && entry(pdev_, &font.obj) == FO_PATHOBJ ? FO_PATHOBJ : FO_GLYPHBITS;
}

}  // namespace winplat::gdi

BOOL WINAPI EngCheckAbort(SURFOBJ* pso) {
  auto surface = winplat::gdi::surface_object(pso);
  winplat::gdi::Device* device = surface ? winplat::gdi::device_of(surface->so.hdev) : nullptr;
  return device && device->aborted();
}
