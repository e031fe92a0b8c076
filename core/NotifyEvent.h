// The type of a component's event handler, such as a button's OnClick: the
// component that raised the event is the sender.
#pragma once

#include <functional>

class TComponent;

using TNotifyEvent = std::function<void(TComponent* sender)>;
