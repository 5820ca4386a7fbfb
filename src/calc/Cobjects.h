// One computed chart: the positions of the 99 objects in several frames, the house and
// plane values, the options of the calculation, and the views that show it.
#pragma once
#include <string>
#include <vector>

#include "calc/Activeobjs.h"
#include "calc/ChartView.h"
#include "calc/Classephe.h"
#include "core/ChartLink.h"
#include "houses/Houseframe.h"

class TChartInfo;
class TChartData;
class TComposite;
class TCalendarUtil;
class TAstroUtil;

// 0..20 the library's sidereal modes, 21 a mode given by an epoch and its ayanamsa.
using TSiderZodiacType = unsigned char;
constexpr TSiderZodiacType kSiderUserDefined = 21;
// 0 plain, 1 projected on the ecliptic of the epoch, 2 on the solar-system plane.
using TSiderZodiacRotated = unsigned char;

// Inclination of the Moon's orbit to the ecliptic, radians (5.145396 degrees).
extern const double _MoonOrbitToEclObliquityRad;

// The chart's house state (RAMC, house latitude and obliquity, the frame's angles, cusps, their
// right ascensions and the sub-cusps) is its house frame; the chart ties it to the objects.
class TChartObjects : public TQorActiveObjects, public THouseFrame, public IChartInfoObserver {
 public:
  explicit TChartObjects(TComponent* owner = nullptr);
  TChartObjects(TComponent* owner, bool refreshLater);
  TChartObjects(TComponent* owner, TChartInfo* info, bool refreshLater);
  ~TChartObjects() override;
  TChartObjects(const TChartObjects&) = delete;
  TChartObjects& operator=(const TChartObjects& other);

  void InitTChartObjects(TComponent* owner, bool refreshLater);

  // ---- Computation road ----
  int ComputeChart() override;  // -1 deferred, else ComputeChartNoRefreshLater()
  virtual int ComputeChartNoRefreshLater();
  int ComputeChart(TChartInfo* info, double jd, double longitude, double latitude,
                   double geodeticLongitude, bool activateFirst, bool activateAll);
  void PozycjePlanet(TChartInfo* info, double jd, bool activateFirst, bool activateAll);
  double PlanetPosition(TChartInfo* info, double jd, TAllObjects object, bool speeds);
  bool PozycjaPlanety(TChartInfo* info, int object, double jd, int centreBody, bool truePositions,
                      bool topoPositions, bool speeds);
  bool ComputeSwissEphemObjPos(TChartInfo* info, double jd, TAllObjects object, int centreBody,
                               bool truePositions, bool topoPositions, bool speeds,
                               bool repeatOnFailure);
  int GetSwissEphemIndex(int object) const;
  int GetSwissEphemIndexVirtBody(int object) const;
  static double ComputeAyanamsa(double jd, double epoch, double valueAtEpoch);
  static double ComputeAyanamsa(double jd);
  void ComputeDirectedPositions(TChartInfo* info);
  double ComputeNutat(double jd);
  static double Mod360(double x);
  static int Mod12(int x);
  static double ModRad(double x);

  // The chart input's calls (IChartInfoObserver).
  void ChartInfoCompute() override { ComputeChart(); }
  void ChartInfoDetach() override { setChartInfo(nullptr); }
  void ChartInfoReleaseChain() override;

  void setChartInfo(TChartInfo* info);
  void setChartInfo(TChartInfo* info, bool copyOptions);
  TChartInfo* getChartInfo() const { return FChartInfo; }

