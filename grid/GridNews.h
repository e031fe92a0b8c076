// How the grid logic (GridController) tells its clients (GridClient) what
// changed, and when.
//
// One user action (a key, a click, a wheel notch, a scroll-bar gesture) is
// told once (GridNews::Action): the moves it makes and the Scrolled news the data set sends
// back are held until it ends, then told as one change.
//
// Which news wait for the end:
// - ViewChanged and CurrentCellChanged wait. They tell a state (what is
//   shown, where the current cell is), which one action may change several
//   times (a move, then the scroll that keeps the record in view); only the
//   state at its end is worth a repaint or a screen reader's words.
// - EditorChanged goes out at once. It tells a step the widget must take
//   in the middle of the action: show its entry with the editor's text, or
//   hide it and take the focus back, before the action goes on (a key
//   that closes the editor and moves on must find the entry gone).
// - Opened and Closed go out at once. They come from the data source, not
//   from the user, and a client rebuilds what it mirrors of the data set
//   (the accessible table's rows and columns) before any view news about
//   the new data reaches it.
// - FocusGained goes out at once. It comes with the toolkit's focus event,
//   not with an action, and a screen reader must hear it in step with that
//   event.
// An action left by an error tells nothing; what it changed is held and
// goes out with the next action's change (or the next change made outside
// any action).
#pragma once

#include <cstdint>
#include <functional>

#include "core/ObserverList.h"
#include "grid/GridClient.h"

// The current cell as the clients were last told of it; -1 where there is
// none.
struct CurrentCellPlace {
  int64_t record = -1;
  int column = -1;
  bool operator==(const CurrentCellPlace&) const = default;
};

class GridNews {
 public:
  // `current_cell` reads the grid's current cell when a change is told.
  explicit GridNews(std::function<CurrentCellPlace()> current_cell);
  GridNews(const GridNews&) = delete;
  GridNews& operator=(const GridNews&) = delete;

  void AddClient(GridClient* client) { clients_.Add(client); }
  void RemoveClient(GridClient* client) { clients_.Remove(client); }

  // Tells every client `news` now.
  void Tell(void (GridClient::*news)());
  // Something visible changed: one ViewChanged, and one CurrentCellChanged
  // when the current cell moved, told now or at the end of the user action
  // under way.
  void Changed();

  // One user action: what it changes is told when it ends, unless it runs
  // inside another.
  class Action {
   public:
    explicit Action(GridNews& news) : news_(news) { ++news_.actions_running_; }
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    ~Action() {
      if (!ended_) --news_.actions_running_;
    }
    // Tells what the action changed, unless it runs inside another.
    void End();

   private:
    GridNews& news_;
    bool ended_ = false;
  };

 private:
  void TellChange();

  std::function<CurrentCellPlace()> current_cell_;
  ObserverList<GridClient> clients_;
  int actions_running_ = 0;    // nested Actions
  bool change_held_ = false;   // a Changed() waiting for the end of the action
  CurrentCellPlace reported_;  // the current cell last told through CurrentCellChanged
};
