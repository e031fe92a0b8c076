/*
 * Passes an error caught during event delivery to the application object, or ends the program when
 * there is none or it declines exceptions.
 */
#include "toolkit/EventDelivery.h"

#include <exception>

#include "toolkit/Application.h"

void ReportEventError(TComponent* sender, void* delivery_address) noexcept {
  void* address = LastFaultAddress() != nullptr ? LastFaultAddress() : delivery_address;
  // Cleared once read, so a later error without a fault reports its own delivery address.
  ClearLastFaultAddress();
  if (Application == nullptr) std::terminate();
  if (!Application->CaptureExceptions()) std::terminate();  // to the handler of last resort
  Application->HandleException(sender, address);
}
