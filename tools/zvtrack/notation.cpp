/*
 * Compiles notation text line by line into a Song and hands that to the module writer. Statements
 * fill the song's settings, instruments, phrases and patterns; a channel line is split into
 * tokens, its groups and phrases are unfolded recursively, and the resulting cells land in the
 * pattern opened last. The row, instrument and step of each channel live in a state that carries
 * over from line to line until the next pattern resets it. Orders are kept as words and resolved
 * after the last line. The first fault stops the work with an exception.
 */
#include "notation.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "synth.h"
#include "writers.h"

namespace zv::modwriter {
namespace {

// The line travels with the text, so a fault inside a phrase is reported where the phrase was
// written, not where it was used.
struct Token {
  std::string text;
  int line = 0;
};

// row is the next row to fill; when it equals the pattern's row count the channel is full.
// Instrument 0 means none has been chosen yet, and step is the length of a cell that gives none of
// its own.
struct ChannelState {
  int row = 0;
  int instrument = 0;  // 1-based
  int step = 1;
};

class Compiler {
 public:
  explicit Compiler(std::string fileName) : file_(std::move(fileName)) {}

  // Text that ends in a newline yields one more, empty line, which Statement ignores. The result
  // is moved out at the end, so a Compiler serves for one run.
  CompiledSong Run(std::string_view text) {
    std::size_t pos = 0;
    int lineNumber = 0;
    while (pos <= text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      ++lineNumber;
      std::string line(text.substr(pos, end - pos));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Statement(line, lineNumber);
      pos = end + 1;
    }
    Finish();
    return std::move(result_);
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw NotationError(file_ + ":" + std::to_string(line) + ": " + message);
  }

  // Because '#' opens a comment only at the start of a word, the sharp in "C#4" survives.
  static std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      if (i >= line.size() || line[i] == '#') break;  // a comment starts a word
      std::size_t j = i;
      while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
      words.push_back(line.substr(i, j - i));
      i = j;
    }
    return words;
  }

