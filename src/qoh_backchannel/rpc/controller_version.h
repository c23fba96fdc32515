#pragma once
// The comparison of a controller version text with a reference version, part by part.

#include <string>

// Whether `version` is at least `reference`: the parts between the dots compare as decimal numbers (a part
// that is not one counts as 0); a text without any dot is below every reference. When one text has more parts,
// the shorter one's last part must exceed the other's part at that place (8.7 is at least 8.6.1.0, 8.6 is not);
// the longer version is at least the shorter reference after equal parts.
bool VersionAtLeast(const std::u16string& version, const std::u16string& reference);
