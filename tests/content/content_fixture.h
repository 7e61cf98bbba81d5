#pragma once
// A program file made to order: a few bytes of image, then a catalogue text and an article
// store as the container's entries 2 and 3, with the directory pointing at them.

#include <string>

#include "core/lifecycle.h"
#include "platform/cp437.h"
#include "test_machine.h"

namespace zv::test {

struct ContentMachine {
  TestMachine t;
  Zv zv{t.machine};
  std::vector<ResourceEntry> entries;

  // Writes zedo#1.exe with this catalogue text and store (and a short tail entry after them).
  void InstallProgram(const std::string& catalogue, const std::string& store) {
    entries = {{"", 10}, {"", static_cast<std::int32_t>(catalogue.size())}, {"", static_cast<std::int32_t>(store.size())},
               {"x.gif", 6}};
    const std::string file = std::string(10, 'I') + catalogue + store + "GIF87a";
    t.WriteFile("zedo#1.exe", file);
    zv.resources.entries = entries;
    zv.resources.programFileSize = static_cast<std::int32_t>(file.size());
  }
};

// One catalogue line: the 44-byte title field, 11 blanks, the quoted kind and number.
inline std::string CatalogueLine(const std::string& title, char kind, const std::string& number) {
  std::string field = title;
  field.resize(44, ' ');
  return field + std::string(11, ' ') + '"' + kind + number + "\"\r\n";
}

}  // namespace zv::test
