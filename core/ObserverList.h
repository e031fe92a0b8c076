// The clients that one object tells its news to, in the order they were
// added, each at most once. Clients may be added and removed at any time,
// also while news is being delivered: a client removed meanwhile is not
// called any more, and one added meanwhile hears only the next news.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

template <typename Client>
class ObserverList {
 public:
  // A null client, or one already in the list, is ignored.
  void Add(Client* client) {
    if (client != nullptr && !Contains(client)) clients_.push_back(client);
  }
  void Remove(Client* client) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
  }
  bool Contains(const Client* client) const {
    return std::find(clients_.begin(), clients_.end(), client) != clients_.end();
  }
  bool Empty() const { return clients_.empty(); }

  // Calls `tell(client)` for each client in the list when the delivery
  // starts that is still in it when its turn comes.
  template <typename Tell>
  void ForEach(Tell&& tell) const {
    const std::vector<Client*> snapshot = clients_;
    for (Client* client : snapshot)
      if (Contains(client)) tell(client);
  }

  // Empties the list and hands its clients over, for an object that goes
  // away: it tells each of them, and none can remove itself any more.
  ObserverList TakeAll() { return std::exchange(*this, ObserverList{}); }

 private:
  std::vector<Client*> clients_;
};
