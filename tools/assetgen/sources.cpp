// Parses the text sources of the game's pictures and sounds.
#include "sources.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing source " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Blank and comment lines stay in the list, so an index here plus one is the line number that Bad
// reports.
static std::vector<std::string> Lines(const std::string& path) {
  std::istringstream in(ReadText(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // ReadText opens files in binary mode, so CRLF endings can reach this point; a leftover '\r'
    // would count as part of a name or pixel row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

static std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

static bool Skip(const std::string& line) {
  std::string t = Trim(line);
  return t.empty() || t[0] == '#';
}

static std::runtime_error Bad(const std::string& path, size_t line, const std::string& what) {
  return std::runtime_error(path + ":" + std::to_string(line + 1) + ": " + what);
}

Palette LoadPalette(const std::string& path) {
  Palette pal;
  auto lines = Lines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Skip(lines[i])) continue;
    std::istringstream in(lines[i]);
    std::string name, hex;
    in >> name >> hex;
    // A missing second word leaves hex empty and fails here too. After this check stoul can
    // neither throw nor exceed 24 bits.
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      throw Bad(path, i, "expected NAME RRGGBB");
    unsigned v = std::stoul(hex, nullptr, 16);
    // The top byte is set to FF: 102030 becomes 0xFF102030. A repeated name replaces the earlier
    // colour.
    pal[name] = 0xFF000000u | v;
  }
  return pal;
}

// "key C NAME" binds a character to a palette colour ("clear" is see-through);
// "map NAME" starts a picture whose rows follow until "end".
PixelMaps LoadPixelMaps(const std::string& path, const Palette& pal) {
  PixelMaps maps;
  // Keys build up in file order and pixels are resolved as each map is read, so a key must precede
  // the maps that use it, and rebinding it changes later maps only.
  std::map<char, Colour> keys;
  auto lines = Lines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Skip(lines[i])) continue;
    std::istringstream in(lines[i]);
    std::string word;
    in >> word;
    if (word == "key") {
      std::string ch, name;
      in >> ch >> name;
      if (ch.size() != 1 || name.empty()) throw Bad(path, i, "expected key C NAME");
      keys[ch[0]] = name == "clear" ? Clear : Pal(pal, name);
    } else if (word == "map") {
      std::string name;
      in >> name;
      std::vector<std::string> rows;
      // Rows bypass Skip, so '#' can serve as a pixel key, while a blank line counts as a row of
      // width zero. The loop stops on "end", and the outer ++i then steps past it.
      for (++i; i < lines.size() && Trim(lines[i]) != "end"; ++i) rows.push_back(Trim(lines[i]));
      if (i == lines.size() || rows.empty()) throw Bad(path, i, "map " + name + " has no end");
      // The first row sets the width; the check below holds the others to it, which keeps each Put
      // inside the image.
      Image img = MakeImage(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
      for (size_t y = 0; y < rows.size(); ++y) {
        if (rows[y].size() != rows[0].size()) throw Bad(path, i, "map " + name + " rows differ in width");
        for (size_t x = 0; x < rows[y].size(); ++x) {
          auto k = keys.find(rows[y][x]);
          if (k == keys.end()) throw Bad(path, i, std::string("unknown key '") + rows[y][x] + "'");
          Put(img, static_cast<int>(x), static_cast<int>(y), k->second);
        }
      }
      maps[name] = img;
    } else {
      throw Bad(path, i, "unknown line " + word);
    }
  }
  return maps;
}

Params LoadParams(const std::string& path) {
  Params params;
  std::string section;
  auto lines = Lines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Skip(lines[i])) continue;
    std::string t = Trim(lines[i]);
    if (t.front() == '[' && t.back() == ']') {
      section = t.substr(1, t.size() - 2);
      continue;
    }
    size_t eq = t.find('=');
    // An empty section means no header has been read yet, so keys above the first one are
    // rejected.
    if (eq == std::string::npos || section.empty()) throw Bad(path, i, "expected key = value in a [section]");
    try {
      // Splits at the first '='. A key repeated within a section takes its last value.
      params[section][Trim(t.substr(0, eq))] = std::stod(Trim(t.substr(eq + 1)));
    } catch (const std::logic_error&) {
      // stod throws invalid_argument for text and out_of_range for huge values; both derive from
      // logic_error, so both get the file and line.
      throw Bad(path, i, "not a number");
    }
  }
  return params;
}

