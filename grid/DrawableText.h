// Turns a cell's text into what a text renderer can take safely: valid
// UTF-8 (each invalid byte, and each zero byte, becomes U+FFFD), each control
// character (CR, LF, TAB, the other C0 controls, DEL, the C1 controls) one
// blank, and no more characters than could show in the cell. The cell, its
// editor and its accessible name all show this text; the value itself is
// never changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Keeps at most `max_chars` characters (code points) of `text`.
std::string DrawableText(std::string_view text, size_t max_chars);
