// Guarded event delivery. Every GTK signal callback of the toolkit runs the
// component's work through DeliverEvent: an error escaping the work (and a
// processor fault inside it) is caught right here and handed to the
// application object's HandleException; delivery of further events goes on.
// Errors must never cross GTK's C frames, so no callback may skip this.
#pragma once

#include "core/Component.h"
#include "toolkit/FaultSignals.h"

// Reports the error being handled (call only from a catch block).
void ReportEventError(TComponent* sender, void* delivery_address) noexcept;

template <class Work>
void DeliverEvent(TComponent* sender, Work&& work) noexcept {
  try {
    FaultConversionScope faults;
    work();
  } catch (...) {
    ReportEventError(sender, __builtin_return_address(0));
  }
}
