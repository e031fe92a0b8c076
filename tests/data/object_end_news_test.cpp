// How often each object hears that another went away, per relationship:
// the window's data components (connection, query, source, a control's
// link) under one owner, as the program has them, with counters beside
// each of them. Each end must be heard exactly once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../dataset/memory_data_set.h"
#include "data/ZReadOnlyQuery.h"
#include "dataset/DataSource.h"
#include "sqlite_test_support.h"

namespace {

using testsupport::MakeDatabase;
using testsupport::TempDir;

// What a CountingClient heard; kept outside it, to be read after it is freed.
struct ClientCounts {
  std::map<std::string, int> removed;  // component name -> opRemove heard
  int closing = 0;
  int destroyed = 0;
};

// A component of the window's owner that also runs statements on the
// connection: counts what it hears as a sibling and as a client.
class CountingClient : public TComponent, private TZConnectionClient {
 public:
  CountingClient(TComponent* owner, ClientCounts& counts) : TComponent(owner), counts_(counts) {}
  ~CountingClient() override {
    if (connection_ != nullptr) connection_->RemoveClient(this);
  }
  void Watch(TZConnection* connection) {
    connection_ = connection;
    connection_->AddClient(this);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == opRemove) ++counts_.removed[component->Name()];
  }

 private:
  void ConnectionClosing() noexcept override { ++counts_.closing; }
  void ConnectionDestroyed() noexcept override {
    ++counts_.destroyed;
    connection_ = nullptr;
  }

  ClientCounts& counts_;
  TZConnection* connection_ = nullptr;
};

// The owner, counting the components that leave it.
class CountingOwner : public TComponent {
 public:
  CountingOwner() : TComponent(nullptr) {}
  std::map<std::string, int> removed;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == opRemove) ++removed[component->Name()];
  }
};

class ObjectEndNewsTest : public ::testing::Test {
 protected:
  ObjectEndNewsTest() {
    MakeDatabase(path, "CREATE TABLE bauteil(id INTEGER); INSERT INTO bauteil VALUES(1),(2);");
    // The window's creation order: the control's side first, the
    // connection last, so that the owner frees the connection first.
    client = new CountingClient(&owner, heard);
    client->SetName("Client1");
    source = new TDataSource(&owner);
    source->SetName("Datasource1");
    query = new TZReadOnlyQuery(&owner);
    query->SetName("ZReadOnlyQuery1");
    connection = new TZConnection(&owner);
    connection->SetName("ZConnection1");
    connection->SetProtocol("sqlite-3");
    connection->SetDatabase(path);
    query->SetConnection(connection);
    query->SetSQL({"SELECT * FROM bauteil"});
    client->Watch(connection);
    source->AddLink(&link);
    source->SetDataSet(query);
    query->Open();
    link.events.clear();
  }

  TempDir dir;
  const std::string path = dir.file("Kivra.sq3");
  ClientCounts heard;
  RecordingLink link;
  CountingOwner owner;
  CountingClient* client;
  TDataSource* source;
  TZReadOnlyQuery* query;
  TZConnection* connection;
};

TEST_F(ObjectEndNewsTest, TheConnectionsEndIsHeardOnceByEachClient) {
  delete connection;
  // A registration: closed once, then told once that it is gone.
  EXPECT_EQ(heard.closing, 1);
  EXPECT_EQ(heard.destroyed, 1);
  EXPECT_EQ(query->Connection(), nullptr);
  EXPECT_FALSE(query->Active());
  // The query closed once, and its source passed that on once.
  EXPECT_EQ(EventNames(link.events), std::vector<std::string>{"Closed"});
  // Ownership: the owner and the sibling each heard it once.
  EXPECT_EQ(owner.removed, (std::map<std::string, int>{{"ZConnection1", 1}}));
  EXPECT_EQ(heard.removed, (std::map<std::string, int>{{"ZConnection1", 1}}));
}

TEST_F(ObjectEndNewsTest, TheQuerysEndIsHeardOnceByItsSourceAndTheConnection) {
  delete query;
  EXPECT_EQ(source->DataSet(), nullptr);
  EXPECT_EQ(EventNames(link.events), std::vector<std::string>{"Closed"});
  EXPECT_TRUE(link.removed_sources.empty());
  // The query left the connection's clients: disconnecting tells it nothing.
  connection->Disconnect();
  EXPECT_EQ(heard.closing, 1);
  EXPECT_EQ(owner.removed, (std::map<std::string, int>{{"ZReadOnlyQuery1", 1}}));
  EXPECT_EQ(heard.removed, (std::map<std::string, int>{{"ZReadOnlyQuery1", 1}}));
}

TEST_F(ObjectEndNewsTest, TheSourcesEndIsHeardOnceByItsLinkAndNotByItsSet) {
  delete source;
  EXPECT_EQ(link.removed_sources.size(), 1u);
  EXPECT_TRUE(link.events.empty());
  query->Close();
  query->Open();
  EXPECT_TRUE(link.events.empty());
  EXPECT_EQ(owner.removed, (std::map<std::string, int>{{"Datasource1", 1}}));
}

TEST_F(ObjectEndNewsTest, TheOwnersTeardownTellsEachEndOnce) {
  // Freed most recent first: connection, query, source, client.
  owner.DestroyComponents();
  EXPECT_EQ(heard.closing, 1);
  EXPECT_EQ(heard.destroyed, 1);
  // Closed with its connection, then gone: two news, each once.
  EXPECT_EQ(EventNames(link.events), (std::vector<std::string>{"Closed", "Closed"}));
  EXPECT_EQ(link.removed_sources.size(), 1u);
  EXPECT_EQ(owner.removed,
            (std::map<std::string, int>{
                {"Client1", 1}, {"Datasource1", 1}, {"ZConnection1", 1}, {"ZReadOnlyQuery1", 1}}));
}

}  // namespace
