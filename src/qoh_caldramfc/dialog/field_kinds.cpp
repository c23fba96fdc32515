/*
 * Turns a field's attribute strings into the small numbers the dialog uses for tree images,
 * editors and value checks, and decides whether a field goes on the clear list; each function is a
 * plain comparison that keeps no state.
 */
#include "dialog/field_kinds.h"

int ImageForRequired(std::u16string_view required) {
  if (required == u"always") return kRequiredImage;
  if (required == u"ondevice") return kOnDeviceImage;
  return kOptionalImage;
}

int ImageWithValue(int image) {
  if (image == kOptionalImage) return kOptionalSetImage;
  if (image == kRequiredImage) return kRequiredSetImage;
  return image;
}

int ImageWithoutValue(int image) {
  if (image == kOptionalSetImage) return kOptionalImage;
  if (image == kRequiredSetImage) return kRequiredImage;
  return image;
}

int EditorKindOf(std::u16string_view type) {
  if (type == u"text") return kTextEditor;
  if (type == u"password") return kPasswordEditor;
  if (type == u"enum") return kEnumEditor;
  if (type == u"textarea") return kTextAreaEditor;
  return 0;
}

int CheckKindOf(std::u16string_view metadataType) {
  if (metadataType == u"text") return kFreeText;
  if (metadataType == u"enum") return kEnumCheck;
  if (metadataType == u"hashtable") return kHashCheck;
  return 0;
}

bool OnClearList(std::u16string_view clear, std::u16string_view sovanta, int printTime) {
  // Example: clear="clear" with sovanta="yes" gives true at printTime 0 and false at printTime 1;
  // any other clear value gives false.
  return clear == u"clear" && !(printTime != 0 && sovanta == u"yes");
}
