// The connection to an SQLite 3 database: chooses the driver by protocol,
// loads the client library on demand, owns the database handle, and keeps
// the table descriptions read through it until it disconnects.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/ObserverList.h"
#include "data/SelectSchema.h"
#include "data/SqliteHandles.h"
#include "data/SqliteLibrary.h"
#include "data/TableDescription.h"

enum TZTransactIsolationLevel {
  tiNone,
  tiReadUncommitted,
  tiReadCommitted,
  tiRepeatableRead,
  tiSerializable,
};

// Components that run statements on a connection register themselves so
// that the connection can close them before its handle goes. A connection
// that goes away disconnects first, then says so: each client hears each
// once, and nothing else tells it.
class TZConnectionClient {
 public:
  // The handle is about to close: finalize every engine statement and close.
  // Errors are the client's to swallow.
  virtual void ConnectionClosing() noexcept = 0;
  // The connection is being destroyed (closed already, the client removed):
  // forget it.
  virtual void ConnectionDestroyed() noexcept = 0;

 protected:
  ~TZConnectionClient() = default;
};

class TZConnection : public TComponent {
 public:
  explicit TZConnection(TComponent* owner);
  // Disconnects first, so every client's statement is finalized before the
  // handle closes.
  ~TZConnection() override;

  const char* ClassName() const noexcept override { return "TZConnection"; }

  // Settings. They take effect at the next connect.
  const std::string& Protocol() const { return protocol_; }
  void SetProtocol(std::string v) { protocol_ = std::move(v); }
  // Handed to the engine byte for byte, so a relative path is relative to
  // the working directory at the moment of connecting.
  const std::string& Database() const { return database_; }
  void SetDatabase(std::string v) { database_ = std::move(v); }
  int Port() const { return port_; }
  void SetPort(int v) { port_ = v; }
  // Text columns never become wide-string fields: always false.
  bool UTF8StringsAsWideField() const { return false; }
  void SetUTF8StringsAsWideField(bool) {}
  bool PreprepareSQL() const { return preprepare_sql_; }
  void SetPreprepareSQL(bool v) { preprepare_sql_ = v; }
  const std::string& HostName() const { return host_name_; }
  void SetHostName(std::string v) { host_name_ = std::move(v); }
  const std::string& User() const { return user_; }
  void SetUser(std::string v) { user_ = std::move(v); }
  const std::string& Password() const { return password_; }
  void SetPassword(std::string v) { password_ = std::move(v); }
  const std::string& Catalog() const { return catalog_; }
  void SetCatalog(std::string v) { catalog_ = std::move(v); }
  // Empty means the driver's default character set, "UTF-8".
  const std::string& ClientCodepage() const { return client_codepage_; }
  void SetClientCodepage(std::string v) { client_codepage_ = std::move(v); }
  // When not empty, the one file name tried instead of the default names.
  const std::string& LibraryLocation() const { return library_location_; }
  void SetLibraryLocation(std::string v) { library_location_ = std::move(v); }
  const std::vector<std::string>& Properties() const { return properties_; }
  void SetProperties(std::vector<std::string> v) { properties_ = std::move(v); }
  bool AutoCommit() const { return auto_commit_; }
  void SetAutoCommit(bool v) { auto_commit_ = v; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool v) { read_only_ = v; }
  TZTransactIsolationLevel TransactIsolationLevel() const { return isolation_; }
  void SetTransactIsolationLevel(TZTransactIsolationLevel v) { isolation_ = v; }
  bool LoginPrompt() const { return login_prompt_; }
  void SetLoginPrompt(bool v) { login_prompt_ = v; }
  bool SQLHourGlass() const { return sql_hour_glass_; }
  void SetSQLHourGlass(bool v) { sql_hour_glass_ = v; }
  // False: every table description counts as empty.
  bool UseMetadata() const { return use_metadata_; }
  void SetUseMetadata(bool v) { use_metadata_ = v; }

  bool Connected() const { return handle_ != nullptr; }
  void SetConnected(bool v) { v ? Connect() : Disconnect(); }

  // Does nothing while connected. On failure the connection stays
  // disconnected and no handle stays open.
  void Connect();
  // Does nothing while disconnected. Closes every client first, then the
  // handle; forgets the kept table descriptions. The library stays loaded.
  void Disconnect();

  // The character set named in the connect-time encoding statement.
  std::string ClientCharacterSet() const;

  // For the driver's statements; valid while connected.
  sqlite3* Handle() const { return handle_.get(); }
  // The loaded engine's functions: from the first connect on (the library
  // stays loaded); before it, an EDatabaseError says the connection has
  // never connected.
  const SqliteApi& Api() const;

  // The description of a table for the column matching: read from the
  // engine at its first request on this connection and kept, under its
  // TableDescriptionKey, until the connection disconnects; a read that
  // fails keeps nothing. Empty, and no engine call, while UseMetadata is
  // false. Connected only; the reference stays valid until the connection
  // disconnects.
  const TableDescription& Describe(const TZTableRef& table);

  // Table descriptions read on this connection, by their key; nullptr when
  // none is kept under `key`.
  const TableDescription* KeptDescription(const std::string& key) const;

  void AddClient(TZConnectionClient* client);
  void RemoveClient(TZConnectionClient* client);

 protected:
  // Disconnects, then tells every client the connection is gone.
  void DetachClients() override;

 private:
  std::string protocol_;
  std::string database_;
  int port_ = 0;
  bool preprepare_sql_ = false;
  std::string host_name_, user_, password_, catalog_, client_codepage_, library_location_;
  std::vector<std::string> properties_;
  bool auto_commit_ = true;
  bool read_only_ = false;
  TZTransactIsolationLevel isolation_ = tiNone;
  bool login_prompt_ = false;
  bool sql_hour_glass_ = false;
  bool use_metadata_ = true;

  SqliteDatabase handle_;
  std::map<std::string, TableDescription> descriptions_;
  ObserverList<TZConnectionClient> clients_;
};
