#include "toolkit/FaultSignals.h"

#include <signal.h>
#include <ucontext.h>

#include "core/Exceptions.h"

namespace {
thread_local int conversion_depth = 0;
thread_local void* last_fault_address = nullptr;

void* FaultingInstruction(void* context) {
#if defined(__x86_64__)
  return reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
  (void)context;
  return nullptr;
#endif
}

void RestoreDefaultAndReturn(int signal_number) {
  // Returning re-executes the faulting instruction, which now takes the
  // default action (a core dump), as an unguarded fault should.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

void OnFault(int signal_number, siginfo_t* info, void* context) {
  const bool division =
      signal_number == SIGFPE && (info->si_code == FPE_INTDIV || info->si_code == FPE_INTOVF);
  if (conversion_depth == 0 || (signal_number == SIGFPE && !division)) {
    RestoreDefaultAndReturn(signal_number);
    return;
  }
  last_fault_address = FaultingInstruction(context);
  // SA_NODEFER keeps the signal unblocked after the throw leaves the handler.
  throw Exception(division ? "Division by zero" : "Access violation");
}
}  // namespace

void InstallFaultHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_sigaction = &OnFault;
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);
  sigaction(SIGBUS, &action, nullptr);
  sigaction(SIGFPE, &action, nullptr);
}

void* LastFaultAddress() {
  return last_fault_address;
}
void ClearLastFaultAddress() {
  last_fault_address = nullptr;
}

FaultConversionScope::FaultConversionScope() {
  ++conversion_depth;
}
FaultConversionScope::~FaultConversionScope() {
  --conversion_depth;
}
