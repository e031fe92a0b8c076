#include "data/ZConnection.h"

#include <algorithm>

#include "core/Exceptions.h"
#include "data/FileNameCheck.h"
#include "data/SqliteErrors.h"
#include "data/TableDescriptionBuilder.h"
#include "data/TableDescriptionReader.h"

namespace {

bool IsSqliteProtocol(const std::string& protocol) {
  return protocol == "sqlite" || protocol == "sqlite-3";
}

// Runs one connect-time statement; throws the engine error, with the
// engine's message when it gave one.
void Exec(const SqliteApi& api, sqlite3* db, const std::string& sql) {
  char* text = nullptr;
  const int rc = api.exec(db, sql.c_str(), nullptr, nullptr, &text);
  const SqliteMessage message(text, SqliteMessageFreer{&api});
  if (rc == SQLITE_OK) return;
  throw message != nullptr ? SqliteError(rc, message.get()) : SqliteError(rc);
}

}  // namespace

TZConnection::TZConnection(TComponent* owner) : TComponent(owner) {}

TZConnection::~TZConnection() {
  // A connection on the stack is not freed with delete.
  BeginDestroy();
}

void TZConnection::DetachClients() {
  Disconnect();
  clients_.TakeAll().ForEach([](TZConnectionClient* client) { client->ConnectionDestroyed(); });
}

std::string TZConnection::ClientCharacterSet() const {
  return client_codepage_.empty() ? "UTF-8" : client_codepage_;
}

void TZConnection::Connect() {
  if (Connected()) return;
  if (!IsSqliteProtocol(protocol_))
    throw Exception("No database driver serves the protocol \"" + protocol_ + "\".");

  const SqliteApi& api = SqliteLibrary::Load(SqliteLibrary::CandidateNames(library_location_));

  // Refused with the error the engine gives for a name it cannot open as a
  // database (a folder, a socket), before the engine could block on it.
  if (NamesNeitherFileNorFolder(database_)) throw SqliteError(SQLITE_CANTOPEN);

  sqlite3* opened = nullptr;
  const int rc = api.open(database_.c_str(), &opened);
  SqliteDatabase handle(opened, SqliteDatabaseCloser{&api});
  if (handle == nullptr) throw SqliteError(SQLITE_ERROR);
  // A file that cannot be opened or created: the engine hands back a handle
  // on which every statement would only report misuse, so its own code
  // ("unable to open database file") is the one worth showing.
  if (rc != SQLITE_OK) throw SqliteError(rc);

  // The handle becomes the connection's only when every connect-time
  // statement has run; a failing one closes it on the way out.
  Exec(api, handle.get(), "PRAGMA encoding = '" + ClientCharacterSet() + "'");
  Exec(api, handle.get(), "PRAGMA show_datatypes = ON");
  handle_ = std::move(handle);
}

void TZConnection::Disconnect() {
  if (!Connected()) return;
  // A client may unregister while it closes.
  clients_.ForEach([](TZConnectionClient* client) { client->ConnectionClosing(); });
  handle_.reset();
  descriptions_.clear();
}

const TableDescription* TZConnection::KeptDescription(const std::string& key) const {
  auto it = descriptions_.find(key);
  return it == descriptions_.end() ? nullptr : &it->second;
}

const TableDescription& TZConnection::Describe(const TZTableRef& table) {
  static const TableDescription kNone;
  if (!use_metadata_) return kNone;
  const std::string key = TableDescriptionKey(table.catalog, table.schema, table.table);
  if (const TableDescription* kept = KeptDescription(key)) return *kept;
  TableDescription read = ReadTableDescription(Api(), Handle(), table.schema, table.table);
  return descriptions_.insert_or_assign(key, std::move(read)).first->second;
}

const SqliteApi& TZConnection::Api() const {
  const SqliteApi* api = handle_.get_deleter().api;
  if (api == nullptr)
    throw EDatabaseError(Name() + " : The connection has not connected yet; connect first.");
  return *api;
}

void TZConnection::AddClient(TZConnectionClient* client) {
  clients_.Add(client);
}

void TZConnection::RemoveClient(TZConnectionClient* client) {
  clients_.Remove(client);
}
