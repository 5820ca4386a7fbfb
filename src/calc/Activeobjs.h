// The catalogue of the 99 chart objects and the object set of one chart: activation,
// meaning, validity, glyph flags, weights, groups, default profiles and names.
#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "calc/Virtobjs.h"
#include "platform/Components.h"

namespace host {
class TCustomIniFile;
}

using host::TComponent;

// Catalogue numbers 0..98. Beyond them: 146/147 stations, 148 + 99*i + j midpoints.
enum TAllObjects : unsigned char {
  oEar = 0,
  oSun = 1,
  oMoo = 2,
  oMer = 3,
  oVen = 4,
  oMar = 5,
  oJup = 6,
  oSat = 7,
  oUra = 8,
  oNep = 9,
  oPlu = 10,
  oPro = 11,
  oCer = 12,
  oMNo = 13,
  oMSo = 14,
  oNod = 15,
  oSNo = 16,
  ooLilith = 17,
  ooSelena = 18,
  oAsc = 19,
  oIC = 20,
  oDes = 21,
  oMC = 22,
  oVtx = 23,
  oCovtx = 24,
  oEastPoint = 25,
  oWestPoint = 26,
  oAries = 27,
  oPisces = 38,
  oCusp1 = 39,
  oCusp12 = 50,
  oPallas = 51,
  oJuno = 58,
  oChiron = 59,
  oChariklo = 63,
  oPartOfFortune = 64,
  oCupido = 65,
  oPoseidon = 72,
  oNibiru = 73,
  oBacchus = 74,
  oVirt1 = 75,
  oVirt24 = 98,
};

constexpr int kObjCount = 99;
constexpr int kStationDR = 146;
constexpr int kStationRD = 147;
constexpr int kFirstVirtual = 75;
constexpr int kVirtualCount = 24;

// Kind of a catalogue object (and ObjectType of a virtual-body record).
enum TObjectKind : int {
  okPlanet = 0,
  okMainAxis = 1,
  okMinorAxis = 2,
  okHypothetical = 3,
  okAsteroid = 4,
  okCentaur = 5,
  okFixedStar = 7,
  okPart = 8,
  okMoonNode = 9,
  okZodiacSign = 10,
  okHouseCusp = 11,
  okTransneptunian = 12,
};

// 0 no sign, 1 Aries .. 12 Pisces.
using TZodiacSignNumber = int;

// The activation groups, in the order used for fields, statics and configuration keys.
enum TActiveGroup : int {
  agPlanets,
  agPlanetsFast,
  agPlanetsLights,
  agPlanetsPersonal,
  agPlanetsSlow,
  agPlanetsSociety,
  agPlanetsTransperson,
  agAxes,
  agAxesMinor,
  agMoonNodes,
  agHipotet1,
  agAsteroids,
  agZodiacSigns,
  agHouseCusps,
  agCentaurs,  // "Vezuvova"
  agWitte,
  agUser1,
  agUser2,
  kActiveGroupCount
};

class TQorActiveObjects : public TComponent {
 public:
  explicit TQorActiveObjects(TComponent* Owner = nullptr);
  ~TQorActiveObjects() override;
  TQorActiveObjects(const TQorActiveObjects&) = delete;
  // Copies activations, flags, weights, counts, switches, centre body and the records.
  TQorActiveObjects& operator=(const TQorActiveObjects& other);

  void InitTQorActiveObjects();

  // Hooks overridden by the computed chart.
  virtual int ComputeChart();
  virtual void InvalidateAllGraphs();

  // Technique profiles.
  virtual void DefaultActiveSecondaryProgressions_Passive();
  virtual void DefaultActiveSecondaryProgressions_Active();
  virtual void DefaultActiveSolarArcDirections_Active();
  virtual void PossibleActivePrimaryProgressions();
  virtual void DefaultActiveTransits();

  virtual void SetTruePositions(bool on);
  virtual void SetTopoPositions(bool on);
  virtual void SetCoordsCenterBody(TAllObjects c);
  virtual void SetActiveObjects(int i, bool on);

  virtual void SetActiveGroupPlanets(bool on);
  virtual void SetActiveGroupPlanetsFast(bool on);
  virtual void SetActiveGroupPlanetsLights(bool on);
  virtual void SetActiveGroupPlanetsPersonal(bool on);
  virtual void SetActiveGroupPlanetsSlow(bool on);
  virtual void SetActiveGroupPlanetsSociety(bool on);
  virtual void SetActiveGroupPlanetsTransperson(bool on);
  virtual void SetActiveGroupAxes(bool on);
  virtual void SetActiveGroupAxesMinor(bool on);
  virtual void SetActiveGroupMoonNodes(bool on);
  virtual void SetActiveGroupHipotet1(bool on);
  virtual void SetActiveGroupAsteroids(bool on);
  virtual void SetActiveGroupZodiacSigns(bool on);
  virtual void SetActiveGroupHouseCusps(bool on);
  virtual void SetActiveGroupCentaurs(bool on);
  virtual void SetActiveGroupWitte(bool on);
  virtual void SetActiveGroupUser1(bool on);
  virtual void SetActiveGroupUser2(bool on);
  bool GetActiveGroup(TActiveGroup g) const;

