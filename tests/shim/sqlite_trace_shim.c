/* A stand-in client library for tests: it forwards every entry point the
 * driver calls to the real engine (libsqlite3.so.0), records the calls, and
 * can be told to fail some of them. Tests load it through the connection's
 * LibraryLocation and steer it through the shim_* functions, which they
 * look up with dlsym on the same file.
 *
 * Built twice: as is, and with SHIM_WITHOUT_COLUMN_DECLTYPE, which leaves
 * out one entry point to stand for an incomplete library. */
#include <dlfcn.h>
#include <sqlite3.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

static struct {
  void* handle;
  int (*open)(const char*, sqlite3**);
  int (*exec)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**);
  void (*free)(void*);
  int (*prepare)(sqlite3*, const char*, int, sqlite3_stmt**, const char**);
  int (*step)(sqlite3_stmt*);
  int (*column_count)(sqlite3_stmt*);
  const char* (*column_name)(sqlite3_stmt*, int);
  const char* (*column_decltype)(sqlite3_stmt*, int);
  const unsigned char* (*column_text)(sqlite3_stmt*, int);
  int (*column_bytes)(sqlite3_stmt*, int);
  int (*column_type)(sqlite3_stmt*, int);
  int (*finalize)(sqlite3_stmt*);
  int (*close)(sqlite3*);
  const char* (*sql)(sqlite3_stmt*);
} real;

/* The record: one line per open, exec, free, prepare, step, finalize and
 * close, in call order; every forwarded call is counted. */
static char* log_text;
static size_t log_length, log_capacity;
static long call_count;

/* Faults. */
static int fail_open;
static char* fail_prepare_sql;
static int fail_prepare_code;
static char* fail_step_sql;
static long fail_step_number;
static int fail_step_code;

/* The text of one column of statements of one text: none (as when the
 * engine runs out of memory making it), or one that runs into memory that
 * may not be read (as a faulty library might hand over). */
static char* text_fault_sql;
static int text_fault_column;
static const unsigned char* text_fault_value;
static char* unreadable_page; /* after a readable page of 'x' without a zero byte */

/* Steps taken per statement, for the step fault. */
#define MAX_TRACKED 64
static struct {
  sqlite3_stmt* stmt;
  long steps;
} tracked[MAX_TRACKED];

static void load_real(void) {
  if (real.handle != NULL) return;
  real.handle = dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (real.handle == NULL) {
    fprintf(stderr, "sqlite_trace_shim: %s\n", dlerror());
    abort();
  }
#define RESOLVE(field, name) *(void**)&real.field = dlsym(real.handle, name)
  RESOLVE(open, "sqlite3_open");
  RESOLVE(exec, "sqlite3_exec");
  RESOLVE(free, "sqlite3_free");
  RESOLVE(prepare, "sqlite3_prepare");
  RESOLVE(step, "sqlite3_step");
  RESOLVE(column_count, "sqlite3_column_count");
  RESOLVE(column_name, "sqlite3_column_name");
  RESOLVE(column_decltype, "sqlite3_column_decltype");
  RESOLVE(column_text, "sqlite3_column_text");
  RESOLVE(column_bytes, "sqlite3_column_bytes");
  RESOLVE(column_type, "sqlite3_column_type");
  RESOLVE(finalize, "sqlite3_finalize");
  RESOLVE(close, "sqlite3_close");
  RESOLVE(sql, "sqlite3_sql");
#undef RESOLVE
}

static void record(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(line, sizeof line - 1, format, args);
  va_end(args);
  if (n < 0) return;
  if ((size_t)n > sizeof line - 2) n = sizeof line - 2;
  line[n++] = '\n';
  line[n] = '\0';
  if (log_length + n + 1 > log_capacity) {
    size_t capacity = log_capacity ? log_capacity * 2 : 4096;
    while (capacity < log_length + n + 1) capacity *= 2;
    char* grown = realloc(log_text, capacity);
    if (grown == NULL) abort();
    log_text = grown;
    log_capacity = capacity;
  }
  memcpy(log_text + log_length, line, (size_t)n + 1);
  log_length += (size_t)n;
}

static void enter(void) {
  load_real();
  ++call_count;
}

static const char* text_of(sqlite3_stmt* stmt) {
  const char* text = stmt != NULL ? real.sql(stmt) : NULL;
  return text != NULL ? text : "(null)";
}

static long* steps_of(sqlite3_stmt* stmt) {
  for (int i = 0; i < MAX_TRACKED; ++i)
    if (tracked[i].stmt == stmt) return &tracked[i].steps;
  for (int i = 0; i < MAX_TRACKED; ++i)
    if (tracked[i].stmt == NULL) {
      tracked[i].stmt = stmt;
      tracked[i].steps = 0;
      return &tracked[i].steps;
    }
  abort();
}

static void forget(sqlite3_stmt* stmt) {
  for (int i = 0; i < MAX_TRACKED; ++i)
    if (tracked[i].stmt == stmt) tracked[i].stmt = NULL;
}

static char* copy_or_null(const char* text) {
  return text != NULL ? strdup(text) : NULL;
}

/* ---- control ---- */

