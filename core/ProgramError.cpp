#include "core/ProgramError.h"

ClassifiedError ClassifyError(const std::exception_ptr& error) {
  try {
    OutOfMemoryAsError([&] { std::rethrow_exception(error); });
  } catch (const Exception& e) {
    return {std::current_exception(), e.ClassName(), e.Message(),
            dynamic_cast<const EAbort*>(&e) != nullptr};
  } catch (...) {
  }
  const Exception internal("Internal error");
  return {std::make_exception_ptr(internal), internal.ClassName(), internal.Message(), false};
}
