#include "data/ZConnection.h"

#include <algorithm>

#include "core/Exceptions.h"
#include "data/SqliteErrors.h"

namespace {

bool IsSqliteProtocol(const std::string& protocol) {
  return protocol == "sqlite" || protocol == "sqlite-3";
}

}  // namespace

TZConnection::TZConnection(TComponent* owner) : TComponent(owner) {}

TZConnection::~TZConnection() {
  BeginDestroy();
  Disconnect();
  // Clients owned elsewhere must not keep a dangling reference.
  std::vector<TZConnectionClient*> clients;
  clients.swap(clients_);
  for (TZConnectionClient* client : clients) client->ConnectionDestroyed();
}

std::string TZConnection::ClientCharacterSet() const {
  return client_codepage_.empty() ? "UTF-8" : client_codepage_;
}

void TZConnection::Connect() {
  if (Connected()) return;
  if (!IsSqliteProtocol(protocol_))
    throw Exception("No database driver serves the protocol \"" + protocol_ + "\".");

  const SqliteApi& api = SqliteLibrary::Load(SqliteLibrary::CandidateNames(library_location_));

  sqlite3* handle = nullptr;
  int rc = api.open(database_.c_str(), &handle);
  if (handle == nullptr) throw SqliteError(SQLITE_ERROR);
  // A file that cannot be opened or created: the engine hands back a handle
  // on which every statement would only report misuse, so its own code
  // ("unable to open database file") is the one worth showing.
  if (rc != SQLITE_OK) {
    api.close(handle);
    throw SqliteError(rc);
  }
  api_ = &api;
  handle_ = handle;

  ExecOrClose("PRAGMA encoding = '" + ClientCharacterSet() + "'");
  ExecOrClose("PRAGMA show_datatypes = ON");
  if (isolation_ != tiNone) ExecOrClose("BEGIN TRANSACTION");
}

void TZConnection::ExecOrClose(const std::string& sql) {
  char* engine_message = nullptr;
  int rc = api_->exec(handle_, sql.c_str(), nullptr, nullptr, &engine_message);
  if (rc == SQLITE_OK) {
    if (engine_message != nullptr) api_->free(engine_message);
    return;
  }
  EZSQLException error =
      engine_message != nullptr ? SqliteError(rc, engine_message) : SqliteError(rc);
  if (engine_message != nullptr) api_->free(engine_message);
  api_->close(handle_);
  handle_ = nullptr;
  throw error;
}

void TZConnection::Disconnect() {
  if (!Connected()) return;
  // A copy: a client may unregister while it closes.
  std::vector<TZConnectionClient*> clients = clients_;
  for (TZConnectionClient* client : clients) client->ConnectionClosing();
  api_->close(handle_);
  handle_ = nullptr;
  descriptions_.clear();
}

const TableDescription* TZConnection::KeptDescription(const std::string& key) const {
  auto it = descriptions_.find(key);
  return it == descriptions_.end() ? nullptr : &it->second;
}

void TZConnection::KeepDescription(const std::string& key, TableDescription description) {
  descriptions_[key] = std::move(description);
}

void TZConnection::AddClient(TZConnectionClient* client) {
  if (std::find(clients_.begin(), clients_.end(), client) == clients_.end())
    clients_.push_back(client);
}

void TZConnection::RemoveClient(TZConnectionClient* client) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}
