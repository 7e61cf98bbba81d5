/*
 * Puts a program file into the test directory, starts the sound and places the menu selection.
 * Either install method writes zedo#1.exe and points zv.resources at it, with the entries in file
 * order and their sizes matching the bytes. StartMusic draws on the installed files, so an install
 * comes first.
 */
#include "test_reader.h"

#include <stdexcept>

#include <filesystem>

#include "pack.h"
#include "sound/effects.h"
#include "sound/music.h"
#include "sound/sound_config.h"

namespace zv::test {

TestReader::TestReader(std::unique_ptr<SoundOutput> output) : sound(std::move(output)) {}

CaptureOutput& TestReader::capture() const {
  // A null sound gives null here as well, so a reader made without an output also throws.
  auto* output = dynamic_cast<CaptureOutput*>(sound.get());
  if (!output) throw std::logic_error("this reader has no capture output");
  return *output;
}

namespace {

struct FixtureProgram {
  std::string bytes;
  std::vector<std::string> names;
  std::vector<ResourceEntry> entries;
  CodeWord codeWord;
  pack::CreditTexts creditTexts;
  FixtureProgram() {
    std::vector<pack::Diagnostic> diags;
    const auto packed = pack::PackIssue({ZV_FIXTURE_ISSUE_DIR, ZV_GENERATED_DIR}, diags);
    if (!packed) throw std::runtime_error("the fixture issue does not pack");
    bytes = std::string(4096, '\x90') + std::string(packed->container.begin(), packed->container.end());
    codeWord = packed->codeWord;
    creditTexts = packed->credits;
    // Without the reserve, push_back could move the strings, and a view of a short name, stored
    // inside its string, would dangle.
    names.reserve(packed->directory.size());
    for (const auto& e : packed->directory) {
      names.push_back(e.name);
      entries.push_back({names.back(), e.size, e.crc});
    }
  }
};

}  // namespace

void TestReader::InstallFixtureProgram(bool extracted) {
  // Packed once, on the first call, and shared by later readers in the same process.
  static const FixtureProgram program;
  t.WriteFile("zedo#1.exe", program.bytes);
  zv.resources.programFilePath = (t.dir / "zedo#1.exe").string();
  zv.resources.entries = program.entries;
  zv.resources.programFileSize = static_cast<std::int32_t>(program.bytes.size());
  zv.resources.codeWord = program.codeWord;
  zv.resources.credits = pack::CreditsOf(program.creditTexts);
  if (!extracted) return;
  // Entries lie back to back up to the end of the file, so subtracting sizes from there finds each
  // start: in 100 bytes with last sizes 20 and 6, they start at 74 and 94. Nameless entries move
  // the offset but write no file.
  std::size_t at = program.bytes.size();
  for (auto e = program.entries.rbegin(); e != program.entries.rend(); ++e) {
    at -= static_cast<std::size_t>(e->size);
    if (!e->name.empty()) t.WriteFile(std::string(e->name), program.bytes.substr(at, static_cast<std::size_t>(e->size)));
  }
}

void TestReader::InstallProgram(const std::string& catalogue, const std::string& store) {
  const auto crc = [](std::string_view bytes) {
    return EntryChecksum(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  };
  const std::string image(10, 'I');
  programEntries_ = {{"", 10, crc(image)},
                     {"", static_cast<std::int32_t>(catalogue.size()), crc(catalogue)},
                     {"", static_cast<std::int32_t>(store.size()), crc(store)},
                     {"x.gif", 6, crc("GIF87a")}};
  const std::string file = image + catalogue + store + "GIF87a";
  t.WriteFile("zedo#1.exe", file);
  zv.resources.programFilePath = (t.dir / "zedo#1.exe").string();
  zv.resources.entries = programEntries_;
  zv.resources.programFileSize = static_cast<std::int32_t>(file.size());
}

void TestReader::StartMusic() {
  // A ZV.CFG written beforehand is kept. The explicit length 14 preserves the zero bytes, where a
  // C string would end.
  if (!std::filesystem::exists(t.dir / "ZV.CFG"))
    t.WriteFile("ZV.CFG", std::string("\x04\x00\x01\x00\xFF\xFF\xFF\xFF\xFF\xFF\x44\xAC\x00\x00", 14));
  StartSound(zv);
  zv.sound.currentModule = PlayMusicFile(zv, BuiltInTrack(1));
  zv.sound.clickSample = LoadEffect(zv, "3.voc");
}

void TestReader::Select(int item) {
  ReaderState& s = zv.state;
  s.currentItem = static_cast<std::uint16_t>(item);
  // Integer division finds the page of 20: item 47 gives first item 41, page 3 and bar offset 60.
  s.firstItem = static_cast<std::uint16_t>((item - 1) / 20 * 20 + 1);
  s.pageNumber = static_cast<std::uint8_t>((item - 1) / 20 + 1);
  s.barOffset = static_cast<std::int16_t>(10 * (item - s.firstItem));
}

}  // namespace zv::test
