// The folders of src/ stand in layers, and every include names its folder from src/ and points
// down them or stays in its own folder: app, ui and sequences, content and sound, gif, core,
// platform. Content and sound stand side by side and include neither the other, and so do ui
// and sequences. Inside platform, the two backends (sdl, web) stand side by side on host, host
// on video and kit, and those two on dos alone. Only app chooses a backend.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

using Folders = std::set<std::string>;

// Each folder and the folders it may include besides itself.
std::map<std::string, Folders> MayInclude() {
  std::map<std::string, Folders> may;
  const auto below = [&](const std::string& folder, Folders more = {}) {
    Folders all = may[folder];
    all.insert(folder);
    all.merge(more);
    return all;
  };
  may["platform/dos"] = {};
  may["platform/video"] = below("platform/dos");
  may["platform/kit"] = below("platform/dos");
  may["platform/host"] = below("platform/video", below("platform/kit"));
  may["platform/sdl"] = below("platform/host");
  may["platform/web"] = below("platform/host");
  may["core"] = below("platform/host");
  may["gif"] = below("core");
  may["content"] = below("gif");
  may["sound"] = below("gif");
  may["ui"] = below("content", below("sound"));
  may["sequences"] = below("content", below("sound"));
  may["app"] = below("ui", below("sequences", below("platform/sdl", below("platform/web"))));
  return may;
}

// The folder of the table that a path (relative to src/) lies in; empty when none.
std::string FolderOf(const std::string& path, const std::map<std::string, Folders>& may) {
  std::string found;
  for (const auto& [folder, _] : may)
    if (path.starts_with(folder + "/") && folder.size() > found.size()) found = folder;
  return found;
}

// Every include under `root` that points where its folder may not, as "file:line: ..."; a
// source outside every folder of the table is one too.
std::vector<std::string> UpwardIncludes(const fs::path& root, int& arrows) {
  const auto may = MayInclude();
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<std::string> found;
  arrows = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    const std::string from = FolderOf(file, may);
    if (from.empty()) {
      found.push_back(file + ": in no folder of the layers");
      continue;
    }
    std::istringstream text(ReadFile(entry.path()));
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
      std::smatch include;
      if (!std::regex_search(line, include, kInclude)) continue;
      if (include[1].str().find("./") != std::string::npos) {
        found.push_back(file + ":" + std::to_string(number) + ": includes \"" + include[1].str() +
                        "\": name the header from src/ (\"ui/help.h\"), never by a relative path");
        continue;
      }
      const std::string to = FolderOf(include[1], may);
      if (to.empty()) continue;  // a system or generated header
      ++arrows;
      if (to != from && !may.at(from).contains(to))
        found.push_back(file + ":" + std::to_string(number) + ": includes \"" + include[1].str() + "\", but " + from +
                        " may not include " + to);
    }
  }
  return found;
}

TEST(IncludeArrows, EveryIncludeOfTheSourcesPointsDown) {
  ASSERT_TRUE(fs::is_directory(ZV_SOURCE_DIR)) << ZV_SOURCE_DIR;
  int arrows = 0;
  for (const auto& problem : UpwardIncludes(ZV_SOURCE_DIR, arrows)) ADD_FAILURE() << problem;
  EXPECT_GT(arrows, 0) << "no include of a layer's folder was read";
}

TEST(IncludeArrows, UpwardAndSidewaysIncludesAreNamed) {
  std::string pattern = (fs::temp_directory_path() / "zv-layout-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  struct File {
    const char* path;
    const char* include;
    bool allowed;
  } files[] = {
      {"app/main.cpp", "ui/main_menu.h", true},
      {"ui/menu.cpp", "platform/dos/keyboard.h", true},
      {"ui/menu.h", "ui/key_rows.h", true},
      {"content/page.cpp", "sound/effects.h", false},
      {"sound/setup.cpp", "content/catalogue.h", false},
      {"gif/picture.cpp", "content/page_render.h", false},
      {"core/zv.h", "<vector>", true},
      {"core/exits.cpp", "app/startup.h", false},
      {"platform/host/machine.h", "platform/kit/sound_kit.h", true},
      {"platform/video/graphics.cpp", "platform/kit/sound_kit.h", false},
      {"platform/kit/kit.cpp", "platform/host/machine.h", false},
      {"platform/dos/files.cpp", "core/resources.h", false},
      {"platform/dos/clock.cpp", "generated/table.h", true},
  };
  std::set<std::string> expected;
  for (const File& f : files) {
    fs::create_directories((root / f.path).parent_path());
    const std::string include = f.include[0] == '<' ? f.include : '"' + std::string(f.include) + '"';
    WriteFile(root / f.path, "// a source\n\n#include " + include + "\n");
    if (!f.allowed) expected.insert(f.path);
  }
  fs::create_directories(root / "tools");
  WriteFile(root / "tools" / "x.cpp", "");
  int arrows = 0;
  const auto problems = UpwardIncludes(root, arrows);
  fs::remove_all(root);

  std::set<std::string> named;
  for (const auto& problem : problems) {
    const std::string file = problem.substr(0, problem.find(':'));
    named.insert(file);
    if (file == "tools/x.cpp") continue;
    EXPECT_NE(problem.find(":3: includes \""), std::string::npos) << problem;
  }
  expected.insert("tools/x.cpp");
  EXPECT_EQ(named, expected);
}

}  // namespace
}  // namespace zv::test
