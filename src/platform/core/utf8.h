#pragma once
// Text from outside the program (the settings store, content files) made safe to show and to
// write as JSON: valid UTF-8, and when asked, no longer than a number of characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The text as valid UTF-8. Valid text comes back unchanged; each ill-formed piece (a stray
// continuation byte, a cut-off sequence, an overlong form, a surrogate, a code point past
// U+10FFFF, a byte that never starts a sequence) becomes one U+FFFD per maximal ill-formed
// subpart, as Unicode recommends and as most decoders do.
std::string ValidUtf8(std::string_view text);

// The first `limit` characters of the text, made valid as ValidUtf8 does; a replaced piece counts
// as one character. Reads no further into the text than those characters reach, so a huge text
// costs no more than a short one.
std::string ValidUtf8Prefix(std::string_view text, std::size_t limit);

}  // namespace platform
