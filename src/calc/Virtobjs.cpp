/*
 * Loads and keeps the records that describe chart objects: the fixed ones, the user-defined
 * virtual bodies, the stars and the Arabian part definitions. Each process-wide list is built by
 * its accessor on first use and lives until its close function runs. A list fills itself in its
 * constructor, from definition files or, for the standard list, from the object names plus a copy
 * of the virtual bodies. Loading the virtual list also writes process-wide activation and glyph
 * tables. Load errors are logged and not thrown, so a list may come out partly filled.
 */
#include "calc/Virtobjs.h"

#include <cctype>
#include <optional>
#include <stdexcept>

#include "calc/Activeobjs.h"
#include "core/Displog.h"
#include "core/NeighbourData.h"
#include "core/Utilmath.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

// Marks an unused slot. LoadDefs turns an empty name or "0" into it, and both loading and saving
// treat such a slot as inactive.
const char* const kNoName = "__noname";

// Compares byte by byte. The casts to unsigned char are needed because tolower is undefined for
// negative values, which letters beyond ASCII can have in a plain char.
bool SameTextNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string GlyphFontName() { return neighbour::GetObjectGlyphFontName(); }

}  // namespace

// ---- Records ----
void TVirtActiveBodyRecord::Clear() {
  ObjectType = 0;
  Index = -1;
  Active = false;
  ActiveState = false;
  Weight = 0;
  // LoadDefs takes 48 to mean that no symbol has been chosen yet and then assigns one to bodies of
  // types 7 and 8.
  Symbol = 48;
  BColor = 0;
  WColor = 0;
  CfgName.clear();
  Name.clear();
  OwnFont = false;
  FontName.clear();
  GlyphScale = 1.0;
  MoveX = 0;
  MoveY = 0;
  GlyphWeight = 0;
}

void TStoredSingleBody::Clear() {
  TVirtActiveBodyRecord::Clear();
  for (int& e : Extra) e = 0;
}

int TVirtObjectRecords::RevisionIdCounter = 0;

TVirtObjectRecords::TVirtObjectRecords() { NewRevision(); }

// Allocates n records and fills them according to kind; a kind without a case keeps them as
// constructed. For cocStandard the filling replaces the array with one of 256, whatever n was. A
// failure is logged and the object still exists, so callers should go by its count.
TVirtObjectRecords::TVirtObjectRecords(int n, TCustomObjectCollection kind) : FKind(kind) {
  NewRevision();
  try {
    if (n < 0) n = 0;
    FRecords = new TVirtActiveBodyRecord[n];
    FCount = n;
    switch (kind) {
      case cocStandard:
        InitStandardObjectList();
        break;
      case cocFixedStars:
        LoadDefs(n, host::ExeFile("Stars.odf"));
        break;
      case cocVirtualBodies:
        LoadDefs(n, host::ExeFile("VirtObjs.odf"));
        break;
      default:
        break;
    }
  } catch (...) {
    utl_AddErrLogLine("TVirtObjectRecords::TVirtObjectRecords(...) --> failed!", true);
  }
}

TVirtObjectRecords::TVirtObjectRecords(const TVirtObjectRecords& other) : FKind(other.FKind) {
  NewRevision();
  try {
    FRecords = new TVirtActiveBodyRecord[other.FCount];
    FCount = other.FCount;
    for (int k = 0; k < FCount; ++k) FRecords[k] = other.FRecords[k];
  } catch (...) {
    utl_AddErrLogLine("TVirtObjectRecords::TVirtObjectRecords(...) --> failed!", true);
  }
}

// The self test matters, since Dealloc would free the very records to be copied. Unlike the copy
// constructor, this lets a failed allocation reach the caller, with the list left empty.
TVirtObjectRecords& TVirtObjectRecords::operator=(const TVirtObjectRecords& other) {
  if (&other == this) return *this;
  Dealloc();
  FRecords = new TVirtActiveBodyRecord[other.FCount];
  FCount = other.FCount;
  for (int k = 0; k < FCount; ++k) FRecords[k] = other.FRecords[k];
  FKind = other.FKind;
  NewRevision();
  return *this;
}

TVirtObjectRecords::~TVirtObjectRecords() {
  try {
    Dealloc();
  } catch (...) {
    utl_AddErrLogLine("TVirtObjectRecords::~TVirtObjectRecords() --> failed!", true);
  }
}

void TVirtObjectRecords::Dealloc() {
  try {
    delete[] FRecords;
  } catch (...) {
    utl_AddErrLogLine("TVirtObjectRecords::Dealloc() --> failed!");
  }
  // Clearing the pointer and count together keeps them in step and makes a repeated call harmless.
  FRecords = nullptr;
  FCount = 0;
}