  // Sidereal zodiac and ayanamsa model.
  virtual void SetUseSiderZodiac(bool v);
  virtual void SetSiderZodiacType(TSiderZodiacType v);
  virtual void SetAyanamsa_T0(double v);
  virtual void SetAyanamsa_T0_Shift(double v);
  virtual void SetSiderZodiacRotated(TSiderZodiacRotated v);
  bool GetUseSiderZodiac() const { return FUseSiderZodiac; }
  TSiderZodiacType GetSiderZodiacType() const { return FSiderZodiacType; }
  TSiderZodiacRotated GetSiderZodiacRotated() const { return FSiderZodiacRotated; }
  double GetAyanamsa_T0() const { return FAyanamsa_T0; }
  double GetAyanamsa_T0_Shift() const { return FAyanamsa_T0_Shift; }
  void SetEpochOfAyanamsa(double v);
  void SetAyanamsaAtEpoch(double v);
  void SetEpochOfEquatorialAyanamsa(double v);
  void SetEquatorialAyanamsaAtEpoch(double v);
  double GetEpochOfAyanamsa() const { return FEpochOfAyanamsa; }
  double GetAyanamsaAtEpoch() const { return FAyanamsaAtEpoch; }
  double GetAyanamsa() const { return FAyanamsa; }
  double GetEpochOfEquatorialAyanamsa() const { return FEpochOfEquatorialAyanamsa; }
  double GetEquatorialAyanamsaAtEpoch() const { return FEquatorialAyanamsaAtEpoch; }
  double GetEquatorialAyanamsa() const { return FEquatorialAyanamsa; }

  bool GetComputeSpeeds() const { return FComputeSpeeds; }
  void SetComputeSpeeds(bool v) { FComputeSpeeds = v; }
  bool GetActivateFirstObjects() const { return FActivateFirstObjects; }
  void SetActivateFirstObjects(bool v) { FActivateFirstObjects = v; }
  bool GetActivateAllObjects() const { return FActivateAllObjects; }
  void SetActivateAllObjects(bool v) { FActivateAllObjects = v; }

  // ---- Ephemeris context ----
  static std::string AstroSwissEphemPath;
  static bool UseGlobalSwissEphemObject;
  static void swephSetPath();
  TSwissEphemeris* getSwissEphemeris() const { return FSwissEphemeris; }
  bool GetOwnsSwissEphemeris() const { return FOwnsSwissEphemeris; }

  // ---- Store accessors ----
  // The object has a longitude (an object without a position holds -1).
  bool HasPosition(int object) const;
  // It also has a value in the current plane (the centre body, and an object the plane
  // cannot place, have none): what a drawing that places objects by plane value asks.
  bool HasPlanePosition(int object) const;
  double getObjLongitude(int i) const;
  void setObjLongitude(int i, double v);
  double getObjLatitude(int i) const;
  void setObjLatitude(int i, double v);
  double GetObjDistance(int i) const;
  void SetObjDistance(int i, double v);
  double getObjRightAsc(int i) const;
  void setObjRightAsc(int i, double v);
  double getObjDeclin(int i) const;
  void setObjDeclin(int i, double v);
  double getObjSpeed(int i) const;
  void setObjSpeed(int i, double v);
  double getObjLongValue(int i) const;
  void setObjLongValue(int i, double v);
  double getObjLatValue(int i) const;
  void setObjLatValue(int i, double v);
  double GetCuspLongitude(int h) const;
  void SetCuspLongitude(int h, double v);
  double GetCuspRightAsc(int h) const;
  void SetCuspRightAsc(int h, double v);
  double GetCuspLongValue(int h) const;
  void SetCuspLongValue(int h, double v);
  double GetCuspLongValueDwada(int k) const;
  void SetCuspLongValueDwada(int k, double v);
  double GetCuspSecDwLongVal(int k) const;
  void SetCuspSecDwLongVal(int k, double v);
  double GetSecDwadasOnEqu(int k) const;
  void SetSecDwadasOnEqu(int k, double v);
  int getObjInSector(int i) const;

  double getObliquity() const { return FObliquity; }
  void setObliquity(double v) { FObliquity = v; }
  double getObliquityHouses() const { return FObliquityHouses; }
  void setObliquityHouses(double v) { FObliquityHouses = v; }
  double GetNutation() const { return FNutation; }
  double GetMoonOrbitObliquity() const { return FMoonOrbitObliquity; }
  double GetSiderealTime() const { return FSiderealTime; }
  double GetHouseLatitude() const { return FHouseLatitude; }
  virtual double GetRAMC();
  virtual void SetRAMC(double degrees);

