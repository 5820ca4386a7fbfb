#include "houses/Houseframe.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/AstroUtil.h"
#include "core/Displog.h"
#include "houses/Apchousesystem.h"
#include "houses/Sweshouses.h"
#include "platform/Ephemeris.h"
#include "platform/Text.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 57.29577951308232;

// Arc functions never see an argument that rounding pushed past 1; NaN stays NaN.
double Asin(double x) { return std::asin(x < -1 ? -1 : (x > 1 ? 1 : x)); }
double Acos(double x) { return std::acos(x < -1 ? -1 : (x > 1 ? 1 : x)); }

// Placidus iteration: until the step is below this (radians), at most kPlacidusSteps times.
constexpr double kPlacidusConverged = 1e-12;
constexpr int kPlacidusSteps = 200;
// A semi-arc division is settled once it is known to lie within this of the point found
// (radians; under 1e-9 degrees of longitude after the projection onto the ecliptic).
constexpr double kPlacidusSettled = 1e-11;
// Newton and bisection steps that settle it where the iteration is slow (near the polar circles
// each step of the iteration keeps nearly all of the error).
constexpr int kPlacidusSearchSteps = 100;
// Beyond this |tan(latitude) tan(obliquity)| some ecliptic points neither rise nor set: their
// semi-arcs, and the divisions of them, do not exist.
constexpr double kSemiArcLimit = 1 + 1e-12;
// Cusps 10 and 4 of a system that puts them on the meridian lie within this of the MC and the
// IC (degrees; Campanus' cusp 10 lies a millionth of a degree of the prime vertical past it).
constexpr double kOnMeridian = 1e-5;

// The fixed point of division(r) = r, given a guess r. The caller knows that division(lo) >= lo
// and division(hi) <= hi and that division rises more slowly than r between them (slope(r) < 1
// is its derivative), so the point is the one zero of r - division(r) there. The guess is kept
// when the point lies within kPlacidusSettled of it; otherwise Newton steps, bisecting where a
// step would leave the bracket, find it. NaN when it cannot be placed that close.
template <class Division, class Slope>
double SettleDivision(const Division& division, const Slope& slope, double r, double lo, double hi) {
  const auto excess = [&](double x) { return x - division(x); };
  const auto settled = [&](double x) {
    return excess(x - kPlacidusSettled) <= 0 && excess(x + kPlacidusSettled) >= 0;
  };
  if (settled(r)) return r;
  double x = std::clamp(r, lo, hi);
  for (int i = 0; i < kPlacidusSearchSteps; ++i) {
    const double g = excess(x);
    if (g == 0) break;
    (g < 0 ? lo : hi) = x;
    double next = x - g / (1 - slope(x));
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    const bool done = std::fabs(next - x) < kPlacidusSettled * 1e-3;
    x = next;
    if (done) break;
  }
  return settled(x) ? x : std::nan("");
}

// 1 - |tan(lat) tan(eps)| (degrees) as cos(x + y) / (cos x cos y), with x and y the angles folded
// into [0, 90] (the same |tan|) and the distance of x + y from 90 formed exactly: next to the polar
// circles the difference is so small that 1 minus the rounded product would be mostly rounding.
double OneMinusTanTan(double lat, double eps) {
  const double x = std::fabs(std::remainder(lat, 180.0)), y = std::fabs(std::remainder(eps, 180.0));
  const double sum = x + y, back = sum - x;
  const double lost = (x - (sum - back)) + (y - back);  // x + y = sum + lost exactly
  return std::sin(((90 - sum) - lost) * kDegToRad) / (std::cos(x * kDegToRad) * std::cos(y * kDegToRad));
}

// acos(a sin r), given rest = 1 - |a| (|a| up to kSemiArcLimit), as 2 atan2(sqrt(1 - u),
// sqrt(1 + u)) with 1 - u and 1 + u formed without cancellation: where u nears 1 or -1 (a point
// that nearly grazes the horizon, next to the polar circles) acos(u) keeps too few digits to
// settle a division on.
double ArcCosOfSine(double a, double rest, double r) {
  const double h = a < 0 ? -0.5 * r : 0.5 * r;
  const double p = std::sin(kPi / 4 - h), q = std::sin(kPi / 4 + h);
  const double below = rest + 2 * std::fabs(a) * p * p;  // 1 - u
  const double above = rest + 2 * std::fabs(a) * q * q;  // 1 + u
  return 2 * std::atan2(std::sqrt(std::max(0.0, below)), std::sqrt(std::max(0.0, above)));
}

}  // namespace

