#include "core/ProgramError.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

// An error of a library the program does not know, in a namespace of its own.
namespace vendor {
class DiskFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
}  // namespace vendor

namespace {

std::exception_ptr Raised(const std::function<void()>& raise) {
  try {
    raise();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

struct ClassifyCase {
  const char* what;
  std::function<void()> raise;
  const char* class_name;
  const char* message;
  bool is_abort;
  const char* cause;  // its first words (the library's text may go on)
};

TEST(ProgramError, ClassifiesEveryErrorInTheProgramsTerms) {
  const ClassifyCase cases[] = {
      // Foreign errors first: their C++ type and library text stay out of
      // the message and are kept as the cause.
      {"a failed allocation", [] { throw std::bad_alloc(); }, "EOutOfMemory", "Out of memory",
       false, ""},
      {"a container grown beyond any memory",
       [] { std::vector<int>().reserve(std::vector<int>().max_size() + 1); }, "EOutOfMemory",
       "Out of memory", false, ""},
      {"a library's own error", [] { (void)std::vector<int>().at(3); }, "Exception",
       "Internal error", false, "std::out_of_range: "},
      {"a foreign exception class", [] { throw vendor::DiskFault("sector 7 unreadable"); },
       "Exception", "Internal error", false, "vendor::DiskFault: sector 7 unreadable"},
      {"not an exception class at all", [] { throw 42; }, "Exception", "Internal error", false,
       "int"},
      // The program's own errors keep their class and text.
      {"the silent abort", [] { throw EAbort("stop"); }, "EAbort", "stop", true, ""},
      {"an abort's subclass is one too",
       [] {
         struct EMyAbort : EAbort {
           using EAbort::EAbort;
         };
         throw EMyAbort("quiet");
       },
       "EAbort", "quiet", true, ""},
      {"a data-set error", [] { throw EDatabaseError("Q : Dataset is read-only."); },
       "EDatabaseError", "Q : Dataset is read-only.", false, ""},
      {"the program's own out of memory", [] { throw EOutOfMemory(); }, "EOutOfMemory",
       "Out of memory", false, ""},
  };
  for (const ClassifyCase& c : cases) {
    const ClassifiedError classified = ClassifyError(Raised(c.raise));
    EXPECT_EQ(classified.class_name, c.class_name) << c.what;
    EXPECT_EQ(classified.message, c.message) << c.what;
    EXPECT_EQ(classified.is_abort, c.is_abort) << c.what;
    if (*c.cause == '\0')
      EXPECT_EQ(classified.cause, "") << c.what;
    else
      EXPECT_EQ(classified.cause.rfind(c.cause, 0), 0u) << c.what << ": " << classified.cause;
    // The error handed on is the program's own, with the same text.
    try {
      std::rethrow_exception(classified.error);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message) << c.what;
      EXPECT_STREQ(e.ClassName(), c.class_name) << c.what;
    } catch (...) {
      ADD_FAILURE() << c.what << ": not one of the program's errors";
    }
  }
}

TEST(ProgramError, TheProgramsOwnErrorIsHandedOnAsItWas) {
  const std::exception_ptr error = Raised([] { throw EResNotFound("TFORM1"); });
  EXPECT_EQ(ClassifyError(error).error, error);
}

TEST(ProgramError, OutOfMemoryAsErrorTranslatesOnlyRunningOutOfMemory) {
  EXPECT_THROW(OutOfMemoryAsError([] { throw std::bad_alloc(); }), EOutOfMemory);
  EXPECT_THROW(OutOfMemoryAsError([] { std::string().reserve(std::string().max_size() + 1); }),
               EOutOfMemory);
  EXPECT_THROW(OutOfMemoryAsError([] { (void)std::vector<int>().at(1); }), std::out_of_range);
  EXPECT_THROW(OutOfMemoryAsError([] { throw EDatabaseError("x"); }), EDatabaseError);
  EXPECT_EQ(OutOfMemoryAsError([] { return 7; }), 7);
}

}  // namespace
