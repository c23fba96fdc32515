/*
 * Builds the colour adjustment dialog entirely from tables handed to CPreviewAdjustDialog. The
 * tables give the six sliders with their labels and COLORADJUSTMENT fields, the label and button
 * texts, the help topics, and the template, icon and preview pictures.
 */
#include "sheet/colour_dialog.h"

#include "sheet/colour_dialogs_ids.h"

namespace {

// Each row names the slider, its name label and its value label, then either a percentage field or
// a gamma field (the other one is null), and a flag. The flag is true for saturation and the three
// gammas and false for brightness and contrast.
constexpr AdjustSlider kSliders[] = {
    {IDC_BRIGHTNESS_SLIDER, IDC_BRIGHTNESS_NAME, IDC_BRIGHTNESS_VALUE, &COLORADJUSTMENT::caBrightness, nullptr, false},
    {IDC_CONTRAST_SLIDER, IDC_CONTRAST_NAME, IDC_CONTRAST_VALUE, &COLORADJUSTMENT::caContrast, nullptr, false},
    {IDC_SATURATION_SLIDER, IDC_SATURATION_NAME, IDC_SATURATION_VALUE, &COLORADJUSTMENT::caColorfulness, nullptr, true},
    {IDC_RED_SLIDER, IDC_RED_NAME, IDC_RED_VALUE, nullptr, &COLORADJUSTMENT::caRedGamma, true},
    {IDC_GREEN_SLIDER, IDC_GREEN_NAME, IDC_GREEN_VALUE, nullptr, &COLORADJUSTMENT::caGreenGamma, true},
    {IDC_BLUE_SLIDER, IDC_BLUE_NAME, IDC_BLUE_VALUE, nullptr, &COLORADJUSTMENT::caBlueGamma, true},
};

// Pairs each control with the number of the string resource it shows.
constexpr DialogTextRow kTexts[] = {
    {IDC_BRIGHTNESS_NAME, 3085},
    {IDC_CONTRAST_NAME, 3087},
    {IDC_SATURATION_NAME, 3088},
    {IDC_RED_NAME, 3089},
    {IDC_GREEN_NAME, 3090},
    {IDC_BLUE_NAME, 3091},
    {IDCANCEL, 3100},
    {IDOK, 4001},
    {IDC_COLOUR_DEFAULT, 3074},
};

constexpr ControlHelpRow kHelpRows[] = {
    {IDC_BRIGHTNESS_SLIDER, u"M026393"}, {IDC_CONTRAST_SLIDER, u"M026393"}, {IDC_SATURATION_SLIDER, u"M026393"},
    {IDC_RED_SLIDER, u"M026394"},        {IDC_GREEN_SLIDER, u"M026394"},    {IDC_BLUE_SLIDER, u"M026394"},
    {IDC_COLOUR_DEFAULT, u"M028595"},
};

constexpr int kPreviewXDivisor = 504;

constexpr PreviewDialogLayout kLayout{
    .templateId = IDD_COLOUR,
    .traceName = "CColourDialog",
    .iconId = IDI_COLOUR_DIALOG,
    .colourPictureId = IDB_PREVIEW_COLOUR,
    .greyPictureId = IDB_PREVIEW_GREY,
    .previewXDivisor = kPreviewXDivisor,
    .sliders = kSliders,
    .texts = kTexts,
    .helpRows = kHelpRows,
};

}  // namespace

// The tables are constexpr with static storage, so they outlive any dialog that refers to them.
CColourDialog::CColourDialog(CWnd* parent) : CPreviewAdjustDialog(kLayout, parent) {}