// ---- Frame and dispatch ----

bool THouseFrame::CorvatineFrame(double latitude, TCorvatineFrame& f) {
  if (!ComputeCorvatineFrame(FRAMC, CorvatineHouseLatitude(latitude), FObliquityHouses, f)) return false;
  FRAMC = f.ramc;
  for (int i = 1; i <= 12; ++i) {
    FCusps[i] = f.cusps[i];
    FCuspRightAsc[i] = f.cuspRightAsc[i];
  }
  for (int j = 1; j <= 144; ++j) FSecDwadasOnEqu[j] = f.secDwadasOnEqu[j];
  FAscendant = f.asc;
  FMC = f.mc;
  return true;
}

double THouseFrame::FormulaLatitude() const { return CorvatineHouseLatitude(FHouseLatitude); }

bool THouseFrame::CuspsOnMeridian() const {
  return std::fabs(eph::DifDeg2n(FCusps[10], FMC)) <= kOnMeridian &&
         std::fabs(eph::DifDeg2n(FCusps[4], FMC + 180)) <= kOnMeridian;
}

bool THouseFrame::HouseSystemDefinedHere(int n) const {
  return !(HouseSystemFailsAtExtremeLatitude(n) && std::fabs(FHouseLatitude) > 90 - FObliquityHouses);
}

THouseSystemResult THouseFrame::ComputeHouseSystem(int n) {
  if (n <= hsCorvatine || n >= hsEcliptic) return THouseSystemResult::FrameOnly;
  if (!HouseSystemDefinedHere(n)) return THouseSystemResult::UndefinedAtLatitude;
  double frame[13];
  std::copy(std::begin(FCusps), std::end(FCusps), frame);
  bool ok = false;
  try {
    FFormulaFailed = false;
    ok = RunHouseFormula(n) && !FFormulaFailed;
    for (int i = 1; i <= 12; ++i) ok = ok && FCusps[i] >= 0 && FCusps[i] < 360;  // false for NaN
    ok = ok && (!HouseSystemCuspsOnMeridian(n) || CuspsOnMeridian());
  } catch (...) {
    ok = false;
  }
  if (ok) return THouseSystemResult::Computed;
  std::copy(std::begin(frame), std::end(frame), FCusps);
  return THouseSystemResult::Failed;
}

bool THouseFrame::RunHouseFormula(int n) {
  switch (n) {
    case hsPlacidus: HousePlacidus(); break;
    case hsKoch: HouseKoch(); break;
    case hsRegiomontanus: HouseRegiomontanus(); break;
    case hsCampanus: HouseCampanus(); break;
    case hsPorphyry: HousePorfiriusz(); break;
    case hsTopocentric: HouseTopocentric(); break;
    case hsMeridian: HouseMeridian(); break;
    case hsMorinus: HouseMorinus(); break;
    case hsNeoPorphyry: HousePorphyryNeo(); break;
    case hsAlcabitius: HouseAlcabitius(); break;
    case hsEqualAsc: HouseEqualAsc(); break;
    case hsEqualMC: HouseEqualMC(); break;
    case hsWhole: HouseWhole(); break;
    case hsVehlow: HouseVehlow(); break;
    case hsPellarin: HousePellarin(); break;
    case hsAPCHouseSystem: HouseAPC(); break;
    case hsHorizon: HouseHorizon(); break;
    case hsNaturalGraduation: HouseNaturalGraduation(); break;
    case hsVedic: HouseVedic(); break;
    case hsShripati: HouseShripati(); break;
    case hsVedicPlacidus: HouseVedicPlacidus(); break;
    case hsVedicCorvatine: HouseVedicCorvatine(); break;
    case hsGauquelin: HouseGauquelin(); break;
    case hsWholeSun: HouseWholeSun(); break;
    case hsNull: HouseNull(); break;
    default: return false;
  }
  return true;
}

