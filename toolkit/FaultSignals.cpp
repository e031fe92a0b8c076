#include "toolkit/FaultSignals.h"

#include <signal.h>
#include <ucontext.h>

#include <cstdint>

#include "core/Exceptions.h"

namespace {
thread_local int conversion_depth = 0;
thread_local void* last_fault_address = nullptr;

// The program counter the kernel saved for the fault, in each
// architecture's own register record; nullptr where none is known here.
void* FaultingInstruction(void* context) {
  const mcontext_t& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
  uintptr_t pc = 0;
#if defined(__x86_64__)
  pc = static_cast<uintptr_t>(machine.gregs[REG_RIP]);
#elif defined(__i386__)
  pc = static_cast<uintptr_t>(machine.gregs[REG_EIP]);
#elif defined(__aarch64__)
  pc = static_cast<uintptr_t>(machine.pc);
#elif defined(__arm__)
  pc = static_cast<uintptr_t>(machine.arm_pc);
#elif defined(__powerpc64__)
  pc = static_cast<uintptr_t>(machine.gp_regs[32]);  // the next instruction address, NIP
#elif defined(__s390x__)
  pc = static_cast<uintptr_t>(machine.psw.addr);
#elif defined(__mips__)
  pc = static_cast<uintptr_t>(machine.pc);
#elif defined(__riscv)
  pc = static_cast<uintptr_t>(machine.__gregs[REG_PC]);
#else
  (void)machine;
#endif
  return reinterpret_cast<void*>(pc);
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
