// Keyboard, mouse and scroll-bar input as the grid logic sees it; the widget
// translates its toolkit's events into these.
#pragma once

#include <cstdint>

enum class GridKey {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Tab,  // Shift+Tab is Tab with shift
  Enter,
  F2,
  Escape,
  Insert,
  Delete,
  Space,
  Backspace,
  Character,  // any other printable character
  Other,
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
};

// Whether the grid took a key, or leaves it to the window's focus handling.
enum class KeyResult { Handled, PassOn };

enum class MouseButton { Left, Middle, Right };

// The left button during a pointer motion: held (a drag goes on) or up.
enum class LeftButton { Held, Up };

// Vertical scroll-bar gestures: arrows, trough clicks, the ends, and the
// thumb being dragged (Track) and let go (Release).
enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Track, Release };

// A scroll bar's state: the value runs from 0 to upper - page; an arrow
// click moves by step, a trough click by page_step.
struct ScrollRange {
  int64_t upper = 0;
  int64_t page = 0;
  int64_t value = 0;
  int64_t step = 0;
  int64_t page_step = 0;
};
