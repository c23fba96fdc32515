/*
 * RequestScanLines and ReleaseScanLines call a record's callbacks with its source and do nothing
 * when a callback is missing. The transform tweak multiplies the request's transform by a row flip
 * on the right.
 */
#include "cad/ht_image.h"

HT_Self_Rendering_Object::~HT_Self_Rendering_Object() = default;

HT_Shared_Image::~HT_Shared_Image() = default;

HT_Scan_Line_Answer* RequestScanLines(const HT_Image_Record& record, const HT_Scan_Line_Request& request) {
  return record.scan_lines ? record.scan_lines(record.source, request) : nullptr;
}

void ReleaseScanLines(const HT_Image_Record& record, HT_Scan_Line_Answer* answer) {
  if (answer && record.release) record.release(record.source, answer);
}

void tweak_transform_for_ie_scanlines(HT_Scan_Line_Request& request, const HT_Image_Record& record) {
  // transform x flip, where flip maps sample row r to image row height - 1 - r.
  const HT_Transform flip{{{1, 0, 0}, {0, -1, static_cast<double>(record.height) - 1}, {0, 0, 1}}};
  // Zero-filled, because the loop below adds into it.
  HT_Transform turned{};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      for (int k = 0; k < 3; ++k) turned[row][column] += request.transform[row][k] * flip[k][column];
  request.transform = turned;
}
