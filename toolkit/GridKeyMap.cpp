/*
 * Translates GDK events and GTK+ scroll types into the grid's own input values. The functions are
 * independent and keep no state; keys go through one lookup table, with a fallback for printable
 * characters and a last step that gives some combinations back to the window.
 */
#include "toolkit/GridKeyMap.h"

#include <gdk/gdkkeysyms.h>

namespace {

struct KeyEntry {
  guint keyval;
  GridKey key;
  bool shift = false;  // the key itself means Shift (Shift+Tab arrives as ISO_Left_Tab)
};

// The keys the grid knows, main and keypad alike.
constexpr KeyEntry kKeys[] = {
    {GDK_Up, GridKey::Up},
    {GDK_KP_Up, GridKey::Up},
    {GDK_Down, GridKey::Down},
    {GDK_KP_Down, GridKey::Down},
    {GDK_Left, GridKey::Left},
    {GDK_KP_Left, GridKey::Left},
    {GDK_Right, GridKey::Right},
    {GDK_KP_Right, GridKey::Right},
    {GDK_Home, GridKey::Home},
    {GDK_KP_Home, GridKey::Home},
    {GDK_End, GridKey::End},
    {GDK_KP_End, GridKey::End},
    {GDK_Page_Up, GridKey::PageUp},
    {GDK_KP_Page_Up, GridKey::PageUp},
    {GDK_Page_Down, GridKey::PageDown},
    {GDK_KP_Page_Down, GridKey::PageDown},
    {GDK_Tab, GridKey::Tab},
    {GDK_KP_Tab, GridKey::Tab},
    {GDK_ISO_Left_Tab, GridKey::Tab, true},
    {GDK_Return, GridKey::Enter},
    {GDK_KP_Enter, GridKey::Enter},
    {GDK_ISO_Enter, GridKey::Enter},
    {GDK_F2, GridKey::F2},
    {GDK_Escape, GridKey::Escape},
    {GDK_Insert, GridKey::Insert},
    {GDK_KP_Insert, GridKey::Insert},
    {GDK_Delete, GridKey::Delete},
    {GDK_KP_Delete, GridKey::Delete},
    {GDK_BackSpace, GridKey::Backspace},
    {GDK_space, GridKey::Space},
    {GDK_KP_Space, GridKey::Space},
};

}  // namespace

// Looks the key up in kKeys first, then tries it as a character. Home on the keypad matches the
// table, while the same key with Num Lock on arrives as a digit, is not in the table and becomes
// Character.
GridKeyPress GridKeyFromGdk(const GdkEventKey& event) {
  GridKeyPress press;
  press.modifiers.shift = (event.state & GDK_SHIFT_MASK) != 0;
  press.modifiers.ctrl = (event.state & GDK_CONTROL_MASK) != 0;
  const bool alt = (event.state & GDK_MOD1_MASK) != 0;
  bool known = false;
  for (const KeyEntry& entry : kKeys) {
    if (entry.keyval != event.keyval) continue;
    press.key = entry.key;
    // Combined with the event's own state, so ISO_Left_Tab counts as Shift+Tab even if the Shift
    // bit is not set.
    press.modifiers.shift = press.modifiers.shift || entry.shift;
    known = true;
    break;
  }
  // Keys without a Unicode value, such as a lone Shift or F5, keep the default Other.
  if (!known && !alt && gdk_keyval_to_unicode(event.keyval) != 0) press.key = GridKey::Character;
  // Ctrl+Tab and Alt combinations belong to the window (focus, mnemonics).
  if (alt || (press.key == GridKey::Tab && press.modifiers.ctrl)) press.key = GridKey::Other;
  // Alt has no field in the result; it shows only in the key having become Other.
  return press;
}

MouseButton MouseButtonFromGdk(guint button) {
  switch (button) {
    case 1:
      return MouseButton::Left;
    case 2:
      return MouseButton::Middle;
    default:
      return MouseButton::Right;
  }
}

// Shift turns up and down sideways but keeps the sign: Shift with a notch up gives {true, -1}, the
// same as a notch left.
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
  // Reached only by a direction outside the four above; zero notches means no movement.
  return {};
}

// Backward, up and left share one meaning, as do forward, down and right, so the bar's orientation
// does not matter.
std::optional<ScrollAction> ScrollActionFromGtk(GtkScrollType scroll) {
  switch (scroll) {
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_UP:
    case GTK_SCROLL_STEP_LEFT:
      return ScrollAction::LineUp;
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_DOWN:
    case GTK_SCROLL_STEP_RIGHT:
      return ScrollAction::LineDown;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_UP:
    case GTK_SCROLL_PAGE_LEFT:
      return ScrollAction::PageUp;
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_DOWN:
    case GTK_SCROLL_PAGE_RIGHT:
      return ScrollAction::PageDown;
    case GTK_SCROLL_START:
      return ScrollAction::Top;
    case GTK_SCROLL_END:
      return ScrollAction::Bottom;
    case GTK_SCROLL_JUMP:
      return ScrollAction::Track;
    // GTK_SCROLL_NONE, among others, ends here.
    default:
      return std::nullopt;
  }
}
