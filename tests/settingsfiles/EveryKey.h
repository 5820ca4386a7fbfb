// Every key of every section of the configuration file, each with a stored text other than
// its default, the value that text must load as, and where to look for it afterwards.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SettingsFixture.h"

namespace settingstest {

struct KeyRow {
  KeyRow(std::string section, std::string key, std::string stored, std::string expected,
         std::function<std::string()> loaded, bool written = true, const char* sameAsMissing = "",
         std::string savedAs = "")
      : section(std::move(section)),
        key(std::move(key)),
        stored(std::move(stored)),
        expected(std::move(expected)),
        loaded(std::move(loaded)),
        written(written),
        sameAsMissing(sameAsMissing),
        savedAs(std::move(savedAs)) {}
  std::string section, key, stored, expected;
  std::function<std::string()> loaded;
  // Whether a writer stores the key (WriteProgramSettings or an object, aspect or orb writer).
  bool written;
  // Why the loaded value may equal the value of a missing key (empty: it may not).
  const char* sameAsMissing;
  // What a writer stores in its place, when not the loaded value.
  std::string savedAs;
};

// The stored text of a switch that is the opposite of its current value.
inline std::string Flipped(bool v) { return v ? "0" : "1"; }

// Every key, the switches stored against the current values.
std::vector<KeyRow> EveryKey();

// The rows as an INI text, each section once, in the order the rows first name it.
std::string FileOf(const std::vector<KeyRow>& rows, const std::string& eol = "\n");

// The virtual body the rows name ("Quaoar"), for the definitions files.
inline const char* const kBodies =
    "[Virtual body No 1]\nName=Quaoar\nObjectType=4\nIndex=50000\nActive=1\nGlyphScale=1.5\n";

}  // namespace settingstest
