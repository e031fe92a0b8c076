// Which GDK key presses the grid takes as which keys.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "toolkit/GridKeyMap.h"

namespace {

// Each row feeds one made-up key press through GridKeyFromGdk and checks the key and the two
// modifiers it reports. Key and modifiers are judged apart: Ctrl+Tab must come out as Other and
// still report ctrl, while Alt has no expected column and shows only in the key, so Alt+Down gives
// Other where plain Down gives Down.
TEST(GridKeyMap, KeysByKeyvalAndModifiers) {
  const guint shift = GDK_SHIFT_MASK, ctrl = GDK_CONTROL_MASK, alt = GDK_MOD1_MASK;
  const struct {
    const char* what;
    guint keyval;
    guint state;
    GridKey key;
    // Expected results, not input; the input modifiers are in `state`. The two can differ:
    // GDK_ISO_Left_Tab with state 0 must still report shift, because the keyval itself means a
    // backward Tab.
    bool shift, ctrl;
  } cases[] = {
      // Window keys first: they must reach the window untouched.
      {"Alt+letter (mnemonic)", GDK_b, alt, GridKey::Other, false, false},
      {"Alt+Down", GDK_Down, alt, GridKey::Other, false, false},
      {"Ctrl+Tab", GDK_Tab, ctrl, GridKey::Other, false, true},
      {"F5", GDK_F5, 0, GridKey::Other, false, false},
      // Keys the grid acts on.
      {"Down", GDK_Down, 0, GridKey::Down, false, false},
      {"keypad Up", GDK_KP_Up, 0, GridKey::Up, false, false},
      {"Ctrl+End", GDK_End, ctrl, GridKey::End, false, true},
      {"Page Down", GDK_Page_Down, 0, GridKey::PageDown, false, false},
      {"Tab", GDK_Tab, 0, GridKey::Tab, false, false},
      {"Shift+Tab arrives as ISO_Left_Tab", GDK_ISO_Left_Tab, shift, GridKey::Tab, true, false},
      {"ISO_Left_Tab alone still goes back", GDK_ISO_Left_Tab, 0, GridKey::Tab, true, false},
      {"keypad Enter", GDK_KP_Enter, 0, GridKey::Enter, false, false},
      {"F2", GDK_F2, 0, GridKey::F2, false, false},
      {"Escape", GDK_Escape, 0, GridKey::Escape, false, false},
      // Keys the grid swallows without effect.
      {"a letter", GDK_a, 0, GridKey::Character, false, false},
      {"an umlaut", GDK_odiaeresis, 0, GridKey::Character, false, false},
      {"Ctrl+C", GDK_c, ctrl, GridKey::Character, false, true},
      {"Ctrl+V", GDK_v, ctrl, GridKey::Character, false, true},
      {"Backspace", GDK_BackSpace, 0, GridKey::Backspace, false, false},
      {"Insert", GDK_Insert, 0, GridKey::Insert, false, false},
      {"Ctrl+Delete", GDK_Delete, ctrl, GridKey::Delete, false, true},
      {"Space", GDK_space, 0, GridKey::Space, false, false},
  };
  for (const auto& c : cases) {
    // Zeroed first, so the mapping has to manage with the type, keyval and state set below;
    // window, hardware key code and text stay empty.
    GdkEventKey event{};
    event.type = GDK_KEY_PRESS;
    event.keyval = c.keyval;
    event.state = c.state;
    const GridKeyPress press = GridKeyFromGdk(event);
    EXPECT_EQ(press.key, c.key) << c.what;
    EXPECT_EQ(press.modifiers.shift, c.shift) << c.what;
    EXPECT_EQ(press.modifiers.ctrl, c.ctrl) << c.what;
  }
}

// The axis and the sign are checked separately. Shift turns an up or down notch sideways and keeps
// its sign, so Shift with GDK_SCROLL_UP gives sideways and -1; a wheel that is already sideways
// stays so with Shift, and Ctrl changes nothing.
TEST(GridKeyMap, WheelNotchesByDirectionAndShift) {
  const struct {
    GdkScrollDirection direction;
    guint state;
    bool sideways;
    // Negative towards the top or left, positive towards the bottom or right.
    int notches;
  } cases[] = {
      {GDK_SCROLL_UP, 0, false, -1},
      {GDK_SCROLL_DOWN, 0, false, 1},
      {GDK_SCROLL_UP, GDK_SHIFT_MASK, true, -1},
      {GDK_SCROLL_DOWN, GDK_SHIFT_MASK, true, 1},
      {GDK_SCROLL_LEFT, 0, true, -1},
      {GDK_SCROLL_RIGHT, GDK_SHIFT_MASK, true, 1},
      {GDK_SCROLL_DOWN, GDK_CONTROL_MASK, false, 1},
  };
  for (const auto& c : cases) {
    GdkEventScroll event{};
    event.type = GDK_SCROLL;
    event.direction = c.direction;
    event.state = c.state;
    const GridWheel wheel = GridWheelFromGdk(event);
    EXPECT_EQ(wheel.sideways, c.sideways) << c.direction << " " << c.state;
    EXPECT_EQ(wheel.notches, c.notches) << c.direction << " " << c.state;
  }
}

// GDK numbers the buttons from 1 as left, middle, right; a number beyond those is expected to fall
// in with Right.
TEST(GridKeyMap, MouseButtons) {
  EXPECT_EQ(MouseButtonFromGdk(1), MouseButton::Left);
  EXPECT_EQ(MouseButtonFromGdk(2), MouseButton::Middle);
  EXPECT_EQ(MouseButtonFromGdk(3), MouseButton::Right);
  EXPECT_EQ(MouseButtonFromGdk(8), MouseButton::Right);  // a side button changes nothing either
}

// The backward, up and left forms of a gesture must give one action, and so must forward, down and
// right: GTK_SCROLL_STEP_LEFT is LineUp just as GTK_SCROLL_STEP_UP is.
TEST(GridKeyMap, VerticalScrollBarGestures) {
  const struct {
    GtkScrollType scroll;
    // Empty means that no scroll action may result, which differs from every ScrollAction value.
    std::optional<ScrollAction> action;
  } cases[] = {
      // No gesture: nothing.
      {GTK_SCROLL_NONE, std::nullopt},
      // Arrows, trough, ends and thumb, in every direction GTK+ names them.
      {GTK_SCROLL_STEP_BACKWARD, ScrollAction::LineUp},
      {GTK_SCROLL_STEP_UP, ScrollAction::LineUp},
      {GTK_SCROLL_STEP_LEFT, ScrollAction::LineUp},
      {GTK_SCROLL_STEP_FORWARD, ScrollAction::LineDown},
      {GTK_SCROLL_STEP_DOWN, ScrollAction::LineDown},
      {GTK_SCROLL_STEP_RIGHT, ScrollAction::LineDown},
      {GTK_SCROLL_PAGE_BACKWARD, ScrollAction::PageUp},
      {GTK_SCROLL_PAGE_UP, ScrollAction::PageUp},
      {GTK_SCROLL_PAGE_LEFT, ScrollAction::PageUp},
      {GTK_SCROLL_PAGE_FORWARD, ScrollAction::PageDown},
      {GTK_SCROLL_PAGE_DOWN, ScrollAction::PageDown},
      {GTK_SCROLL_PAGE_RIGHT, ScrollAction::PageDown},
      {GTK_SCROLL_START, ScrollAction::Top},
      {GTK_SCROLL_END, ScrollAction::Bottom},
      {GTK_SCROLL_JUMP, ScrollAction::Track},
  };
  // A failure prints the number of the GtkScrollType, and the remaining rows are still checked.
  for (const auto& c : cases) EXPECT_EQ(ScrollActionFromGtk(c.scroll), c.action) << c.scroll;
}

}  // namespace