EXPORT void shim_reset(void) {
  free(log_text);
  log_text = NULL;
  log_length = log_capacity = 0;
  call_count = 0;
  fail_open = 0;
  free(fail_prepare_sql);
  fail_prepare_sql = NULL;
  free(fail_step_sql);
  fail_step_sql = NULL;
  free(text_fault_sql);
  text_fault_sql = NULL;
}

EXPORT const char* shim_log(void) {
  return log_text != NULL ? log_text : "";
}

EXPORT long shim_call_count(void) {
  return call_count;
}

/* sqlite3_open gives no handle (and SQLITE_NOMEM), as when memory runs out. */
EXPORT void shim_fail_open(int on) {
  fail_open = on;
}

/* sqlite3_prepare of exactly `sql` returns `code` without a statement. */
EXPORT void shim_fail_prepare(const char* sql, int code) {
  free(fail_prepare_sql);
  fail_prepare_sql = copy_or_null(sql);
  fail_prepare_code = code;
}

/* Step number `number` (from 1) of each statement of text `sql` returns
 * `code` instead of running. */
EXPORT void shim_fail_step(const char* sql, long number, int code) {
  free(fail_step_sql);
  fail_step_sql = copy_or_null(sql);
  fail_step_number = number;
  fail_step_code = code;
}

static void set_text_fault(const char* sql, int column, const unsigned char* value) {
  free(text_fault_sql);
  text_fault_sql = copy_or_null(sql);
  text_fault_column = column;
  text_fault_value = value;
}

/* sqlite3_column_text of column `column` of each statement of text `sql`
 * returns NULL, whatever the value. */
EXPORT void shim_fail_text(const char* sql, int column) {
  set_text_fault(sql, column, NULL);
}

/* sqlite3_column_text of column `column` of each statement of text `sql`
 * returns `readable` bytes of 'x' (0: none) that run on into memory that may
 * not be read. */
EXPORT void shim_unreadable_text(const char* sql, int column, int readable) {
  if (unreadable_page == NULL) {
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    char* pages = mmap(NULL, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) abort();
    memset(pages, 'x', page);
    if (mprotect(pages + page, page, PROT_NONE) != 0) abort();
    unreadable_page = pages + page;
  }
  set_text_fault(sql, column, (const unsigned char*)(unreadable_page - readable));
}

/* ---- the engine's entry points ---- */

EXPORT int sqlite3_open(const char* filename, sqlite3** db) {
  enter();
  record("open %s", filename);
  if (fail_open) {
    *db = NULL;
    return SQLITE_NOMEM;
  }
  return real.open(filename, db);
}

EXPORT int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**),
                        void* arg, char** errmsg) {
  enter();
  record("exec %s", sql);
  return real.exec(db, sql, callback, arg, errmsg);
}

EXPORT void sqlite3_free(void* p) {
  enter();
  record("free");
  real.free(p);
}

EXPORT int sqlite3_prepare(sqlite3* db, const char* sql, int length, sqlite3_stmt** stmt,
                           const char** tail) {
  enter();
  record("prepare %s", sql);
  if (fail_prepare_sql != NULL && strcmp(sql, fail_prepare_sql) == 0) {
    *stmt = NULL;
    return fail_prepare_code;
  }
  int rc = real.prepare(db, sql, length, stmt, tail);
  if (rc == SQLITE_OK && *stmt != NULL) *steps_of(*stmt) = 0;
  return rc;
}

EXPORT int sqlite3_step(sqlite3_stmt* stmt) {
  enter();
  const char* sql = text_of(stmt);
  long number = ++*steps_of(stmt);
  int rc;
  if (fail_step_sql != NULL && strcmp(sql, fail_step_sql) == 0 && number == fail_step_number)
    rc = fail_step_code;
  else
    rc = real.step(stmt);
  record("step %s -> %d", sql, rc);
  return rc;
}

EXPORT int sqlite3_column_count(sqlite3_stmt* stmt) {
  enter();
  return real.column_count(stmt);
}

EXPORT const char* sqlite3_column_name(sqlite3_stmt* stmt, int i) {
  enter();
  return real.column_name(stmt, i);
}

#ifndef SHIM_WITHOUT_COLUMN_DECLTYPE
EXPORT const char* sqlite3_column_decltype(sqlite3_stmt* stmt, int i) {
  enter();
  return real.column_decltype(stmt, i);
}
#endif

EXPORT const unsigned char* sqlite3_column_text(sqlite3_stmt* stmt, int i) {
  enter();
  if (text_fault_sql != NULL && i == text_fault_column &&
      strcmp(text_of(stmt), text_fault_sql) == 0)
    return text_fault_value;
  return real.column_text(stmt, i);
}

EXPORT int sqlite3_column_bytes(sqlite3_stmt* stmt, int i) {
  enter();
  return real.column_bytes(stmt, i);
}

EXPORT int sqlite3_column_type(sqlite3_stmt* stmt, int i) {
  enter();
  return real.column_type(stmt, i);
}

EXPORT int sqlite3_finalize(sqlite3_stmt* stmt) {
  enter();
  record("finalize %s", text_of(stmt));
  forget(stmt);
  return real.finalize(stmt);
}

EXPORT int sqlite3_close(sqlite3* db) {
  enter();
  int rc = real.close(db);
  record("close -> %d", rc);
  return rc;
}
