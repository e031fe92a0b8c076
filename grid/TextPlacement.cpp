/*
 * Alignment applies only to text that passes the shared fit test.
 */
#include "grid/TextPlacement.h"

bool TextFits(int64_t text_width, int64_t cell_width) {
  return text_width <= cell_width - 1 - 2 * kCellTextPadding;
}

int64_t TextLeft(int64_t cell_left, int64_t cell_width, int64_t text_width, TAlignment alignment) {
  const int64_t inner = cell_width - 1;  // left of the cell's line
  if (!TextFits(text_width, cell_width) || alignment == taLeftJustify)
    return cell_left + kCellTextPadding;
  if (alignment == taRightJustify) return cell_left + inner - kCellTextPadding - text_width;
  // Cell 50, text 20: (49 - 20) / 2 = 14, the odd pixel left on the right.
  return cell_left + (inner - text_width) / 2;
}
