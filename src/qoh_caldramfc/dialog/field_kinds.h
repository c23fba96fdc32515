#pragma once
// What a field's attributes make of it in the accounting dialog: the image of its tree item, the editor and
// the kind of value check, and whether it goes on the list of fields cleared after every job.

#include <string_view>

// Images of the tree items (and of the field state icon).
inline constexpr int kOnDeviceImage = 0;     // required="ondevice": the value is defined on the printer
inline constexpr int kOptionalImage = 1;     // optional, no value stored
inline constexpr int kOptionalSetImage = 2;  // optional, value stored
inline constexpr int kRequiredImage = 3;     // required="always", no value stored
inline constexpr int kRequiredSetImage = 4;  // required="always", value stored

// Editor kinds, by the field's type.
inline constexpr int kTextEditor = 1;
inline constexpr int kPasswordEditor = 2;
inline constexpr int kEnumEditor = 3;
inline constexpr int kTextAreaEditor = 4;

// Check kinds, by the field's metadata type.
inline constexpr int kFreeText = 1;
inline constexpr int kEnumCheck = 2;
inline constexpr int kHashCheck = 3;

// What the password editor shows for a stored password; never stored itself.
inline constexpr std::u16string_view kPasswordMask = u"**********";

// The image of a field without a value: "always" 3, "ondevice" 0, anything else 1.
int ImageForRequired(std::u16string_view required);
// A value stored: 1 becomes 2 and 3 becomes 4; other images stay.
int ImageWithValue(int image);
// The value removed: 2 becomes 1 and 4 becomes 3; other images stay.
int ImageWithoutValue(int image);

// 1 "text", 2 "password", 3 "enum", 4 "textarea", 0 anything else.
int EditorKindOf(std::u16string_view type);
// 1 "text", 2 "enum", 3 "hashtable", 0 anything else.
int CheckKindOf(std::u16string_view metadataType);

// A field goes on the clear list when its clear attribute is "clear", unless it is a sovanta field and the
// dialog runs at print time (the sovanta mode fills it for every job).
bool OnClearList(std::u16string_view clear, std::u16string_view sovanta, int printTime);
