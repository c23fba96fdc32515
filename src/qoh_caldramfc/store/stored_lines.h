#pragma once
// The stored-values text of the accounting store: joining the lines its tagged-text store broke, and the
// three identities it carries.

#include <string>
#include <string_view>

// Removes the line breaks the tagged-text store put into its long items (CXMLString::WrapLongItems), so
// the text reads as it did before it was stored. A break followed by "<" and then anything but "/" opens
// the next item and stays; every other break lies inside an item and goes (values are escaped, so a "<"
// inside an item only opens its end tag).
void JoinStoredLines(std::u16string& storedValues);

// The text between the first "<_AID>" and the first "</_AID>" of the stored values (user id "_UID", user
// "_USR" alike), as stored; empty when a tag is missing or the closing one comes first.
void GetStoredAid(std::u16string& aid, std::u16string_view storedValues);
void GetStoredUid(std::u16string& uid, std::u16string_view storedValues);
void GetStoredUsr(std::u16string& usr, std::u16string_view storedValues);