  // ---- Call-level functions (CobjectsCalls.cpp): plain numbers and texts in and out, on the
  // attached chart input; each reports its own failure and answers its error value ----
  double JulianDayFromLocalFullDate(int calendar, int year, int month, int day, int hour, int minute, int second,
                                    double zone, double summerTime);
  double JulianDayFromLocalDate(int calendar, int year, int month, int day, double time, double zone,
                                double summerTime);
  void SetGeographicCoords(double longitude, double latitude);
  void SetStrGeographicCoords(const char* longitude, const char* latitude);
  void ComputeObjects();
  double ReturnEclLong(int object);
  int ReturnObjectInZodiacSign(int object);
  int ReturnObjectInEclHouse(int object);
  int ReturnObjectInSpaceHouse(int object);

  TChartData* getOwnerChartData() const { return FOwnerChartData; }
  void setOwnerChartData(TChartData* d) { FOwnerChartData = d; }
  TComposite* getCalcComposite() const { return FCalcComposite; }
  bool IsDominant() const { return true; }
  void KeepACopy() {
    KeepObjectsCopy();
    KeepHousesCopy();
  }
  void KeepObjectsCopy() {}
  void KeepHousesCopy() {}
  std::string GetObjectName(int object);

  int getObjectInZodiacSign(int object) const;
  int getObjectZodiacSignDegree(int object) const;
  int getObjectInEclHouse(int object) const;
  int getObjectInEclHouseByLon(double x) const;
  int getObjInCoordsSlice(int object) const;

  // The library's flag word of the object's last position call (0 when none was made).
  int GetObjEphemFlags(int i) const { return (i >= 0 && i < kObjCount) ? FObjEphemFlags[i] : 0; }

  int GetChangeCounter() const { return FChangeCounter; }
  void SetChangeCounter(int v) { FChangeCounter = v; }
  int GetPendingComputations() const { return FPendingComputations; }
  bool GetShowMessages() const { return FShowMessages; }
  void SetShowMessages(bool v) { FShowMessages = v; }
  bool GetUseForeignSectorPlane() const { return FUseForeignSectorPlane; }

  // ---- Views and deferred recomputation ----
  void AddGraph(IChartView* view, TChartObjects** cell);
  void RemoveGraph(IChartView* view, TChartObjects** cell);
  // Moves a view from the chart in *cell (if any) to chart (if any): *cell ends as chart,
  // or null when the view could not be registered with it.
  static void ObserveChart(IChartView* view, TChartObjects** cell, TChartObjects* chart);
  void InvalidateAllGraphs() override;
  void Refresh() { InvalidateAllGraphs(); }
  void SetRefreshLater(bool v);
  bool GetRefreshLater() const { return FRefreshLater; }
  void SetRefreshGraphs(bool v);
  bool GetRefreshGraphs() const { return FRefreshGraphs; }
  int GraphCount() const { return static_cast<int>(FGraphs.size()); }

  // ---- Houses and coordinate planes (CobjectsHouses.cpp, CobjectsPlanes.cpp) ----
  // The frame's fields and formulas come from THouseFrame (houses/Houseframe.h): FRAMC,
  // FAscendant, FMC, FHouseLatitude, FObliquityHouses, FSecDwadasOnEqu, FCusps, FCuspRightAsc,
  // FCuspLongValueDwada, FHousesDwada, the formulas and House144. Declared below with the store:
  // FSiderealTime, the five foreign-house fields, FCuspLongValue, FCuspSecDwLongVal,
  // FObjInSector, FPlaneType, FIsPurePlane, FHouseSystemTable (stored as the THouseSystem
  // byte), the derived-house/plane option fields, GeodeticHouses, DwadaChart, HarmonicChart,
  // NHarmonic, CompositeThroughHarmonic, FCorvatinePlane*, FCompositeHarmonicApplied.
  // Planes are TPlaneType and TPurePlaneType, coordinate groups TCoordinateGroup
  // (houses/Planes.h); all one byte.
  using TPlaneType = unsigned char;
  using TPurePlaneType = unsigned char;
  using TCoordinateGroup = unsigned char;

  // House computation and the Corvatine frame.
  int ComputeHouses(TChartInfo* info, int houseSystem, double jd, double longitude, double latitude,
                    int option, int copyCusps);
  double HouseCorvatine(double jd, double longitude, double latitude, int option);
  // The frame's latitude and obliquity: the foreign ones with foreign houses, else these.
  void UseHouseLatitude(double latitude);
  void ComputeVertex(double latitude, double ramc, double obliquity);  // radians
  int PlanetInSector(int object);
  void PlanetyWSektorach();
  int ObjectInAbstractSectorSlice(int object);
  void SetSavedValues();
  void AxesObjectsHaveMeaning();
  void AxesObjectsHaveNoMeaning();
  virtual void setHousesDwada(int n) { FHousesDwada = n; }
  int getHousesDwada() const { return FHousesDwada; }

