// zvpack: builds an issue's resource container and the program's resource directory.
//
//   zvpack [--strict] ISSUE-DIR GENERATED-DIR CONTAINER-OUT DIRECTORY-OUT.cpp
//   zvpack append PROGRAM-IMAGE CONTAINER OUT     the program file: the image, then the container
//
// ISSUE-DIR holds manifest, catalogue, the articles and the files the manifest names;
// GENERATED-DIR the files the build makes (build: sources). Warnings (what a reader would see
// wrong) do not stop the packing; with --strict they are errors.

#include <cstdio>
#include <fstream>
#include <string_view>

#include "pack.h"
#include "write_file.h"

namespace {

int Append(const std::filesystem::path& image, const std::filesystem::path& container,
           const std::filesystem::path& out) {
  std::ifstream a(image, std::ios::binary), b(container, std::ios::binary);
  const std::string bytes = std::string(std::istreambuf_iterator<char>(a), {}) +
                            std::string(std::istreambuf_iterator<char>(b), {});
  if (!a.good() && !a.eof()) return 1;
  if (!zv::tools::ReplaceFile(out, bytes)) {
    std::fprintf(stderr, "zvpack: cannot write %s\n", out.string().c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::permissions(out, std::filesystem::status(image, ec).permissions(), ec);
  return ec ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == "append") return Append(argv[2], argv[3], argv[4]);
  const bool strict = argc == 6 && std::string_view(argv[1]) == "--strict";
  if (argc != 5 && !strict) {
    std::fprintf(stderr, "usage: zvpack [--strict] ISSUE-DIR GENERATED-DIR CONTAINER-OUT DIRECTORY-OUT.cpp\n");
    return 2;
  }
  if (strict) ++argv;
  zv::pack::Options options{argv[1], argv[2], strict};
  std::vector<zv::pack::Diagnostic> diags;
  const auto packed = zv::pack::PackIssue(options, diags);
  const std::string issueName = options.issue.filename().string();
  for (const auto& d : diags) std::fprintf(stderr, "%s/%s\n", issueName.c_str(), d.Text().c_str());
  if (!packed) {
    std::fprintf(stderr, "zvpack: %s was not packed\n", options.issue.string().c_str());
    return 1;
  }
  const std::string source = zv::pack::DirectorySource(*packed);
  if (!zv::tools::ReplaceFile(argv[3], packed->container) || !zv::tools::ReplaceFile(argv[4], source)) {
    std::fprintf(stderr, "zvpack: cannot write the output files\n");
    return 1;
  }
  return 0;
}
