/*
 * Keeps the set of objects that take part in a chart, numbered 0 to 98: numbers below 75 are
 * described by fixed tables here, and 75 to 98 by user-defined body records. Process-wide tables
 * hold the defaults; they are filled before main, can be reloaded from the configuration file, and
 * are copied into each set when it is initialised. A set tracks a current and a saved activation
 * per object, so a temporary change can be undone. An object counts as active when it is switched
 * on, has meaning for the chosen centre body and has a valid position. Profiles, group switches
 * and named file sections change many objects at once.
 */
#include "calc/Activeobjs.h"

#include <algorithm>
#include <exception>

#include "core/Chartsettings.h"
#include "core/Displog.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Text.h"

namespace {

// Kind of each catalogue object 0..74.
int KindOf(int n) {
  // The tests run in ascending order, so each bound needs only its upper end: 20 fails n <= 18 and
  // n == 18, passes n <= 22 and is a main axis. A new range has to be inserted at its numeric
  // place. There is no lower or upper check, so callers pass 0 to 74.
  if (n <= 12) return okPlanet;
  if (n <= 17) return okMoonNode;
  if (n == 18) return okHypothetical;
  if (n <= 22) return okMainAxis;
  if (n <= 26) return okMinorAxis;
  if (n <= 38) return okZodiacSign;
  if (n <= 50) return okHouseCusp;
  if (n <= 58) return okAsteroid;
  if (n <= 63) return okCentaur;
  if (n == 64) return okPart;
  if (n <= 72) return okTransneptunian;
  return okHypothetical;  // 73, 74
}

// Default weight of an object. The special ranges are tested first and the rest of 0 to 98 falls
// through to 1.0, which covers the axes 19 to 22 and the user bodies. For example, 58 reads
// asteroids[7] and gives 0.002, while a number outside the catalogue gives 0.
double BuiltInWeight(int n) {
  static const double asteroids[8] = {0.06, 0.07, 0.05, 0.01, 0.01, 0.01, 0.01, 0.002};
  if (n < 0 || n > 98) return 0;
  if (n == 1 || n == 2) return 1.1;
  if ((n >= 13 && n <= 18) || (n >= 23 && n <= 26)) return 0.5;
  if (n >= 51 && n <= 58) return asteroids[n - 51];
  if (n >= 59 && n <= 63) return 0.1;
  return 1.0;
}

// Period in days, used mainly as a sort key for mean speed. Axes, cusps and object 64 get 1
// because they go round with the daily rotation; the signs get 1e13, so they sort behind
// everything else, and user bodies get 1e12, just ahead of the signs.
double BuiltInPeriod(int n) {
  static const double planets[13] = {365.26,      365.26,              27.32166,   87.969,
                                     224.701,     686.98,              4332.823698, 10759.82908,
                                     30685.4926,  60191.1954,          90474.902,   203449.82,
                                     1680.196};
  static const double asteroids[8] = {1683.8486, 1325.8938, 2030.216, 1959.801,
                                      2062.92,   2324.334,  1992.875, 1592.894};
  static const double centaurs[5] = {18355.04, 33394.306, 44463.666, 27976.618, 22771.395};
  // Objects 0 and 1 share 365.26, so a comparison by period alone cannot separate them;
  // CompareByMeanSpeed falls back to the object number.
  if (n >= 0 && n <= 12) return planets[n];
  if (n >= 13 && n <= 16) return 6777.16;
  if (n == 17) return 3231.71;
  if (n == 18) return 2556.409663;
  if (n >= 19 && n <= 26) return 1;
  if (n >= 27 && n <= 38) return 1e13;
  if (n >= 39 && n <= 50) return 1;
  if (n >= 51 && n <= 58) return asteroids[n - 51];
  if (n >= 59 && n <= 63) return centaurs[n - 59];
  if (n == 64) return 1;
  if (n >= 65 && n <= 72) return 109578;
  if (n == 73) return 1314936;
  if (n == 74) return 219156;
  return 1e12;
}

// Both ends are inclusive, so {1, 2} names two objects.
struct GroupRange {
  int from, to;
};

// Members of each group (group-table order); Asteroids has a second range.
const GroupRange kGroupMembers[kActiveGroupCount] = {
    {0, 10}, {0, 5},   {1, 2},   {3, 5},   {6, 11},  {6, 7},   {8, 11},  {19, 22}, {23, 26},
    {13, 18}, {73, 74}, {51, 58}, {27, 38}, {39, 50}, {59, 63}, {65, 72}, {75, 86}, {87, 98}};

// The first eight groups, planets through main axes, start switched on, in step with
// GetDefaultActive, which turns on 0 to 12 and 19 to 22. The position in the list is the
// TActiveGroup value, so a new group needs an entry at the same place here, in kGroupMembers and
// in ActiveGroupKeys.
const bool kGroupDefaults[kActiveGroupCount] = {true,  true,  true,  true,  true,  true,
                                                true,  true,  false, false, false, false,
                                                false, false, false, false, false, false};

}  // namespace