  // House-system table and foreign houses.
  virtual THouseSystem GetHouseSystem();
  virtual void SetHouseSystem(THouseSystem s);
  virtual std::string GetStrHouseSystem();
  static std::string _GetStrHouseSystem(TPlaneType plane, THouseSystem s);
  virtual void SetUseForeignSectorPlane(bool on);
  virtual void SetRAMCForeignHouses(double degrees);
  virtual void SetLatitudeForeignHouses(double degrees);
  virtual void SetAltitudeAboveSeaForeignHouses(double altitude);
  virtual void SetObliquityForeignHouses(double degrees);
  double GetRAMCForeignHouses() const { return FRAMCForeignHouses; }
  double GetLatitudeForeignHouses() const { return FLatitudeForeignHouses; }
  double GetAltitudeAboveSeaForeignHouses() const { return FAltitudeAboveSeaForeignHouses; }
  double GetObliquityForeignHouses() const { return FObliquityForeignHouses; }
  static void utl_ComputeForeignHouses(TChartObjects* chart);
  static void utl_SetForeignHouses(TChartObjects* source, TChartObjects* target, bool refresh);

  // Coordinate planes.
  TCoordinateGroup ComputeCoordinates(TPlaneType plane);
  TCoordinateGroup ComputeCoordinates(TChartInfo* info, TPlaneType plane);
  TCoordinateGroup ComputePlane(TPlaneType plane);
  TCoordinateGroup ComputePlane(TChartInfo* info, TPlaneType plane);
  static TCoordinateGroup ReturnCoordinateGroup(TPlaneType plane);
  static bool IsEqualPlaneType(TPlaneType plane);
  static void ParsePlaneTypeToPurePlaneType(TPlaneType plane, TPurePlaneType& pure, bool& isPure);
  static void ParsePurePlaneTypeToPlaneType(TPurePlaneType pure, bool isPure, TPlaneType& plane);
  virtual void SetInternalPlaneType(TPlaneType plane);
  virtual TPlaneType getPlaneType();
  virtual void setPlaneType(TPlaneType plane);
  virtual void SetPurePlaneType(TPurePlaneType pure);
  virtual TPurePlaneType GetPurePlaneType();
  virtual void SetIsPurePlane(bool isPure);
  virtual bool GetIsPurePlane();
  TPurePlaneType GetPurePlaneType(TPlaneType plane) const;
  double ObjectPositionOnPlane(TAllObjects object);
  static bool IsSwephHouseSys(THouseSystem s);
  static char GetSwephHouseSys(THouseSystem s);

  // Plane transforms: ecliptic, equatorial, horizon and Moon-orbit planes.
  void EclipticCoords();
  void EclipticOnlyCoords();
  void SiderealEcpticNonsenseZodiac();
  void EqualEqualFromMCDoubleChart(bool houses);
  void AscWholeSignCoords();
  void EqualAscWholeSignDoubleChart(bool houses);
  void EquatorCoords(bool houses);
  void CorvatineSectorCoords();
  void EquatorOnlyCoords(double start);
  void ConstEquZodiacCoords();
  void FirstEquCoords();
  void FirstEquHouseCoords();
  void FirstEquObjects();
  void FirstVerticalCoords();
  void Horizon_ENWS();
  void Horizon_ENWS_DoubleChart();
  void LunarPlaneCoords(bool reversed, bool withHouses);

