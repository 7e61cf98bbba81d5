#pragma once
// The test machine with a program file made to order (see TestMachine::InstallProgram).

#include <string>

#include "core/exits.h"
#include "platform/dos/cp437.h"
#include "test_machine.h"

namespace zv::test {

struct ContentMachine {
  TestMachine t;
  Zv zv{t.machine};

  void InstallProgram(const std::string& catalogue, const std::string& store) {
    t.InstallProgram(zv, catalogue, store);
  }
};

// One catalogue line: the 44-byte title field, 11 blanks, the quoted kind and number.
inline std::string CatalogueLine(const std::string& title, char kind, const std::string& number) {
  std::string field = title;
  field.resize(44, ' ');
  return field + std::string(11, ' ') + '"' + kind + number + "\"\r\n";
}

}  // namespace zv::test