bool THouseFrame::House144(int n) {
  std::fill(std::begin(FCuspLongValueDwada), std::end(FCuspLongValueDwada), -1.0);
  if (FHousesDwada <= 0 || !HouseSystemHas144(n)) return true;
  try {
    switch (n) {
      case hsCorvatine: HouseCorvatine144(); break;
      case hsPlacidus: HousePlacidus144(); break;
      case hsKoch: HouseKoch144(); break;
      case hsRegiomontanus: HouseRegiomontanus144(); break;
      case hsCampanus: HouseCampanus144(); break;
      case hsPorphyry: HousePorfiriusz144(); break;
      default: break;
    }
  } catch (...) {
    utl_AddErrLogLine("TChartObjects::House144(...) 1.010 -->  housesys: " + host::IntToStr(n) + " failed!");
    return false;
  }
  return true;
}

void THouseFrame::SetSubCusp(int k, double value) {
  if (!std::isfinite(value)) throw std::runtime_error("sub-cusp not finite");
  FCuspLongValueDwada[k] = value;
}

// ---- Shared geometry ----

namespace {

// The ecliptic point of oblique ascension x (radians) under the pole whose tangent is t.
double ObliqueAscensionPoint(double x, double t, double eps) {
  return Mod360(TAstroUtil::Angle(std::cos(x) * std::cos(eps) - t * std::sin(eps), std::sin(x)) * kRadToDeg);
}

// The angle whose tangent is t, on the half circle of a (radians).
double OnHalfCircleOf(double a, double t) {
  double h = std::atan(t);
  if (h < 0) h += kPi;
  if (std::sin(a) < 0) h += kPi;
  return h;
}

}  // namespace

void THouseFrame::OppositeCusps() {
  for (int i = 1; i <= 6; ++i) FCusps[i + 6] = Mod360(FCusps[i] + 180);
}

void THouseFrame::SignHouses(double start) {
  for (int i = 1; i <= 12; ++i) FCusps[i] = Mod360(start + 30.0 * (i - 1));
}

// ---- Placidus ----

double THouseFrame::CuspPlacidus(double offset, double divisor, int upper) {
  const double ramc = FRAMC;
  const double k = std::tan(FObliquityHouses * kDegToRad) * std::tan(FormulaLatitude() * kDegToRad);
  const double s = upper ? 1.0 : -1.0;
  // The right ascension that the division asks for a point of semi-arc c: the divisor-th part
  // of its nocturnal semi-arc before the IC, or of its diurnal one after the MC.
  const auto divide = [&](double c) { return upper ? ramc + kPi - c / divisor : ramc + c / divisor; };
  if (!(std::fabs(k) <= kSemiArcLimit)) {
    FFormulaFailed = true;
    return std::nan("");
  }
  double r = offset * kDegToRad + ramc;
  for (int i = 0; i < kPlacidusSteps; ++i) {
    // The semi-arc of the point of right ascension r: nocturnal (diurnal for s = -1).
    const double next = divide(Acos(s * std::sin(r) * k));
    const double step = std::fabs(next - r);
    r = next;
    if (!(step >= kPlacidusConverged)) break;
  }
  // The division changes by at most |k| / divisor per radian of r: slower than r.
  const auto slope = [&](double x) {
    const double u = k * std::sin(x);
    return k * std::cos(x) / (divisor * std::sqrt(1 - u * u));
  };
  const double lo = upper ? ramc + kPi - kPi / divisor : ramc;
  // The iteration's result stands where it settles; the check and the search take the semi-arc
  // in the form that keeps its digits where the point nearly grazes the horizon.
  const double rest = OneMinusTanTan(FormulaLatitude(), FObliquityHouses);
  const auto division = [&](double x) { return divide(ArcCosOfSine(s * k, rest, x)); };
  r = SettleDivision(division, slope, r, lo, lo + kPi / divisor);
  if (!std::isfinite(r)) {
    FFormulaFailed = true;
    return r;
  }
  return HourCircleLongitude(r, FObliquityHouses * kDegToRad);
}

