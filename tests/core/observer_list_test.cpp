/*
 * Checks in which order a list tells its clients, and what happens when a client changes the list
 * while news is being delivered. Each test lets its clients write to one shared log, runs Deliver
 * and compares the log with the expected names. An on_news action runs inside ForEach, so whatever
 * it adds or removes hits a delivery already under way.
 */
#include "core/ObserverList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Logs its name when told; may run an action of the test first.
struct Client {
  std::string name;
  // Shared by the clients of a test, so the order of names in it is the order of the calls.
  std::vector<std::string>* log;
  std::function<void()> on_news;
  void Tell() {
    // Logged before the action runs, so a client that removes itself still shows that it was
    // called.
    log->push_back(name);
    if (on_news) on_news();
  }
};

void Deliver(const ObserverList<Client>& list) {
  list.ForEach([](Client* client) { client->Tell(); });
}

TEST(ObserverList, TellsClientsInOrderOnceEachAndIgnoresNull) {
  std::vector<std::string> log;
  Client a{"a", &log, {}}, b{"b", &log, {}};
  ObserverList<Client> list;
  EXPECT_TRUE(list.Empty());
  list.Add(&a);
  list.Add(&b);
  // The second Add of a must neither give it another turn nor move it behind b.
  list.Add(&a);
  list.Add(nullptr);
  Deliver(list);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  list.Remove(&a);
  list.Remove(&a);  // not there: nothing happens
  EXPECT_FALSE(list.Contains(&a));
  log.clear();
  Deliver(list);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST(ObserverList, ClientRemovedDuringDeliveryIsNotCalled) {
  std::vector<std::string> log;
  ObserverList<Client> list;
  Client a{"a", &log, {}}, b{"b", &log, {}}, c{"c", &log, {}};
  // a comes first, so b is gone before its own turn, while c behind it must still be reached.
  a.on_news = [&] { list.Remove(&b); };
  c.on_news = [&] { list.Remove(&c); };  // removing itself is allowed too
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  Deliver(list);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  log.clear();
  Deliver(list);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(ObserverList, ClientAddedDuringDeliveryHearsOnlyTheNextNews) {
  std::vector<std::string> log;
  ObserverList<Client> list;
  Client a{"a", &log, {}}, late{"late", &log, {}};
  // The second delivery runs this Add again with late already in the list, and late is still told
  // only once.
  a.on_news = [&] { list.Add(&late); };
  list.Add(&a);
  Deliver(list);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  log.clear();
  Deliver(list);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "late"}));
}

TEST(ObserverList, RemovedAndAddedBackDuringDeliveryIsCalledAtItsOldTurn) {
  // Membership is checked at each client's turn, not its position.
  std::vector<std::string> log;
  ObserverList<Client> list;
  Client a{"a", &log, {}}, b{"b", &log, {}};
  a.on_news = [&] {
    list.Remove(&b);
    list.Add(&b);
  };
  list.Add(&a);
  list.Add(&b);
  Deliver(list);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(ObserverList, TakeAllEmptiesTheListAndKeepsEveryClient) {
  std::vector<std::string> log;
  ObserverList<Client> list;
  Client a{"a", &log, {}}, b{"b", &log, {}};
  // Once taken, a client removing itself from the old list changes nothing.
  a.on_news = [&] { list.Remove(&b); };
  list.Add(&a);
  list.Add(&b);
  const ObserverList<Client> taken = list.TakeAll();
  EXPECT_TRUE(list.Empty());
  Deliver(taken);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
