// The house frame: the house state of one chart and everything computed on it from plain
// numbers (RAMC, latitude, obliquity): the Corvatine frame, the cusps of every house system and
// the 144 sub-cusps. It knows no chart; the computed chart is built on a frame, fills its inputs,
// calls it and ties the results to its objects (angles, cusp objects, sectors).
#pragma once
#include "houses/Corvatine.h"
#include "houses/Housesystems.h"

// What the formula of a house system did to the cusps.
enum class THouseSystemResult : unsigned char {
  FrameOnly,            // no formula for this number (Corvatine, ecliptic as houses, unknown)
  Computed,             // the system's cusps
  UndefinedAtLatitude,  // the system has no cusps beyond 90 degrees minus the obliquity
  Failed,               // the formula failed
};

class THouseFrame {
 public:
  // ---- Inputs ----
  double FRAMC = 0;             // right ascension of the meridian, radians
  double FHouseLatitude = 0;    // latitude of the formulas, degrees
  double FObliquityHouses = 0;  // obliquity of the formulas, degrees
  // Latitude handed to the ephemeris house routine (the place's, or the foreign houses'),
  // and the Sun's longitude for houses from its sign (-1: no position).
  double FRoutineLatitude = 0;
  double FSunLongitude = -1;
  int FHousesDwada = 0;  // above 0: the 144 sub-cusps are computed

  // ---- The frame and the cusps ----
  double FAscendant = 0;  // the frame's Ascendant and Medium Coeli, ecliptic degrees
  double FMC = 0;
  double FSecDwadasOnEqu[145] = {};      // 1..144 right ascensions at 2.5-degree steps of the circle
  double FCusps[13] = {};                // 1..12 ecliptic cusps of the house system
  double FCuspRightAsc[13] = {};         // 1..12 right ascensions of the Corvatine cusps
  double FCuspLongValueDwada[145] = {};  // 1..144 sub-cusps of the house system, -1 when not computed

  // The Corvatine frame for FRAMC, the latitude given and FObliquityHouses: FRAMC reduced into
  // [0, 2 pi), FAscendant, FMC, the twelve cusps with their right ascensions and the 144 points.
  // False, with nothing written, when a value comes out not finite. detail receives the
  // frame's further values (declinations, the zenith's ecliptic latitude).
  bool CorvatineFrame(double latitude, TCorvatineFrame& detail);

  // The cusps of system n over the frame's: the extreme-latitude test, then the formula. A
  // formula fails when a cusp is not in [0, 360), when a semi-arc division does not settle, or
  // when a system whose cusps 10 and 4 are the MC and the IC misses them. Unless the result is
  // Computed, the cusps are the frame's (the caller reports the failure).
  THouseSystemResult ComputeHouseSystem(int n);
  // Whether system n has cusps at the frame's latitude and obliquity.
  bool HouseSystemDefinedHere(int n) const;

  // The 144 sub-cusps of system n (0 to 5) when FHousesDwada is above 0; -1 everywhere else.
  // A failing formula is logged and leaves -1 from the failing entry on; the result is false.
  bool House144(int n);

  // ---- House-system formulas: each overwrites FCusps[1..12] ----
  void HousePlacidus();
  void HouseKoch();
  void HouseRegiomontanus();
  void HouseCampanus();
  void HousePorfiriusz();
  void HouseTopocentric();
  void HouseMeridian();
  void HouseMorinus();
  void HousePorphyryNeo();
  void HouseAlcabitius();
  void HouseEqualAsc();
  void HouseEqualMC();
  void HouseWhole();
  void HouseVehlow();
  void HousePellarin();
  void HouseAPC();
  void HouseHorizon();
  void HouseNaturalGraduation();
  void HouseVedic();
  void HouseShripati();
  void HouseVedicPlacidus();
  void HouseVedicCorvatine();
  void HouseGauquelin();
  void HouseWholeSun();
  void HouseNull();
  void HouseAlbategnius() {}

  // One Placidus-type cusp (ecliptic degrees): the point whose right ascension lies the
  // divisor-th part of its semi-arc from the meridian; offset in degrees from the RAMC, the
  // divisor above 1. NaN, with the formula failed, when the division does not settle.
  double CuspPlacidus(double offset, double divisor, int upper);
  // One topocentric cusp: offset in degrees, pole in radians, the result in radians.
  double CuspTopocentric(double offset, double pole);

  // ---- Sub-cusp formulas: each writes FCuspLongValueDwada ----
  void HouseCorvatine144();
  void HousePlacidus144();
  void HouseKoch144();
  void HouseRegiomontanus144();
  void HouseCampanus144();
  void HousePorfiriusz144();

 private:
  // Runs the formula of system n; false for numbers without one.
  bool RunHouseFormula(int n);
  void SetSubCusp(int k, double value);  // throws on a value that is not finite
  // The latitude of the formulas as the frame uses it: inside [-90, 90], just off the poles.
  double FormulaLatitude() const;
  bool CuspsOnMeridian() const;  // cusps 10 and 4 on the frame's MC and IC
  double KochCusp(double offset) const;
  double RegiomontanusCusp(double a) const;
  double CampanusCusp(double a) const;
  void SignHouses(double start);
  void SignOfHouses(double longitude);
  void OppositeCusps();  // cusps 7..12 opposite cusps 1..6
  // Cusps 1..12 of one of the ephemeris house routine's families for the frame's ARMC.
  using HouseRoutine = int (*)(double armc, double lat, double eps, int hsys, double* cusp, double* ascmc);
  void RoutineCusps(HouseRoutine routine, char letter);
  bool FFormulaFailed = false;
};
