/*
 * Lays out, byte by byte, the records that the queue exports fill for a caller who keeps them
 * between calls. QueueCapsInfo carries a whole QueueStatusInfo at offset 4 and points to separate
 * arrays of QueueMediaEntry and QueueSizeEntry, with mediaCount and sizesCount beside those
 * pointers. A static_assert fixes every offset and size, so reordering a field, changing its type
 * or resizing an array stops the build instead of moving the bytes a caller reads.
 */
#pragma once
// The records of the queue exports, owned by their caller and kept across calls: QueueStatusInfo (the queue's
// names and state) and QueueCapsInfo (what the queue can print, with the status inside). Byte images of fixed
// layout: little-endian 32-bit flags (0 or 1) and codes of CapabilityValueTable, doubles, UTF-16 texts with
// their terminator inside the field, and two pointers to arrays in local memory that the owner frees.

#include <cstddef>
#include <cstdint>

// Each text field built on this takes 256 × 2 = 512 bytes, so a text holds at most 255 units
// before its terminator.
inline constexpr std::size_t kQueueTextUnits = 256;

// The status record stands alone and is also embedded whole in QueueCapsInfo, so a change here
// moves every QueueCapsInfo offset after `status` as well.
struct QueueStatusInfo {
  std::int32_t held;  // 1 when the queue is held
  char16_t queueName[kQueueTextUnits];
  char16_t queueDescription[kQueueTextUnits];
  char16_t printerModel[kQueueTextUnits];
  char16_t printerName[kQueueTextUnits];
  char16_t printerDescription[kQueueTextUnits];
  char16_t printerLocation[kQueueTextUnits];
  std::int32_t statusCode;  // of StatusReasonTable; 5 when no known status was read
};
// Each text field adds 512 bytes. queueName starts at 4, so the next fields begin at 516, 1028 and
// so on, up to statusCode at 4 + 6 × 512 = 3076. The record ends at 3080 with no padding, because
// every member aligns to at most 4.
static_assert(offsetof(QueueStatusInfo, held) == 0);
static_assert(offsetof(QueueStatusInfo, queueName) == 4);
static_assert(offsetof(QueueStatusInfo, queueDescription) == 516);
static_assert(offsetof(QueueStatusInfo, printerModel) == 1028);
static_assert(offsetof(QueueStatusInfo, printerName) == 1540);
static_assert(offsetof(QueueStatusInfo, printerDescription) == 2052);
static_assert(offsetof(QueueStatusInfo, printerLocation) == 2564);
static_assert(offsetof(QueueStatusInfo, statusCode) == 3076);
static_assert(sizeof(QueueStatusInfo) == 3080);

// One medium of the queue's media list.
struct QueueMediaEntry {
  // Units, not bytes: 48 units take 96 bytes, which is why friendlyName starts at offset 96.
  char16_t mediaId[48];        // at most 47 characters
  char16_t friendlyName[70];   // at most 69 characters
  std::int32_t isRoll;
  std::int32_t isPlainPaper;
};
// The offsets add up without padding: 96 bytes of mediaId, then 140 bytes of friendlyName end at
// 236, and the two 4-byte flags end the entry at 244. An array of entries therefore has a stride
// of 244 bytes.
static_assert(offsetof(QueueMediaEntry, mediaId) == 0);
static_assert(offsetof(QueueMediaEntry, friendlyName) == 96);
static_assert(offsetof(QueueMediaEntry, isRoll) == 236);
static_assert(offsetof(QueueMediaEntry, isPlainPaper) == 240);
static_assert(sizeof(QueueMediaEntry) == 244);

// One standard size of the queue, in the document's unit.
struct QueueSizeEntry {
  std::int32_t width;
  std::int32_t height;
  char16_t friendlyName[32];  // at most 31 characters, the rest zero
};
// Two 4-byte sizes and 32 units (64 bytes) of name make 8 + 64 = 72 bytes per entry, and that is
// the stride of the `sizes` array.
static_assert(offsetof(QueueSizeEntry, width) == 0);
static_assert(offsetof(QueueSizeEntry, height) == 4);
static_assert(offsetof(QueueSizeEntry, friendlyName) == 8);
static_assert(sizeof(QueueSizeEntry) == 72);

// Indexes of the resolution table: quality, content type and colour mode codes 0 to 3.
inline constexpr std::size_t kResolutionCodes = 4;