// FILE | VOICE | PACE | TEXT. Only flite's own voices are taken by
// name: flite would read anything else as a voice file or address to load.
std::vector<Line> LoadLines(const std::string& path) {
  static const std::set<std::string> voices = {"awb", "kal", "kal16", "rms", "slt"};
  std::vector<Line> out;
  auto lines = Lines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Skip(lines[i])) continue;
    std::vector<std::string> f;
    std::istringstream in(lines[i]);
    for (std::string part; std::getline(in, part, '|');) f.push_back(Trim(part));
    // A '|' inside the text makes a fifth field, so it is rejected here instead of cutting the
    // sentence short.
    if (f.size() != 4 || f[3].empty()) throw Bad(path, i, "expected FILE | VOICE | PACE | TEXT");
    Line l;
    l.File = f[0];
    l.Voice = f[1];
    if (!voices.count(l.Voice)) throw Bad(path, i, "no flite voice \"" + l.Voice + "\"");
    try {
      l.Pace = std::stoi(f[2]);
    } catch (const std::logic_error&) {
      throw Bad(path, i, "the pace is a number");
    }
    // The range also keeps the divisor in Speak above zero: its stretch of 100 / Pace runs from
    // 2.0 at pace 50 to 0.5 at 200.
    if (l.Pace < 50 || l.Pace > 200) throw Bad(path, i, "the pace is 50 to 200 (percent of the voice's own)");
    l.Text = f[3];
    out.push_back(l);
  }
  return out;
}

// Returns the MIDI number, or -2 for a malformed name because -1 already means a rest. C5 is 12 *
// 6 + 0 = 72, F#3 is 12 * 4 + 6 = 54. The lowest result, Cb0, is 11, so no valid note meets either
// marker.
static int MidiOf(const std::string& n) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (n.size() < 2 || n[0] < 'A' || n[0] > 'G') return -2;
  int semis = base[n[0] - 'A'];
  size_t p = 1;
  if (n[p] == '#') ++semis, ++p;
  else if (n[p] == 'b') --semis, ++p;
  // Exactly one octave digit must remain. For "C#" p equals the size, so the first test fails
  // before the digit is read.
  if (p + 1 != n.size() || n[p] < '0' || n[p] > '8') return -2;
  return 12 * (n[p] - '0' + 1) + semis;
}

// In [section]: "tempo = BPM" and lines "VOICE: NOTE:STEPS ..." (NOTE like
// C5, F#3, Bb4 or r for a rest; STEPS in sixteenths, 1 when left out).
// A voice may continue over several lines.
Tune LoadTune(const std::string& path, const std::string& section, double& tempo) {
  Tune tune;
  // Cleared first so that the final check notices a section without a tempo, whatever the caller
  // passed in.
  tempo = 0;
  bool inSection = false;
  auto lines = Lines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Skip(lines[i])) continue;
    std::string t = Trim(lines[i]);
    if (t.front() == '[') {
      // Lines under other headers are passed over unparsed, so one file can hold several tunes.
      inSection = t == "[" + section + "]";
      continue;
    }
    if (!inSection) continue;
    // This is a prefix test that runs before the voice split, so a voice name must not begin with
    // "tempo".
    if (t.rfind("tempo", 0) == 0) {
      size_t eq = t.find('=');
      if (eq == std::string::npos) throw Bad(path, i, "expected tempo = BPM");
      tempo = std::stod(t.substr(eq + 1));
      continue;
    }
    size_t colon = t.find(':');
    if (colon == std::string::npos) throw Bad(path, i, "expected VOICE: notes");
    // Creates the voice on first use and finds it again later, so further lines append to the same
    // notes.
    auto& notes = tune[Trim(t.substr(0, colon))];
    std::istringstream in(t.substr(colon + 1));
    for (std::string tok; in >> tok;) {
      Note note;
      size_t c = tok.find(':');
      // Without a colon c is npos, so substr takes the whole token and Steps keeps its default of
      // 1.
      std::string name = tok.substr(0, c);
      if (c != std::string::npos) note.Steps = std::stoi(tok.substr(c + 1));
      note.Midi = name == "r" ? -1 : MidiOf(name);
      if (note.Midi == -2 || note.Steps < 1) throw Bad(path, i, "bad note " + tok);
      notes.push_back(note);
    }
  }
  // A missing section leaves both tempo and tune untouched, so it ends here as well.
  if (tempo <= 0 || tune.empty()) throw std::runtime_error(path + ": no tune [" + section + "]");
  return tune;
}

Colour Pal(const Palette& pal, const std::string& name) {
  auto it = pal.find(name);
  if (it == pal.end()) throw std::runtime_error("palette has no colour " + name);
  return it->second;
}

// The reference points into maps, so it must not outlive that map or the entry.
const Image& Map(const PixelMaps& maps, const std::string& name) {
  auto it = maps.find(name);
  if (it == maps.end()) throw std::runtime_error("no pixel map " + name);
  return it->second;
}

// Uses find at both levels because params is const and operator[] would insert a silent zero; a
// missing section and a missing key share the throw below.
double Param(const Params& params, const std::string& section, const std::string& key) {
  auto s = params.find(section);
  if (s != params.end()) {
    auto k = s->second.find(key);
    if (k != s->second.end()) return k->second;
  }
  throw std::runtime_error("sound parameter [" + section + "] " + key + " missing");
}