void THouseFrame::HousePlacidus() {
  FCusps[5] = Mod360(CuspPlacidus(30, 3, 0) + 180);
  FCusps[6] = Mod360(CuspPlacidus(60, 1.5, 0) + 180);
  FCusps[2] = Mod360(CuspPlacidus(120, 1.5, 1));
  FCusps[3] = Mod360(CuspPlacidus(150, 3, 1));
  FCusps[1] = Mod360(FCusps[1]);
  FCusps[4] = Mod360(FCusps[4]);
  OppositeCusps();
}

void THouseFrame::HouseVedicPlacidus() {
  FCusps[1] = Mod360(CuspPlacidus(75, 1.2, 0));
  FCusps[2] = Mod360(CuspPlacidus(105, 1.2, 1));
  FCusps[3] = Mod360(CuspPlacidus(135, 2, 1));
  FCusps[4] = Mod360(CuspPlacidus(165, 6, 1));
  FCusps[5] = Mod360(CuspPlacidus(15, 6, 0) + 180);
  FCusps[6] = Mod360(CuspPlacidus(45, 2, 0) + 180);
  OppositeCusps();
}

void THouseFrame::HousePlacidus144() {
  // The semi-arcs divided into 36 equal parts: entries 37..72 on the diurnal side (as the
  // opposites of their points), 1..36 on the nocturnal side.
  for (int jj = 0; jj <= 11; ++jj) {
    const double j = jj;
    SetSubCusp(37 + jj, Mod360(jj == 0 ? FCusps[4] : CuspPlacidus(2.5 * j, 6 / (j / 6), 0) + 180));
    SetSubCusp(49 + jj, Mod360(CuspPlacidus(2.5 * j + 30, 6 / (j / 6 + 2), 0) + 180));
    SetSubCusp(61 + jj, Mod360(CuspPlacidus(2.5 * j + 60, 6 / (j / 6 + 4), 0) + 180));
    SetSubCusp(1 + jj, Mod360(jj == 0 ? FCusps[1] : CuspPlacidus(2.5 * j + 90, 6 / (6 - j / 6), 1)));
    SetSubCusp(13 + jj, Mod360(CuspPlacidus(2.5 * j + 120, 6 / (4 - j / 6), 1)));
    SetSubCusp(25 + jj, Mod360(CuspPlacidus(2.5 * j + 150, 6 / (2 - j / 6), 1)));
  }
  for (int k = 73; k <= 144; ++k) SetSubCusp(k, Mod360(FCuspLongValueDwada[k - 72] + 180));
}

// ---- Koch, Regiomontanus, Campanus, Meridian, Morinus ----

double THouseFrame::KochCusp(double m) const {
  const double phi = FormulaLatitude() * kDegToRad, eps = FObliquityHouses * kDegToRad;
  // Ascensional difference of the MC, trisected across the quadrants.
  const double ad = Asin(std::sin(FRAMC) * std::tan(phi) * std::tan(eps)) * kRadToDeg;
  double f, s;
  if (m < 180) {
    f = m / 90 - 1;
    s = 1;
  } else {
    f = m / 90 - 3;
    s = -1;
  }
  const double g = Mod360(FRAMC * kRadToDeg + m + ad * f);
  return ObliqueAscensionPoint(g * kDegToRad, s * std::tan(phi), eps);
}

void THouseFrame::HouseKoch() {
  for (int i = 1; i <= 12; ++i) FCusps[i] = KochCusp(Mod360(30.0 * i + 60));
}

void THouseFrame::HouseKoch144() {
  for (int k = 1; k <= 144; ++k) SetSubCusp(k, KochCusp(Mod360(2.5 * k - 2.5 + 90)));
}

double THouseFrame::RegiomontanusCusp(double a) const {
  const double ar = a * kDegToRad;
  return ObliqueAscensionPoint(FRAMC + ar, std::sin(ar) * std::tan(FormulaLatitude() * kDegToRad),
                               FObliquityHouses * kDegToRad);
}

void THouseFrame::HouseRegiomontanus() {
  for (int i = 1; i <= 12; ++i) FCusps[i] = RegiomontanusCusp(30.0 * i + 60);
}

