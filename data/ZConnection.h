// The connection to an SQLite 3 database: chooses the driver by protocol,
// loads the client library on demand, owns the database handle, and keeps
// the table descriptions read through it until it disconnects.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

#include "core/Component.h"
#include "core/ObserverList.h"
#include "data/SelectSchema.h"
#include "data/SqliteHandles.h"
#include "data/SqliteLibrary.h"
#include "data/TableDescription.h"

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

  // Settings, taking effect at the next connect. The stored window
  // description sets the first five; the class registry also accepts the
  // three after them by name, since each changes what a connect does.
  // Nothing else of a connection is a setting here: the program has no use
  // for more, and a description naming another is refused.

  // Chooses the driver: "sqlite" or "sqlite-3".
  const std::string& Protocol() const { return protocol_; }
  void SetProtocol(std::string v) { protocol_ = std::move(v); }
  // Handed to the engine byte for byte, so a relative path is relative to
  // the working directory at the moment of connecting.
  const std::string& Database() const { return database_; }
  void SetDatabase(std::string v) { database_ = std::move(v); }
  // Port (stored as 0) and PreprepareSQL (stored as False) are here only
  // because the stored description sets them: the engine has no port, and a
  // statement is prepared when the query opens, so either value is taken
  // and changes nothing.
  void SetPort(int) {}
  // Stored as False, and always false: text columns never become
  // wide-string fields.
  bool UTF8StringsAsWideField() const { return false; }
  void SetUTF8StringsAsWideField(bool) {}
  void SetPreprepareSQL(bool) {}
  // The character set named in the connect-time encoding statement; empty
  // means the driver's default, "UTF-8".
  const std::string& ClientCodepage() const { return client_codepage_; }
  void SetClientCodepage(std::string v) { client_codepage_ = std::move(v); }
  // When not empty, the one file name tried instead of the default names;
  // the message of a failed load names this setting as the remedy.
  const std::string& LibraryLocation() const { return library_location_; }
  void SetLibraryLocation(std::string v) { library_location_ = std::move(v); }
  // False: every table description counts as empty, and no field of a
  // result can be written.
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
  std::string client_codepage_, library_location_;
  bool use_metadata_ = true;

  SqliteDatabase handle_;
  std::map<std::string, TableDescription> descriptions_;
  ObserverList<TZConnectionClient> clients_;
};
