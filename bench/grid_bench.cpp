// Measures the grid's painting on a parts table of 10,000 records and on a
// large one (1,000,000 records unless the first argument gives another
// count) read by the real query: the time from linking the grid to an open
// query to its first complete paint, and the time of the repaint after a
// page move (medians over many turns, the two sizes measured alternately). Painting is forced to
// finish (GDK's pending updates processed, the X server synchronised) inside each measurement.
// Then, on the large table, what a screen reader waits for: the table's row
// count, and the cells of the last record (their objects and names).
// Needs an X display (run under xvfb-run).
//
// Ends with exactly one line, named by the large count (1m, 10m, ...):
//   paint_<large>_vs_10k <the larger of the two large/10k ratios of median times>
#include <atk/atk.h>
#include <gtk/gtk.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "data/QueryOnDatabase.h"
#include "data/ZConnection.h"
#include "data/ZReadOnlyQuery.h"
#include "dataset/DataSource.h"
#include "toolkit/DBGrid.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 60;
constexpr int kPageMovesPerRound = 5;
constexpr int kReaderTurns = 25;

constexpr const char* kSchema =
    "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, code VARCHAR(12), "
    "price DECIMAL(10,2), weight REAL, qty INTEGER, active BOOLEAN, created DATETIME, "
    "note TEXT)";

std::string FillStatement(int rows) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(rows) +
         ") INSERT INTO bauteil SELECT i, 'Bauteil Nr. ' || i || ' Widerstand', "
         "printf('R-%08d', i), (i % 100000) / 100.0, (i % 977) * 0.0137, i % 5000, i % 2, "
         "printf('2024-%02d-%02d %02d:%02d:%02d', 1 + i % 12, 1 + i % 28, i % 24, i % 60, "
         "(i * 7) % 60), CASE WHEN i % 5 = 0 THEN NULL ELSE 'Bemerkung ' || i END FROM n";
}

void Pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// Paints whatever is pending now, and waits until the X server has drawn it.
void FinishPaint(GtkWidget* cells) {
  gdk_window_process_updates(cells->window, TRUE);
  gdk_flush();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One window with a grid on an open query of `rows` records.
class Bench {
 public:
  Bench(int rows, const fs::path& dir) : rows_(rows) {
    const std::string path = (dir / ("parts-" + std::to_string(rows) + ".sq3")).string();
    query_ = &MakeQueryOnDatabase(owner_, path, {"SELECT * FROM bauteil"});
    TZConnection* connection = query_->Connection();
    connection->Connect();
    Exec(*connection, kSchema);
    Exec(*connection, FillStatement(rows));
    source_ = new TDataSource(&owner_);
    source_->SetDataSet(query_);
    grid_ = new TDBGrid(&owner_);
    grid_->SetBounds(0, 0, 728, 368);
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_container_add(GTK_CONTAINER(window_), grid_->Handle());
    gtk_widget_show(grid_->Handle());
    gtk_widget_show(window_);
    Pump();
    FinishPaint(grid_->CellArea());
    const auto start = Clock::now();
    query_->Open();
    open_seconds_ = std::chrono::duration<double>(Clock::now() - start).count();
  }
  ~Bench() {
    gtk_widget_destroy(window_);
    Pump();
  }

  // From telling the grid that its set is open to the first complete paint.
  void MeasureFirstPaint() {
    GtkWidget* cells = grid_->CellArea();
    grid_->SetDataSource(nullptr);
    Pump();
    FinishPaint(cells);
    const auto start = Clock::now();
    grid_->SetDataSource(source_);
    Pump();
    FinishPaint(cells);
    first_.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }

  // A Page Down (back to the first record now and then) and the repaint.
  void MeasurePageMove() {
    GtkWidget* cells = grid_->CellArea();
    if (query_->CurrentIndex() >= 5000) {
      query_->First();
      Pump();
      FinishPaint(cells);
    }
    const auto start = Clock::now();
    grid_->Grid().KeyPress(GridKey::PageDown);
    Pump();
    FinishPaint(cells);
    page_.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }

  // A reader's questions about the whole table, timed one by one: the row
  // count, and the object and name of every cell of the last record (the
  // first ask of a cell makes its object; later asks find it kept).
  void MeasureReader() {
    AtkObject* table = gtk_widget_get_accessible(grid_->Handle());
    std::vector<double> rows, children, cell;
    int answered_rows = 0;
    std::string last_name;
    for (int turn = 0; turn < kReaderTurns; ++turn) {
      auto start = Clock::now();
      answered_rows = atk_table_get_n_rows(ATK_TABLE(table));
      rows.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      start = Clock::now();
      const int count = atk_object_get_n_accessible_children(table);
      children.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      if (count <= 0) std::exit(1);
      const int columns = atk_table_get_n_columns(ATK_TABLE(table));
      for (int column = 0; column < columns; ++column) {
        start = Clock::now();
        AtkObject* object = atk_table_ref_at(ATK_TABLE(table), answered_rows - 1, column);
        const gchar* name = object != nullptr ? atk_object_get_name(object) : nullptr;
        cell.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (name == nullptr) {
          std::fprintf(stderr, "grid_bench: no cell at the last record\n");
          std::exit(1);
        }
        if (column == 0) last_name = name;
        g_object_unref(object);
      }
    }
    std::printf(
        "%9d records, reader: row count %d in %.3f us, children count in %.3f us, a cell of the "
        "last record (id %s) with its name in %.3f us (slowest %.3f us; medians of %zu, %zu and "
        "%zu)\n",
        rows_, answered_rows, Median(rows) * 1e6, Median(children) * 1e6, last_name.c_str(),
        Median(cell) * 1e6, *std::max_element(cell.begin(), cell.end()) * 1e6, rows.size(),
        children.size(), cell.size());
  }

  double FirstPaint() const { return Median(first_); }
  double PageRepaint() const { return Median(page_); }
  void Print() const {
    std::printf(
        "%9d records: open %.3f s, first paint %.3f ms, repaint after page move "
        "%.3f ms (medians of %zu and %zu)\n",
        rows_, open_seconds_, FirstPaint() * 1e3, PageRepaint() * 1e3, first_.size(), page_.size());
  }

 private:
  int rows_;
  TComponent owner_{nullptr};
  TZReadOnlyQuery* query_;
  TDataSource* source_;
  TDBGrid* grid_;
  GtkWidget* window_;
  double open_seconds_ = 0;
  std::vector<double> first_, page_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "grid_bench: no X display (run under xvfb-run)\n");
    return 1;
  }
  const int large_rows = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  if (large_rows < 1) {
    std::fprintf(stderr, "usage: grid_bench [RECORDS]\n");
    return 1;
  }
  const std::string label = large_rows % 1'000'000 == 0
                                ? std::to_string(large_rows / 1'000'000) + "m"
                                : std::to_string(large_rows);
  const fs::path dir = fs::temp_directory_path() / ("grid_bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  double first_ratio = 0, page_ratio = 0;
  {
    Bench small(10'000, dir);
    Bench large(large_rows, dir);
    // Taken in turns, so that drift of the machine hits both alike.
    for (int round = 0; round < kRounds; ++round) {
      small.MeasureFirstPaint();
      large.MeasureFirstPaint();
      for (int move = 0; move < kPageMovesPerRound; ++move) {
        small.MeasurePageMove();
        large.MeasurePageMove();
      }
    }
    small.Print();
    large.Print();
    first_ratio = large.FirstPaint() / small.FirstPaint();
    page_ratio = large.PageRepaint() / small.PageRepaint();
    large.MeasureReader();
  }
  fs::remove_all(dir);
  std::printf("first paint ratio %.3f, page repaint ratio %.3f\n", first_ratio, page_ratio);
  std::printf("paint_%s_vs_10k %.3f\n", label.c_str(), std::max(first_ratio, page_ratio));
  return 0;
}
