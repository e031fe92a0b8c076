// Turns a cell's text into what a text renderer can take safely: valid
// UTF-8 (each invalid byte, and each zero byte, becomes U+FFFD) and no more
// characters than could show in the cell.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Keeps at most `max_chars` characters (code points) of `text`.
std::string DrawableText(std::string_view text, size_t max_chars);