void THouseFrame::HouseRegiomontanus144() {
  for (int k = 1; k <= 144; ++k) SetSubCusp(k, RegiomontanusCusp(2.5 * k - 2.5 + 90));
}

double THouseFrame::CampanusCusp(double a) const {
  const double ar = a * kDegToRad, phi = FormulaLatitude() * kDegToRad;
  // The prime-vertical division a as an arc of the equator from the meridian.
  const double h = OnHalfCircleOf(ar, std::tan(ar) * std::cos(phi));
  return ObliqueAscensionPoint(FRAMC + h, std::sin(h) * std::tan(phi), FObliquityHouses * kDegToRad);
}

void THouseFrame::HouseCampanus() {
  for (int i = 1; i <= 12; ++i) FCusps[i] = CampanusCusp(30.0 * i + 60.000001);
}

void THouseFrame::HouseCampanus144() {
  for (int k = 1; k <= 144; ++k) SetSubCusp(k, CampanusCusp(2.5 * k - 2.5 + 90.000001));
}

void THouseFrame::HouseMeridian() {
  const double eps = FObliquityHouses * kDegToRad;
  for (int i = 1; i <= 12; ++i) FCusps[i] = ObliqueAscensionPoint(FRAMC + (30.0 * i + 60) * kDegToRad, 0, eps);
}

void THouseFrame::HouseMorinus() {
  const double eps = FObliquityHouses * kDegToRad;
  for (int i = 1; i <= 12; ++i) {
    const double x = FRAMC + (30.0 * i + 60) * kDegToRad;
    FCusps[i] = Mod360(TAstroUtil::Angle(std::cos(x), std::sin(x) * std::cos(eps)) * kRadToDeg);
  }
}

// ---- Porphyry and its kin ----

namespace {

// One of `parts` equal steps of each eastern quadrant of Ascendant a and MC m: upper from the
// MC to the Ascendant, lower from the Ascendant to the IC.
void QuadrantSteps(double a, double m, double parts, double& upper, double& lower) {
  upper = a - m;
  if (upper < 0) upper += 360;
  upper /= parts;
  lower = Mod360(m + 180) - a;
  if (lower < 0) lower += 360;
  lower /= parts;
}

}  // namespace

void THouseFrame::HousePorfiriusz() {
  const double a = FAscendant, m = FMC;
  double d, u;
  QuadrantSteps(a, m, 3, d, u);
  FCusps[5] = Mod360(m + 180 + d);
  FCusps[6] = Mod360(m + 180 + 2 * d);
  FCusps[1] = a;
  FCusps[2] = Mod360(a + u);
  FCusps[3] = Mod360(a + 2 * u);
  FCusps[4] = Mod360(a + 3 * u);
  OppositeCusps();
}

void THouseFrame::HousePorfiriusz144() {
  const double a = FAscendant, m = FMC;
  double d, u;
  QuadrantSteps(a, m, 36, d, u);
  for (int i = 1; i <= 36; ++i) {
    SetSubCusp(36 + i, Mod360(m + 180 + (i - 1) * d));
    SetSubCusp(108 + i, Mod360(m + (i - 1) * d));
    SetSubCusp(i, Mod360(a + (i - 1) * u));
    SetSubCusp(72 + i, Mod360(a + 180 + (i - 1) * u));
  }
}

void THouseFrame::HousePorphyryNeo() {
  const double a = FAscendant, m = FMC;
  const double east = TAstroUtil::MinDistance(m, a);  // MC to Ascendant: houses 10, 11, 12
  const double west = 180 - east;                       // Descendant to MC: houses 7, 8, 9
  const double k = (east - 90) * 0.25;
  FCusps[7] = Mod360(a + 180);
  FCusps[10] = m;
  // A quadrant under 30 degrees would give its middle house a negative size: that house
  // closes and the two cusps meet in the quadrant's middle.
  if (east >= 30) {
    FCusps[11] = Mod360(FCusps[10] + 30 + k);
    FCusps[12] = Mod360(FCusps[11] + 30 + 2 * k);
  } else {
    FCusps[11] = FCusps[12] = Mod360(m + east / 2);
  }
  if (west >= 30) {
    FCusps[9] = Mod360(FCusps[10] - 30 + k);
    FCusps[8] = Mod360(FCusps[9] - 30 + 2 * k);
  } else {
    FCusps[9] = FCusps[8] = Mod360(m - west / 2);
  }
  for (int i = 1; i <= 6; ++i) FCusps[i] = Mod360(FCusps[i + 6] - 180);
}