  // Plane transforms: the Corvatine house circle (CobjectsHousePlanes.cpp).
  void FindCorvatineHousePlane();
  void MovePlanetsToCorvatinePlane();
  double ObjectOnHouseCorvatinePlane(TAllObjects object);
  void EqualCorvatineSectorCoords();
  void SetEclipticAsHousesInCorvatineCoords();
  void EqualCorvatineDoubleChart();
  void FindRAMCAndLATITUDEFromCorvatineHousePlane();
  // House-position planes: every house of the system lettered stretched to 30 degrees.
  void PlanetsToEqualHouses(char letter);
  void EclAsHousesToEqualHouses(char letter);
  void PlanetsToEqualHousesDoubleChart(char letter, bool houses);
  void EqualCampanusDoubleChart(bool houses);
  void EqualRegiomontanusDoubleChart(bool houses);
  void EqualPlacidusDoubleChart(bool houses);
  void EqualPorphyryDoubleChart(bool houses);
  void EqualTopocentricDoubleChart(bool houses);
  void EqualKochDoubleChart(bool houses);
  void EqualEqualFromAscDoubleChart(bool houses);
  void EqualVehlowDoubleChart(bool houses);
  // Each object to the ecliptic point of the same house position (planes 0 and 9).
  void PlanetsByHousePosToEcl(char letter);

  // Derived houses and plane, planetary shift, harmonic and dwadasamsa charts
  // (CobjectsPlaneOptions.cpp). The option fields are public below.
  virtual void SetEclPosByHouseLatCircle(bool on);
  virtual void SetUseDerivedHouses(bool on);
  virtual void SetDerivedHousesStartPoint(int object);
  virtual void SetDerivedHousesStart(double longitude);
  virtual void SetDerivedHousesAsEqualSectors(bool on);
  virtual void SetUsePlanetaricRelativeShift(bool on);
  virtual void SetPlanetaricRelativeStartPoint(int object);
  virtual void SetPlanetaricRelativeShift(double shift);
  virtual void SetUseDerivedPlane(bool on);
  virtual void SetDerivedPlaneStartPoint(int object);
  virtual void SetDerivedPlaneStart(double longitude);
  virtual void setGeodeticHouses(bool on);
  virtual bool getGeodeticHouses() const { return FGeodeticHouses; }
  virtual void SetDwadaChart(bool on);
  virtual bool getHarmonicChart() const { return FHarmonicChart; }
  virtual void setHarmonicChart(bool on);
  virtual double getNHarmonic() const { return FNHarmonic; }
  virtual void setNHarmonic(double n);
  virtual void SetCompositeThroughHarmonic(bool on);
  void ComputeHarmonic();
  void ComputeHarmonicChart(double n);
  void CurrentPlaneDwadasamsasCoords();
  void DwadasamsasCoords();
  void HouseCorvatineDwadasamsasCoords();

  // Plane names (CobjectsPlaneNames.cpp): Windows-1250 texts, Polish while the Polish switch
  // of the user-interface texts is set.
  static std::string _GetStrPlane(TPlaneType plane);            // display name
  static std::string _getPurePlaneName(TPurePlaneType pure);    // name of a pure plane
  static std::string _GetStrHarmonic(double n);                 // "4 harmonic"
  static std::string _GetStrPlaneLetters(TPlaneType plane);     // short letters, "e", "fe", ...

 private:
  void RunPlaneStep(const struct TPlaneStep& step);
  void SetPlaneCuspsEqual();
  // The four angles (Ascendant, IC, Descendant, MC) at the plane's cusps 1, 4, 7 and 10.
  void AnglesAtPlaneCusps();
  // Before a transform: no object keeps a value of the plane shown before.
  void ClearPlaneValues(bool transformRuns);
  // After it: a value that is not finite is no value.
  void DropNonFinitePlaneValues();
  struct THousePosFrame HousePosFrame(char letter) const;
  // ComputeHouses again from the chart input in the given system.
  void RecomputeHouses(int system);
  bool HasCompositeInput() const;

 public:
  // ---- end of houses and coordinate planes ----

  // ---- Stellium (defined in Stellum.cpp) ----
  // Collects every sign that holds a stellium (TStellumList in calc/Stellum.h); returns 1.
  int IsStellum(class TStellumList& list);
  // ---- end of stellium ----

 protected:
  friend class TComposite;
  void RunPendingComputation();
  void RotateToEquator(double lon, double lat, double& ra, double& decl) const;
  bool ComputeSwissEphemObjPosInner(TChartInfo* info, double jd, TAllObjects object, int centreBody,
                                    bool truePositions, bool topoPositions, bool speeds,
                                    bool repeatOnFailure, int depth);
  int CallLibrary(int body, TAllObjects object, double et, int flags, double xx[6], std::string& err);
  // True when the Julian day (UT) lies beyond the span in which the library gives `body` a
  // position with `flags`; the first such date of a computation is kept with the span.
  bool DateBeyondEphemeris(double jd, int body, int flags);
  double EphemerisTime(double jd);

