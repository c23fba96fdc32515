/*
 * Raises the driver's image-drawing failure as an HT_Exception, optionally first showing the
 * system text of the failed GDI call.
 */
#include "banding/raster_errors.h"

#include "base/message_text.h"
#include "module/module_handle.h"

namespace jiv_gdi {

namespace {

constexpr int kErrorSeverity = 2;
constexpr int kImageMessage = 150;  // the kit's "could not draw an image"
constexpr char16_t kSource[] = u"..\\..\\..\\..\\..\\..\\..\\..\\..\\Optimized_HDI_GDI_Driver\\src\\rasterplot_jiv";
constexpr char kVersion[] = "$Workfile: rasterplot_jiv $ $Revision: 3 $";
constexpr UINT kInformationIcon = 64;

}  // namespace

void ThrowRasterError(const char* function) {
  throw HT_Exception(kErrorSeverity, GetGDIResourceHandle(), kImageMessage, kSource, function, kVersion);
}

void ReportFailedBand(HT_Error_Handler* errors) {
  // Read before any other call, since FormatMessageW and the resource load could overwrite the
  // last error.
  const DWORD error = GetLastError();
  if (errors) {
    WCHAR text[512] = {};
    if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                       static_cast<DWORD>(std::size(text)), nullptr) == 0)
      text[0] = u'\0';
    const std::u16string title = loadGDIPrnStringResource(ThisModule(), kErrorTitleString);
    errors->message(text, title.c_str(), kInformationIcon);
  }
  // Throws whether or not a handler was given.
  ThrowRasterError("gdi_plotter_draw_dci_ism_image");
}

}  // namespace jiv_gdi