  // Activation of one object.
  void ActivateObject(int i);
  void DeactivateObject(int i);
  void SetActiveState(int i, bool on);

  void ActivateAllObjects();
  void DeactivateAllObjects();
  void ForceMaxActiveObjects(int max);
  void DeactivateUserObjects();
  void DeactivateFirstExisting();
  void DeactivateAllAxesHousesObjs(bool alsoSaved);

  void SaveActiveStateAll();
  void SetSavedActiveStateAll();
  void SetSavedState(int i);

  // Activation in the configuration file and the activation-profile file. The
  // process-wide defaults from the configuration file's [ActiveObjects]; sets created or
  // reset afterwards take them.
  static void LoadGlobalActiveObjects();
  // One named profile of the profile file: read into this set, or written from it.
  void LoadActiveObjects(const std::string& profile);
  void SaveActiveObjects(const std::string& profile);
  // Writes the group switches and objects 0..74 into `section`, objects 75..98 into
  // `userSection`; Earth is always stored as active. A name that cannot be a key raises.
  static void WriteActivation(host::TCustomIniFile& ini, const std::string& section,
                              const std::string& userSection, const bool groups[kActiveGroupCount],
                              const int active[kObjCount]);
  // "ActiveGroup" + the group's name, in group order.
  static const char* const ActiveGroupKeys[kActiveGroupCount];

  // Union of activations (the other set's active objects become active here).
  void AddActiveObjects(TQorActiveObjects* other, bool alsoSave);
  void AddActiveObjs(TQorActiveObjects* other, bool alsoSave) { AddActiveObjects(other, alsoSave); }

  // Queries.
  int ActiveCount() const;
  bool IsObjectActive(int i) const;
  bool IsMoonNodeObjectActive(int i) const;
  bool ObjectExistsInCoords(int i) const;
  bool ShowGlyph(int i) const;
  static bool CheckIfPairOfObjects(TAllObjects a, TAllObjects b);
  bool IsObjectSecondPairOfAxis(TAllObjects n) const;
  bool IsFirstObjectInPairAxisActive(TAllObjects n) const;
  static int getObjectOnPos(int pos, TVirtObjectRecords& recs);
  int GetObjectOnPos(int pos);
  static int getObjectTypeOnPos(int pos, TVirtObjectRecords& recs);
  int GetObjectTypeOnPos(int pos);
  static bool isObjPlaceDependant(int pos, TVirtObjectRecords& recs);
  double GetOrbitalPeriod(int n) const;
  static bool CompareByMeanSpeed(int a, int b);
  double GetObjectWeight(int i) const;
  bool GetIsObjectDefined(int i) const;  // a catalogue object, or a virtual body with a record
  bool GetPosValid(int i) const;
  bool GetObjMeaning(int i) const;
  int GetActive(int i) const;       // FActive, 0 out of range
  int GetSavedActive(int i) const;  // FSavedActive, 0 out of range
  bool GetShowGlyphFlag(int i) const;
  int GetObjCount() const { return FObjCount; }
  TAllObjects GetCenterBody() const { return FCenterBody; }
  bool GetTruePositions() const { return FTruePositions; }
  bool GetTopoPositions() const { return FTopoPositions; }
  const std::string& GetEphemErrorText() const { return FEphemErrorText; }
  // Objects of the last computation that an ephemeris error left without a position, in
  // object order, with the library's text. A file that Debian does not ship (another span of
  // years, a numbered asteroid) is expected to be absent and not listed.
  struct TEphemFailure {
    int Object;
    std::string Text;
  };
  const std::vector<TEphemFailure>& GetEphemFailures() const { return FEphemFailures; }
  // Set by a computation whose date lies beyond the dates the ephemeris covers: the library
  // gave a planet or the Moon no position, not even from its analytic ephemeris. Such objects
  // are not listed as failures. JD is the computation's Julian day, First and Last the span
  // the library covers, all Universal Time; both ends are NaN when the library covers no date
  // around the present either.
  struct TEphemCoverage {
    double JD, First, Last;
  };
  const std::optional<TEphemCoverage>& GetDateBeyondEphemeris() const { return FDateBeyondEphemeris; }
  bool GetChangeSavedState() const { return FChangeSavedState; }
  void SetChangeSavedState(bool v) { FChangeSavedState = v; }
  TVirtObjectRecords& VirtObjRecs() { return FVirtObjRecs; }
  const TVirtObjectRecords& VirtObjRecs() const { return FVirtObjRecs; }