// The capability record mostly holds groups of a supported flag, a default and either a min/max
// pair or a count with an array of codes. The code arrays have fixed room: 10, 10, 4, 4, 4, 4, 5,
// 9 and 4 entries, so no code beyond that room can be read from them.
struct QueueCapsInfo {
  std::int32_t version;  // QueueVersion of the last parsed document
  QueueStatusInfo status;
  std::int32_t docCollateSupported;
  std::int32_t docCollateSortByDocument;
  std::int32_t imageOrientationSupported;
  std::int32_t imageOrientationDefault;
  std::int32_t imageOrientationCount;
  // Ten codes take 40 bytes, from 3104 to scaleFactorSupported at 3144.
  std::int32_t imageOrientationCodes[10];
  std::int32_t scaleFactorSupported;
  // The first double of the record; its 8-byte alignment decides the padding before it and at the
  // record's end.
  double scaleFactorDefault;
  double scaleFactorMin;
  double scaleFactorMax;
  std::int32_t alignmentSupported;
  std::int32_t alignmentDefault;
  std::int32_t alignmentCount;
  std::int32_t alignmentCodes[10];
  std::int32_t colorModeSupported;
  std::int32_t colorModeDefault;
  std::int32_t colorModeCount;
  std::int32_t colorModeCodes[4];
  std::int32_t jobCopiesSupported;
  std::int32_t jobCopiesDefault;
  std::int32_t jobCopiesMin;
  std::int32_t jobCopiesMax;
  std::int32_t contentTypeSupported;
  std::int32_t contentTypeDefault;
  std::int32_t contentTypeCount;
  std::int32_t contentTypeCodes[4];
  std::int32_t qualityModeSupported;
  std::int32_t qualityModeDefault;
  std::int32_t qualityModeCount;
  std::int32_t qualityModeCodes[4];
  // [quality code][content type code][colour mode code]: the larger of ResX and ResY, 300 when not given.
  std::int32_t resolution[kResolutionCodes][kResolutionCodes][kResolutionCodes];
  std::int32_t duplexSupported;
  std::int32_t duplexDefault;
  std::int32_t duplexCount;
  std::int32_t duplexCodes[4];
  std::int32_t orientationPreferenceSupported;
  std::int32_t orientationPreferenceDefault;
  std::int32_t orientationPreferenceCount;
  std::int32_t orientationPreferenceCodes[5];
  std::int32_t cutMethodSupported;
  std::int32_t cutMethodDefault;
  std::int32_t cutMethodCount;
  std::int32_t cutMethodCodes[9];
  std::int32_t leadingEdgeSupported;
  std::int32_t leadingEdgeDefault;
  std::int32_t leadingEdgeMin;
  std::int32_t leadingEdgeMax;
  std::int32_t trailingEdgeSupported;
  std::int32_t trailingEdgeDefault;
  std::int32_t trailingEdgeMin;
  std::int32_t trailingEdgeMax;
  std::int32_t printAreaSupported;
  std::int32_t printAreaUsePageSize;
  std::int32_t marginsPresent;
  std::int32_t marginTop;  // all four hold the largest physical margin
  std::int32_t marginBottom;
  std::int32_t marginLeft;
  std::int32_t marginRight;
  std::int32_t mediaPresent;
  std::int32_t mediaMarker;  // -1 once Media elements were counted
  std::int32_t mediaCount;
  // Left to the owner, this pointer is the one member of the record whose memory outlives a copy
  // of the bytes. A byte copy shares the array, so only one copy may free it.
  QueueMediaEntry* media;  // LocalAlloc'd; the owner frees it with LocalFree
  std::int32_t sizesPresent;
  QueueSizeEntry* sizes;  // LocalAlloc'd; the owner frees it with LocalFree
  std::int32_t sizesCount;
  std::int32_t finishingTypePresent;
  std::int32_t folderPresent;
  std::int32_t punchUnitPresent;
  std::int32_t reinforceUnitPresent;
  std::int32_t beltDefault;
  std::int32_t deliveryIrtAllowed;
  std::int32_t cdtPresent;
  std::int32_t hvsPresent;
  std::int32_t lotPresent;
  std::int32_t bindingEdgeWidthSupported;
  std::int32_t bindingEdgeDefault;
  std::int32_t bindingEdgeMin;
  std::int32_t bindingEdgeMax;
  std::int32_t punchedBindingEdgeDefault;
  std::int32_t punchedBindingEdgeMin;
  std::int32_t punchedBindingEdgeMax;
  std::int32_t foldSupported;
  std::int32_t foldLengthDefault;
  std::int32_t foldLengthMin;
  std::int32_t foldLengthMax;
  std::int32_t foldWidthDefault;
  std::int32_t foldWidthMin;
  std::int32_t foldWidthMax;
  std::int32_t finishingOptionDefault;
  std::int32_t deliveryDefault;
  std::int32_t cadOrientationSupported;
  std::int32_t cadOrientationDefault;
  std::int32_t cadOrientationCount;
  // Room for the three codes of the vocabulary and one more.
  std::int32_t cadOrientationCodes[4];
};
// `status` can follow `version` directly at 4 because QueueStatusInfo aligns to 4, and the next
// field lands at 4 + 3080 = 3084.
static_assert(offsetof(QueueCapsInfo, version) == 0);
static_assert(offsetof(QueueCapsInfo, status) == 4);
static_assert(offsetof(QueueCapsInfo, docCollateSupported) == 3084);
static_assert(offsetof(QueueCapsInfo, docCollateSortByDocument) == 3088);
static_assert(offsetof(QueueCapsInfo, imageOrientationSupported) == 3092);
static_assert(offsetof(QueueCapsInfo, imageOrientationDefault) == 3096);
static_assert(offsetof(QueueCapsInfo, imageOrientationCount) == 3100);
static_assert(offsetof(QueueCapsInfo, imageOrientationCodes) == 3104);
// scaleFactorSupported ends at 3148. The doubles need 8-byte alignment, so 4 padding bytes put
// scaleFactorDefault at 3152, and the three doubles end at 3176.
static_assert(offsetof(QueueCapsInfo, scaleFactorSupported) == 3144);
static_assert(offsetof(QueueCapsInfo, scaleFactorDefault) == 3152);
static_assert(offsetof(QueueCapsInfo, scaleFactorMin) == 3160);
static_assert(offsetof(QueueCapsInfo, scaleFactorMax) == 3168);
static_assert(offsetof(QueueCapsInfo, alignmentSupported) == 3176);
static_assert(offsetof(QueueCapsInfo, alignmentDefault) == 3180);
static_assert(offsetof(QueueCapsInfo, alignmentCount) == 3184);
static_assert(offsetof(QueueCapsInfo, alignmentCodes) == 3188);
static_assert(offsetof(QueueCapsInfo, colorModeSupported) == 3228);
static_assert(offsetof(QueueCapsInfo, colorModeDefault) == 3232);
static_assert(offsetof(QueueCapsInfo, colorModeCount) == 3236);
static_assert(offsetof(QueueCapsInfo, colorModeCodes) == 3240);
static_assert(offsetof(QueueCapsInfo, jobCopiesSupported) == 3256);
static_assert(offsetof(QueueCapsInfo, jobCopiesDefault) == 3260);
static_assert(offsetof(QueueCapsInfo, jobCopiesMin) == 3264);
static_assert(offsetof(QueueCapsInfo, jobCopiesMax) == 3268);
static_assert(offsetof(QueueCapsInfo, contentTypeSupported) == 3272);
static_assert(offsetof(QueueCapsInfo, contentTypeDefault) == 3276);
static_assert(offsetof(QueueCapsInfo, contentTypeCount) == 3280);
static_assert(offsetof(QueueCapsInfo, contentTypeCodes) == 3284);
static_assert(offsetof(QueueCapsInfo, qualityModeSupported) == 3300);
static_assert(offsetof(QueueCapsInfo, qualityModeDefault) == 3304);
static_assert(offsetof(QueueCapsInfo, qualityModeCount) == 3308);
static_assert(offsetof(QueueCapsInfo, qualityModeCodes) == 3312);
// The table has 4 × 4 × 4 ints of 4 bytes, 256 bytes in all, so it runs from 3328 to
// duplexSupported at 3584. Entry [1][2][3] (quality 1, content type 2, colour mode 3) lies at 3328
// + (1 × 16 + 2 × 4 + 3) × 4 = 3436.
static_assert(offsetof(QueueCapsInfo, resolution) == 3328);
static_assert(offsetof(QueueCapsInfo, duplexSupported) == 3584);
static_assert(offsetof(QueueCapsInfo, duplexDefault) == 3588);
static_assert(offsetof(QueueCapsInfo, duplexCount) == 3592);
static_assert(offsetof(QueueCapsInfo, duplexCodes) == 3596);
static_assert(offsetof(QueueCapsInfo, orientationPreferenceSupported) == 3612);
static_assert(offsetof(QueueCapsInfo, orientationPreferenceDefault) == 3616);
static_assert(offsetof(QueueCapsInfo, orientationPreferenceCount) == 3620);
// Five codes take 20 bytes, from 3624 to 3644. The nine cut-method codes after them take 36 bytes,
// from 3656 to 3692.
static_assert(offsetof(QueueCapsInfo, orientationPreferenceCodes) == 3624);
static_assert(offsetof(QueueCapsInfo, cutMethodSupported) == 3644);
static_assert(offsetof(QueueCapsInfo, cutMethodDefault) == 3648);
static_assert(offsetof(QueueCapsInfo, cutMethodCount) == 3652);
static_assert(offsetof(QueueCapsInfo, cutMethodCodes) == 3656);
static_assert(offsetof(QueueCapsInfo, leadingEdgeSupported) == 3692);
static_assert(offsetof(QueueCapsInfo, leadingEdgeDefault) == 3696);
static_assert(offsetof(QueueCapsInfo, leadingEdgeMin) == 3700);
static_assert(offsetof(QueueCapsInfo, leadingEdgeMax) == 3704);
static_assert(offsetof(QueueCapsInfo, trailingEdgeSupported) == 3708);
static_assert(offsetof(QueueCapsInfo, trailingEdgeDefault) == 3712);
static_assert(offsetof(QueueCapsInfo, trailingEdgeMin) == 3716);
static_assert(offsetof(QueueCapsInfo, trailingEdgeMax) == 3720);
static_assert(offsetof(QueueCapsInfo, printAreaSupported) == 3724);
static_assert(offsetof(QueueCapsInfo, printAreaUsePageSize) == 3728);
static_assert(offsetof(QueueCapsInfo, marginsPresent) == 3732);
static_assert(offsetof(QueueCapsInfo, marginTop) == 3736);
static_assert(offsetof(QueueCapsInfo, marginBottom) == 3740);
static_assert(offsetof(QueueCapsInfo, marginLeft) == 3744);
static_assert(offsetof(QueueCapsInfo, marginRight) == 3748);
static_assert(offsetof(QueueCapsInfo, mediaPresent) == 3752);
static_assert(offsetof(QueueCapsInfo, mediaMarker) == 3756);
static_assert(offsetof(QueueCapsInfo, mediaCount) == 3760);
// mediaCount ends at 3764 and the pointer needs 8-byte alignment, so 4 padding bytes come first.
// These asserts hold only where pointers are 8 bytes aligned to 8, as in a 64-bit Windows build;
// with 4-byte pointers the build stops here.
static_assert(offsetof(QueueCapsInfo, media) == 3768);
static_assert(offsetof(QueueCapsInfo, sizesPresent) == 3776);
// sizesPresent ends at 3780, so 4 padding bytes put `sizes` at 3784. Here the count follows the
// pointer, at 3792, while mediaCount comes before `media`.
static_assert(offsetof(QueueCapsInfo, sizes) == 3784);
static_assert(offsetof(QueueCapsInfo, sizesCount) == 3792);
static_assert(offsetof(QueueCapsInfo, finishingTypePresent) == 3796);
static_assert(offsetof(QueueCapsInfo, folderPresent) == 3800);
static_assert(offsetof(QueueCapsInfo, punchUnitPresent) == 3804);
static_assert(offsetof(QueueCapsInfo, reinforceUnitPresent) == 3808);
static_assert(offsetof(QueueCapsInfo, beltDefault) == 3812);
static_assert(offsetof(QueueCapsInfo, deliveryIrtAllowed) == 3816);
static_assert(offsetof(QueueCapsInfo, cdtPresent) == 3820);
static_assert(offsetof(QueueCapsInfo, hvsPresent) == 3824);
static_assert(offsetof(QueueCapsInfo, lotPresent) == 3828);
static_assert(offsetof(QueueCapsInfo, bindingEdgeWidthSupported) == 3832);
static_assert(offsetof(QueueCapsInfo, bindingEdgeDefault) == 3836);
static_assert(offsetof(QueueCapsInfo, bindingEdgeMin) == 3840);
static_assert(offsetof(QueueCapsInfo, bindingEdgeMax) == 3844);
static_assert(offsetof(QueueCapsInfo, punchedBindingEdgeDefault) == 3848);
static_assert(offsetof(QueueCapsInfo, punchedBindingEdgeMin) == 3852);
static_assert(offsetof(QueueCapsInfo, punchedBindingEdgeMax) == 3856);
static_assert(offsetof(QueueCapsInfo, foldSupported) == 3860);
static_assert(offsetof(QueueCapsInfo, foldLengthDefault) == 3864);
static_assert(offsetof(QueueCapsInfo, foldLengthMin) == 3868);
static_assert(offsetof(QueueCapsInfo, foldLengthMax) == 3872);
static_assert(offsetof(QueueCapsInfo, foldWidthDefault) == 3876);
static_assert(offsetof(QueueCapsInfo, foldWidthMin) == 3880);
static_assert(offsetof(QueueCapsInfo, foldWidthMax) == 3884);
static_assert(offsetof(QueueCapsInfo, finishingOptionDefault) == 3888);
static_assert(offsetof(QueueCapsInfo, deliveryDefault) == 3892);
static_assert(offsetof(QueueCapsInfo, cadOrientationSupported) == 3896);
static_assert(offsetof(QueueCapsInfo, cadOrientationDefault) == 3900);
static_assert(offsetof(QueueCapsInfo, cadOrientationCount) == 3904);
static_assert(offsetof(QueueCapsInfo, cadOrientationCodes) == 3908);
// cadOrientationCodes ends at 3908 + 16 = 3924. The doubles and pointers give the record 8-byte
// alignment, so 4 bytes of tail padding make the size 3928.
static_assert(sizeof(QueueCapsInfo) == 3928);
