#include "core/DiagnosticLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// What a dropped error leaves on standard output: the program's own error
// by its class and message, a foreign one in the program's terms with its
// own words under them, as a report gives them.
TEST(DiagnosticLines, ADroppedErrorIsWrittenAsAReportWritesIt) {
  const struct {
    std::function<void()> raise;
    const char* record;
  } cases[] = {
      {[] { throw EDatabaseError("ZReadOnlyQuery1 : Dataset is read-only."); },
       "An error was dropped while closing:\n"
       "  Sender=EDatabaseError\n"
       "  Exception=ZReadOnlyQuery1 : Dataset is read-only.\n"},
      {[] { throw std::runtime_error("disk on fire"); },
       "An error was dropped while closing:\n"
       "  Sender=Exception\n"
       "  Exception=Internal error\n"
       "  Cause=std::runtime_error: disk on fire\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    try {
      c.raise();
    } catch (...) {
      LogDroppedError("closing");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.record);
  }
}

}  // namespace
