// Byte values from the engine's text.
#pragma once

#include <string>
#include <string_view>

// Byte values: text that begins with "x'" holds pairs of hexadecimal digits
// up to the closing "'"; decoding stops at the closing "'" or at the first
// pair that is not two hexadecimal digits. Any other text is copied byte by
// byte, except that "%" followed by "0" gives a zero byte and "%" followed by
// any other character gives that character; a "%" at the very end stays.
// `out` is overwritten.
void DecodeBytes(std::string_view text, std::string& out);