int TQorActiveObjects::global_active[kObjCount];
bool TQorActiveObjects::global_show[kObjCount];
double TQorActiveObjects::globalplanetweight[kObjCount];
double TQorActiveObjects::objOrbitalPeriod[kObjCount];
bool TQorActiveObjects::global_ActiveGroup[kActiveGroupCount];
// The named references are aliases of the array elements, not copies: a write through either one
// is seen through the other, and resetting the array resets them all.
bool& TQorActiveObjects::global_ActiveGroupPlanets = global_ActiveGroup[agPlanets];
bool& TQorActiveObjects::global_ActiveGroupPlanetsFast = global_ActiveGroup[agPlanetsFast];
bool& TQorActiveObjects::global_ActiveGroupPlanetsLights = global_ActiveGroup[agPlanetsLights];
bool& TQorActiveObjects::global_ActiveGroupPlanetsPersonal = global_ActiveGroup[agPlanetsPersonal];
bool& TQorActiveObjects::global_ActiveGroupPlanetsSlow = global_ActiveGroup[agPlanetsSlow];
bool& TQorActiveObjects::global_ActiveGroupPlanetsSociety = global_ActiveGroup[agPlanetsSociety];
bool& TQorActiveObjects::global_ActiveGroupPlanetsTransperson = global_ActiveGroup[agPlanetsTransperson];
bool& TQorActiveObjects::global_ActiveGroupAxes = global_ActiveGroup[agAxes];
bool& TQorActiveObjects::global_ActiveGroupAxesMinor = global_ActiveGroup[agAxesMinor];
bool& TQorActiveObjects::global_ActiveGroupMoonNodes = global_ActiveGroup[agMoonNodes];
bool& TQorActiveObjects::global_ActiveGroupHipotet1 = global_ActiveGroup[agHipotet1];
bool& TQorActiveObjects::global_ActiveGroupAsteroids = global_ActiveGroup[agAsteroids];
bool& TQorActiveObjects::global_ActiveGroupZodiacSigns = global_ActiveGroup[agZodiacSigns];
bool& TQorActiveObjects::global_ActiveGroupHouseCusps = global_ActiveGroup[agHouseCusps];
bool& TQorActiveObjects::global_ActiveGroupCentaurs = global_ActiveGroup[agCentaurs];
bool& TQorActiveObjects::global_ActiveGroupWitte = global_ActiveGroup[agWitte];
bool& TQorActiveObjects::global_ActiveGroupUser1 = global_ActiveGroup[agUser1];
bool& TQorActiveObjects::global_ActiveGroupUser2 = global_ActiveGroup[agUser2];
// Indexed by sign number 1 to 12 and giving the object that rules the sign; entry 0 is unused
// filler. ResetGlobalTables repeats the same values, so a change has to be made in both places.
int TQorActiveObjects::rules[13] = {0, 5, 11, 3, 2, 1, 12, 4, 10, 6, 7, 8, 9};
int TQorActiveObjects::ruler[kObjCount];

namespace {
// Fills the process-wide tables once, before main.
struct TablesInit {
  // Stands below the table definitions because statics within one source file are initialised in
  // order of definition.
  TablesInit() { TQorActiveObjects::ResetGlobalTables(); }
} tablesInit;
}  // namespace

// Puts back activation, visibility, weights, periods, group switches and rulers. Sets that already
// exist keep their own copies of the first three and of the groups; they take the new values when
// they are initialised again.
void TQorActiveObjects::ResetGlobalTables() {
  for (int n = 0; n < kObjCount; ++n) {
    global_active[n] = GetDefaultActive(n);
    global_show[n] = GetDefaultVisible(n);
    globalplanetweight[n] = BuiltInWeight(n);
    objOrbitalPeriod[n] = BuiltInPeriod(n);
    // 0 means that the object rules no sign; the entries for 0 to 12 and 51 to 58 are overwritten
    // below.
    ruler[n] = 0;
  }
  for (int g = 0; g < kActiveGroupCount; ++g) global_ActiveGroup[g] = kGroupDefaults[g];
  static const int rulesInit[13] = {0, 5, 11, 3, 2, 1, 12, 4, 10, 6, 7, 8, 9};
  std::copy(rulesInit, rulesInit + 13, rules);
  // The inverse of rules: rules[1] is 5 and ruler[5] is 1, rules[2] is 11 and ruler[11] is 2. Edit
  // the two together or lookups in the two directions will disagree.
  static const int rulerInit[13] = {0, 5, 4, 3, 7, 1, 9, 10, 11, 12, 8, 2, 6};  // objects 0..12
  std::copy(rulerInit, rulerInit + 13, ruler);
  // The asteroids take sign 6, the same as object 12.
  for (int n = 51; n <= 58; ++n) ruler[n] = 6;
}

// The kind of a user body, 75 to 98, stands in its record and not in the fixed table, so those
// numbers give -1 here; getObjectTypeOnPos handles both.
int TQorActiveObjects::CatalogueKind(int n) { return (n >= 0 && n <= 74) ? KindOf(n) : -1; }

TQorActiveObjects::TQorActiveObjects(TComponent* Owner) : TComponent(Owner) {
  try {
    // An exception is logged and not passed on, so the constructor still completes and the set
    // exists with whatever was initialised up to then.
    InitTQorActiveObjects();
  } catch (const std::exception& e) {
    utl_AddErrLogLine("TQorActiveObjects::TQorActiveObjects(TComponent* Owner) --> failed! [msg showed]");
    host::ShowMessage("Unexpected error in TQorActiveObjects::TQorActiveObjects(TComponent* Owner)",
                      e.what());
  } catch (...) {
    utl_AddErrLogLine("TQorActiveObjects::TQorActiveObjects(TComponent* Owner) --> failed! [msg showed]");
  }
}

TQorActiveObjects::~TQorActiveObjects() {
  // An exception leaving a destructor ends the program, so it is swallowed here.
  try {
    DeleteVirtualBodiesList();
  } catch (...) {
  }
}

