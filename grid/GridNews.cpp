/*
 * Counts nested actions and keeps held changes as one flag, so the outermost End tells them once.
 */
#include "grid/GridNews.h"

#include <utility>

GridNews::GridNews(std::function<CurrentCellPlace()> current_cell)
    : current_cell_(std::move(current_cell)) {}

void GridNews::Tell(void (GridClient::*news)()) {
  clients_.ForEach([news](GridClient* client) { (client->*news)(); });
}

void GridNews::Changed() {
  if (actions_running_ > 0)
    change_held_ = true;
  else
    TellChange();
}

void GridNews::Action::End() {
  ended_ = true;
  if (--news_.actions_running_ == 0 && news_.change_held_) news_.TellChange();
}

void GridNews::TellChange() {
  change_held_ = false;
  Tell(&GridClient::ViewChanged);
  const CurrentCellPlace current = current_cell_();
  if (current != reported_) {
    // Stored before telling, so a change a client makes in reply compares with the new cell and
    // doesn't announce it twice.
    reported_ = current;
    Tell(&GridClient::CurrentCellChanged);
  }
}