  // State setters.
  void SetObjectWeight(int i, double w);
  void InitFilterWeights();
  void DepriveObjMeaning(int i);
  void GainObjMeaning(int i);
  void PokazGlyphyOsi();
  void SchowajGlyphyOsi();
  void PokazGlyphyDomow();
  void SchowajGlyphyDomow();

  // Midpoint numbers.
  static int GetMidpointNumber(int i, int j);
  static void GetObjsFromMipointNr(int n, int& i, int& j);

  // Process-wide defaults.
  static int GetDefaultActive(int n);
  static bool GetDefaultVisible(int n);
  static double GetDefaultWeight(int n);
  static int getGlobalActive(int n);
  static void SetDefaultActivations();
  static void SetDefaultWeights();
  static void FillTablesFromResources() {}
  static void MessageShow();
  // Catalogue kind, ephemeris body, group of a catalogue object 0..74 (-1 outside).
  static int CatalogueKind(int n);
  // Resets every process-wide table of this class to its built-in values (tests).
  static void ResetGlobalTables();

  // Stored single bodies (nothing fills the list).
  void CreateVirtualBodiesList();
  void LoadVirtualBodies() {}
  void ClearVirtualBodiesList();
  void DeleteVirtualBodiesList();
  void AddVirtualBodyToList(TStoredSingleBody* body);
  void DeleteVirtualBodyFromList(TStoredSingleBody* body);
  void DeleteVirtualBodyFromList(TAllObjects n);
  const std::vector<TStoredSingleBody*>* VirtualBodiesList() const { return FVirtualBodiesList; }

  // Names (Objnames.cpp). Texts are Windows-1250 bytes.
  static std::string GetObjName(int n);
  static std::string GetObjEngName(int n);
  static std::string GetObjNamePL(int n);
  static std::string GetObjName_Odm2Dop(int n);
  static std::string GetShortObjName(int n);
  static std::string GetShortObjName3Let(int n);
  static std::string GetSignName(TZodiacSignNumber s);
  static std::string GetSignNameEn(TZodiacSignNumber s);
  static std::string GetSignName2Let(TZodiacSignNumber s);
  static std::string GetSignName3Let(TZodiacSignNumber s);
  static std::string GetSignName_Odm2Dop(int s);
  static std::string GetSignName_Odm6Msc(int s);
  static std::string GetHouseName3Let(int h);
  static std::string GetHouseName_Odm6Msc(int h);
  static std::string GetIngressSignName(int s);
  static std::string GetDwadaIngressName(int s);
  static int GetNumberOfShortObjName(const std::string& text);

  // Process-wide default tables.
  static int global_active[kObjCount];
  static bool global_show[kObjCount];
  static double globalplanetweight[kObjCount];
  static double objOrbitalPeriod[kObjCount];
  static bool global_ActiveGroup[kActiveGroupCount];  // group-table order
  static bool& global_ActiveGroupPlanets;
  static bool& global_ActiveGroupPlanetsFast;
  static bool& global_ActiveGroupPlanetsLights;
  static bool& global_ActiveGroupPlanetsPersonal;
  static bool& global_ActiveGroupPlanetsSlow;
  static bool& global_ActiveGroupPlanetsSociety;
  static bool& global_ActiveGroupPlanetsTransperson;
  static bool& global_ActiveGroupAxes;
  static bool& global_ActiveGroupAxesMinor;
  static bool& global_ActiveGroupMoonNodes;
  static bool& global_ActiveGroupHipotet1;
  static bool& global_ActiveGroupAsteroids;
  static bool& global_ActiveGroupZodiacSigns;
  static bool& global_ActiveGroupHouseCusps;
  static bool& global_ActiveGroupCentaurs;
  static bool& global_ActiveGroupWitte;
  static bool& global_ActiveGroupUser1;
  static bool& global_ActiveGroupUser2;
  static int rules[13];
  static int ruler[kObjCount];

 protected:
  void SetGroup(TActiveGroup g, bool on);
  void ApplyProfile(std::initializer_list<int> kept);

  TVirtObjectRecords FVirtObjRecs;
  bool FPosValid[kObjCount];
  std::string FEphemErrorText;
  std::vector<TEphemFailure> FEphemFailures;
  std::optional<TEphemCoverage> FDateBeyondEphemeris;
  std::vector<TStoredSingleBody*>* FVirtualBodiesList = nullptr;
  int FObjCount = kObjCount;
  TAllObjects FCenterBody = oEar;
  bool FActiveGroup[kActiveGroupCount];
  bool FChangeSavedState = false;
  int FActive[kObjCount];
  int FSavedActive[kObjCount];
  bool FObjMeaning[kObjCount];
  bool FShowGlyph[kObjCount];
  double FObjWeight[kObjCount];
  bool FTruePositions = false;
  bool FTopoPositions = false;

 private:
  bool InRange(int i) const { return i >= 0 && i < FObjCount && i < kObjCount; }
};

namespace Activeobjs {
void Register();
}