// Works in two stages: first neutral values that cannot fail, then the process-wide defaults and
// the shared body records. If the second stage throws, the set still has defined values in these
// fields. It can be called again to reset a set, which also empties its list of stored bodies.
void TQorActiveObjects::InitTQorActiveObjects() {
  FObjCount = kObjCount;
  FTruePositions = false;
  FTopoPositions = false;
  FCenterBody = oEar;
  FChangeSavedState = false;
  for (int i = 0; i < kObjCount; ++i) {
    FActive[i] = 1;
    FSavedActive[i] = 1;
    FShowGlyph[i] = false;
    FObjMeaning[i] = true;
    FPosValid[i] = true;
    FObjWeight[i] = 1.0;
  }
  // The centre body has no position seen from itself. With Earth as the centre, object 0 therefore
  // never counts as active, even though its activation flag is 1.
  FObjMeaning[0] = false;
  for (int g = 0; g < kActiveGroupCount; ++g) FActiveGroup[g] = kGroupDefaults[g];
  try {
    CreateVirtualBodiesList();
    for (int n = 0; n < kObjCount; ++n) {
      FActive[n] = FSavedActive[n] = global_active[n];
      FShowGlyph[n] = global_show[n];
      FObjWeight[n] = globalplanetweight[n];
    }
    for (int g = 0; g < kActiveGroupCount; ++g) FActiveGroup[g] = global_ActiveGroup[g];
    // The set gets its own records, so switching a user body on or off here changes this set's
    // FVirtObjRecs.
    FVirtObjRecs = *theVirtObjRecs();
  } catch (...) {
    utl_AddErrLogLine("TQorActiveObjects::InitTQorActiveObjects() --> unidentified error!", true);
    // Anything not yet copied keeps the neutral values from above, and the loop over the user
    // bodies is skipped.
    return;
  }
  for (int k = 0; k < kVirtualCount; ++k) {
    try {
      // Read a second time after theVirtObjRecs(), since loading the body records can write
      // global_active.
      FActive[75 + k] = FSavedActive[75 + k] = global_active[75 + k];
      const TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(k);
      // The weight in the record takes precedence over the one from the global table; without a
      // record the global weight stays.
      if (r) FObjWeight[75 + k] = r->Weight;
    } catch (...) {
      // The try block is inside the loop, so a failure with one user body does not keep the others
      // from being set up.
      utl_AddErrLogLine(
          "TQorActiveObjects::TQorActiveObjects(TComponent* Owner) --> InitTQorActiveObjects() failed! "
          "[msg showed]");
    }
  }
}

// The list of stored bodies is left alone because each set owns and deletes its own; copying the
// pointer would make two destructors delete the same bodies. The records are assigned along with
// the arrays, since they carry the activation of objects 75 to 98.
TQorActiveObjects& TQorActiveObjects::operator=(const TQorActiveObjects& other) {
  if (&other == this) return *this;
  // Bounds the copy by both counts and by the array size, as FObjCount may be smaller than the
  // arrays.
  int n = std::min({FObjCount, other.FObjCount, kObjCount});
  for (int i = 0; i < n; ++i) {
    FActive[i] = other.FActive[i];
    FSavedActive[i] = other.FSavedActive[i];
    FObjMeaning[i] = other.FObjMeaning[i];
    FPosValid[i] = other.FPosValid[i];
    FShowGlyph[i] = other.FShowGlyph[i];
    FObjWeight[i] = other.FObjWeight[i];
  }
  FObjCount = other.FObjCount;
  FTruePositions = other.FTruePositions;
  FTopoPositions = other.FTopoPositions;
  FCenterBody = other.FCenterBody;
  FVirtObjRecs = other.FVirtObjRecs;
  return *this;
}

// The base set has nothing to compute or draw, so both hooks do nothing and the switches below can
// call them unconditionally.
int TQorActiveObjects::ComputeChart() { return 0; }
void TQorActiveObjects::InvalidateAllGraphs() {}

// ---- Technique profiles ----
// Objects of the list keep their default (as 0 or 1); every other object but the signs and
// cusps is switched off; the node and axis group flags are cleared.
void TQorActiveObjects::ApplyProfile(std::initializer_list<int> kept) {
  // Starts all false; the numbers in the list index it directly and must lie in 0 to 98.
  bool keep[kObjCount] = {};
  for (int n : kept) keep[n] = true;
  for (int n = 0; n < kObjCount; ++n) {
    if (n >= 27 && n <= 50) continue;
    // A listed object that is off in the global defaults stays off, so a profile narrows the
    // user's choice and does not widen it. FSavedActive is not touched, which lets
    // SetSavedActiveStateAll bring back the activations from before the profile.
    FActive[n] = keep[n] ? (global_active[n] != 0 ? 1 : 0) : 0;
  }
  FActiveGroup[agMoonNodes] = false;
  FActiveGroup[agAxes] = false;
}

