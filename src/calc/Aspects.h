// Aspects: the object-pair matrix (TActiveObjsInPairs), the aspect catalogue with its orbs and
// switches, and the aspect finder with its result matrices and view list (TChartAspects).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TQorActiveObjects;
class TChartObjects;
class IChartView;

// Number of chart objects that the pair matrix and the result matrices cover (0..98).
constexpr int kAspObjCount = 99;
// Aspect kinds 0..21: 0 none, 1..19 angles in longitude, 20 parallel, 21 contra-parallel.
constexpr int kAspectKindCount = 22;

using TAspectKind = int;
// Orb algorithm 0..4 (0 by default; 1 and above 4 give no orb).
using TAspectOrbAlgorithm = std::uint8_t;

// Which ordered pairs of objects are searched for aspects, and the two object sets whose weights
// scale the orbs (R1 for the first object of a pair, R2 for the second; not owned, may be null).
// The pair tables are built when a pair is first set; until then every pair has its default.
class TActiveObjsInPairs {
 public:
  TActiveObjsInPairs(TQorActiveObjects* r1, TQorActiveObjects* r2);
  virtual ~TActiveObjsInPairs();
  TActiveObjsInPairs(const TActiveObjsInPairs&) = delete;
  TActiveObjsInPairs& operator=(const TActiveObjsInPairs& other);

  void InitTActiveObjsInPairs();
  void DefaultActiveObjsInPairs();
  void SetBaseActiveObjsInPairs();
  void SetIgnoreNoCusp();
  int SetTableIgnoreTwo(int mode);

  // Object numbers outside 0..98 read as hidden (0) and are ignored by the setters.
  int CzyWyswtlPomParaObj(int a, int b) const;
  int CzyWyswtlPomParaObjSingle(int a, int b) const;
  void SetWyswtlPomParaObj(int a, int b);
  void SetHidePomParaObj(int a, int b);

  void SetR1(TQorActiveObjects* r1) { R1 = r1; }
  TQorActiveObjects* GetR1() const { return R1; }
  void SetR2(TQorActiveObjects* r2) { R2 = r2; }
  TQorActiveObjects* GetR2() const { return R2; }

  // The axis-pair tables over objects 19..26 (Asc, IC, Dsc, MC, Vertex, Covertex, EP, WP).
  static constexpr int kFirstAxis = 19;
  static constexpr int kAxisCount = 8;
  static const int DefaultAxisPairs[kAxisCount][kAxisCount];
  static const int IgnoreAxisPairs[kAxisCount][kAxisCount];

 protected:
  static bool ValidObj(int n) { return n >= 0 && n < kAspObjCount; }

  TQorActiveObjects* R1;
  TQorActiveObjects* R2;

 private:
  struct TPairTables {
    std::int32_t Current[kAspObjCount][kAspObjCount];
    std::int32_t Base[kAspObjCount][kAspObjCount];
  };
  static int DefaultPair(int a, int b);
  TPairTables& Pairs();

  std::unique_ptr<TPairTables> FPairs;  // null: every pair as by default
};

// The aspect catalogue, orbs and switches of one aspect set, and its finder.
class TChartAspects : public TActiveObjsInPairs {
 public:
  TChartAspects(TQorActiveObjects* r1, TQorActiveObjects* r2, int parallel);
  ~TChartAspects() override;
  TChartAspects(const TChartAspects&) = delete;
  TChartAspects& operator=(const TChartAspects& other);

  void InitTChartAspects();

  // --- Class-wide defaults (the settings layer may overwrite all but the angles). ---
  static const double aspectangle[kAspectKindCount];
  static const char* const aspectAbrev[kAspectKindCount];
  static double global_aspect_weight[kAspectKindCount];
  static bool global_active_aspect[kAspectKindCount];
  static double singleorb[kAspectKindCount];
  static double compareorb[kAspectKindCount];
  static double transitorb[kAspectKindCount];
  static double GlobalParllAspOrb;
  static bool glob_act_asp_ActiveMainGroup;
  static bool glob_act_asp_ActiveMainHard;
  static bool glob_act_asp_ActiveMainSoft;
  static bool glob_act_asp_ActiveMainDisturb;
  static bool glob_act_asp_ActiveMinorGroup;
  static bool glob_act_asp_ActiveMinorHard;
  static bool glob_act_asp_ActiveMinorQuintile;
  static bool glob_act_asp_ActiveMinorSeptile;
  static bool glob_act_asp_ActiveMinorNovile;

  // --- Orb sets and orbs. ---
  void SetNatalOrbs();
  void SetCompareOrbs();
  void SetTransitOrbs();
  void SetAspectOrb(int k, double degrees);  // kinds outside 0..21 are ignored
  int GetAspectOrbsSet() const { return orb_set; }
  void SetAspectOrbAlgorithm(TAspectOrbAlgorithm a) { orb_algorithm = a; }
  TAspectOrbAlgorithm GetAspectOrbAlgorithm() const { return orb_algorithm; }
  double GetMaxAspectOrb(int k) const;
  double GetMaxAspectOrbExt(int k, int a, int b) const;
  void SetParAspectOrb(double degrees) { parallel_orb = degrees; }
  double GetParAspectOrb(int a, int b) const;

