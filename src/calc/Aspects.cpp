/*
 * Finds the angular aspects between the objects of one chart, or between two charts, and answers
 * questions about them. A fill call remembers the chart, clears the old result and compares each
 * active pair, taking the kinds switched on, the orb rules and the pair table as filters. The
 * kind, orb and motion flag of a pair land in tables that the getters read, so a fill must come
 * before them; the arc methods instead go back to the remembered chart. Settings changed after a
 * fill do not refresh the stored kinds. Registered views are told to redraw separately, through
 * their own list.
 */
#include "calc/Aspects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/Activeobjs.h"
#include "calc/ChartView.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Displog.h"
#include "core/UIStrings.h"

namespace {

// Degrees (or thousandths already scaled) to a whole number, truncated toward zero; a value that
// is not finite gives 0 and one beyond the 32-bit range is clamped.
std::int32_t TruncToInt32(double x) {
  if (!std::isfinite(x)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  // The limits are tested before the cast because converting an out-of-range double to an integer
  // is undefined in C++. NaN would slip through both comparisons, hence the earlier finite check.
  if (x <= lo) return std::numeric_limits<std::int32_t>::min();
  if (x >= hi) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(x);
}

// Polish aspect names, Windows-1250.
const char* const kAspectNamePL[kAspectKindCount] = {
    "Brak aspektu",
    "Koniunkcja (0)",
    "Opozycja (180)",
    "Kwadratura (90)",
    "Trygon (120)",
    "Sekstyl (60)",
    "Kwinkunks (150)",
    "Konfinis (30)",
    "P\xF3\xB3kwadratura (45)",
    "P\xF3\xB3torakwadratura (135)",
    "Kwintyl (72)",
    "Bikwintyl (144)",
    "Decyl (36)",
    "Tridecyl (108)",
    "Septyl (51.43)",
    "Biseptyl (102.86)",
    "Triseptyl (154.29)",
    "Nonagon (40)",
    "Binonagon (80)",
    "Quatrononagon (160)",
    "Paralela",
    "Kontrparalela",
};

// The index is the kind number, shared with the Polish names, the abbreviations, angles, weights,
// orbs and active flags. A kind that is inserted or moved has to change place in all of these
// tables together.
const char* const kAspectNameEN[kAspectKindCount] = {
    "No aspect",
    "Conjunction (0)",
    "Opposition (180)",
    "Square (90)",
    "Trine (120)",
    "Sextile (60)",
    "Quincunx (150)",
    "Inconjunct (30)",
    "Semisquare (45)",
    "Sesquiquadrate (135)",
    "Quintile (72)",
    "Biquintile (144)",
    "Decile (36)",
    "Tridecile (108)",
    "Septile (51.43)",
    "Biseptile (102.86)",
    "Triseptile (154.29)",
    "Novile (40)",
    "Binovile (80)",
    "Quatronovile (160)",
    "Parallel",
    "Contrparallel",
};

// The longitude search covers the angles 1..19; the placeholders 20 and 21 never match there.
constexpr int kLastLongitudeKind = 19;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TActiveObjsInPairs

const int TActiveObjsInPairs::DefaultAxisPairs[kAxisCount][kAxisCount] = {
    {1, 1, 0, 1, 1, 1, 1, 1}, {1, 1, 1, 0, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1},
    {1, 0, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 0, 1, 1}, {1, 1, 1, 1, 0, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 0, 1},
};

// Stricter variant of DefaultAxisPairs: the first four axis objects form no pairs among
// themselves, while the last four keep their default row, in which 4 with 5 and 6 with 7 are off.
// Both tables are symmetric, so the order of a pair does not matter here.
const int TActiveObjsInPairs::IgnoreAxisPairs[kAxisCount][kAxisCount] = {
    {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1},
    {0, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 0, 1, 1}, {1, 1, 1, 1, 0, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 0, 1},
};

// R1 and R2 are kept as plain pointers and supply the object weights for the orbs. Either may be
// null, and then the orbs go unweighted.
TActiveObjsInPairs::TActiveObjsInPairs(TQorActiveObjects* r1, TQorActiveObjects* r2)
    : R1(r1), R2(r2) {}

TActiveObjsInPairs::~TActiveObjsInPairs() = default;

// Copies the pair tables in depth, so later edits on one side do not reach the other. R1 and R2
// are not taken over: the target goes on weighting with its own objects. The new table is built
// before the old one is released, so a failed allocation leaves the target as it was.
TActiveObjsInPairs& TActiveObjsInPairs::operator=(const TActiveObjsInPairs& other) {
  if (this == &other) return *this;
  FPairs = other.FPairs ? std::make_unique<TPairTables>(*other.FPairs) : nullptr;
  return *this;
}

// Only pairs inside the axis block can be off by default. With a = kFirstAxis and b = kFirstAxis +
// 2 the indexes are 0 and 2 and the result is 0; if either object lies outside the block the
// result is 1.
int TActiveObjsInPairs::DefaultPair(int a, int b) {
  const int i = a - kFirstAxis, j = b - kFirstAxis;
  return (i >= 0 && i < kAxisCount && j >= 0 && j < kAxisCount) ? DefaultAxisPairs[i][j] : 1;
}

// Creates the tables on the first write. Until then a null FPairs stands for the defaults, and
// readers must handle that case through DefaultPair instead of calling this.
TActiveObjsInPairs::TPairTables& TActiveObjsInPairs::Pairs() {
  if (!FPairs) {
    FPairs = std::make_unique<TPairTables>();
    for (int a = 0; a < kAspObjCount; ++a)
      for (int b = 0; b < kAspObjCount; ++b) FPairs->Current[a][b] = FPairs->Base[a][b] = DefaultPair(a, b);
  }
  return *FPairs;
}

// Dropping the tables is enough to restore the defaults, since a null FPairs is read as such.
void TActiveObjsInPairs::InitTActiveObjsInPairs() { FPairs.reset(); }

void TActiveObjsInPairs::DefaultActiveObjsInPairs() { InitTActiveObjsInPairs(); }

void TActiveObjsInPairs::SetBaseActiveObjsInPairs() {
  if (!FPairs) return;  // both tables hold the defaults
  // Overwrites the whole Current table, so single pairs shown or hidden earlier are lost, not just
  // the axis block.
  std::copy(&FPairs->Base[0][0], &FPairs->Base[0][0] + kAspObjCount * kAspObjCount, &FPairs->Current[0][0]);
}

// Replaces the full axis block, including pairs set there by hand, and leaves the rest of Current
// alone.
void TActiveObjsInPairs::SetIgnoreNoCusp() {
  TPairTables& t = Pairs();
  for (int a = 0; a < kAxisCount; ++a)
    for (int b = 0; b < kAxisCount; ++b) t.Current[kFirstAxis + a][kFirstAxis + b] = IgnoreAxisPairs[a][b];
}

// Mode 1 changes the axis block only, whereas every other mode resets the whole table. Switching
// to 1 and back therefore also discards hand-made edits outside the block. The result is 0 in both
// cases.
int TActiveObjsInPairs::SetTableIgnoreTwo(int mode) {
  if (mode == 1)
    SetIgnoreNoCusp();
  else
    SetBaseActiveObjsInPairs();
  return 0;
}

// The table is directional: [a][b] and [b][a] are separate cells. Invalid objects count as a
// hidden pair.
int TActiveObjsInPairs::CzyWyswtlPomParaObj(int a, int b) const {
  if (!ValidObj(a) || !ValidObj(b)) return 0;
  return FPairs ? FPairs->Current[a][b] : DefaultPair(a, b);
}

// Looks up the pair with the smaller number first. SetHidePomParaObj(9, 3) writes cell [9][3],
// which this method does not see, because it reads [3][9]; callers that rely on it must set pairs
// in ascending order.
int TActiveObjsInPairs::CzyWyswtlPomParaObjSingle(int a, int b) const {
  return CzyWyswtlPomParaObj(std::min(a, b), std::max(a, b));
}

void TActiveObjsInPairs::SetWyswtlPomParaObj(int a, int b) {
  if (ValidObj(a) && ValidObj(b)) Pairs().Current[a][b] = 1;
}

void TActiveObjsInPairs::SetHidePomParaObj(int a, int b) {
  if (ValidObj(a) && ValidObj(b)) Pairs().Current[a][b] = 0;
}

// ---------------------------------------------------------------------------------------------
// TChartAspects: class-wide tables

const double TChartAspects::aspectangle[kAspectKindCount] = {
    -1000, 0,  180, 90,  120, 60,          150,         30,           45, 135, 72, 144,
    36,    108, 360.0 / 7.0, 720.0 / 7.0, 1080.0 / 7.0, 40, 80,  160, -1, -2,
};

const char* const TChartAspects::aspectAbrev[kAspectKindCount] = {
    "",   "CON", "OPP", "SQU", "TRI", "SEX", "150", "30",  "45",  "135", "72",
    "144", "36", "108", "51",  "103", "154", "40",  "80",  "160", "PAR", "CPR",
};

double TChartAspects::global_aspect_weight[kAspectKindCount] = {
    0, 1.0, 0.9, 0.8, 0.7, 0.5, 0.4, 0.2, 0.1, 0.1, 0.1, 0.1, 0.05, 0.05, 0.1, 0.1, 0.1, 0.1, 0.1,
    1.0, 0.2, 0.2,
};

namespace {
// The aspect-power helper reads the kind weights from this table.
[[maybe_unused]] const bool kAspectWeightsRegistered =
    (SetAspectWeightTable(TChartAspects::global_aspect_weight, kAspectKindCount), true);
}  // namespace

// Copied into each object when it is constructed, so a later change here reaches only objects made
// afterwards.
bool TChartAspects::global_active_aspect[kAspectKindCount] = {
    false, true,  true,  true,  true,  true,  true,  true,  false, false, false,
    false, false, false, false, false, false, false, false, false, false, false,
};

// Orbs in degrees for SetNatalOrbs. An entry of 0 keeps its kind off even when it is switched on,
// because bAspActive asks for an orb above 0.
double TChartAspects::singleorb[kAspectKindCount] = {
    0, 8.5, 7.8, 7.0, 6.6, 4.6, 4.9, 3.5, 1.5, 1.5, 1.5, 1.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
    1.0, 0, 0,
};

// Tighter set for SetCompareOrbs: 0.6 of the natal orb for kinds 1 to 7 (8.5 becomes 5.1) and half
// of it for kinds 8 to 19.
double TChartAspects::compareorb[kAspectKindCount] = {
    0, 5.1, 4.68, 4.2, 3.96, 2.76, 2.94, 2.1, 0.75, 0.75, 0.75, 0.75, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5,
    0.5, 0.5, 0, 0,
};

double TChartAspects::transitorb[kAspectKindCount] = {
    0, 2.55, 2.34, 2.1, 1.98, 1.38, 1.47, 1.05, 0.4, 0.4, 0.4, 0.4, 0.25, 0.25, 0.25, 0.25, 0.25,
    0.25, 0.25, 0.25, 0, 0,
};

double TChartAspects::GlobalParllAspOrb = 1.5;
// Starting values of the group flags. They match global_active_aspect, with kinds 1 to 7 on and 8
// to 19 off, but the constructor copies the two separately, so a changed default belongs in both
// places.
bool TChartAspects::glob_act_asp_ActiveMainGroup = true;
bool TChartAspects::glob_act_asp_ActiveMainHard = true;
bool TChartAspects::glob_act_asp_ActiveMainSoft = true;
bool TChartAspects::glob_act_asp_ActiveMainDisturb = true;
bool TChartAspects::glob_act_asp_ActiveMinorGroup = false;
bool TChartAspects::glob_act_asp_ActiveMinorHard = false;
bool TChartAspects::glob_act_asp_ActiveMinorQuintile = false;
bool TChartAspects::glob_act_asp_ActiveMinorSeptile = false;
bool TChartAspects::glob_act_asp_ActiveMinorNovile = false;

// ---------------------------------------------------------------------------------------------
// TChartAspects: construction and copying

TChartAspects::TChartAspects(TQorActiveObjects* r1, TQorActiveObjects* r2, int parallelMode)
    : TActiveObjsInPairs(r1, r2),
      FActiveMainGroup(glob_act_asp_ActiveMainGroup),
      FActiveMainHard(glob_act_asp_ActiveMainHard),
      FActiveMainSoft(glob_act_asp_ActiveMainSoft),
      FActiveMainDisturb(glob_act_asp_ActiveMainDisturb),
      FActiveMinorGroup(glob_act_asp_ActiveMinorGroup),
      FActiveMinorHard(glob_act_asp_ActiveMinorHard),
      FActiveMinorQuintile(glob_act_asp_ActiveMinorQuintile),
      FActiveMinorSeptile(glob_act_asp_ActiveMinorSeptile),
      FActiveMinorNovile(glob_act_asp_ActiveMinorNovile),
      active_aspect{},
      aspect_orb{},
      parallel_orb(GlobalParllAspOrb),
      parallel(parallelMode != 0),
      orb_algorithm(0),
      orb_set(2) {
  // The active kinds are copied here and not in InitTChartAspects, so calling that method again
  // resets the orbs and results but keeps the chosen kinds.
  std::copy(global_active_aspect, global_active_aspect + kAspectKindCount, active_aspect);
  FBackPointers.reserve(4);
  FViews.reserve(4);
  InitTChartAspects();
}

// The back pointers are cleared before the views are invalidated, so a view that responds at once
// already finds null in its registered pointer instead of an object being destroyed. Pointers and
// views must still exist at this point or have been removed through RemoveGraph.
TChartAspects::~TChartAspects() {
  try {
    for (auto& p : FBackPointers) {
      if (p) *p = nullptr;
      p = nullptr;
    }
    for (auto& v : FViews) {
      if (v) v->Invalidate();
      v = nullptr;
    }
  } catch (...) {
    // Logging may throw as well, and an exception leaving a destructor would end the program, so
    // this second handler swallows it.
    try {
      utl_AddErrLogLine("TChartAspects::~TChartAspects() --> failed!", false);
    } catch (...) {
    }
  }
}

void TChartAspects::InitTChartAspects() {
  SetNatalOrbs();
  orb_algorithm = 0;
  FName = "Default";
  ClearVariables();
}

// Copies settings only. The results, the remembered charts, the views with their back pointers and
// the parallel mode stay those of the target, so a new fill is needed before the results reflect
// the copied orbs and kinds.
TChartAspects& TChartAspects::operator=(const TChartAspects& other) {
  if (this == &other) return *this;
  TActiveObjsInPairs::operator=(other);
  std::copy(other.aspect_orb, other.aspect_orb + kAspectKindCount, aspect_orb);
  std::copy(other.active_aspect, other.active_aspect + kAspectKindCount, active_aspect);
  parallel_orb = other.parallel_orb;
  orb_algorithm = other.orb_algorithm;
  orb_set = other.orb_set;
  FName = other.FName;
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Orbs

void TChartAspects::SetAspectOrb(int k, double degrees) {
  if (!ValidKind(k)) return;
  aspect_orb[k] = degrees;
  orb_set = 3;
}

void TChartAspects::SetNatalOrbs() {
  for (int k = 0; k < kAspectKindCount; ++k) SetAspectOrb(k, singleorb[k]);
  // Has to follow the loop, because each SetAspectOrb call sets orb_set to 3. The compare and
  // transit versions depend on the same order.
  orb_set = 2;
}

void TChartAspects::SetCompareOrbs() {
  for (int k = 1; k < kAspectKindCount; ++k) SetAspectOrb(k, compareorb[k]);
  orb_set = 1;
}

void TChartAspects::SetTransitOrbs() {
  for (int k = 1; k < kAspectKindCount; ++k) SetAspectOrb(k, transitorb[k]);
  orb_set = 0;
}

// Caps the orb at 30 degrees for the result; the stored value stays as it was set.
double TChartAspects::GetMaxAspectOrb(int k) const {
  if (!ValidKind(k)) return 0;
  return aspect_orb[k] > 30.0 ? 30.0 : aspect_orb[k];
}

// Gives the widest deviation, in degrees, at which a and b still form kind k; 0 means no aspect.
// Only algorithm 0 uses the size of aspect_orb. The others have fixed values, though bAspActive
// still requires a stored orb above 0 before a kind is tried.
double TChartAspects::GetMaxAspectOrbExt(int k, int a, int b) const {
  if (!ValidKind(k)) return 0;
  const bool bothSets = R1 != nullptr && R2 != nullptr;
  auto weighted = [&](double base) {
    // Both weights multiply the base: 8.5 with weights 1 and 0.5 gives 4.25. One missing object
    // set turns off the weighting altogether.
    return bothSets ? R1->GetObjectWeight(a) * base * R2->GetObjectWeight(b) : base;
  };
  switch (orb_algorithm) {
    case 0:
      return weighted(GetMaxAspectOrb(k));
    // Depends on b alone, so the order of the pair matters. For kind 3, b = 7 gives 1.5, b = 2
    // gives 0.75 and b = 15 gives 1.0; cells [2][7] and [7][2] of one chart can thus differ.
    case 2: {
      const bool outer = b >= 6 && b <= 10;
      const bool inner = b >= 1 && b <= 5;
      if (k == 1 || k == 2) return outer ? 2.0 : 1.0;
      if (k == 3 || k == 4) return outer ? 1.5 : inner ? 0.75 : 1.0;
      if (k == 5) return outer ? 1.0 : inner ? 0.5 : 1.0;
      return 1.0;
    }
    case 3: {
      double base = 0.25;
      if (k == 1 || k == 2)
        base = 1.0;
      else if (k == 3 || k == 4)
        base = 0.7;
      else if (k == 5)
        base = 0.5;
      return weighted(base);
    }
    case 4: {
      // Object 64 forms no aspect under this algorithm, and object 15 does so only with object 1
      // or 2; 15 with itself also gives 0.
      if (a == 64 || b == 64) return 0;
      if ((a == 15 || b == 15) && !(a == 1 || a == 2 || b == 1 || b == 2)) return 0;
      auto isLum = [](int n) { return n == 1 || n == 2 || n == 19; };
      auto isPers = [](int n) { return (n >= 3 && n <= 10) || (n >= 20 && n <= 22); };
      // The object with the wider class decides for the pair. Kind 3 between 2 and 7 takes row 1
      // and class 0, so 8.0; kind 5 between 12 and 13 takes row 2 and class 2, so 2.0.
      const int cls = (isLum(a) || isLum(b)) ? 0 : (isPers(a) || isPers(b)) ? 1 : 2;
      static const double table[4][3] = {
          {10.0, 9.0, 4.5}, {8.0, 7.0, 3.5}, {5.0, 4.0, 2.0}, {1.0, 1.0, 1.0}};
      const int row = (k == 1 || k == 2) ? 0 : (k == 3 || k == 4) ? 1 : (k == 5) ? 2 : 3;
      return table[row][cls];
    }
    default:
      return 0;  // algorithm 1 and values above 4 define no orb
  }
}

// One orb serves both parallel and contra-parallel. It follows the same weighting rule as the
// longitude orbs but takes no notice of orb_algorithm.
double TChartAspects::GetParAspectOrb(int a, int b) const {
  if (R1 != nullptr && R2 != nullptr)
    return parallel_orb * R1->GetObjectWeight(a) * R2->GetObjectWeight(b);
  return parallel_orb;
}

// ---------------------------------------------------------------------------------------------
// Active kinds

bool TChartAspects::bAspActive(int k) const {
  return ValidKind(k) && aspect_orb[k] > 0 && active_aspect[k];
}

// Common filter of the fills and the arc searches. The order of a and b counts, since the pair
// table is directional.
bool TChartAspects::bAspBeetwenTwoExt(int a, int k, int b) const {
  return bAspActive(k) && CzyWyswtlPomParaObj(a, b) != 0;
}

bool TChartAspects::GetActiveAspect(int k) const { return ValidKind(k) && active_aspect[k]; }

void TChartAspects::SetActiveAspect(int k, bool on) {
  if (ValidKind(k)) active_aspect[k] = on;
}

// Both ends are included. Kinds out of range are skipped by SetActiveAspect, and first above last
// changes nothing.
void TChartAspects::SetKindsRange(int first, int last, bool on) {
  for (int k = first; k <= last; ++k) SetActiveAspect(k, on);
}

// Stores the flag and overwrites the kinds in the range. The groups overlap, so the last call
// wins: main group on and then main hard off leaves 1, 4, 5, 6 and 7 active. The flags of the
// other groups are not adjusted.
void TChartAspects::SetGroup(bool& flag, bool on, int first, int last) {
  flag = on;
  SetKindsRange(first, last, on);
}

void TChartAspects::SetActiveMainGroup(bool on) { SetGroup(FActiveMainGroup, on, 1, 7); }
void TChartAspects::SetActiveMainHard(bool on) { SetGroup(FActiveMainHard, on, 2, 3); }
void TChartAspects::SetActiveMainSoft(bool on) { SetGroup(FActiveMainSoft, on, 4, 5); }
void TChartAspects::SetActiveMainDisturb(bool on) { SetGroup(FActiveMainDisturb, on, 6, 7); }
void TChartAspects::SetActiveMinorGroup(bool on) { SetGroup(FActiveMinorGroup, on, 8, 19); }
void TChartAspects::SetActiveMinorHard(bool on) { SetGroup(FActiveMinorHard, on, 8, 9); }
void TChartAspects::SetActiveMinorQuintile(bool on) {
  SetGroup(FActiveMinorQuintile, on, 10, 13);
}
void TChartAspects::SetActiveMinorSeptile(bool on) { SetGroup(FActiveMinorSeptile, on, 14, 16); }
void TChartAspects::SetActiveMinorNovile(bool on) { SetGroup(FActiveMinorNovile, on, 17, 19); }

// Kinds 20 and 21 keep their state here, unlike in the other presets, which run to 21. None of the
// presets changes the group flags.
void TChartAspects::DefaultTransitAspects() {
  SetKindsRange(1, 5, true);
  SetKindsRange(6, 19, false);
}

void TChartAspects::DefaultHardAspects() {
  // Everything goes off first; in the reverse order this line would clear the kinds just switched
  // on.
  SetKindsRange(1, 21, false);
  SetKindsRange(1, 3, true);
}

void TChartAspects::DefaultConiunctionOnly() {
  SetKindsRange(1, 21, false);
  SetActiveAspect(1, true);
}

void TChartAspects::DeactivateAllAspects() { SetKindsRange(1, 21, false); }
void TChartAspects::ActivateAllAspects() { SetKindsRange(1, 21, true); }

// ---------------------------------------------------------------------------------------------
// Names

std::string TChartAspects::GetAspectAbrev(int k) {
  if (k >= 1 && k < kAspectKindCount) return aspectAbrev[k];
  return "NON";
}

std::string TChartAspects::GetAspectName(int k) {
  if (Qor_Use_Polish_Lang_Ver) return GetAspectNamePL(k);
  if (!ValidKind(k)) return "NULL";
  // The interface strings lie in kind order from number 3499, so kind 0 reads 3499 and kind 3
  // reads 3502.
  return GetUIString(3499 + k);
}

std::string TChartAspects::GetAspectNameEN(int k) {
  return ValidKind(k) ? kAspectNameEN[k] : "NULL";
}

std::string TChartAspects::GetAspectNamePL(int k) {
  return ValidKind(k) ? kAspectNamePL[k] : "NULL";
}

// ---------------------------------------------------------------------------------------------
// The finder

TChartAspects::TResultTables& TChartAspects::Results() {
  if (!FResults) FResults = std::make_unique<TResultTables>();
  return *FResults;
}

// The applying flags stay as the last fill left them.
void TChartAspects::ClearVariables() {
  // Without tables there is nothing to clear, as the getters for kind and orb already answer 0 in
  // that case.
  if (!FResults) return;
  for (int i = 0; i < kAspObjCount; ++i)
    for (int j = 0; j < kAspObjCount; ++j) {
      FResults->Kind[i][j] = 0;
      FResults->Orb[i][j] = 0;
    }
}

// The chart is remembered by pointer, not copied, so it must outlive any later use of the arc
// methods. A null chart leaves an empty result, makes those methods report no arc, and returns 0;
// otherwise the result is 1.
int TChartAspects::WypelnijTabliceAspektow(TChartObjects* chart) {
  FSetA = chart;
  FSetB = nullptr;
  ClearVariables();
  if (chart == nullptr) return 0;
  Fill(chart, chart, true);
  return 1;
}

// Only the first chart serves the arc methods afterwards: GetArc(a, b) measures inside that chart,
// not across the two.
int TChartAspects::WypelnijTabliceAspektowRelacji(TChartObjects* first, TChartObjects* second) {
  FSetA = first;
  FSetB = second;
  ClearVariables();
  if (first == nullptr || second == nullptr) return 0;
  Fill(first, second, false);
  return 1;
}

// Rows from the first chart, columns from the second. Between two charts the first chart's
// speeds count as 0, so the applying flag follows the second chart's motion alone.
void TChartAspects::Fill(TChartObjects* first, TChartObjects* other, bool oneChart) {
  // Creates the tables even if no object turns out to be active. Pairs skipped below keep the
  // zeros written by ClearVariables, which is why both callers clear first.
  Results();
  double valuesA[kAspObjCount], valuesB[kAspObjCount];
  double speedsA[kAspObjCount], speedsB[kAspObjCount];
  bool activeA[kAspObjCount], activeB[kAspObjCount];
  for (int n = 0; n < kAspObjCount; ++n) {
    // Parallel mode compares latitudes, yet whether an object takes part is still decided by its
    // longitude.
    valuesA[n] = parallel ? first->getObjLatValue(n) : first->getObjLongValue(n);
    valuesB[n] = parallel ? other->getObjLatValue(n) : other->getObjLongValue(n);
    speedsA[n] = oneChart ? first->getObjSpeed(n) : 0.0;
    speedsB[n] = other->getObjSpeed(n);
    // An object without a position (longitude below 0) forms no aspect.
    activeA[n] = first->IsObjectActive(n) && first->getObjLongitude(n) >= 0;
    activeB[n] = other->IsObjectActive(n) && other->getObjLongitude(n) >= 0;
  }
  for (int i = 0; i < kAspObjCount; ++i) {
    if (!activeA[i]) continue;
    // Runs over the full square and not half of it, because between two charts [i][j] and [j][i]
    // are different pairs. In one chart each pair is computed twice, and the diagonal is visited
    // too.
    for (int j = 0; j < kAspObjCount; ++j) {
      if (!activeB[j]) continue;
      if (parallel)
        ObliczAspParallel(valuesA, valuesB, i, j);
      else
        ObliczAspekt(valuesA, valuesB, speedsA, speedsB, i, j);
    }
  }
}

void TChartAspects::ObliczAspekt(const double* valuesA, const double* valuesB,
                                 const double* speedsA, const double* speedsB, int i, int j) {
  if (!ValidObj(i) || !ValidObj(j) || !valuesA || !valuesB || !speedsA || !speedsB) return;
  TResultTables& t = Results();
  // Both cells are reset first, so a pair without a match reads as kind 0 with orb 0. The motion
  // flag is not reset and has meaning only where the kind is not 0.
  t.Kind[i][j] = 0;
  t.Orb[i][j] = 0;
  const double d = TAstroUtil::MinDistance(valuesA[i], valuesB[j]);
  // From the highest kind down without an early exit: the lowest kind within its orb wins.
  for (int k = kLastLongitudeKind; k >= 1; --k) {
    if (!bAspBeetwenTwoExt(i, k, j)) continue;
    const double m = GetMaxAspectOrbExt(k, i, j);
    if (m == 0) continue;
    const double diff = d - aspectangle[k];
    // The limit itself is outside the orb. Written as a negated comparison, the test also rejects
    // a NaN distance.
    if (!(std::fabs(diff) < m)) continue;
    // Later matches overwrite earlier ones. With natal orbs, no weighting and kinds 6 and 11
    // active, a distance of 145.25 first matches 11 (144, off by 1.25) and then 6 (150, off by
    // -4.75), so kind 6 is stored with orb -4750.
    t.Kind[i][j] = static_cast<std::uint8_t>(k);
    t.Orb[i][j] = TruncToInt32(diff * 1000.0);
    const double s1 = TAstroUtil::MinDifference(valuesA[i], valuesB[j]) >= 0 ? 1.0 : -1.0;
    const double s2 = (speedsA[i] - speedsB[j]) >= 0 ? 1.0 : -1.0;
    const double s3 = diff >= 0 ? 1.0 : -1.0;
    // Multiplies three signs: the side on which one object stands, which of the two moves faster,
    // and whether the distance is above or below the exact angle. Turning any one of them flips
    // the flag. An exact aspect has a product of 0 and gives 1.
    t.Applying[i][j] = (s1 * s2 * s3 * std::fabs(diff) >= 0) ? 1 : 0;
  }
}

// Here the stored kinds are 1 for parallel and 2 for contra-parallel, so in parallel mode the
// active flags and pair filter of kinds 1 and 2 apply. No motion flag is written.
void TChartAspects::ObliczAspParallel(const double* valuesA, const double* valuesB, int i, int j) {
  if (!ValidObj(i) || !ValidObj(j) || !valuesA || !valuesB) return;
  TResultTables& t = Results();
  t.Kind[i][j] = 0;
  t.Orb[i][j] = 0;
  const double a = valuesA[i];
  const double b = valuesB[j];
  // Contra-parallel (2) first, then parallel (1), so that equal latitudes report a parallel.
  for (int n = 2; n >= 1; --n) {
    if (!bAspBeetwenTwoExt(i, n, j)) continue;
    // Latitudes 10.25 and 10 differ by 0.25 in both tests; with an orb of 1.5 both match, and the
    // second pass leaves kind 1 with orb 250. The orb has no sign here, unlike in the longitude
    // search.
    const double x = (n == 1) ? a - b : std::fabs(a) - std::fabs(b);
    const double c = std::fabs(x);
    if (GetParAspectOrb(i, j) > c) {
      t.Kind[i][j] = static_cast<std::uint8_t>(n);
      t.Orb[i][j] = TruncToInt32(c * 1000.0);
    }
  }
}

int TChartAspects::GetAspNumer(int row, int column) const {
  if (!ValidObj(row) || !ValidObj(column) || !FResults) return 0;
  return FResults->Kind[row][column];
}

// Meant for a table of one chart, where the order of a pair is free. After a two-chart fill,
// swapping the numbers would read a different pair.
int TChartAspects::GetAspNumerSingle(int a, int b) const {
  return GetAspNumer(std::min(a, b), std::max(a, b));
}

// Turns stored thousandths back into degrees, so -4750 gives -4.75; a negative value means the
// distance falls short of the exact angle.
double TChartAspects::GetAspOrb_Degrees(int row, int column) const {
  if (!ValidObj(row) || !ValidObj(column) || !FResults) return 0;
  return FResults->Orb[row][column] * 0.001;
}

// Thousandths of a degree divided by the orb limit in degrees give the share in per mille: 2000
// against a limit of 8.5 gives 235. The limit is computed from the current settings, so changing
// orbs after a fill changes this value while the stored orb stays.
int TChartAspects::GetAspOrb_Promil(int row, int column) const {
  if (!ValidObj(row) || !ValidObj(column)) return -1;
  const int k = FResults ? FResults->Kind[row][column] : 0;
  const std::int32_t orb = FResults ? FResults->Orb[row][column] : 0;
  double divisor;
  if (parallel) {
    divisor = GetParAspectOrb(row, column);
  } else {
    if (k == 0) return 0;
    divisor = GetMaxAspectOrbExt(k, row, column);
  }
  if (divisor == 0 || !std::isfinite(divisor)) return 0;
  return TruncToInt32(orb / divisor);
}

// Answers 1 for invalid objects but 0 before any table exists. Check the kind first, because the
// flag may come from an earlier fill.
int TChartAspects::GetAspAppSep(int row, int column) const {
  if (!ValidObj(row) || !ValidObj(column)) return 1;
  return FResults ? FResults->Applying[row][column] : 0;
}

// ---------------------------------------------------------------------------------------------
// Arcs, read from the position set of the last fill

bool TChartAspects::ActiveIn(const TChartObjects* chart, int n) const {
  return chart != nullptr && ValidObj(n) && chart->IsObjectActive(n) && chart->getObjLongitude(n) >= 0;
}

double TChartAspects::GetArc(int a, int b) const {
  if (!ActiveIn(FSetA, a) || !ActiveIn(FSetA, b)) return -1;
  return TAstroUtil::MinDistance(FSetA->getObjLongValue(a), FSetA->getObjLongValue(b));
}

// Measures forward from the object with the longer period to the other one, over the full circle.
// With the slower at 350 and the faster at 10 the arc is 20; with the places swapped it is 340.
// The added 360 keeps the difference from going negative before Mod360.
double TChartAspects::GetArc360(int a, int b) const {
  if (!ActiveIn(FSetA, a) || !ActiveIn(FSetA, b)) return -1;
  const double la = FSetA->getObjLongValue(a);
  const double lb = FSetA->getObjLongValue(b);
  if (FSetA->GetOrbitalPeriod(a) >= FSetA->GetOrbitalPeriod(b)) return Mod360(lb + 360 - la);
  return Mod360(la + 360 - lb);
}

// Returns the distance itself, not the deviation from the exact angle. Any matching kind yields
// the same number, so the search may stop at the first one.
double TChartAspects::GetArcIfAspectExist(int a, int b) const {
  const double d = GetArc(a, b);
  if (d < 0) return -1;
  for (int k = kLastLongitudeKind; k >= 1; --k) {
    if (!bAspBeetwenTwoExt(a, k, b)) continue;
    const double m = GetMaxAspectOrbExt(k, a, b);
    if (m > 0 && std::fabs(d - aspectangle[k]) < m) return d;
  }
  return -1;
}

double TChartAspects::GetParallelArc(int a, int b) const {
  if (!ActiveIn(FSetA, a) || !ActiveIn(FSetA, b)) return -180;
  return TAstroUtil::MinDistance(FSetA->getObjLatValue(a), FSetA->getObjLatValue(b));
}

// The result is signed, so -1 would be an ordinary value; -180 marks an inactive or missing object
// instead.
double TChartAspects::GetParallelArc180(int a, int b) const {
  if (!ActiveIn(FSetA, a) || !ActiveIn(FSetA, b)) return -180;
  const double la = FSetA->getObjLatValue(a);
  const double lb = FSetA->getObjLatValue(b);
  // The slower object has the longer period; a counts as the slower on a tie.
  double x = (FSetA->GetOrbitalPeriod(a) >= FSetA->GetOrbitalPeriod(b)) ? lb - la : la - lb;
  if (x > 180) x -= 360;
  if (x < -180) x += 360;
  return x;
}

double TChartAspects::GetParallelArcIfAspectExist(int a, int b) const {
  if (!ActiveIn(FSetA, a) || !ActiveIn(FSetA, b)) return -180;
  const double la = FSetA->getObjLatValue(a);
  const double lb = FSetA->getObjLatValue(b);
  double result = -180;
  for (int k = 21; k >= 20; --k) {
    if (!bAspBeetwenTwoExt(a, k, b)) continue;
    if (!(GetMaxAspectOrbExt(k, a, b) > 0)) continue;
    const double x = (k == 21) ? std::fabs(std::fabs(la) - std::fabs(lb)) : std::fabs(la - lb);
    if (x < GetParAspectOrb(a, b)) result = x;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Views

void TChartAspects::AddGraph(IChartView* view, TChartAspects** backPointer) {
  try {
    if (backPointer) FBackPointers.push_back(backPointer);
    if (view) {
      try {
        FViews.push_back(view);
      } catch (...) {
        // Undoes the first insertion, so that the destructor does not write through a pointer
        // whose registration failed.
        if (backPointer) FBackPointers.pop_back();
        throw;
      }
    }
    if (backPointer) *backPointer = this;
  } catch (...) {
    utl_AddErrLogLine("TChartAspects::AddGraph(...) --> failed!", false);
  }
}

void TChartAspects::RemoveGraph(IChartView* view, TChartAspects** backPointer) {
  try {
    // The caller's pointer is set to null even if it was never registered. Only the first matching
    // entry is erased.
    if (backPointer) {
      auto it = std::find(FBackPointers.begin(), FBackPointers.end(), backPointer);
      if (it != FBackPointers.end()) FBackPointers.erase(it);
      *backPointer = nullptr;
    }
    if (view) {
      // The view is invalidated before it leaves the list, and also when it was not in it.
      view->Invalidate();
      auto it = std::find(FViews.begin(), FViews.end(), view);
      if (it != FViews.end()) FViews.erase(it);
    }
  } catch (...) {
    utl_AddErrLogLine("TChartAspects::RemoveGraph(...) --> failed!", false);
  }
}

void TChartAspects::InvalidateAllGraphs() {
  try {
    // Invalidate must not add or remove views of this object, as changing the vector would break
    // the running loop. An exception from one view ends the loop, and the views after it are not
    // reached.
    for (IChartView* v : FViews)
      if (v) v->Invalidate();
  } catch (...) {
    utl_AddErrLogLine("TChartAspects::InvalidateAllGraphs() --> failed!", false);
  }
}