void THouseFrame::HouseShripati() {
  double d = eph::DifDeg2n(FAscendant, FMC);
  if (d < 0) {
    FAscendant = eph::DegNorm(FAscendant + 180);
    d = eph::DifDeg2n(FAscendant, FMC);
  }
  const double a = FAscendant, m = FMC;
  FCusps[10] = eph::DegNorm(d / 6 + m - 30);
  FCusps[11] = eph::DegNorm(FCusps[10] + 30);
  FCusps[12] = eph::DegNorm(d * 0.5 + m);
  FCusps[1] = eph::DegNorm(a - d / 6);
  FCusps[2] = eph::DegNorm(FCusps[1] + 30);
  FCusps[3] = eph::DegNorm(FCusps[12] + 90);
  for (int i = 4; i <= 9; ++i) FCusps[i] = eph::DegNorm(FCusps[TAstroUtil::Mod12(i + 6)] + 180);
}

void THouseFrame::HouseNaturalGraduation() {
  const double a = FAscendant, m = FMC;
  const double q1 = Mod360(a - m);  // MC to Ascendant
  const double x = std::cbrt((180 - q1) / q1);
  const double h1 = q1 / (2 + 2 * x + 2 * x * x);
  const double h2 = h1 * x, h3 = h2 * x, h4 = h3 * x, h5 = h4 * x, h6 = h5 * x;
  FCusps[10] = Mod360(m);
  FCusps[4] = Mod360(m + 180);
  double u = m + h3 + h2;
  FCusps[11] = Mod360(u);
  FCusps[5] = Mod360(u + 180);
  u += 2 * h1;
  FCusps[12] = Mod360(u);
  FCusps[6] = Mod360(u + 180);
  FCusps[1] = Mod360(a);
  FCusps[7] = Mod360(a + 180);
  double v = a + h4 + h5;
  FCusps[2] = Mod360(v);
  FCusps[8] = Mod360(v + 180);
  v += 2 * h6;
  FCusps[3] = Mod360(v);
  FCusps[9] = Mod360(v + 180);
}

// ---- Topocentric ----

double THouseFrame::CuspTopocentric(double offset, double pole) {
  const double eps = FObliquityHouses * kDegToRad;
  const double a = TAstroUtil::ModRad(offset * kDegToRad + FRAMC);
  // tan c = cos b tan a / cos(b + eps) with tan b = tan pole / cos a, reduced so that it also
  // holds where cos a vanishes (there the unreduced form loses every digit). The quadrant is
  // that of (denominator, sin a), so where sin a is 0 the denominator's sign tells 0 from pi.
  return TAstroUtil::Angle(std::cos(a) * std::cos(eps) - std::tan(pole) * std::sin(eps), std::sin(a));
}

void THouseFrame::HouseTopocentric() {
  const double phi = FormulaLatitude() * kDegToRad;
  const double t = std::tan(phi);
  const double p1 = std::atan(t / 3), p2 = std::atan(2 * t / 3);
  double c[7];
  c[4] = TAstroUtil::ModRad((FMC + 180) * kDegToRad);
  c[5] = CuspTopocentric(30, p1) + kPi;
  c[6] = CuspTopocentric(60, p2) + kPi;
  c[1] = CuspTopocentric(90, phi);
  c[2] = CuspTopocentric(120, p2);
  c[3] = CuspTopocentric(150, p1);
  for (int i = 1; i <= 6; ++i) {
    FCusps[i] = Mod360(c[i] * kRadToDeg);
    FCusps[i + 6] = Mod360(FCusps[i] + 180);
  }
}

// ---- Alcabitius ----

