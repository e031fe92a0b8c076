#include "core/ProgramError.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define PV_HAVE_CXXABI 1
#endif

namespace {

// The C++ type of the error being handled, as the source writes it where
// the compiler's library can say so (call from a catch block).
std::string CurrentErrorType() {
#ifdef PV_HAVE_CXXABI
  if (const std::type_info* type = abi::__cxa_current_exception_type()) {
    int status = -1;
    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable != nullptr ? readable.get() : type->name();
  }
#endif
  return "an error of unknown type";
}

// The foreign error being handled in words: its type, and its text when it
// has one (call from a catch block).
std::string CurrentErrorCause() {
  std::string cause = CurrentErrorType();
  try {
    throw;
  } catch (const std::exception& e) {
    cause += ": ";
    cause += e.what();
  } catch (...) {
  }
  return cause;
}

}  // namespace

ClassifiedError ClassifyError(const std::exception_ptr& error) {
  std::string cause;
  try {
    OutOfMemoryAsError([&] { std::rethrow_exception(error); });
  } catch (const Exception& e) {
    return {std::current_exception(),
            e.ClassName(),
            e.Message(),
            dynamic_cast<const EAbort*>(&e) != nullptr,
            {}};
  } catch (...) {
    cause = CurrentErrorCause();
  }
  const Exception internal("Internal error");
  return {std::make_exception_ptr(internal), internal.ClassName(), internal.Message(), false,
          std::move(cause)};
}