  // --- Active kinds. ---
  bool bAspActive(int k) const;
  bool bAspBeetwenTwoExt(int a, int k, int b) const;
  bool GetActiveAspect(int k) const;
  void SetActiveAspect(int k, bool on);
  void SetActiveMainGroup(bool on);
  void SetActiveMainHard(bool on);
  void SetActiveMainSoft(bool on);
  void SetActiveMainDisturb(bool on);
  void SetActiveMinorGroup(bool on);
  void SetActiveMinorHard(bool on);
  void SetActiveMinorQuintile(bool on);
  void SetActiveMinorSeptile(bool on);
  void SetActiveMinorNovile(bool on);
  bool GetActiveMainGroup() const { return FActiveMainGroup; }
  bool GetActiveMainHard() const { return FActiveMainHard; }
  bool GetActiveMainSoft() const { return FActiveMainSoft; }
  bool GetActiveMainDisturb() const { return FActiveMainDisturb; }
  bool GetActiveMinorGroup() const { return FActiveMinorGroup; }
  bool GetActiveMinorHard() const { return FActiveMinorHard; }
  bool GetActiveMinorQuintile() const { return FActiveMinorQuintile; }
  bool GetActiveMinorSeptile() const { return FActiveMinorSeptile; }
  bool GetActiveMinorNovile() const { return FActiveMinorNovile; }
  void DefaultTransitAspects();
  void DefaultHardAspects();
  void DefaultConiunctionOnly();
  void DeactivateAllAspects();
  void ActivateAllAspects();

  // --- Names. ---
  static std::string GetAspectAbrev(int k);
  static std::string GetAspectName(int k);
  static std::string GetAspectNameEN(int k);
  static std::string GetAspectNamePL(int k);

  // --- The finder. ---
  // The cell computations read index row of the A arrays and column of the B arrays; callers
  // pass arrays of kAspObjCount values. Rows or columns outside 0..98 are ignored.
  int WypelnijTabliceAspektow(TChartObjects* chart);
  int WypelnijTabliceAspektowRelacji(TChartObjects* first, TChartObjects* second);
  void ObliczAspekt(const double* valuesA, const double* valuesB, const double* speedsA,
                    const double* speedsB, int row, int column);
  void ObliczAspParallel(const double* valuesA, const double* valuesB, int row, int column);
  void ClearVariables();
  void SetParallel(bool on) { parallel = on; }
  bool GetParallel() const { return parallel; }

  int GetAspNumer(int row, int column) const;
  int GetAspNumerSingle(int a, int b) const;
  double GetAspOrb_Degrees(int row, int column) const;
  int GetAspOrb_Promil(int row, int column) const;
  int GetAspAppSep(int row, int column) const;

  double GetArc(int a, int b) const;
  double GetArc360(int a, int b) const;
  double GetArcIfAspectExist(int a, int b) const;
  double GetParallelArc(int a, int b) const;
  double GetParallelArc180(int a, int b) const;
  double GetParallelArcIfAspectExist(int a, int b) const;

  const std::string& GetName() const { return FName; }
  TChartObjects* GetPositionSetA() const { return FSetA; }
  TChartObjects* GetPositionSetB() const { return FSetB; }

  // --- Views that show this set. ---
  void AddGraph(IChartView* view, TChartAspects** backPointer);
  void RemoveGraph(IChartView* view, TChartAspects** backPointer);
  virtual void InvalidateAllGraphs();
  int ViewCount() const { return static_cast<int>(FViews.size()); }
  int BackPointerCount() const { return static_cast<int>(FBackPointers.size()); }

 private:
  static bool ValidKind(int k) { return k >= 0 && k < kAspectKindCount; }
  void SetGroup(bool& flag, bool on, int first, int last);
  void SetKindsRange(int first, int last, bool on);
  bool ActiveIn(const TChartObjects* chart, int n) const;
  void Fill(TChartObjects* first, TChartObjects* other, bool oneChart);

  // Results of the last fill; the orb is in thousandths of a degree (32 bits hold every orb
  // the catalogue allows: a distance from an angle never exceeds 182 degrees). Built by the
  // first fill; until then every cell reads 0.
  struct TResultTables {
    std::uint8_t Kind[kAspObjCount][kAspObjCount] = {};
    std::int32_t Orb[kAspObjCount][kAspObjCount] = {};
    std::uint8_t Applying[kAspObjCount][kAspObjCount] = {};
  };
  TResultTables& Results();

  std::unique_ptr<TResultTables> FResults;

  bool FActiveMainGroup, FActiveMainHard, FActiveMainSoft, FActiveMainDisturb;
  bool FActiveMinorGroup, FActiveMinorHard, FActiveMinorQuintile, FActiveMinorSeptile,
      FActiveMinorNovile;

  bool active_aspect[kAspectKindCount];
  double aspect_orb[kAspectKindCount];
  double parallel_orb;
  bool parallel;
  TAspectOrbAlgorithm orb_algorithm;
  std::uint8_t orb_set;  // 0 transit, 1 comparison, 2 natal, 3 set one by one

  TChartObjects* FSetA = nullptr;
  TChartObjects* FSetB = nullptr;
  std::string FName;
  std::vector<TChartAspects**> FBackPointers;
  std::vector<IChartView*> FViews;
};
