// Value forms of the configuration file and the key tables its loaders and writers walk.
//
// A loader row names a key, the field or process-wide datum it fills, the default of a
// missing key and the limit of an integer; the value form follows from the target's type
// (bool a switch, int an integer, double a real, text, char a character, unsigned or signed
// char an integer kept in 8 bits). A writer row names a key and the datum written under it.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <variant>

#include "core/Chartsettings.h"
#include "platform/IniFile.h"

namespace cfg {

using FieldRef = std::variant<bool*, int*, double*, std::string*, char*, unsigned char*, signed char*>;
using Target = FieldRef (*)(TChartSettings&);

// What a missing key gives.
struct Default {
  enum Kind : std::uint8_t { Current, Literal, InExeFolder, SameAs } kind = Current;
  int number = 0;              // Literal switch or integer
  const char* text = nullptr;  // Literal text, or the name after the executable's folder
  Target other = nullptr;      // SameAs: the current value of that integer
};
inline constexpr Default kCurrent{};
constexpr Default Is(int n) { return {Default::Literal, n, nullptr, nullptr}; }
constexpr Default Is(const char* text) { return {Default::Literal, 0, text, nullptr}; }
constexpr Default InExeFolder(const char* name) { return {Default::InExeFolder, 0, name, nullptr}; }
constexpr Default SameAs(Target other) { return {Default::SameAs, 0, nullptr, other}; }

// What an integer outside lo..hi becomes: the nearer bound, a fixed value, or the key's
// default.
struct Limit {
  enum Mode : std::uint8_t { None, Clamp, Fallback, ToDefault } mode = None;
  int lo = 0, hi = 0, fallback = 0;
};
constexpr Limit Clamp(int lo, int hi) { return {Limit::Clamp, lo, hi, 0}; }
constexpr Limit Fallback(int lo, int hi, int value) { return {Limit::Fallback, lo, hi, value}; }
constexpr Limit Within(int lo, int hi) { return {Limit::ToDefault, lo, hi, 0}; }

// An integer read from the file but kept as a switch (non-zero is true).
enum class Form : std::uint8_t { ByType, IntegerAsSwitch };

struct Key {
  const char* section;
  const char* key;
  Target target;
  Default dflt = kCurrent;
  Limit limit = {};
  void (*after)(TChartSettings&) = nullptr;  // a rule applied once the value is stored
  Form form = Form::ByType;
};

struct Out {
  const char* section;
  const char* key;
  Target target;
};

// Reads the rows in order; a failure leaves the remaining rows unread and propagates.
void ReadKeys(const host::TCustomIniFile& ini, TChartSettings& cs, std::span<const Key> rows);
void WriteKeys(host::TCustomIniFile& ini, TChartSettings& cs, std::span<const Out> rows);
// Writes one datum in the form of its type.
void WriteValue(host::TCustomIniFile& ini, const char* section, const char* key, const FieldRef& ref);

// A real whose missing key keeps `current`; stored text is converted with the current value
// as the converter's default, zero not accepted (a bad number shows the converter's box).
double ReadReal(const host::TCustomIniFile& ini, const std::string& section,
                const std::string& key, double current);
// A real read as text with a default text; both go through the number converter.
double ReadRealText(const host::TCustomIniFile& ini, const std::string& section,
                    const std::string& key, const std::string& defaultText, double fallback,
                    bool acceptZero);
// The first character of the value; present but empty gives code 0.
char ReadChar(const host::TCustomIniFile& ini, const std::string& section, const std::string& key,
              char current);

// Runs one step, swallowing its failure; true when it ran through.
bool Guarded(const std::function<void()>& step);
// Shows a settings box: captioned "Error:" whatever the settings' message switch says.
void ErrorBox(const std::string& text);

// "Error occured" box of the loaders that could not form the file name.
std::string LoadFailureText(const std::string& operation, int code);
// "TChartSettings::<operation> - unexpected error!" box of a loader or writer that failed.
std::string UnexpectedError(const std::string& operation);
// A box text followed, on a line of its own, by the reason of the failure.
std::string WithReason(const std::string& text, const std::exception& failure);

// A file that exists but could not be read (its keys all took their defaults) is said once,
// not by each of its loaders: the first that finds it so, as the file stands now, writes the
// error-log line of `who` naming the file and the reason; the first of them with a `box` (a
// loader whose failures show one) shows it with the file and the reason.
void ReportUnreadable(const std::string& who, const std::string& fileName, const std::string& why,
                      const std::string& box = "");
// The same for a copy of a file just read: nothing when it could be read.
void ReportIfUnreadable(const std::string& who, const host::TMemIniFile& ini, const std::string& box = "");

// Runs `read` on the configuration file; a failure shows `failure` in a settings box, and so
// does a file that cannot be read, which `read` sees empty. `operation` names the
// TChartSettings member in the log. True when it ran through.
bool ReadCfgFile(const std::string& operation, const std::string& failure,
                 const std::function<void(const host::TCustomIniFile&)>& read);
// Runs `edit` on a copy of the configuration file, whose edits are then saved; a failure
// leaves the file as it was and shows `failure` with its reason in a settings box. True when
// it ran through.
bool EditCfgFile(const std::string& failure, const std::function<void(host::TCustomIniFile&)>& edit);
// The configuration file's name into `name`; when it cannot be formed, shows the box and
// gives false.
bool FormCfgFileName(std::string& name, const std::string& caption, const std::string& text);

// Runs `step` on each switch of the pure planes with its key in [ActivePlanes], plane by
// plane: "PurePlane<i>", "TradPlaneAsSigns<i>", "PurePlaneAsSigns<i>".
void ForEachPlaneSwitch(TChartSettings& cs, const std::function<void(const std::string& key, bool& on)>& step);

// The keys of [Wheels], [AstroGraphs], [AspectTables] and [AstroInfo] (Cfgdrawing.cpp).
void ReadDrawingKeys(const host::TCustomIniFile& ini, TChartSettings& cs);

// The house-system keys of [General] from an open file (InitComboBoxHouseSystemDefaults).
void ReadHouseSystemKeys(const host::TCustomIniFile& ini, TChartSettings& cs);

// The 25 house-system switches of [General], in reading and writing order.
struct HouseSwitchKey {
  const char* key;
  int* target;
};
std::span<const HouseSwitchKey> HouseSwitchKeys();

}  // namespace cfg

// A loader or writer target: a field of the settings object, or a process-wide datum.
#define CS_FIELD(name) [](TChartSettings & s) -> cfg::FieldRef { return &s.name; }
#define CS_GLOBAL(datum) [](TChartSettings&) -> cfg::FieldRef { return &(datum); }
// A row whose key is the name of its settings field.
#define CS_KEY(section, name, ...) cfg::Key{section, #name, CS_FIELD(name), __VA_ARGS__}
#define CS_OUT(section, name) cfg::Out{section, #name, CS_FIELD(name)}
