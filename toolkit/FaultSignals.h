// Processor faults (invalid memory access, integer division by zero) inside
// a guarded event delivery become ordinary errors: the signal handler throws
// "Access violation" / "Division by zero" from the faulting instruction.
// That throw is defined only for code built with -fnon-call-exceptions,
// which pv_toolkit passes on to every target linking it. Outside a guarded
// delivery a fault keeps its default action.
#pragma once

// Installs the SIGSEGV, SIGBUS and SIGFPE handlers (idempotent).
void InstallFaultHandlers();

// Code address of the most recent converted fault, or nullptr.
void* LastFaultAddress();
void ClearLastFaultAddress();

// While one exists on the thread, faults are converted.
class FaultConversionScope {
 public:
  FaultConversionScope();
  ~FaultConversionScope();
  FaultConversionScope(const FaultConversionScope&) = delete;
  FaultConversionScope& operator=(const FaultConversionScope&) = delete;
};