// The old records are dropped and not carried over. The revision changes even when the new
// allocation fails, because the former contents are gone by then.
void TVirtObjectRecords::Alloc(int n) {
  Dealloc();
  try {
    if (n < 0) n = 0;
    FRecords = new TVirtActiveBodyRecord[n];
    FCount = n;
  } catch (...) {
    utl_AddErrLogLine("TVirtObjectRecords::Alloc(...) --> failed!");
  }
  NewRevision();
}

// Lays the list out by object number: 0..74 are the fixed objects, 75..98 copies of the virtual
// bodies, and the rest up to 255 stay as constructed. The copies are a snapshot, so later changes
// to the virtual list do not show here.
void TVirtObjectRecords::InitStandardObjectList() {
  try {
    Alloc(256);
    const std::string font = GlyphFontName();
    for (int n = 0; n < 75; ++n) {
      TVirtActiveBodyRecord& r = FRecords[n];
      int kind;
      // The tests run upwards and each names only its upper bound: object 12 gets 4, 13..18 get 9,
      // 64 gets 8, and 73 and 74 get 3. Reordering them would change the ranges.
      if (n <= 11) kind = 0;
      else if (n == 12) kind = 4;
      else if (n <= 18) kind = 9;
      else if (n <= 26) kind = 1;
      else if (n <= 38) kind = 10;
      else if (n <= 50) kind = 11;
      else if (n <= 63) kind = 4;
      else if (n == 64) kind = 8;
      else if (n <= 72) kind = 12;
      else kind = 3;
      r.ObjectType = static_cast<signed char>(kind);
      r.Index = n;
      r.Name = TQorActiveObjects::GetObjEngName(n);
      if (n <= 3) r.CfgName = r.Name;
    }
    FRecords[0].FontName = font;
    FRecords[0].Symbol = 192;
    try {
      const TVirtObjectRecords* v = theVirtObjRecs();
      for (int k = 0; k < 24; ++k) {
        const TVirtActiveBodyRecord* src = v->Rec(k);
        // Caught just below, where it is logged and the method returns. The names and types of
        // 0..74 are kept, but the activation and weight loop is skipped.
        if (!src) throw std::runtime_error("missing virtual body record");
        FRecords[75 + k] = *src;
      }
    } catch (...) {
      utl_AddErrLogLine(
          "TVirtObjectRecords::InitStandardObjectList() --> failed while initializing virtual objects!", true);
      return;
    }
    // Runs after the copy on purpose of order: for 75..98 it replaces the activation and weight
    // that came with the virtual records by the process-wide values.
    for (int n = 0; n < 99; ++n) {
      FRecords[n].ActiveState = TQorActiveObjects::global_show[n];
      FRecords[n].Weight = TQorActiveObjects::globalplanetweight[n];
    }
  } catch (...) {
    utl_AddErrLogLine("TVirtObjectRecords::InitStandardObjectList() --> unidentified error!", true);
  }
}

