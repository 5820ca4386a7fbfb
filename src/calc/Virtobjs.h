// User-defined virtual bodies (objects 75..98), their definition files, and the
// process-wide record lists built on first use.
#pragma once
#include <string>

#include "platform/Color.h"

// One body of a definition file.
class TVirtActiveBodyRecord {
 public:
  TVirtActiveBodyRecord() { TVirtActiveBodyRecord::Clear(); }
  virtual ~TVirtActiveBodyRecord() = default;
  TVirtActiveBodyRecord(const TVirtActiveBodyRecord&) = default;
  TVirtActiveBodyRecord& operator=(const TVirtActiveBodyRecord&) = default;
  virtual void Clear();

  signed char ObjectType = 0;  // a TObjectKind value
  int Index = -1;              // below 0: not defined
  bool Active = false;         // as stored in the definition file
  bool ActiveState = false;    // current activation
  double Weight = 0;
  unsigned char Symbol = 48;
  TColor BColor = 0;  // glyph colour on a dark background
  TColor WColor = 0;  // glyph colour on a light background
  std::string CfgName;
  std::string Name;
  bool OwnFont = false;
  std::string FontName;
  double GlyphScale = 1.0;
  double MoveX = 0;
  double MoveY = 0;
  int GlyphWeight = 0;
};

// A record followed by fifteen further numbers; the element of an object set's stored list.
class TStoredSingleBody : public TVirtActiveBodyRecord {
 public:
  TStoredSingleBody() { TStoredSingleBody::Clear(); }
  void Clear() override;
  int Extra[15] = {};
};

// The source of a record list.
enum TCustomObjectCollection : int { cocStandard = 0, cocFixedStars = 1, cocVirtualBodies = 2 };

class TVirtObjectRecords {
 public:
  TVirtObjectRecords();
  TVirtObjectRecords(int n, TCustomObjectCollection kind);
  TVirtObjectRecords(const TVirtObjectRecords& other);
  TVirtObjectRecords& operator=(const TVirtObjectRecords& other);
  ~TVirtObjectRecords();

  void Dealloc();
  void Alloc(int n);
  void InitStandardObjectList();
  void LoadDefs(int n, const std::string& path);
  void SaveDefsActiveState(const std::string& path);

  int Count() const { return FCount; }
  int RevisionId() const { return FRevisionId; }
  int Kind() const { return FKind; }
  // Record k, or null outside 0..Count()-1.
  TVirtActiveBodyRecord* Rec(int k) { return (k >= 0 && k < FCount) ? &FRecords[k] : nullptr; }
  const TVirtActiveBodyRecord* Rec(int k) const { return (k >= 0 && k < FCount) ? &FRecords[k] : nullptr; }

  static int RevisionIdCounter;

 private:
  void NewRevision() { FRevisionId = RevisionIdCounter++; }
  TVirtActiveBodyRecord* FRecords = nullptr;
  int FCount = 0;
  int FRevisionId = 0;
  int FKind = -1;  // the TCustomObjectCollection it was built from, -1 none
};

class TArabianPartDefinition {
 public:
  struct TVirtActiveBodyRecordElem {
    int Index = -1;
    unsigned char Type = 0;
  };
  std::string EnglishName;
  std::string Name;
  bool IsArabianPartNight = false;
  int Unused = -1;
  TVirtActiveBodyRecordElem Elem[3];
};

class TArabianPartDefinitionList {
 public:
  TArabianPartDefinitionList();
  ~TArabianPartDefinitionList();
  TArabianPartDefinitionList(const TArabianPartDefinitionList&) = delete;
  TArabianPartDefinitionList& operator=(const TArabianPartDefinitionList&) = delete;
  int Count() const { return FCount; }
  const TArabianPartDefinition* Def(int k) const { return (k >= 0 && k < FCount) ? &FDefs[k] : nullptr; }

 private:
  TArabianPartDefinition* FDefs = nullptr;
  int FCount = 0;
};

// Process-wide lists, each created by its accessor on first use.
TVirtObjectRecords* theVirtObjRecs();     // 24 bodies from "VirtObjs.odf"
TVirtObjectRecords* theVirtStdList();     // the standard list of all objects
TVirtObjectRecords* theVirtStarList();    // 64 definitions from "Stars.odf"
TArabianPartDefinitionList* theVirtArabianList();  // "Arabian.odt"
void closeTheVirtObjRecs();
void closeTheVirtStdList();
void closeTheVirtStarList();
void closeTheVirtArabianList();