  // Only digits are accepted, so a sign or an empty word fails here. The cap of 9 digits keeps
  // std::stoi within an int, since 999999999 still fits.
  int Integer(const std::string& word, int line, int min, int max, const std::string& what) const {
    if (word.empty() || word.size() > 9 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      Fail(line, what + " must be a whole number, not '" + word + "'");
    int v = std::stoi(word);
    if (v < min || v > max)
      Fail(line, what + " must be " + std::to_string(min) + " to " + std::to_string(max) + ", not " + word);
    return v;
  }

  void NeedArgs(const std::vector<std::string>& w, std::size_t count, int line) const {
    if (w.size() != count + 1)
      Fail(line, "'" + w[0] + "' takes " + std::to_string(count) + " value" + (count == 1 ? "" : "s"));
  }

  void Statement(const std::string& line, int n) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) return;
    const std::string& head = w[0];
    if (head.back() == ':') {
      ChannelLine(w, n);
      return;
    }
    if (head == "echo") {
      Echo(w, n);
      return;
    }
    // Statements other than channel lines and echo close the current pattern. A channel line
    // after, say, a tempo statement is therefore refused until another pattern is opened.
    if (head != "pattern") currentPattern_ = -1;
    Song& song = result_.song;
    if (head == "title") {
      // The title is cut from the raw line, not from the words, so it keeps its inner spaces and
      // may contain a '#'.
      std::size_t open = line.find('"');
      std::size_t close = line.rfind('"');
      if (open == std::string::npos || close == open) Fail(n, "title wants its text in double quotes");
      song.title = line.substr(open + 1, close - open - 1);
    } else if (head == "format") {
      NeedArgs(w, 1, n);
      if (w[1] == "mod") song.format = Format::kMod;
      else if (w[1] == "s3m") song.format = Format::kS3m;
      else if (w[1] == "mtm") song.format = Format::kMtm;
      else Fail(n, "format must be mod, s3m or mtm, not '" + w[1] + "'");
    } else if (head == "channels") {
      NeedArgs(w, 1, n);
      // Each pattern is created with the channel count of that moment, so a later change would
      // leave patterns of different widths.
      if (!song.patterns.empty()) Fail(n, "channels must come before the first pattern");
      song.channels = Integer(w[1], n, 1, 32, "channels");
    } else if (head == "speed") {
      NeedArgs(w, 1, n);
      song.speed = Integer(w[1], n, 1, 31, "speed");
    } else if (head == "tempo") {
      NeedArgs(w, 1, n);
      song.tempo = Integer(w[1], n, 32, 255, "tempo");
    } else if (head == "volume") {
      NeedArgs(w, 1, n);
      song.globalVolume = Integer(w[1], n, 0, 64, "volume");
    } else if (head == "master") {
      NeedArgs(w, 1, n);
      song.masterVolume = Integer(w[1], n, 16, 127, "master");
    } else if (head == "limit") {
      NeedArgs(w, 1, n);
      result_.sizeLimit = static_cast<std::size_t>(Integer(w[1], n, 1, 99999999, "limit"));
    } else if (head == "bar") {
      NeedArgs(w, 1, n);
      bar_ = Integer(w[1], n, 1, 64, "bar");
    } else if (head == "pan") {
      if (w.size() < 2) Fail(n, "pan wants CHANNEL=POSITION pairs");
      for (std::size_t i = 1; i < w.size(); ++i) {
        std::size_t eq = w[i].find('=');
        if (eq == std::string::npos) Fail(n, "pan wants CHANNEL=POSITION, not '" + w[i] + "'");
        // The bound is 32 rather than the song's channel count, because channels may be set
        // further down; Finish compares the two.
        int ch = Integer(w[i].substr(0, eq), n, 1, 32, "pan channel");
        int pos = Integer(w[i].substr(eq + 1), n, 0, 15, "pan position");
        // With no positions set yet, "pan 3=15" first fills in 3, 12, 12 and then replaces the
        // third, giving 3, 12, 15.
        if (song.pans.size() < static_cast<std::size_t>(ch)) {
          // Channels not named keep the usual left-right-right-left layout.
          for (std::size_t c = song.pans.size(); c < static_cast<std::size_t>(ch); ++c)
            song.pans.push_back((c % 4 == 0 || c % 4 == 3) ? 3 : 12);
        }
        song.pans[static_cast<std::size_t>(ch - 1)] = pos;
      }
    } else if (head == "inst") {
      Instrument(w, n);
    } else if (head == "phrase") {
      if (w.size() < 2) Fail(n, "phrase wants a name");
      // A second phrase statement with the same name adds to the first, so a long phrase can span
      // several lines. The tokens are stored unparsed; the instruments and phrases they name are
      // looked up only when the phrase is played.
      auto& tokens = phrases_[w[1]];
      for (std::size_t i = 2; i < w.size(); ++i) tokens.push_back({w[i], n});
    } else if (head == "pattern") {
      if (w.size() < 2 || w.size() > 3) Fail(n, "pattern wants a name and an optional row count");
      if (patternIndex_.contains(w[1])) Fail(n, "pattern " + w[1] + " is defined twice");
      int rows = w.size() == 3 ? Integer(w[2], n, 1, 64, "rows") : 64;
      song.patterns.emplace_back(w[1], rows, song.channels);
      patternIndex_[w[1]] = static_cast<int>(song.patterns.size()) - 1;
      currentPattern_ = static_cast<int>(song.patterns.size()) - 1;
      // Each pattern starts its channels afresh at row 0 with step 1 and no instrument, so a
      // channel has to choose its instrument again before its first note.
      channelStates_.assign(static_cast<std::size_t>(song.channels), ChannelState{});
    } else if (head == "order") {
      for (std::size_t i = 1; i < w.size(); ++i) orderWords_.push_back({w[i], n});
    } else {
      Fail(n, "unknown statement '" + head + "'");
    }
  }

  void Instrument(const std::vector<std::string>& w, int n) {
    if (w.size() < 3) Fail(n, "inst wants a name and a kind");
    if (instrumentIndex_.contains(w[1])) Fail(n, "instrument " + w[1] + " is defined twice");
    InstrumentDefinition def;
    def.name = w[1];
    def.kind = w[2];
    for (std::size_t i = 3; i < w.size(); ++i) {
      std::size_t eq = w[i].find('=');
      // Both key and value must be present. The split is at the first '=', so a value may itself
      // contain one.
      if (eq == std::string::npos || eq == 0 || eq + 1 == w[i].size())
        Fail(n, "instrument parameters are KEY=VALUE, not '" + w[i] + "'");
      std::string key = w[i].substr(0, eq);
      if (def.params.contains(key)) Fail(n, "parameter " + key + " is given twice");
      def.params[key] = w[i].substr(eq + 1);
    }
    try {
      Sample s = Synthesize(def);
      s.line = n;
      // samples and defaultNotes_ grow together: instrument number k is found at index k - 1 in
      // both.
      result_.song.samples.push_back(std::move(s));
      defaultNotes_.push_back(DefaultNote(def));
    } catch (const SynthError& e) {
      Fail(n, e.what());
    }
    // Taken after the push, the size is the 1-based number of the new instrument, which leaves 0
    // free to mean none.
    instrumentIndex_[def.name] = static_cast<int>(result_.song.samples.size());
  }

  // "echo TO FROM ROWS VOLUME": channel TO repeats channel FROM, ROWS rows later and quieter;
  // what would fall after the last row is dropped.
  void Echo(const std::vector<std::string>& w, int n) {
    if (currentPattern_ < 0) Fail(n, "echo belongs under a pattern");
    NeedArgs(w, 4, n);
    Song& song = result_.song;
    const int to = Integer(w[1], n, 1, song.channels, "echo channel") - 1;
    const int from = Integer(w[2], n, 1, song.channels, "echo source channel") - 1;
    const int delay = Integer(w[3], n, 1, 63, "echo delay");
    const int volume = Integer(w[4], n, 0, 64, "echo volume");
    // With both the same, the loop below would read back its own copies and echo them again.
    if (to == from) Fail(n, "a channel cannot echo itself");
    Pattern& p = song.patterns[static_cast<std::size_t>(currentPattern_)];
    // Echo copies what the source channel holds at this moment, so the lines of that channel have
    // to come first. In a 64-row pattern with a delay of 3, rows 0 to 60 land on rows 3 to 63.
    for (int r = 0; r + delay < p.rows; ++r) {
      Cell c = p.at(r, from);
      if (c.empty() && c.note != kSilence) continue;
      // These effects steer the whole song and not one channel, so a copy would make them act a
      // second time some rows later.
      if (c.effect == Effect::kJump || c.effect == Effect::kBreak || c.effect == Effect::kSpeed ||
          c.effect == Effect::kTempo)
        c.effect = Effect::kNone;
      // A note without a volume takes the echo volume; one with a volume is scaled by it in 64ths.
      // With an echo volume of 32, a note at 48 comes out at 48 * 32 / 64 = 24. A cell without a
      // note is scaled only if it sets a volume.
      if (c.note >= 0) c.volume = c.volume == kNoVolume ? volume : c.volume * volume / 64;
      else if (c.volume != kNoVolume) c.volume = c.volume * volume / 64;
      c.line = n;
      Cell& target = p.at(r + delay, to);
      if (!target.empty() || target.note == kSilence)
        Fail(n, "echo would overwrite row " + std::to_string(r + delay) + " of channel " + std::to_string(to + 1));
      target = c;
    }
    // Marks the target channel as full, so a later channel line cannot write cells over the echo.
    ChannelState& st = channelStates_[static_cast<std::size_t>(to)];
    st.row = p.rows;
  }

  // Several lines may name the same channel; each goes on at the row where the last one stopped.
  // The count of expanded tokens starts again with each line.
  void ChannelLine(const std::vector<std::string>& w, int n) {
    if (currentPattern_ < 0) Fail(n, "a channel line belongs under a pattern");
    const std::string number = w[0].substr(0, w[0].size() - 1);
    const int ch = Integer(number, n, 1, result_.song.channels, "channel");
    std::vector<Token> tokens;
    for (std::size_t i = 1; i < w.size(); ++i) tokens.push_back({w[i], n});
    expanded_ = 0;
    Play(tokens, ch - 1, 0, 0);
  }

  // Splits "(C4" and "E4)*2" so that group marks stand alone.
  static std::vector<Token> Split(const std::vector<Token>& in) {
    std::vector<Token> out;
    for (const Token& t : in) {
      std::string s = t.text;
      while (s.size() > 1 && s[0] == '(') {
        out.push_back({"(", t.line});
        s.erase(0, 1);
      }
      std::vector<Token> tail;
      // Closing marks are taken off the end one at a time and put at the front of tail, which
      // keeps their order: "E4)*2)" gives ")" first, then ")*2", and leaves "E4". A mark at
      // position 0 stays as the token itself, and other text after ')' is left for PlayCell to
      // refuse.
      while (true) {
        std::size_t close = s.rfind(')');
        if (close == std::string::npos || close == 0) break;
        const std::string after = s.substr(close);
        if (after != ")" && !(after.size() > 2 && after[1] == '*')) break;
        tail.insert(tail.begin(), {after, t.line});
        s.erase(close);
      }
      out.push_back({s, t.line});
      out.insert(out.end(), tail.begin(), tail.end());
    }
    return out;
  }

  void Play(const std::vector<Token>& raw, int ch, int transpose, int depth) {
    // Depth counts phrases within phrases, not brackets. A phrase that uses itself ends here
    // instead of recursing without end.
    if (depth > 16) Fail(raw.empty() ? 0 : raw.front().line, "phrases nest too deep (does one use itself?)");
    std::vector<Token> tokens = Split(raw);
    PlayRange(tokens, 0, tokens.size(), ch, transpose, depth);
  }

  // Plays tokens[from, to), groups included.
  void PlayRange(const std::vector<Token>& tokens, std::size_t from, std::size_t to, int ch,
                 int transpose, int depth) {
    // A '(' is matched by counting levels, and the tokens between the marks are played
    // recursively. "(C4 E4)*2" arrives as "(", "C4", "E4", ")*2": the count is read from the third
    // character of the last token, and the two notes are played twice. A group must close within
    // the same line or phrase, as the search stops at `to`.
    for (std::size_t i = from; i < to; ++i) {
      const Token& t = tokens[i];
      if (t.text == "(") {
        int level = 1;
        std::size_t j = i + 1;
        for (; j < to; ++j) {
          if (tokens[j].text == "(") ++level;
          else if (tokens[j].text[0] == ')' && --level == 0) break;
        }
        if (j >= to) Fail(t.line, "'(' is not closed");
        int times = 1;
        if (tokens[j].text.size() > 1) times = Integer(tokens[j].text.substr(2), tokens[j].line, 1, 64, "repeat count");
        for (int k = 0; k < times; ++k) PlayRange(tokens, i + 1, j, ch, transpose, depth);
        i = j;
        continue;
      }
      if (t.text[0] == ')') Fail(t.line, "')' without '('");
      PlayToken(t, ch, transpose, depth);
    }
  }

  void PlayToken(const Token& t, int ch, int transpose, int depth) {
    // Repeats of phrases that take no rows (@, /) could otherwise go on all but for ever.
    if (++expanded_ > kMaxExpansion)
      Fail(t.line, "this line expands to more than " + std::to_string(kMaxExpansion) + " tokens");
    ChannelState& st = channelStates_[static_cast<std::size_t>(ch)];
    const std::string& s = t.text;
    if (s == "|") {
      // A bar line takes no rows and only checks the position. With bars of 16 it passes at rows
      // 0, 16, 32 and so on, which catches a miscounted bar near the place where it went wrong.
      if (st.row % bar_ != 0)
        Fail(t.line, "bar line at row " + std::to_string(st.row) + " of channel " + std::to_string(ch + 1) +
                         " is not on a bar of " + std::to_string(bar_) + " rows");
      return;
    }
    if (s[0] == '@') {
      auto it = instrumentIndex_.find(s.substr(1));
      if (it == instrumentIndex_.end()) Fail(t.line, "unknown instrument '" + s.substr(1) + "'");
      // Instrument and step belong to the channel and not to the phrase, so a phrase that sets
      // them leaves them set for whatever follows it.
      st.instrument = it->second;
      return;
    }
    if (s[0] == '/') {
      st.step = Integer(s.substr(1), t.line, 1, 64, "step");
      return;
    }
    if (s[0] == '$') {
      std::string name = s.substr(1);
      int shift = 0;
      int times = 1;
      // The suffixes come off from the right: "$riff+12*2" first yields the count 2, then the
      // shift 12, then the name "riff". The count has to go first, or it would be taken as part of
      // the shift's number.
      std::size_t star = name.find('*');
      if (star != std::string::npos) {
        times = Integer(name.substr(star + 1), t.line, 1, 64, "repeat count");
        name.erase(star);
      }
      std::size_t sign = name.find_first_of("+-");
      if (sign != std::string::npos) {
        shift = Integer(name.substr(sign + 1), t.line, 0, 96, "transposition");
        if (name[sign] == '-') shift = -shift;
        name.erase(sign);
      }
      auto it = phrases_.find(name);
      if (it == phrases_.end()) Fail(t.line, "unknown phrase '" + name + "'");
      // Shifts add up through nested phrases: one played at +12 that contains "$b-5" plays b at
      // +7.
      for (int k = 0; k < times; ++k) Play(it->second, ch, transpose + shift, depth + 1);
      return;
    }
    PlayCell(t, ch, transpose);
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // A token is a start (rest, '^', 'x' or a note name) followed by modifiers in any order.
  // "C4v32:4*3" at row 0 sets volume 32 and length 4, writes rows 0, 4 and 8, and leaves the
  // channel at row 12.
  void PlayCell(const Token& t, int ch, int transpose) {
    ChannelState& st = channelStates_[static_cast<std::size_t>(ch)];
    const std::string& s = t.text;
    Cell cell;
    cell.line = t.line;
    std::size_t i = 0;
    bool sounding = false;
    // A rest may still carry a volume or an effect, which then goes into the pattern without a
    // note.
    if (s[0] == '.') {
      i = 1;
    } else if (s[0] == '^') {
      cell.note = kSilence;
      i = 1;
    } else if (s[0] == 'x') {
      if (st.instrument == 0) Fail(t.line, "'x' before any @instrument on this channel");
      // The default note ignores the transposition, so 'x' sounds the same in a shifted phrase.
      cell.note = defaultNotes_[static_cast<std::size_t>(st.instrument - 1)];
      sounding = true;
      i = 1;
    } else {
      std::size_t len = 2;
      // An accidental or a dash in second place makes the name three characters long, as in "C#4",
      // "Bb3" or "C-4"; otherwise it is two, as in "C4".
      if (s.size() >= 3 && (s[1] == '#' || s[1] == 'b' || s[1] == '-')) len = 3;
      int note = s.size() >= len ? ParseNoteName(s.substr(0, len)) : -1;
      if (note < 0) Fail(t.line, "'" + s + "' is no note, rest or command");
      note += transpose;
      if (note < 0 || note > 119) Fail(t.line, "'" + s + "' transposed leaves the range of notes");
      if (st.instrument == 0) Fail(t.line, "note '" + s.substr(0, len) + "' before any @instrument on this channel");
      cell.note = note;
      sounding = true;
      i = len;
    }
    if (sounding) cell.instrument = st.instrument;
    // A ':' length replaces the step for this token only; the channel's own step stays as it was.
    int rows = st.step;
    int times = 1;
    while (i < s.size()) {
      const char m = s[i++];
      std::size_t j = i;
      if (m == 'v' || m == ':' || m == '*') {
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        const std::string digits = s.substr(i, j - i);
        if (m == 'v') {
          if (cell.note == kSilence) Fail(t.line, "'^' silences the channel; it takes no volume");
          cell.volume = Integer(digits, t.line, 0, 64, "volume");
        } else if (m == ':') {
          rows = Integer(digits, t.line, 1, 64, "length");
        } else {
          times = Integer(digits, t.line, 1, 64, "repeat count");
        }
      } else if (m == '!') {
        if (j >= s.size()) Fail(t.line, "'!' wants an effect letter");
        const char letter = s[j++];
        std::size_t k = j;
        while (k < s.size() && HexDigit(s[k]) >= 0) ++k;
        if (k == j || k - j > 2) Fail(t.line, "effect !" + std::string(1, letter) + " wants one or two hex digits");
        if (cell.effect != Effect::kNone) Fail(t.line, "a cell holds one effect");
        int param = 0;
        for (std::size_t d = j; d < k; ++d) param = param * 16 + HexDigit(s[d]);
        cell.effect = EffectFor(letter, t.line);
        cell.param = param;
        j = k;
      } else {
        Fail(t.line, "'" + s + "': unexpected '" + std::string(1, m) + "'");
      }
      i = j;
    }
    Pattern& p = result_.song.patterns[static_cast<std::size_t>(currentPattern_)];
    for (int k = 0; k < times; ++k) {
      // Tested before the write, because a repeat may start beyond the last row, where the pattern
      // has no cell.
      if (st.row >= p.rows)
        Fail(t.line, "channel " + std::to_string(ch + 1) + " runs past the " + std::to_string(p.rows) +
                         " rows of pattern " + p.name);
      // A plain rest writes nothing and only moves the row on.
      if (!cell.empty() || cell.note == kSilence) p.at(st.row, ch) = cell;
      st.row += rows;
    }
    // Catches a last cell whose length sticks out: at row 60 of 64, ":8" would end at 68. Ending
    // exactly at 64 is allowed and leaves the channel full.
    if (st.row > p.rows)
      Fail(t.line, "channel " + std::to_string(ch + 1) + " runs past the " + std::to_string(p.rows) +
                       " rows of pattern " + p.name);
  }

  Effect EffectFor(char letter, int line) const {
    switch (letter) {
      case 'a': return Effect::kArpeggio;
      case 'u': return Effect::kPortaUp;
      case 'd': return Effect::kPortaDown;
      case 'g': return Effect::kTonePorta;
      case 'h': return Effect::kVibrato;
      case 's': return Effect::kVolumeSlide;
      case 'o': return Effect::kSampleOffset;
      case 'j': return Effect::kJump;
      case 'b': return Effect::kBreak;
      case 'f': return Effect::kSpeed;
      case 't': return Effect::kTempo;
      case 'c': return Effect::kNoteCut;
      case 'n': return Effect::kNoteDelay;
      case 'r': return Effect::kRetrigger;
      case 'p': return Effect::kPan;
      default: break;
    }
    // Fail does not return, so the function needs no value here.
    Fail(line, "unknown effect '!" + std::string(1, letter) + "'");
  }

  // Runs after the last line, so an order may name patterns that are defined below it. "intro*2"
  // enters the index of intro twice.
  void Finish() {
    Song& song = result_.song;
    for (const Token& w : orderWords_) {
      std::string name = w.text;
      int times = 1;
      std::size_t star = name.find('*');
      if (star != std::string::npos) {
        times = Integer(name.substr(star + 1), w.line, 1, 128, "repeat count");
        name.erase(star);
      }
      auto it = patternIndex_.find(name);
      if (it == patternIndex_.end()) Fail(w.line, "order names unknown pattern '" + name + "'");
      for (int k = 0; k < times; ++k) song.orders.push_back(it->second);
    }
    // These two faults belong to no single line, so the message names the file alone instead of
    // going through Fail.
    if (song.orders.empty()) throw NotationError(file_ + ": no order list (order PATTERN ...)");
    if (song.pans.size() > static_cast<std::size_t>(song.channels))
      throw NotationError(file_ + ": pan names a channel above the " + std::to_string(song.channels) + " channels");
  }

  std::string file_;
  CompiledSong result_;
  // Numbers in this map count from 1, as in a cell; those in patternIndex_ count from 0, as in the
  // order list.
  std::map<std::string, int> instrumentIndex_;
  std::vector<int> defaultNotes_;
  std::map<std::string, std::vector<Token>> phrases_;
  std::map<std::string, int> patternIndex_;
  std::vector<Token> orderWords_;
  std::vector<ChannelState> channelStates_;
  // Index of the pattern that channel lines and echo write to, or -1 when none is open.
  int currentPattern_ = -1;
  int bar_ = 16;
  long expanded_ = 0;
  static constexpr long kMaxExpansion = 100000;
};

}  // namespace

CompiledSong CompileNotation(std::string_view text, const std::string& fileName) {
  return Compiler(fileName).Run(text);
}

std::vector<std::uint8_t> BuildModule(std::string_view text, const std::string& fileName) {
  CompiledSong compiled = CompileNotation(text, fileName);
  std::vector<std::uint8_t> bytes;
  try {
    bytes = WriteModule(compiled.song);
  } catch (const ModuleError& e) {
    // A ModuleError without a line has 0 or less there, and the message then names only the file.
    if (e.line > 0) throw NotationError(fileName + ":" + std::to_string(e.line) + ": " + e.what());
    throw NotationError(fileName + ": " + e.what());
  }
  // The limit is a check on the finished bytes and trims nothing; a module of exactly the limit
  // passes.
  if (compiled.sizeLimit > 0 && bytes.size() > compiled.sizeLimit)
    throw NotationError(fileName + ": the module is " + std::to_string(bytes.size()) +
                        " bytes, more than its limit of " + std::to_string(compiled.sizeLimit));
  return bytes;
}

}  // namespace zv::modwriter
