#include "data/SqliteLibrary.h"

#include <dlfcn.h>

#include <iterator>
#include <string_view>
#include <vector>

#include "core/DiagnosticLines.h"
#include "core/Exceptions.h"

namespace {

// Set once by the first successful load; the library handle is never closed.
SqliteApi g_api;
bool g_loaded = false;

// The loader's reason for its last failure.
std::string LoaderReason() {
  const char* reason = dlerror();
  return reason != nullptr ? reason : "no reason given";
}

template <typename Fn>
bool Resolve(void* handle, const char* symbol, Fn& slot, std::string& missing,
             std::string& reason) {
  slot = reinterpret_cast<Fn>(dlsym(handle, symbol));
  if (slot == nullptr && missing.empty()) {
    missing = symbol;
    reason = LoaderReason();
  }
  return slot != nullptr;
}

// Looks up every entry point; on failure names the first one missing, and
// gives the loader's reason.
bool ResolveAll(void* handle, SqliteApi& api, std::string& missing, std::string& reason) {
  bool ok = true;
  ok &= Resolve(handle, "sqlite3_open", api.open, missing, reason);
  ok &= Resolve(handle, "sqlite3_exec", api.exec, missing, reason);
  ok &= Resolve(handle, "sqlite3_free", api.free, missing, reason);
  ok &= Resolve(handle, "sqlite3_prepare", api.prepare, missing, reason);
  ok &= Resolve(handle, "sqlite3_step", api.step, missing, reason);
  ok &= Resolve(handle, "sqlite3_column_count", api.column_count, missing, reason);
  ok &= Resolve(handle, "sqlite3_column_name", api.column_name, missing, reason);
  ok &= Resolve(handle, "sqlite3_column_decltype", api.column_decltype, missing, reason);
  ok &= Resolve(handle, "sqlite3_column_text", api.column_text, missing, reason);
  ok &= Resolve(handle, "sqlite3_column_bytes", api.column_bytes, missing, reason);
  ok &= Resolve(handle, "sqlite3_column_type", api.column_type, missing, reason);
  ok &= Resolve(handle, "sqlite3_finalize", api.finalize, missing, reason);
  ok &= Resolve(handle, "sqlite3_close", api.close, missing, reason);
  return ok;
}

std::string Join(const std::vector<std::string>& names, std::string_view separator) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += separator;
    joined += name;
  }
  return joined;
}

}  // namespace

const SqliteApi* SqliteLibrary::Loaded() {
  return g_loaded ? &g_api : nullptr;
}

std::vector<std::string> SqliteLibrary::CandidateNames(const std::string& location) {
  if (!location.empty()) return {location};
  return {std::begin(kDefaultNames), std::end(kDefaultNames)};
}

const SqliteApi& SqliteLibrary::Load(const std::vector<std::string>& names) {
  if (g_loaded) return g_api;

  // A library without every entry point would fail later at a call through
  // a null pointer; it counts as not loadable, and the message says why.
  std::vector<std::string> incomplete;
  std::vector<std::string> reasons;
  for (const std::string& name : names) {
    void* handle = dlopen(name.c_str(), RTLD_LAZY);
    if (handle == nullptr) {
      reasons.push_back(LoaderReason());
      continue;
    }
    SqliteApi api;
    std::string missing, reason;
    if (ResolveAll(handle, api, missing, reason)) {
      g_api = api;
      g_loaded = true;
      return g_api;
    }
    dlclose(handle);
    incomplete.push_back(name + " lacks the entry point " + missing);
    reasons.push_back(std::move(reason));
  }

  // The loader's own words stay out of the dialog, which has always said
  // only which names were tried; they go to the diagnostic, one line each.
  WriteDiagnosticLine("No client library could be loaded:");
  for (const std::string& reason : reasons) WriteDiagnosticLine("  Reason=" + reason);

  // Two lines joined by LF then CR, as the driver has always written them.
  static constexpr std::string_view kLineBreak = "\n\r";
  std::string message =
      "None of the dynamic libraries can be found or is not loadable: " + Join(names, ", ") + " !";
  message += kLineBreak;
  message += "Use TZConnection.LibraryLocation if the location is invalid.";
  if (!incomplete.empty()) {
    message += kLineBreak;
    message += Join(incomplete, std::string(kLineBreak));
  }
  throw Exception(message);
}