void THouseFrame::HouseAlcabitius() {
  const double phi = FormulaLatitude() * kDegToRad, eps = FObliquityHouses * kDegToRad;
  const double decl = Asin(std::sin(eps) * std::sin(FAscendant * kDegToRad));
  const double day = Acos(-std::tan(phi) * std::tan(decl)) * kRadToDeg;  // the Ascendant's diurnal semi-arc
  const double night = 180 - day;
  const double rd = FRAMC * kRadToDeg;
  const double ra[6] = {rd - night, rd - night * 2 / 3, rd - night / 3, rd, rd + day / 3, rd + day * 2 / 3};
  for (int i = 7; i <= 12; ++i) FCusps[i] = HourCircleLongitude(ra[i - 7] * kDegToRad, eps);
  for (int i = 1; i <= 6; ++i) FCusps[i] = Mod360(FCusps[i + 6] + 180);
}

// ---- Equal and sign houses ----

void THouseFrame::HouseEqualAsc() { SignHouses(FAscendant); }
void THouseFrame::HouseEqualMC() { SignHouses(FMC - 270); }
void THouseFrame::HouseVehlow() { SignHouses(Mod360(FAscendant - 15)); }
void THouseFrame::HouseVedic() { SignHouses(FAscendant - 15); }
void THouseFrame::HouseNull() { SignHouses(0); }

void THouseFrame::SignOfHouses(double longitude) {
  // The start of the sign of a longitude by its whole degrees; -1 (no position) gives 0.
  if (!(std::fabs(longitude) < 1e9)) {
    FFormulaFailed = true;
    return;
  }
  SignHouses(30.0 * (static_cast<long>(std::trunc(longitude)) / 30));
}

void THouseFrame::HouseWhole() { SignOfHouses(FAscendant); }
void THouseFrame::HouseWholeSun() { SignOfHouses(FSunLongitude); }

// ---- APC ----

void THouseFrame::HouseAPC() {
  const double phi = FormulaLatitude() * kDegToRad, eps = FObliquityHouses * kDegToRad;
  for (int i = 1; i <= 12; ++i) {
    const double c = ApcHouseCusp(i, phi, eps, FRAMC);
    if (std::isfinite(c)) {
      FCusps[i] = c;
    } else {
      FCusps[i] = 0;
      FFormulaFailed = true;
    }
  }
}

// ---- Systems of the ephemeris house routine ----

void THouseFrame::RoutineCusps(HouseRoutine routine, char letter) {
  double cusps[13] = {}, ascmc[10] = {};
  // A negative answer means the library put another system's cusps in place of these.
  if (routine(FRAMC * kRadToDeg, FRoutineLatitude, FObliquityHouses, letter, cusps, ascmc) < 0)
    FFormulaFailed = true;
  for (int i = 1; i <= 12; ++i) FCusps[i] = Mod360(cusps[i]);
}

void THouseFrame::HousePellarin() { RoutineCusps(swehouses::swe_houses_armc, 'S'); }
void THouseFrame::HouseHorizon() { RoutineCusps(swehouses::swe_houses_armc, 'H'); }
void THouseFrame::HouseVedicCorvatine() { RoutineCusps(swehouses::swe_houses_armc_vedic, 'U'); }

void THouseFrame::HouseGauquelin() {
  double g[37] = {}, ascmc[10] = {};
  // On the polar circle itself the library has no sectors and answers Porphyry's.
  if (swehouses::swe_houses_armc(FRAMC * kRadToDeg, FRoutineLatitude, FObliquityHouses, 'G', g, ascmc) < 0)
    FFormulaFailed = true;
  // The sectors run against the houses: every third of them, counted backwards from the first.
  double r[37];
  r[1] = g[1];
  for (int i = 2; i <= 36; ++i) r[i] = g[38 - i];
  for (int j = 1; j <= 12; ++j) FCusps[j] = Mod360(r[3 * j - 2]);
}

void THouseFrame::HouseCorvatine144() {
  double cusps[145] = {}, ascmc[10] = {};
  swehouses::swe_houses_armc_144(FRAMC * kRadToDeg, FRoutineLatitude, FObliquityHouses, 'U', cusps, ascmc);
  FCuspLongValueDwada[0] = -1;
  for (int k = 1; k <= 144; ++k) SetSubCusp(k, cusps[k]);
}
