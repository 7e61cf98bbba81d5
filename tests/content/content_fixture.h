#pragma once
// Catalogue lines for the program files the content tests make to order (see
// TestReader::InstallProgram).

#include <string>

#include "core/exits.h"
#include "platform/dos/cp437.h"
#include "test_reader.h"

namespace zv::test {

// One catalogue line: the 44-byte title field, 11 blanks, the quoted kind and number.
inline std::string CatalogueLine(const std::string& title, char kind, const std::string& number) {
  std::string field = title;
  field.resize(44, ' ');
  return field + std::string(11, ' ') + '"' + kind + number + "\"\r\n";
}

}  // namespace zv::test
