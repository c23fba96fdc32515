/*
 * Sets up the shared preview-adjustment dialog for grey jobs: two sliders bound to the brightness
 * and contrast fields of COLORADJUSTMENT, its texts and help rows, and the grey preview picture.
 */
#include "sheet/grey_dialog.h"

#include "sheet/colour_dialogs_ids.h"

namespace {

constexpr AdjustSlider kSliders[] = {
    {IDC_BRIGHTNESS_SLIDER, IDC_BRIGHTNESS_NAME, IDC_BRIGHTNESS_VALUE, &COLORADJUSTMENT::caBrightness, nullptr, false},
    {IDC_CONTRAST_SLIDER, IDC_CONTRAST_NAME, IDC_CONTRAST_VALUE, &COLORADJUSTMENT::caContrast, nullptr, false},
};

constexpr DialogTextRow kTexts[] = {
    {IDC_BRIGHTNESS_NAME, 3085}, {IDC_CONTRAST_NAME, 3087}, {IDCANCEL, 3100}, {IDOK, 4001}, {IDC_COLOUR_DEFAULT, 3074},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_BRIGHTNESS_SLIDER, u"M026393"},
    {IDC_CONTRAST_SLIDER, u"M026393"},
    {IDC_COLOUR_DEFAULT, u"M028595"},
};

constexpr int kPreviewXDivisor = 330;

// The grey picture also stands as the colour picture, so the preview stays grey whatever colour
// setting the job has.
constexpr PreviewDialogLayout kLayout{
    .templateId = IDD_GREY,
    .traceName = "CGreyDialog",
    .iconId = IDI_GREY_DIALOG,
    .colourPictureId = IDB_PREVIEW_GREY,
    .greyPictureId = IDB_PREVIEW_GREY,
    .previewXDivisor = kPreviewXDivisor,
    .sliders = kSliders,
    .texts = kTexts,
    .helpRows = kHelpRows,
};

}  // namespace

CGreyDialog::CGreyDialog(CWnd* parent) : CPreviewAdjustDialog(kLayout, parent) {}
