#pragma once
// Web links of the property pages: their texts percent-encoded. The browser itself is started by the shared
// browser start (browser_start.h).

#include <string>
#include <string_view>

// Percent-encodes a text for a URL: letters, digits and "-._~" stay; every other code unit becomes the
// "%xx" bytes (lower-case hex) of its UTF-8 form, a lone surrogate that of U+FFFD.
std::u16string UrlEncodeText(std::u16string_view text);
