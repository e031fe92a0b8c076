#include "toolkit/GridKeyMap.h"

#include <gdk/gdkkeysyms.h>

GridKeyPress GridKeyFromGdk(const GdkEventKey& event) {
  GridKeyPress press;
  press.modifiers.shift = (event.state & GDK_SHIFT_MASK) != 0;
  press.modifiers.ctrl = (event.state & GDK_CONTROL_MASK) != 0;
  const bool alt = (event.state & GDK_MOD1_MASK) != 0;
  switch (event.keyval) {
    case GDK_Up:
    case GDK_KP_Up:
      press.key = GridKey::Up;
      break;
    case GDK_Down:
    case GDK_KP_Down:
      press.key = GridKey::Down;
      break;
    case GDK_Left:
    case GDK_KP_Left:
      press.key = GridKey::Left;
      break;
    case GDK_Right:
    case GDK_KP_Right:
      press.key = GridKey::Right;
      break;
    case GDK_Home:
    case GDK_KP_Home:
      press.key = GridKey::Home;
      break;
    case GDK_End:
    case GDK_KP_End:
      press.key = GridKey::End;
      break;
    case GDK_Page_Up:
    case GDK_KP_Page_Up:
      press.key = GridKey::PageUp;
      break;
    case GDK_Page_Down:
    case GDK_KP_Page_Down:
      press.key = GridKey::PageDown;
      break;
    case GDK_ISO_Left_Tab:
      press.modifiers.shift = true;
      [[fallthrough]];
    case GDK_Tab:
    case GDK_KP_Tab:
      press.key = GridKey::Tab;
      break;
    case GDK_Return:
    case GDK_KP_Enter:
    case GDK_ISO_Enter:
      press.key = GridKey::Enter;
      break;
    case GDK_F2:
      press.key = GridKey::F2;
      break;
    case GDK_Escape:
      press.key = GridKey::Escape;
      break;
    case GDK_Insert:
    case GDK_KP_Insert:
      press.key = GridKey::Insert;
      break;
    case GDK_Delete:
    case GDK_KP_Delete:
      press.key = GridKey::Delete;
      break;
    case GDK_BackSpace:
      press.key = GridKey::Backspace;
      break;
    case GDK_space:
    case GDK_KP_Space:
      press.key = GridKey::Space;
      break;
    default:
      if (!alt && gdk_keyval_to_unicode(event.keyval) != 0) press.key = GridKey::Character;
      break;
  }
  // Ctrl+Tab and Alt combinations belong to the window (focus, mnemonics).
  if (alt || (press.key == GridKey::Tab && press.modifiers.ctrl)) press.key = GridKey::Other;
  return press;
}

GridWheel GridWheelFromGdk(const GdkEventScroll& event) {
  const bool shift = (event.state & GDK_SHIFT_MASK) != 0;
  switch (event.direction) {
    case GDK_SCROLL_UP:
      return {shift, -1};
    case GDK_SCROLL_DOWN:
      return {shift, 1};
    case GDK_SCROLL_LEFT:
      return {true, -1};
    case GDK_SCROLL_RIGHT:
      return {true, 1};
  }
  return {};
}