// Fills up to n records from the numbered sections of one file, record 0 from "Virtual body No 1".
// Stars and virtual bodies share this path and differ only in the file and in whether the global
// tables are fed.
void TVirtObjectRecords::LoadDefs(int n, const std::string& path) {
  try {
    // Each file is read once: the definitions at once, the settings at the first body that
    // asks for its activation.
    const host::TMemIniFile defs(path);
    std::optional<host::TMemIniFile> cfg;
    const std::string glyphFont = GlyphFontName();
    int k3 = 0, k4 = 0, k7 = 0, k8 = 0;
    if (n > FCount) n = FCount;
    // Only the virtual-body list feeds the process-wide activation and glyph tables.
    const bool feedsGlobals = (FKind == cocVirtualBodies);
    for (int r = 0; r < n; ++r) {
      TVirtActiveBodyRecord& rec = FRecords[r];
      const std::string sec = "Virtual body No " + std::to_string(r + 1);
      rec.CfgName = defs.ReadString(sec, "CfgName", "");
      rec.Name = defs.ReadString(sec, "Name", kNoName);
      if (rec.Name.empty() || rec.Name == "0") rec.Name = kNoName;
      if (rec.CfgName.empty()) rec.CfgName = rec.Name;
      if (rec.Name == kNoName) {
        rec.ObjectType = 4;
        rec.Index = -1;
        rec.ActiveState = false;
        rec.Weight = 0;
        rec.FontName = glyphFont;
        rec.Symbol = 192;
        rec.GlyphScale = 1.0;
        rec.BColor = host::ColorFromHexText("FF00FF");
        rec.WColor = host::ColorFromHexText("800080");
        continue;
      }
      // A kind beyond one byte is no kind at all, never the kind it would wrap to.
      const int kind = defs.ReadInteger(sec, "ObjectType", 4);
      rec.ObjectType = static_cast<signed char>(kind >= -128 && kind <= 127 ? kind : -1);
      rec.Index = defs.ReadInteger(sec, "Index", -1);
      rec.Active = defs.ReadBool(sec, "Active", false);
      if (rec.Index < 0) {
        rec.ActiveState = false;
      } else {
        if (!cfg) cfg.emplace(host::ExeFile("Orvana.cfg"));
        // -77 serves as the sign that the user settings hold no entry. Then the Active value of
        // the definition file decides; otherwise 0 switches the body off and other values switch
        // it on.
        int v = cfg->ReadInteger("ActiveObjectsUser", rec.CfgName, -77);
        rec.ActiveState = (v == -77) ? rec.Active : (v != 0);
      }
      if (feedsGlobals && r < 24) TQorActiveObjects::global_active[75 + r] = rec.ActiveState ? 1 : 0;
      // Stored in thousandths, so 1500 means a weight of 1.5 and a missing entry means 1.0.
      rec.Weight = defs.ReadInteger(sec, "Weight", 1000) / 1000.0;
      switch (rec.ObjectType) {
        case 3:
          ++k3;
          // The default follows the body's rank within its type: the second body of type 3 gets
          // 194. The counter also advances for bodies with a symbol of their own, so a default
          // depends on position. The cast keeps only the low byte.
          rec.Symbol = static_cast<unsigned char>(defs.ReadInteger(sec, "Symbol", 192 + k3));
          break;
        case 4:
          ++k4;
          rec.Symbol = static_cast<unsigned char>(defs.ReadInteger(sec, "Symbol", 192 + k4));
          break;
        case 7:
          ++k7;
          // For types 7 and 8 the file's Symbol entry is not read; a record still at 48 gets a
          // number by rank, 162 for the second body of type 7.
          if (rec.Symbol == 48) rec.Symbol = static_cast<unsigned char>(160 + k7);
          break;
        case 8:
          ++k8;
          if (rec.Symbol == 48) rec.Symbol = static_cast<unsigned char>(145 + k8);
          break;
        default:
          break;
      }
      rec.BColor = host::ColorFromHexText(defs.ReadString(sec, "BColor", "FF00FF"));
      rec.WColor = host::ColorFromHexText(defs.ReadString(sec, "WColor", "800080"));
      rec.FontName = defs.ReadString(sec, "FontName", glyphFont);
      rec.GlyphScale = math_StringToDouble(defs.ReadString(sec, "GlyphScale", "1"), 0, true);
      rec.MoveX = math_StringToDouble(defs.ReadString(sec, "MoveX", "0"), 0, false);
      rec.MoveY = math_StringToDouble(defs.ReadString(sec, "MoveY", "0"), 0, false);
      rec.GlyphWeight = defs.ReadInteger(sec, "GlyphWeight", 0);
      rec.OwnFont = true;
      // A font counts as the body's own only if it is named and differs from the common glyph
      // font, letter case aside. The inner test covers a common font name that is itself empty or
      // "0".
      if (rec.FontName == "0" || rec.FontName.empty() || SameTextNoCase(rec.FontName, glyphFont)) {
        rec.OwnFont = false;
        rec.FontName = glyphFont;
        if (rec.FontName == "0" || rec.FontName.empty()) rec.FontName = "Orvanum Original";
      }
    }
    if (feedsGlobals) {
      // Both glyph sets get the same symbol. The second bound protects a list shorter than 24
      // records.
      for (int k = 0; k < 24 && k < FCount; ++k) {
        neighbour::SetObjectGlyphChar(0, 75 + k, static_cast<char>(FRecords[k].Symbol));
        neighbour::SetObjectGlyphChar(1, 75 + k, static_cast<char>(FRecords[k].Symbol));
      }
    }
  } catch (...) {
    utl_AddErrLogLine("TVirtObjectRecords::LoadDefs(int objects, AnsiString FullPath) --> failed!", true);
  }
}

