// Where a line of text goes in a cell. Text that fits keeps its column's
// alignment; text that does not fit starts at the cell's left edge and is
// cut at its right edge whatever the alignment, so that its first
// characters (a number's leading digits) always show.
#pragma once

#include <cstdint>

#include "dataset/FieldType.h"

// Room between a cell's edge and its text.
constexpr int kCellTextPadding = 2;

// Whether text `text_width` pixels wide fits a cell `cell_width` pixels wide
// (the cell's line on the right and the padding on both sides left out).
bool TextFits(int64_t text_width, int64_t cell_width);

// The x of the text's left edge in the cell that starts at `cell_left`.
int64_t TextLeft(int64_t cell_left, int64_t cell_width, int64_t text_width, TAlignment alignment);