void TQorActiveObjects::DefaultActiveSecondaryProgressions_Passive() {
  ApplyProfile({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
}
void TQorActiveObjects::DefaultActiveSecondaryProgressions_Active() { ApplyProfile({1, 3, 4, 5, 6, 7}); }
void TQorActiveObjects::DefaultActiveSolarArcDirections_Active() {
  ApplyProfile({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
}
void TQorActiveObjects::PossibleActivePrimaryProgressions() {
  // Objects 19 and 22 are listed singly, so these two axes can stay active although ApplyProfile
  // clears the flag of the axis group.
  ApplyProfile({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 19, 22});
}
void TQorActiveObjects::DefaultActiveTransits() { ApplyProfile({6, 7, 8, 9, 10, 11}); }

// ---- Switches ----
void TQorActiveObjects::SetTruePositions(bool on) {
  // Leaving early on an unchanged value spares a full recomputation.
  if (on == FTruePositions) return;
  // Set before the hook so that an overriding ComputeChart sees the new value. If the computation
  // throws, the error is logged and the flag keeps its new value.
  FTruePositions = on;
  try {
    ComputeChart();
    InvalidateAllGraphs();
  } catch (...) {
    utl_AddErrLogLine("TQorActiveObjects::SetTruePositions(bool ATruePositions) --> failed!");
  }
}

void TQorActiveObjects::SetTopoPositions(bool on) {
  if (on == FTopoPositions) return;
  FTopoPositions = on;
  try {
    ComputeChart();
    InvalidateAllGraphs();
  } catch (...) {
    utl_AddErrLogLine("TQorActiveObjects::SetTopoPositions(bool ATopoPositions) --> failed!");
  }
}

// Moves the centre of the coordinates. Zero, a number past the object count and the present centre
// leave everything as it was. An exception from the hooks reaches the caller.
void TQorActiveObjects::SetCoordsCenterBody(TAllObjects c) {
  if (c == FCenterBody || c < 1 || c >= FObjCount) return;
  // The old centre regains its meaning before the new one loses it. Going from 0 to 4 makes object
  // 0 eligible again and takes object 4 out of ActiveCount and IsObjectActive, whatever their
  // activation flags say.
  FObjMeaning[FCenterBody] = true;
  FCenterBody = c;
  FObjMeaning[c] = false;
  ComputeChart();
  InvalidateAllGraphs();
}

// ---- Activation ----
void TQorActiveObjects::MessageShow() {
  host::ShowMessage("Error!", "There's only <FObjCount> objets (from '0' to 'FObjCount-1')!");
}

// Writes up to three places: the current activation, the saved one when FChangeSavedState is set,
// and the record's ActiveState for a user body. The last is needed because IsObjectActive reads
// the record for 75 and above. A number out of range shows a message and changes nothing.
void TQorActiveObjects::ActivateObject(int i) {
  if (!InRange(i)) {
    MessageShow();
    return;
  }
  FActive[i] = 1;
  if (FChangeSavedState) FSavedActive[i] = 1;
  if (i >= kFirstVirtual) {
    if (TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(i - kFirstVirtual)) r->ActiveState = true;
  }
}

// The mirror image of ActivateObject; the three places must be kept in step in both.
void TQorActiveObjects::DeactivateObject(int i) {
  if (!InRange(i)) {
    MessageShow();
    return;
  }
  FActive[i] = 0;
  if (FChangeSavedState) FSavedActive[i] = 0;
  if (i >= kFirstVirtual) {
    if (TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(i - kFirstVirtual)) r->ActiveState = false;
  }
}

void TQorActiveObjects::SetActiveState(int i, bool on) {
  if (on)
    ActivateObject(i);
  else
    DeactivateObject(i);
}

// Makes a lasting change: the saved activation is switched along with the current one, so a later
// restore keeps it. The flag is put back to the caller's value afterwards.
void TQorActiveObjects::SetActiveObjects(int i, bool on) {
  bool keep = FChangeSavedState;
  FChangeSavedState = true;
  SetActiveState(i, on);
  FChangeSavedState = keep;
}

// Reports the group's switch, not its members: switching a single object does not update it.
bool TQorActiveObjects::GetActiveGroup(TActiveGroup g) const {
  return g >= 0 && g < kActiveGroupCount && FActiveGroup[g];
}

// Switches a whole group, its nested groups and its members, in both the current and the saved
// activation. The group number indexes the tables without a check, so it has to be one of the real
// groups, below kActiveGroupCount.
void TQorActiveObjects::SetGroup(TActiveGroup g, bool on) {
  bool keep = FChangeSavedState;
  FChangeSavedState = true;
  FActiveGroup[g] = on;
  switch (g) {
    case agPlanets:
      // Nested groups go through the virtual setters rather than straight to SetGroup, so
      // overrides in a derived class run for them too. Each nested call saves and restores
      // FChangeSavedState itself and hands it back as true.
      SetActiveGroupPlanetsFast(on);
      SetActiveGroupPlanetsLights(on);
      SetActiveGroupPlanetsPersonal(on);
      SetActiveGroupPlanetsSlow(on);
      SetActiveGroupPlanetsSociety(on);
      SetActiveGroupPlanetsTransperson(on);
      break;
    case agPlanetsFast:
      SetActiveGroupPlanetsLights(on);
      SetActiveGroupPlanetsPersonal(on);
      break;
    case agPlanetsSlow:
      // This path is what brings in object 11 when the whole planet group is switched: the group's
      // own range ends at 10, while the slow group covers 6 to 11.
      SetActiveGroupPlanetsSociety(on);
      SetActiveGroupPlanetsTransperson(on);
      break;
    default:
      break;
  }
  auto visit = [&](int n) {
    if (on)
      ActivateObject(n);
    else
      DeactivateObject(n);
  };
  // Object 12 belongs to the asteroids but is numbered apart from 51 to 58, and a GroupRange can
  // hold just one span.
  if (g == agAsteroids) visit(12);
  for (int n = kGroupMembers[g].from; n <= kGroupMembers[g].to; ++n) visit(n);
  FChangeSavedState = keep;
}

void TQorActiveObjects::SetActiveGroupPlanets(bool on) { SetGroup(agPlanets, on); }
void TQorActiveObjects::SetActiveGroupPlanetsFast(bool on) { SetGroup(agPlanetsFast, on); }
void TQorActiveObjects::SetActiveGroupPlanetsLights(bool on) { SetGroup(agPlanetsLights, on); }
void TQorActiveObjects::SetActiveGroupPlanetsPersonal(bool on) { SetGroup(agPlanetsPersonal, on); }
void TQorActiveObjects::SetActiveGroupPlanetsSlow(bool on) { SetGroup(agPlanetsSlow, on); }
void TQorActiveObjects::SetActiveGroupPlanetsSociety(bool on) { SetGroup(agPlanetsSociety, on); }
void TQorActiveObjects::SetActiveGroupPlanetsTransperson(bool on) { SetGroup(agPlanetsTransperson, on); }
void TQorActiveObjects::SetActiveGroupAxes(bool on) { SetGroup(agAxes, on); }
void TQorActiveObjects::SetActiveGroupAxesMinor(bool on) { SetGroup(agAxesMinor, on); }
void TQorActiveObjects::SetActiveGroupMoonNodes(bool on) { SetGroup(agMoonNodes, on); }
void TQorActiveObjects::SetActiveGroupHipotet1(bool on) { SetGroup(agHipotet1, on); }
void TQorActiveObjects::SetActiveGroupAsteroids(bool on) { SetGroup(agAsteroids, on); }
void TQorActiveObjects::SetActiveGroupZodiacSigns(bool on) { SetGroup(agZodiacSigns, on); }
void TQorActiveObjects::SetActiveGroupHouseCusps(bool on) { SetGroup(agHouseCusps, on); }
void TQorActiveObjects::SetActiveGroupCentaurs(bool on) { SetGroup(agCentaurs, on); }
void TQorActiveObjects::SetActiveGroupWitte(bool on) { SetGroup(agWitte, on); }
void TQorActiveObjects::SetActiveGroupUser1(bool on) { SetGroup(agUser1, on); }
void TQorActiveObjects::SetActiveGroupUser2(bool on) { SetGroup(agUser2, on); }

void TQorActiveObjects::ActivateAllObjects() {
  // The fixed objects need no record and are switched on without a condition; 75 is kFirstVirtual.
  for (int n = 0; n < std::min(FObjCount, 75); ++n) ActivateObject(n);
  for (int k = 0; k < kVirtualCount && kFirstVirtual + k < FObjCount; ++k) {
    TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(k);
    if (!r) continue;
    // A user body is switched on only if its record has one of two shapes: type 4 with a positive
    // Index, or a type above 4 with Index 0. A record of type 7 with Index 0 qualifies, one of
    // type 0 does not.
    bool defined = (r->Index > 0 && r->ObjectType == 4) || (r->Index == 0 && r->ObjectType > 4);
    if (defined) {
      ActivateObject(kFirstVirtual + k);
      r->ActiveState = true;
    }
  }
}

void TQorActiveObjects::DeactivateAllObjects() {
  // Unless FChangeSavedState is set, the saved activations survive and SetSavedActiveStateAll can
  // return to them.
  for (int n = 0; n < FObjCount; ++n) DeactivateObject(n);
}

// Drops objects from the highest number down until at most max count as active, so low numbers
// survive longest. With the built-in defaults and Earth as centre, 1 to 12 and 19 to 22 make 16; a
// limit of 10 removes 22 to 19, then 12 and 11, and leaves 1 to 10. Objects passed on the way lose
// their saved activation as well.
void TQorActiveObjects::ForceMaxActiveObjects(int max) {
  bool keep = FChangeSavedState;
  FChangeSavedState = true;
  for (int n = FObjCount - 1; n >= 0; --n) {
    // Counted afresh at each step, because switching off an object that was inactive or has no
    // meaning does not lower the count.
    if (ActiveCount() <= max) break;
    if (n >= kFirstVirtual) {
      const TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(n - kFirstVirtual);
      if (!r || r->Index <= 0) continue;
    }
    DeactivateObject(n);
  }
  FChangeSavedState = keep;
}

void TQorActiveObjects::DeactivateUserObjects() {
  for (int n = kFirstVirtual; n < kObjCount && n < FObjCount; ++n)
    if (IsObjectActive(n)) DeactivateObject(n);
}

// Object 0 does not exist while it is the centre body, so object 1 is switched off in that case.
void TQorActiveObjects::DeactivateFirstExisting() { DeactivateObject(ObjectExistsInCoords(0) ? 0 : 1); }

void TQorActiveObjects::DeactivateAllAxesHousesObjs(bool alsoSaved) {
  // Writes the arrays directly: the ranges lie below kFirstVirtual, so no record has to follow,
  // and the caller's alsoSaved decides about the saved state instead of FChangeSavedState.
  auto off = [&](int a, int b) {
    for (int n = a; n <= b; ++n) {
      FActive[n] = 0;
      if (alsoSaved) FSavedActive[n] = 0;
    }
  };
  off(19, 26);
  off(39, 50);
}

void TQorActiveObjects::SaveActiveStateAll() {
  for (int i = 0; i < kObjCount; ++i) FSavedActive[i] = FActive[i];
}

void TQorActiveObjects::SetSavedActiveStateAll() {
  for (int i = 0; i < kObjCount; ++i) FActive[i] = FSavedActive[i];
}

void TQorActiveObjects::SetSavedState(int i) {
  if (!InRange(i)) {
    MessageShow();
    return;
  }
  FActive[i] = FSavedActive[i];
}

void TQorActiveObjects::AddActiveObjects(TQorActiveObjects* other, bool alsoSave) {
  if (!other) return;
  for (int n = 0; n < FObjCount && n < kObjCount; ++n) {
    bool act = other->IsObjectActive(n);
    // Sums and caps at 1, so an object active in both sets stays at 1. An object inactive in the
    // other set is left as it is here.
    if (act) FActive[n] = std::min(FActive[n] + 1, 1);
    if (n >= kFirstVirtual) {
      // The record is merged as well, since it decides whether a user body is active.
      if (TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(n - kFirstVirtual)) r->ActiveState = r->ActiveState || act;
    }
  }
  if (alsoSave) SaveActiveStateAll();
}

// ---- Queries ----
int TQorActiveObjects::ActiveCount() const {
  int c = 0;
  for (int i = 0; i < FObjCount && i < kObjCount; ++i)
    if (FActive[i] != 0 && FObjMeaning[i] && FPosValid[i]) ++c;
  return c;
}

// For the fixed objects the activation array decides, for user bodies the ActiveState of the
// record. A missing record or a number out of range means inactive.
bool TQorActiveObjects::IsObjectActive(int i) const {
  if (!InRange(i)) return false;
  if (i < kFirstVirtual) return FActive[i] > 0 && FObjMeaning[i] && FPosValid[i];
  const TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(i - kFirstVirtual);
  // A user-defined body also needs a valid position.
  return r && r->ActiveState && FPosValid[i];
}

// Asked with the first number of a node pair, it answers for the pair: 13 is true if 13 or 14 is
// active. The second numbers, 14 and 16, give false.
bool TQorActiveObjects::IsMoonNodeObjectActive(int i) const {
  if (i == 13) return IsObjectActive(13) || IsObjectActive(14);
  if (i == 15) return IsObjectActive(15) || IsObjectActive(16);
  return false;
}

bool TQorActiveObjects::ObjectExistsInCoords(int i) const { return InRange(i) && FObjMeaning[i] && FPosValid[i]; }

bool TQorActiveObjects::ShowGlyph(int i) const { return InRange(i) && FShowGlyph[i] && IsObjectActive(i); }

// True for two opposite ends of one axis, in either order: nodes, main axes and minor axes. House
// cusps are not in the list.
bool TQorActiveObjects::CheckIfPairOfObjects(TAllObjects a, TAllObjects b) {
  static const int pairs[6][2] = {{13, 14}, {15, 16}, {19, 21}, {20, 22}, {23, 24}, {25, 26}};
  for (auto& p : pairs)
    if ((a == p[0] && b == p[1]) || (a == p[1] && b == p[0])) return true;
  return false;
}

bool TQorActiveObjects::IsObjectSecondPairOfAxis(TAllObjects n) const {
  if (!InRange(n)) return false;
  // Of each opposite pair one end counts as second. Cusp 1 is object 39, so 42 to 47 are cusps 4
  // to 9.
  return n == 14 || n == 16 || n == 20 || n == 21 || n == 24 || n == 26 || (n >= 42 && n <= 47);
}

// For the second end of an axis, tells whether the opposite first end is active; for any other
// number it answers for the object itself.
bool TQorActiveObjects::IsFirstObjectInPairAxisActive(TAllObjects n) const {
  if (!InRange(n)) return false;
  int partner = n;
  switch (n) {
    case 14: partner = 13; break;
    case 16: partner = 15; break;
    case 20: partner = 22; break;
    case 21: partner = 19; break;
    case 24: partner = 23; break;
    case 26: partner = 25; break;
    default:
      // Opposite cusps are six apart. Cusp 4 is object 42 and its partner cusp 10 is 48; cusp 7 is
      // 45 and its partner cusp 1 is 39. The direction changes at 45 so that the result stays
      // within 39 to 50.
      if (n >= 42 && n <= 44) partner = n + 6;
      else if (n >= 45 && n <= 47) partner = n - 6;
      break;
  }
  return IsObjectActive(partner);
}

// Fixed positions stand for themselves, while a user position yields the Index from its record.
// Both a missing record and a negative Index give -1.
int TQorActiveObjects::getObjectOnPos(int pos, TVirtObjectRecords& recs) {
  if (pos < 0 || pos > 98) return -1;
  if (pos < kFirstVirtual) return pos;
  const TVirtActiveBodyRecord* r = recs.Rec(pos - kFirstVirtual);
  return (r && r->Index >= 0) ? r->Index : -1;
}

int TQorActiveObjects::GetObjectOnPos(int pos) { return getObjectOnPos(pos, FVirtObjRecs); }

int TQorActiveObjects::getObjectTypeOnPos(int pos, TVirtObjectRecords& recs) {
  if (pos < 0 || pos > 98) return -1;
  if (pos < kFirstVirtual) return KindOf(pos);
  const TVirtActiveBodyRecord* r = recs.Rec(pos - kFirstVirtual);
  return (r && r->ObjectType >= 0) ? r->ObjectType : -1;
}

int TQorActiveObjects::GetObjectTypeOnPos(int pos) { return getObjectTypeOnPos(pos, FVirtObjRecs); }

// Tells whether an object depends on the place on Earth: axes, cusps and object 64. For a user
// body the same kinds are checked by the record's type.
bool TQorActiveObjects::isObjPlaceDependant(int pos, TVirtObjectRecords& recs) {
  if ((pos >= 19 && pos <= 26) || (pos >= 39 && pos <= 50) || pos == 64) return true;
  if (pos >= kFirstVirtual && pos <= 98) {
    const TVirtActiveBodyRecord* r = recs.Rec(pos - kFirstVirtual);
    if (!r) return false;
    int t = r->ObjectType;
    // These are okMainAxis, okMinorAxis, okPart and okHouseCusp, matching the fixed ranges tested
    // above.
    return t == 1 || t == 2 || t == 8 || t == 11;
  }
  return false;
}

// Out of range gives the same period as a user body.
double TQorActiveObjects::GetOrbitalPeriod(int n) const { return (n >= 0 && n <= 98) ? objOrbitalPeriod[n] : 1e12; }

// Orders objects from fast to slow: 2 with 27.32 days comes before 1 with 365.26. Equal periods
// are settled by the number, so 0 comes before 1 and the order is the same on each run. Both
// numbers must lie in 0 to 98 for the result to be an ordering.
bool TQorActiveObjects::CompareByMeanSpeed(int a, int b) {
  if (a < 0 || a > 98 || b < 0 || b > 98) return true;
  if (objOrbitalPeriod[a] < objOrbitalPeriod[b]) return true;
  return objOrbitalPeriod[a] == objOrbitalPeriod[b] && a < b;
}

double TQorActiveObjects::GetObjectWeight(int i) const { return InRange(i) ? FObjWeight[i] : 0; }

// A fixed object is defined by its number alone, a user body by a record with an Index of 0 or
// more; whether it is active plays no part.
bool TQorActiveObjects::GetIsObjectDefined(int i) const {
  if (!InRange(i)) return false;
  if (i < kFirstVirtual) return true;
  const TVirtActiveBodyRecord* r = FVirtObjRecs.Rec(i - kFirstVirtual);
  return r && r->Index >= 0;
}

bool TQorActiveObjects::GetPosValid(int i) const { return InRange(i) && FPosValid[i]; }
bool TQorActiveObjects::GetObjMeaning(int i) const { return InRange(i) && FObjMeaning[i]; }
int TQorActiveObjects::GetActive(int i) const { return InRange(i) ? FActive[i] : 0; }
int TQorActiveObjects::GetSavedActive(int i) const { return InRange(i) ? FSavedActive[i] : 0; }
bool TQorActiveObjects::GetShowGlyphFlag(int i) const { return InRange(i) && FShowGlyph[i]; }

// ---- State setters ----
void TQorActiveObjects::SetObjectWeight(int i, double w) {
  if (InRange(i)) FObjWeight[i] = w;
}
void TQorActiveObjects::InitFilterWeights() {
  // Sets equal weights for the whole set, not the defaults, which differ between objects.
  for (double& w : FObjWeight) w = 1.0;
}
void TQorActiveObjects::DepriveObjMeaning(int i) {
  if (InRange(i)) FObjMeaning[i] = false;
}
void TQorActiveObjects::GainObjMeaning(int i) {
  if (InRange(i)) FObjMeaning[i] = true;
}
void TQorActiveObjects::PokazGlyphyOsi() {
  // Sets the glyph flags alone; ShowGlyph also requires the object to be active.
  for (int n = 19; n <= 22; ++n) FShowGlyph[n] = true;
}
void TQorActiveObjects::SchowajGlyphyOsi() {
  for (int n = 19; n <= 22; ++n) FShowGlyph[n] = false;
}
void TQorActiveObjects::PokazGlyphyDomow() {
  for (int n = 39; n <= 50; ++n) FShowGlyph[n] = true;
}
void TQorActiveObjects::SchowajGlyphyDomow() {
  for (int n = 39; n <= 50; ++n) FShowGlyph[n] = false;
}

// ---- Midpoints ----
int TQorActiveObjects::GetMidpointNumber(int i, int j) {
  if (i < 0 || i > 98 || j < 0 || j > 98) return -1;
  // The order matters: (1, 2) gives 148 + 99 + 2 = 249, while (2, 1) gives 347. The largest, (98,
  // 98), is 9948.
  return 148 + 99 * i + j;
}

// Undoes GetMidpointNumber: 249 - 148 = 101, and 101 / 99 gives i = 1 with remainder j = 2.
// Numbers outside 148 to 9948 set both to -1.
void TQorActiveObjects::GetObjsFromMipointNr(int n, int& i, int& j) {
  if (n < 148 || n > 9948) {
    i = j = -1;
    return;
  }
  i = (n - 148) / 99;
  j = (n - 148) % 99;
}

// ---- Defaults ----
int TQorActiveObjects::GetDefaultActive(int n) { return ((n >= 0 && n <= 12) || (n >= 19 && n <= 22)) ? 1 : 0; }
// Leaves out 19 to 22, the main axes, whose glyphs are switched on by PokazGlyphyOsi.
bool TQorActiveObjects::GetDefaultVisible(int n) { return (n >= 0 && n <= 18) || (n >= 23 && n <= 98); }
double TQorActiveObjects::GetDefaultWeight(int n) { return BuiltInWeight(n); }
int TQorActiveObjects::getGlobalActive(int n) { return (n >= 0 && n <= 98) ? global_active[n] : 0; }
// Changes the process-wide table; existing sets keep their activations.
void TQorActiveObjects::SetDefaultActivations() {
  for (int n = 0; n < kObjCount; ++n) global_active[n] = GetDefaultActive(n);
}
void TQorActiveObjects::SetDefaultWeights() {
  for (int n = 0; n < kObjCount; ++n) globalplanetweight[n] = BuiltInWeight(n);
}

// ---- Stored single bodies ----
void TQorActiveObjects::CreateVirtualBodiesList() {
  // Frees any earlier list first, as InitTQorActiveObjects may run more than once on a set.
  DeleteVirtualBodiesList();
  FVirtualBodiesList = new std::vector<TStoredSingleBody*>();
  LoadVirtualBodies();
}

void TQorActiveObjects::ClearVirtualBodiesList() {
  if (!FVirtualBodiesList) return;
  // The list owns its bodies, so they are deleted before the pointers are dropped.
  for (TStoredSingleBody* b : *FVirtualBodiesList) delete b;
  FVirtualBodiesList->clear();
}

void TQorActiveObjects::DeleteVirtualBodiesList() {
  ClearVirtualBodiesList();
  delete FVirtualBodiesList;
  // Null marks the list as absent, so a second call does nothing and AddVirtualBodyToList knows to
  // create a new one.
  FVirtualBodiesList = nullptr;
}

void TQorActiveObjects::AddVirtualBodyToList(TStoredSingleBody* body) {
  if (!body) return;
  try {
    if (!FVirtualBodiesList) FVirtualBodiesList = new std::vector<TStoredSingleBody*>();
    // Stores a copy; the caller keeps ownership of the body passed in.
    FVirtualBodiesList->push_back(new TStoredSingleBody(*body));
  } catch (const std::exception& e) {
    utl_AddErrLogLine(
        "TQorActiveObjects::AddVirtualBodyToList(TStoredSingleBody* AStoredSingleBody) --> failed! [msg showed]");
    host::ShowMessage("Unexpected error in TQorActiveObjects::AddVirtualBodyToList()", e.what());
  }
}

void TQorActiveObjects::DeleteVirtualBodyFromList(TStoredSingleBody* body) {
  if (!FVirtualBodiesList) return;
  // Compares addresses, not contents. Since adding stores a copy, the pointer has to come from
  // VirtualBodiesList(); the one given to AddVirtualBodyToList is not found. A found body is
  // deleted, so the caller's pointer is invalid afterwards.
  auto it = std::find(FVirtualBodiesList->begin(), FVirtualBodiesList->end(), body);
  if (it == FVirtualBodiesList->end()) return;
  FVirtualBodiesList->erase(it);
  delete body;
}

void TQorActiveObjects::DeleteVirtualBodyFromList(TAllObjects n) {
  if (!FVirtualBodiesList) return;
  // Goes backwards so that erasing an entry does not shift the ones still to be visited, and
  // removes every body with this Index.
  for (int k = static_cast<int>(FVirtualBodiesList->size()) - 1; k >= 0; --k) {
    TStoredSingleBody* b = (*FVirtualBodiesList)[k];
    if (b->Index == n) {
      FVirtualBodiesList->erase(FVirtualBodiesList->begin() + k);
      delete b;
    }
  }
}

namespace Activeobjs {
void Register() {}
}  // namespace Activeobjs

// ---- Activation in the configuration file and the activation-profile file ----

const char* const TQorActiveObjects::ActiveGroupKeys[kActiveGroupCount] = {
    "ActiveGroupPlanets",         "ActiveGroupPlanetsFast",    "ActiveGroupPlanetsLights",
    "ActiveGroupPlanetsPersonal", "ActiveGroupPlanetsSlow",    "ActiveGroupPlanetsSociety",
    "ActiveGroupPlanetsTransperson", "ActiveGroupAxes",        "ActiveGroupAxesMinor",
    "ActiveGroupMoonNodes",       "ActiveGroupHipotet1",       "ActiveGroupAsteroids",
    "ActiveGroupZodiacSigns",     "ActiveGroupHouseCusps",     "ActiveGroupCentaurs",
    "ActiveGroupWitte",           "ActiveGroupUser1",          "ActiveGroupUser2"};

namespace {

// A fixed object without a name means a broken name table.
bool MissingFixedName(int n, const std::string& key) {
  // A user body without a name is normal and is not reported.
  return n < kFirstVirtual && (key.empty() || key == "0");
}

std::string MissingNameLine(const char* operation, int n) {
  return std::string("TChartSettings::") + operation +
         " --> wrong resource compiled in - missing object name (obj " + std::to_string(n) + ")!";
}

// Reads the group switches and the activations of one section into `groups` and `active`;
// the switches default to what `groups` holds, object n to defaults[n]. An object whose
// key is empty, "0" or "__noname" gets 0.
void ReadActivation(const host::TCustomIniFile& ini, const std::string& section,
                    bool groups[kActiveGroupCount], const int defaults[kObjCount],
                    int active[kObjCount]) {
  try {
    for (int g = 0; g < kActiveGroupCount; ++g)
      groups[g] = ini.ReadBool(section, TQorActiveObjects::ActiveGroupKeys[g], groups[g]);
  } catch (...) {
  }
  for (int n = 0; n < kObjCount; ++n) {
    // Naming a virtual body may load the body records, which write the global table.
    const std::string key = host::Trim(TQorActiveObjects::GetObjEngName(n));
    if (MissingFixedName(n, key)) utl_AddErrLogLine(MissingNameLine("GetStartActiveObjects()", n));
    // Stored after the name has been fetched, so a write to the same entry during naming is
    // replaced by the value from the section.
    active[n] = (key.empty() || key == "0" || key == "__noname")
                    ? 0
                    : ini.ReadInteger(section, key, defaults[n]);
  }
}

}  // namespace

void TQorActiveObjects::LoadGlobalActiveObjects() {
  const host::TMemIniFile ini(TChartSettings::GetCfgFileName());
  // ReadActivation takes the present switches as fallback, so they are reset first; otherwise a
  // key missing from the file would keep the value of an earlier load.
  for (int g = 0; g < kActiveGroupCount; ++g) global_ActiveGroup[g] = kGroupDefaults[g];
  int defaults[kObjCount];
  for (int n = 0; n < kObjCount; ++n) defaults[n] = GetDefaultActive(n);
  ReadActivation(ini, TChartSettings::ActiveObjectsSection(), global_ActiveGroup, defaults,
                 global_active);
}

void TQorActiveObjects::LoadActiveObjects(const std::string& profile) {
  const host::TMemIniFile ini(TChartSettings::GetObjectsCfgFileName());
  // An unreadable file is logged, and loading carries on with what the ini object holds.
  if (!ini.ReadError().empty())
    utl_AddUnreadableFileLogLine("TQorActiveObjects::LoadActiveObjects(" + profile + ")", ini.FileName(),
                                 ini.ReadError());
  int current[kObjCount];
  // The current activations serve as fallback, so an object whose key is missing from the profile
  // keeps its state.
  std::copy(FActive, FActive + kObjCount, current);
  ReadActivation(ini, profile, FActiveGroup, current, FActive);
  // The loaded profile also becomes the saved state, so a later restore returns to it and not to
  // the state before loading.
  for (int n = 0; n < kObjCount; ++n) FSavedActive[n] = FActive[n];
}

void TQorActiveObjects::SaveActiveObjects(const std::string& profile) {
  host::TMemIniFile ini(TChartSettings::GetObjectsCfgFileName());
  WriteActivation(ini, profile, profile + "User", FActiveGroup, FActive);
  // WriteActivation just fills the ini object; this call writes the collected changes to the file.
  ini.UpdateFile();
}

void TQorActiveObjects::WriteActivation(host::TCustomIniFile& ini, const std::string& section,
                                        const std::string& userSection,
                                        const bool groups[kActiveGroupCount],
                                        const int active[kObjCount]) {
  for (int g = 0; g < kActiveGroupCount; ++g) ini.WriteBool(section, ActiveGroupKeys[g], groups[g]);
  for (int n = 0; n < kObjCount; ++n) {
    const std::string key = GetObjEngName(n);
    if (MissingFixedName(n, key))
      utl_AddErrLogLine(MissingNameLine("SaveActivePlanetsToRegistry()", n));
    const std::string& sec = n < kFirstVirtual ? section : userSection;
    ini.WriteInteger(sec, key, active[n]);
    // Replaces the value just written, so object 0 is stored as 1 whatever active[0] holds.
    if (n == oEar) ini.WriteInteger(sec, key, 1);
  }
}
