#include "grid/GridKeyCommands.h"

namespace {

GridKeyCommand StepBy(ScrollAction step) {
  return {GridCommand::Step, step};
}

}  // namespace

GridKeyCommand CommandOfKey(GridKey key, KeyModifiers modifiers) {
  switch (key) {
    case GridKey::Up:
      return StepBy(ScrollAction::LineUp);
    case GridKey::Down:
      return StepBy(ScrollAction::LineDown);
    case GridKey::PageUp:
      return StepBy(ScrollAction::PageUp);
    case GridKey::PageDown:
      return StepBy(ScrollAction::PageDown);
    case GridKey::Home:
      return modifiers.ctrl ? StepBy(ScrollAction::Top) : GridKeyCommand{GridCommand::FirstColumn};
    case GridKey::End:
      return modifiers.ctrl ? StepBy(ScrollAction::Bottom)
                            : GridKeyCommand{GridCommand::LastColumn};
    case GridKey::Left:
      return {GridCommand::PreviousColumn};
    case GridKey::Right:
      return {GridCommand::NextColumn};
    case GridKey::Tab:
      return {modifiers.shift ? GridCommand::PreviousCell : GridCommand::NextCell};
    case GridKey::Enter:
    case GridKey::F2:
      return {GridCommand::OpenEditor};
    case GridKey::Other:
      return {GridCommand::PassOn};
    // Typing, Backspace, Insert, Delete (also with Ctrl), Space on a check
    // box, Escape and the clipboard keys change nothing: the set is never
    // edited, and nothing is said about it.
    case GridKey::Escape:
    case GridKey::Insert:
    case GridKey::Delete:
    case GridKey::Space:
    case GridKey::Backspace:
    case GridKey::Character:
      return {GridCommand::Ignore};
  }
  return {GridCommand::Ignore};
}