 public:
  // ---- Store (fields in the order of the chart's declaration) ----
  TCalendarUtil* FCalendarUtil = nullptr;
  TAstroUtil* FAstroUtil = nullptr;
  std::vector<TChartObjects**> FGraphRefs;
  std::vector<IChartView*> FGraphs;
  bool FDeltaTSidereal = false;
  double FDeltaTJD = 0;
  double FDeltaTET = 0;
  double FSiderealTime = 0;
  bool FUseForeignSectorPlane = false;
  double FRAMCForeignHouses = -1;
  double FLatitudeForeignHouses = 0;
  double FAltitudeAboveSeaForeignHouses = 0;
  double FObliquityForeignHouses = 23.43929111;
  double FObjLongitude[kObjCount];
  double FObjLatitude[kObjCount];
  double FObjDistance[kObjCount];
  double FObjRightAsc[kObjCount];
  double FObjDeclin[kObjCount];
  double FObjSpeed[kObjCount];
  double FObjLongValue[kObjCount];
  double FObjLatValue[kObjCount];
  double FCuspLongValue[13];
  double FCuspSecDwLongVal[145];
  int FObjInSector[kObjCount];
  double FObliquity = 0;
  double FNutation = 0;
  double FMoonOrbitObliquity = 0;  // radians
  double FEpochOfAyanamsa = 2451545.0;
  double FAyanamsaAtEpoch = -29.2083;
  double FAyanamsa = 0;
  double FEpochOfEquatorialAyanamsa = 2451545.0;
  double FEquatorialAyanamsaAtEpoch = -29.2083;
  double FEquatorialAyanamsa = 0;
  bool FComputeSpeeds = true;
  bool FActivateFirstObjects = true;
  bool FActivateAllObjects = false;
  unsigned char FPlaneType = 0;  // TPlaneType
  bool FIsPurePlane = false;
  bool FUseSiderZodiac = false;
  TSiderZodiacType FSiderZodiacType = 0;
  double FAyanamsa_T0 = 0;        // epoch of the user-defined sidereal mode (JD)
  double FAyanamsa_T0_Shift = 0;  // ayanamsa at that epoch
  TSiderZodiacRotated FSiderZodiacRotated = 0;
  unsigned char FHouseSystemTable[2][19];  // THouseSystem values, [IsPurePlane][pure plane]
  bool FEclPosByHouseLatCircle = false;
  bool FUseDerivedHouses = false;
  std::string FDerivedHousesStartPointName;
  int FDerivedHousesStartPoint = -1;
  double FDerivedHousesStart = 0;
  bool FDerivedHousesAsEqualSectors = true;
  bool FUsePlanetaricRelativeShift = false;
  int FPlanetaricRelativeStartPoint = -1;
  double FPlanetaricRelativeShift = 0;
  bool FUseDerivedPlane = false;
  int FDerivedPlaneStartPoint = -1;
  double FDerivedPlaneStart = 0;
  bool FGeodeticHouses = false;
  bool FDwadaChart = false;
  bool FHarmonicChart = false;
  double FNHarmonic = 4.0;
  bool FCompositeThroughHarmonic = false;
  TComposite* FCalcComposite = nullptr;  // owned
  TChartInfo* FChartInfo = nullptr;
  TChartData* FOwnerChartData = nullptr;
  bool FRefreshLater = false;
  bool FRefreshGraphs = true;
  bool FShowMessages = true;
  int FPendingComputations = 1;
  int FChangeCounter = 1;
  double FCorvatinePlaneRAMC = -1;
  double FCorvatinePlaneLatitude = 0;
  double FCorvatinePlaneAsc = 0;
  TSwissEphemeris* FSwissEphemeris = nullptr;
  bool FOwnsSwissEphemeris = false;
  bool FCompositeHarmonicApplied = false;
  int FObjEphemFlags[kObjCount] = {};
};

namespace Cobjects {
void Register();
}
