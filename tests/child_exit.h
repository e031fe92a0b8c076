#pragma once

#include <cstdlib>

#ifdef PV_COVERAGE
extern "C" void __gcov_dump(void);
#endif

namespace testsupport {

// Ends a test's child process at once, as std::_Exit does. A coverage build
// (scripts/coverage.sh) first writes the child's counts, which _Exit would
// drop: the code the child ran would look untested.
[[noreturn]] inline void ChildExit(int status) {
#ifdef PV_COVERAGE
  __gcov_dump();
#endif
  std::_Exit(status);
}

}  // namespace testsupport
