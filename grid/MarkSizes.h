// How large the grid's marks are drawn: in proportion to the row, so that
// they grow with the font and the screen's resolution as the text does.
#pragma once

// The row height of the desktop's default font (Sans 10 at 96 dpi), at which
// the marks have their classic sizes.
constexpr int kClassicRowHeight = 23;

// The side of a check box, odd so that a tick and a dash sit in its middle:
// 13 pixels in the classic row, never more than the row leaves room for.
int CheckBoxSide(int row_height);

struct MarkBox {
  int width = 0, height = 0;
};
// The box the current-record triangle fills (pointing right, as tall as
// twice its width): 9 pixels tall in the classic row, as wide as the
// indicator column leaves room for beside its margins.
MarkBox IndicatorMarkBox(int row_height, int indicator_width);
