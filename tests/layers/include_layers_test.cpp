// Each source folder includes only from the folders beneath it, so that the
// data side builds without GTK+ and the grid's logic without its widget. A
// subfolder belongs to its parent's layer; tests, benchmarks and fuzzers may
// include anything.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each layer and the layers it builds on directly.
const std::map<std::string, std::vector<std::string>> kLayers = {
    {"core", {}},
    {"dataset", {"core"}},
    {"data", {"dataset"}},
    {"grid", {"dataset"}},
    {"formstream", {"core"}},
    {"toolkit", {"grid", "formstream"}},
    {"ui", {"toolkit", "data"}},
    {"app", {"ui"}},
};
const std::set<std::string> kFreeFolders = {"tests", "bench", "fuzz"};

bool BuildsOn(const std::string& layer, const std::string& other) {
  if (layer == other) return true;
  for (const std::string& below : kLayers.at(layer))
    if (BuildsOn(below, other)) return true;
  return false;
}

bool IsSource(const fs::path& file) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".c", ".cc", ".cpp"};
  return kExtensions.count(file.extension().string()) != 0;
}

// Hidden folders and build trees hold no sources of the project: CMake's
// (CMakeCache.txt) and any other tagged as made by a tool (CACHEDIR.TAG, as
// scripts/cross-test.sh tags its folder of a target's unpacked headers).
bool Skipped(const fs::path& folder) {
  return folder.filename().string().starts_with(".") || fs::exists(folder / "CMakeCache.txt") ||
         fs::exists(folder / "CACHEDIR.TAG");
}

std::string TopFolder(const fs::path& relative) {
  return relative.empty() ? std::string() : relative.begin()->string();
}

// The layer of the file an include names: the including file's own folder
// first, then the source root, as the compiler looks.
std::string IncludedLayer(const fs::path& root, const fs::path& file, const std::string& name) {
  const fs::path beside = (file.parent_path() / name).lexically_normal();
  const fs::path target = fs::exists(beside) ? beside : (root / name).lexically_normal();
  return TopFolder(target.lexically_relative(root));
}

void CheckFile(const fs::path& root, const fs::path& file, const std::string& layer,
               std::vector<std::string>& faults) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::ifstream in(file);
  std::string line;
  std::smatch match;
  const std::string where = file.lexically_relative(root).string();
  for (int number = 1; std::getline(in, line); ++number) {
    if (!std::regex_search(line, match, kInclude)) continue;
    const std::string included = IncludedLayer(root, file, match[1]);
    if (kLayers.count(included) != 0 && BuildsOn(layer, included)) continue;
    faults.push_back(where + ":" + std::to_string(number) + ": includes \"" + match[1].str() +
                     "\", which " + layer + "/ does not build on");
  }
}

// One line per include that breaks the layers, and per folder with sources
// but no layer.
std::vector<std::string> LayerFaults(const fs::path& root) {
  std::vector<std::string> faults;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    if (!top.is_directory() || Skipped(top.path())) continue;
    const std::string layer = top.path().filename().string();
    if (kFreeFolders.count(layer) != 0) continue;
    const bool layered = kLayers.count(layer) != 0;
    for (auto it = fs::recursive_directory_iterator(top.path()); it != fs::end(it); ++it) {
      if (it->is_directory() && Skipped(it->path())) {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file() || !IsSource(it->path())) continue;
      if (!layered) {
        faults.push_back(layer + "/: sources in a folder that has no layer");
        break;
      }
      CheckFile(root, it->path(), layer, faults);
    }
  }
  return faults;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(IncludeLayers, EveryFolderIncludesOnlyFromTheLayersItBuildsOn) {
  const std::vector<std::string> faults = LayerFaults(PV_SOURCE_DIR);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// A small tree with one file per case; a case passes when the check names
// its file exactly when the file breaks the layers.
TEST(IncludeLayers, TheCheckFindsWhatBreaksTheLayers) {
  struct Case {
    const char* file;
    const char* text;
    bool breaks;
  };
  const Case cases[] = {
      {"grid/Logic.cpp", "#include \"grid/Columns.h\"\n#include \"toolkit/Grid.h\"\n", true},
      {"data/Reader.cpp", "  #  include \"grid/Columns.h\"\n", true},
      {"formstream/Lexer.cpp", "#include \"dataset/Column.h\"\n", true},
      {"core/Owner.cpp", "#include \"../dataset/Column.h\"\n", true},
      {"dataset/Column.cpp", "#include \"tests/Helper.h\"\n", true},
      {"toolkit/a11y/Reader.cpp", "#include \"data/Reader.h\"\n", true},
      {"newfolder/Thing.cpp", "#include \"core/Owner.h\"\n", true},
      {"dataset/Field.cpp",
       "#include \"core/Owner.h\"\n#include <gtk/gtk.h>\n// #include \"ui/Window.h\"\n", false},
      {"toolkit/a11y/Cell.cpp",
       "#include \"toolkit/Grid.h\"\n#include \"grid/Columns.h\"\n#include \"Peer.h\"\n", false},
      {"toolkit/a11y/Peer.h", "#include \"formstream/Lexer.h\"\n", false},
      {"ui/Window.cpp", "#include \"data/Reader.h\"\n#include \"toolkit/Grid.h\"\n", false},
      {"app/icon/Draw.cpp", "#include \"ui/Window.h\"\n#include \"core/Owner.h\"\n", false},
      {"fuzz/lexer_fuzz.cpp", "#include \"toolkit/Grid.h\"\n", false},
      {"build/CMakeCache.txt", "", false},
      {"build/app/Resource.cpp", "#include \"tests/Helper.h\"\n", false},
      {"build-s390x/CACHEDIR.TAG", "Signature: 8a477f597d28d172789f06886806bc55\n", false},
      {"build-s390x/sysroot/usr/include/gtk.h", "#include \"gdk.h\"\n", false},
      {"build-s390x/gui/CMakeCache.txt", "", false},
  };
  std::string folder_template = (fs::temp_directory_path() / "include_layers_XXXXXX").string();
  ASSERT_NE(mkdtemp(folder_template.data()), nullptr);
  const fs::path root = folder_template;
  for (const Case& c : cases) {
    fs::create_directories((root / c.file).parent_path());
    std::ofstream(root / c.file) << c.text;
  }
  const std::string faults = Lines(LayerFaults(root));
  for (const Case& c : cases) {
    const std::string folder = fs::path(c.file).begin()->string();
    const bool named = faults.find(std::string(c.file) + ":") != std::string::npos ||
                       faults.find(folder + "/: ") != std::string::npos;
    EXPECT_EQ(named, c.breaks) << c.file << "\n" << faults;
  }
  fs::remove_all(root);
}

}  // namespace
