// Helpers for the engine-side tests: temporary folders, database files made
// with the real engine (loaded here on its own, so that the driver's loader
// stays untouched), and the trace shim's controls.
#pragma once

#include <dlfcn.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/Exceptions.h"

namespace testsupport {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pv-data-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// Changes the working directory for the life of the object.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const fs::path& dir) : previous_(fs::current_path()) {
    fs::current_path(dir);
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  fs::path previous_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The real engine for making fixtures: one dlopen of its own.
struct Engine {
  decltype(&::sqlite3_open) open;
  decltype(&::sqlite3_exec) exec;
  decltype(&::sqlite3_free) free;
  decltype(&::sqlite3_close) close;

  static const Engine& Get() {
    static const Engine engine = [] {
      void* handle = dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_LOCAL);
      if (handle == nullptr) throw std::runtime_error(dlerror());
      Engine e{};
      *reinterpret_cast<void**>(&e.open) = dlsym(handle, "sqlite3_open");
      *reinterpret_cast<void**>(&e.exec) = dlsym(handle, "sqlite3_exec");
      *reinterpret_cast<void**>(&e.free) = dlsym(handle, "sqlite3_free");
      *reinterpret_cast<void**>(&e.close) = dlsym(handle, "sqlite3_close");
      return e;
    }();
    return engine;
  }
};

// An open database handle of the fixture engine; runs statements, throws
// on errors.
class Database {
 public:
  explicit Database(const std::string& path) {
    if (Engine::Get().open(path.c_str(), &db_) != SQLITE_OK) {
      Engine::Get().close(db_);
      throw std::runtime_error("cannot open " + path);
    }
  }
  ~Database() { Engine::Get().close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Exec(const std::string& sql) {
    char* message = nullptr;
    if (Engine::Get().exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      std::string text = message != nullptr ? message : "?";
      Engine::Get().free(message);
      throw std::runtime_error("fixture statement failed: " + text + " in " + sql);
    }
  }

 private:
  sqlite3* db_ = nullptr;
};

// Makes (or extends) a database file with the given statements.
inline void MakeDatabase(const std::string& path, const std::string& sql) {
  Database db(path);
  db.Exec(sql);
}

// The trace shim's controls, looked up in the shim file that the driver
// loads through LibraryLocation (the loader hands back the same library).
struct Shim {
  void (*reset)();
  const char* (*log)();
  long (*call_count)();
  void (*fail_open)(int);
  void (*fail_prepare)(const char*, int);
  void (*fail_step)(const char*, long, int);
  void (*fail_text)(const char*, int);
  void (*unreadable_text)(const char*, int, int);

  static const Shim& Get(const char* path) {
    static const Shim shim = [path] {
      void* handle = dlopen(path, RTLD_LAZY | RTLD_LOCAL);
      if (handle == nullptr) throw std::runtime_error(dlerror());
      Shim s{};
      *reinterpret_cast<void**>(&s.reset) = dlsym(handle, "shim_reset");
      *reinterpret_cast<void**>(&s.log) = dlsym(handle, "shim_log");
      *reinterpret_cast<void**>(&s.call_count) = dlsym(handle, "shim_call_count");
      *reinterpret_cast<void**>(&s.fail_open) = dlsym(handle, "shim_fail_open");
      *reinterpret_cast<void**>(&s.fail_prepare) = dlsym(handle, "shim_fail_prepare");
      *reinterpret_cast<void**>(&s.fail_step) = dlsym(handle, "shim_fail_step");
      *reinterpret_cast<void**>(&s.fail_text) = dlsym(handle, "shim_fail_text");
      *reinterpret_cast<void**>(&s.unreadable_text) = dlsym(handle, "shim_unreadable_text");
      return s;
    }();
    return shim;
  }
};

// Runs `action`, which must throw an error of class E, and hands that error
// to `check`; a test failure when nothing or something else is thrown.
template <typename E = Exception, typename Action, typename Check>
void ExpectError(Action action, Check check) {
  try {
    action();
  } catch (const E& e) {
    check(e);
    return;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "unexpected error: " << e.what();
    return;
  }
  ADD_FAILURE() << "no error";
}

// Runs `action`, which must throw an error of class E; returns its message
// and class name ("" and a test failure when nothing or something else is
// thrown).
template <typename E = Exception, typename Action>
std::string ErrorOf(Action action, std::string* class_name = nullptr) {
  std::string message;
  ExpectError<E>(action, [&](const E& e) {
    if (class_name != nullptr) *class_name = e.ClassName();
    message = e.Message();
  });
  return message;
}

}  // namespace testsupport