// Writes the activation of the first 24 bodies into an existing definition file, reading each name
// again from that file.
void TVirtObjectRecords::SaveDefsActiveState(const std::string& path) {
  try {
    // One save for all the switches: one lock and one replacement.
    host::TMemIniFile defs(path);
    for (int k = 1; k <= 24 && k <= FCount; ++k) {
      TVirtActiveBodyRecord& rec = FRecords[k - 1];
      const std::string sec = "Virtual body No " + std::to_string(k);
      std::string name = defs.ReadString(sec, "Name", kNoName);
      if (name.empty()) name = kNoName;
      if (name == kNoName) {
        rec.ActiveState = false;
        continue;
      }
      // A different name means the section describes another body than this record, so its switch
      // is left untouched.
      if (name != rec.Name) continue;
      // A body without a valid index cannot be active, the same rule LoadDefs applies.
      if (rec.Index < 0) rec.ActiveState = false;
      defs.WriteBool(sec, "Active", rec.ActiveState);
    }
    defs.UpdateFile();
  } catch (...) {
    utl_AddErrLogLine("TVirtObjectRecords::SaveDefsActiveState(" + path + ") --> failed!", true);
  }
}

// ---- Arabian parts ----
TArabianPartDefinitionList::TArabianPartDefinitionList() {
  try {
    host::TIniFile f(host::ExeFile("Arabian.odt"));
    int count = f.ReadInteger("Defined parts", "PartCount", 0);
    // Without a positive count no array is made and the list stays empty.
    if (count <= 0) return;
    constexpr int kMaxParts = 4096;  // a sane bound against a corrupt count
    if (count > kMaxParts) count = kMaxParts;
    FDefs = new TArabianPartDefinition[count];
    FCount = count;
    for (int k = 1; k <= count; ++k) {
      TArabianPartDefinition& d = FDefs[k - 1];
      const std::string sec = "Arabian Def No " + std::to_string(k);
      d.Name = f.ReadString(sec, "Name", "_brak_nazwy_");
      d.EnglishName = f.ReadString(sec, "EnglishName", "_no_name_");
      d.IsArabianPartNight = f.ReadBool(sec, "IsArabianPartNight", false);
      for (int i = 1; i <= 3; ++i) {
        // Each part is built from three elements, stored from 0 but numbered 1..3 in the file. A
        // missing entry reads as type 0 and index -1.
        d.Elem[i - 1].Type = static_cast<unsigned char>(f.ReadInteger(sec, "Type" + std::to_string(i), 0));
        d.Elem[i - 1].Index = f.ReadInteger(sec, "Index" + std::to_string(i), -1);
      }
    }
  } catch (...) {
    utl_AddErrLogLine("TArabianPartDefinitionList::TArabianPartDefinitionList() --> failed!");
  }
}

TArabianPartDefinitionList::~TArabianPartDefinitionList() {
  try {
    if (FCount > 0) delete[] FDefs;
  } catch (...) {
    utl_AddErrLogLine("TArabianPartDefinitionList::~TArabianPartDefinitionList() --> failed!", true);
  }
}

// ---- Process-wide lists ----
namespace {
TVirtObjectRecords* gVirtObjRecs = nullptr;
TVirtObjectRecords* gVirtStdList = nullptr;
TVirtObjectRecords* gVirtStarList = nullptr;
TArabianPartDefinitionList* gArabian = nullptr;

// Takes the pointer by reference so that the global itself becomes null, which lets the accessor
// build a new list later.
template <class T>
void CloseList(T*& p) {
  try {
    delete p;
  } catch (...) {
  }
  p = nullptr;
}
}  // namespace

// The list stays owned by this unit: callers must not delete it, and a pointer kept across
// closeTheVirtObjRecs dangles.
TVirtObjectRecords* theVirtObjRecs() {
  if (!gVirtObjRecs) gVirtObjRecs = new TVirtObjectRecords(24, cocVirtualBodies);
  return gVirtObjRecs;
}

// Building this list also builds the virtual one if it does not exist yet, as its records are
// copied from there.
TVirtObjectRecords* theVirtStdList() {
  if (!gVirtStdList) gVirtStdList = new TVirtObjectRecords(99, cocStandard);
  return gVirtStdList;
}

TVirtObjectRecords* theVirtStarList() {
  if (!gVirtStarList) gVirtStarList = new TVirtObjectRecords(64, cocFixedStars);
  return gVirtStarList;
}

TArabianPartDefinitionList* theVirtArabianList() {
  if (!gArabian) gArabian = new TArabianPartDefinitionList();
  return gArabian;
}

// Closing one list leaves the others alone. The next accessor call loads it afresh, so changes
// made only in memory are lost.
void closeTheVirtObjRecs() { CloseList(gVirtObjRecs); }
void closeTheVirtStdList() { CloseList(gVirtStdList); }
void closeTheVirtStarList() { CloseList(gVirtStarList); }
void closeTheVirtArabianList() { CloseList(gArabian); }
