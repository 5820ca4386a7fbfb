/*
 * Turns ecliptic longitudes into signs, dwads, decans and chart subdivisions, and measures
 * distances, aspects and rotations on the circle. Inputs pass through the range reductions or
 * SignOf first; sign arithmetic then wraps through Mod12Of, so results land in 1..12. Longitude
 * functions work in degrees, while the polar conversions and rotations work in radians, apart from
 * SferaDoProstokatny. The one piece of shared state is the aspect weight table, which
 * ComputeActualAspectPower reads and which must be registered before kinds can weigh differently.
 */
#include "core/AstroUtil.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/Utilmath.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Beyond this many periods a value is reduced in one step instead of period by period.
constexpr double kMaxSteps = 1024.0;
// Replaces an exact 0 in PolarToRect and RectToPolar, so a point on the axis is nudged slightly
// off it.
constexpr double kTinyAngle = 1.7453e-9;
constexpr double kDegToRad = 0.017453292519943295;

// Both tables are indexed by sign 1..12, with entry 0 as padding. They differ at signs 8, 11 and
// 12.
const int kModernRulers[13] = {0, 5, 4, 3, 2, 1, 3, 4, 10, 6, 7, 8, 9};
const int kTraditionalRulers[13] = {0, 5, 4, 3, 2, 1, 3, 4, 5, 6, 7, 7, 6};

// Borrowed from the caller of SetAspectWeightTable and never freed here.
const double* g_aspectWeights = nullptr;
int g_aspectWeightCount = 0;

// Exact reduction into [0, n) for values too far out to step.
double FarReduce(double x, double n) {
  // fmod keeps the sign of x, so a negative remainder is lifted by one period. A tiny negative one
  // can round up to n itself, which must become 0 to keep the range half open.
  double r = std::fmod(x, n);
  if (r < 0) r += n;
  if (r >= n) r = 0;
  return r;
}

// Sign 1..12 of a longitude (integer part towards zero, integer division).
int SignOf(double x) { return ToIntClamped(x) / 30 + 1; }

// Mod12 of a sum that may leave the int range (a huge or infinite angle).
int Mod12Of(long long n) {
  // Shifting to base 0 makes multiples of 12 give 12 instead of 0: 13 gives 1, 0 gives 12 and -1
  // gives 11.
  long long r = (n - 1) % 12;
  if (r < 0) r += 12;
  return static_cast<int>(r + 1);
}

}  // namespace

// ---- Range reductions ------------------------------------------------------------------------

double Mod360(double x) {
  if (!std::isfinite(x)) return kNaN;
  if (std::fabs(x) > 360.0 * kMaxSteps) return FarReduce(x, 360.0);
  double r = x;
  while (r >= 360.0) r -= 360.0;
  while (r < 0.0) r += 360.0;
  // Adding 360 to a tiny negative such as -1e-20 rounds to exactly 360, and the floor formula
  // gives 360 again. The next line then settles it at 0.
  if (r < 0.0 || r >= 360.0) r = x - std::floor(x * (1.0 / 360.0)) * 360.0;
  if (r >= 360.0 || r < 0.0) r = 0.0;
  return r;
}

double ModN(double x, double n) {
  // Writing the test as !(n > 0) rejects zero and negative periods, for which the loops below
  // would not end.
  if (!std::isfinite(x) || !std::isfinite(n) || !(n > 0)) return kNaN;
  if (std::fabs(x) > n * kMaxSteps) return FarReduce(x, n);
  double r = x;
  while (r >= n) r -= n;
  while (r < 0.0) r += n;
  if (r < 0.0 || r >= n) r = x - std::floor(x / n) * n;
  if (r >= n || r < 0.0) r = 0.0;
  return r;
}

double ModRange180(double x) {
  if (!std::isfinite(x)) return kNaN;
  // fmod leaves less than one turn of either sign, so the loops then run at most once. Both ends
  // are kept: 540 gives 180 and -540 gives -180.
  if (std::fabs(x) > 360.0 * kMaxSteps) x = std::fmod(x, 360.0);
  while (x > 180.0) x -= 360.0;
  while (x < -180.0) x += 360.0;
  return x;
}

// Reduces by half turns, so opposite directions coincide: 100 and -80 both give -80.
double ModRange90(double x) {
  if (!std::isfinite(x)) return kNaN;
  if (std::fabs(x) > 180.0 * kMaxSteps) x = std::fmod(x, 180.0);
  while (x > 90.0) x -= 180.0;
  while (x < -90.0) x += 180.0;
  return x;
}

int Mod12(int n) { return Mod12Of(n); }

double TAstroUtil::ModRad(double x) {
  if (!std::isfinite(x)) return kNaN;
  if (std::fabs(x) > kTwoPi * kMaxSteps) return FarReduce(x, kTwoPi);
  double r = x;
  while (r >= kTwoPi) r -= kTwoPi;
  while (r < 0.0) r += kTwoPi;
  if (r >= kTwoPi || r < 0.0) r = 0.0;
  return r;
}

void TAstroUtil::range(double* x, double n) { *x = *x - std::floor(*x / n) * n; }

// Expects x in [0, 360), since a single turn is taken off: 200 gives 380, then 20.
double TAstroUtil::Oposite(double x) {
  double r = x + 180.0;
  if (r >= 360.0) r -= 360.0;
  return r;
}

// ---- Small utilities ----------------------------------------------------------------------

double TAstroUtil::RSgn(double x) {
  if (x < 0) return -1.0;
  if (x > 0) return 1.0;
  return 0.0;
}

void TAstroUtil::SwapR(double* a, double* b) {
  const double t = *a;
  *a = *b;
  *b = t;
}

void TAstroUtil::SwapInt(int* a, int* b) {
  const int t = *a;
  *a = *b;
  *b = t;
}

long TAstroUtil::Dvd(long a, long b) {
  if (b == 0) return a;
  // Negating the smallest long overflows, so that value is returned unchanged.
  if (b == -1) return a == std::numeric_limits<long>::min() ? a : -a;
  long q = a / b;
  // C++ division truncates towards zero; an inexact quotient of mixed signs goes one lower. -7 / 2
  // truncates to -3 and becomes -4.
  if (a % b != 0 && ((a < 0) != (b < 0))) q -= 1;
  return q;
}

// ---- Distances on the circle -------------------------------------------------------------

double TAstroUtil::MinDistance(double a, double b) {
  // Holds for longitudes less than one turn apart: 350 and 10 differ by 340, giving 20.
  const double d = std::fabs(a - b);
  return d >= 180.0 ? 360.0 - d : d;
}

double TAstroUtil::MinDifference(double a, double b) {
  const double d = b - a;
  // Goes the short way round with the sign reversed: from 350 to 10, d is -340 and the result is
  // 20. An exact half turn flips too, so b - a = 180 gives -180.
  if (std::fabs(d) >= 180.0) return RSgn(d) * (std::fabs(d) - 360.0);
  return d;
}

double TAstroUtil::Midpoint(double a, double b) {
  const double m = (a + b) / 2.0;
  // The plain mean can fall on the far side of the circle: 350 and 10 average to 180, which is 170
  // from 350, so the result turns to 0. For exactly opposite points the distance is 90 and the
  // turned midpoint is chosen.
  if (MinDistance(a, m) >= 90.0) return ::Mod360(m + 180.0);
  return m;
}

// ---- Zodiac subdivisions -------------------------------------------------------------------

int DwadaFromDeg(double x) {
  // A sign holds twelve dwads of 2.5 degrees, counted from the sign itself. For 47, the sign is 2
  // and 17 / 2.5 floors to 6, giving sign 8.
  const int s = SignOf(x);
  const double p = x - 30.0 * (s - 1);
  return Mod12Of(static_cast<long long>(s) + ToIntClamped(std::floor(p / 2.5)));
}

double TAstroUtil::DegFromDwada(int sign, int dwadSign) {
  // Gives the start of the dwad, undoing DwadaFromDeg: sign 2 with dwad sign 8 is the seventh
  // dwad, 30 + 6 * 2.5 = 45.
  return (sign - 1.0) * 30.0 + (Mod12Of(static_cast<long long>(dwadSign) - sign + 1) - 1) * 2.5;
}

namespace {

// Removes whole steps of 12 while i > 12; answers the steps and leaves i in 1..12.
int StepsOf12(int& i) {
  // Values of 12 or less, including 0 and negatives, are left as they are.
  if (i <= 12) return 0;
  const int k = (i - 1) / 12;
  i -= 12 * k;
  return k;
}

}  // namespace

int Dwada12FromDwada144(int i) {
  // Dwad 20 is the eighth of sign 2: one step and i = 8 make 9. For i up to 144 the sum is at most
  // 23, so one subtraction is enough.
  const int k = StepsOf12(i);
  int r = k + i;
  if (r > 12) r -= 12;
  return r;
}

int Sign12FromDwada144(int i) { return 1 + StepsOf12(i); }

int DecanFromDeg(double x) {
  const int s = SignOf(x);
  const double p = x - 30.0 * (s - 1);
  // Counts dwads 1..12 within the sign; four of them make a decan of 10 degrees. Later decans move
  // on by 4 and 8 signs, so 47 (dwad 7 of sign 2) gives sign 6.
  const int d = Mod12Of(static_cast<long long>(ToIntClamped(std::floor(p / 2.5))) + 1);
  if (d >= 1 && d <= 4) return s;
  if (d >= 5 && d <= 8) return Mod12(s + 4);
  return Mod12(s + 8);
}

int DecanFromDegLp(double x) {
  const int s = SignOf(x);
  const double p = x - 30.0 * (s - 1);
  if (p >= 0 && p < 10) return 1;
  if (p >= 10 && p < 20) return 2;
  if (p >= 20 && p < 30) return 3;
  // Reached for negative longitudes such as -5, where truncation towards zero leaves a negative
  // position.
  return 0;
}

double Decan(double x) {
  const int s = SignOf(x);
  const double p = x - 30.0 * (s - 1);
  const double q = std::floor(p / 10.0);
  const int sign = Mod12Of(4LL * ToIntClamped(q) + s);
  // Each 10-degree decan is stretched over a whole sign, hence the factor 3. For 47: decan sign 6
  // and 7 degrees into the decan give 150 + 21 = 171.
  return (sign - 1) * 30.0 + (p - 10.0 * q) * 3.0;
}

double Dwadasamsa(double x) {
  // Repeated subtraction of 2.5 is exact for these values, so fmod answers the same.
  const double r = x >= 2.5 ? std::fmod(x, 2.5) : x;
  // Stretches 2.5 degrees over a sign, hence the factor 12. For 47: dwad sign 8 and 2 degrees into
  // the dwad give 210 + 24 = 234.
  return (DwadaFromDeg(x) - 1) * 30.0 + 12.0 * r;
}

double Navamsa(double x) {
  const int s = SignOf(x);
  const double p = x - 30.0 * (s - 1);
  const int i = s - 1;
  // Maps i modulo 4 from 0, 1, 2, 3 to 0, 3, 2, 1, so successive signs start their ninths at
  // offsets 0, 9, 6 and 3, and the count runs on without a break. For 47: k = 3, the ninth is 5, 5
  // + 9 + 1 wraps to sign 3, and the result is 60 + 17 = 77.
  const int k = (i & 3) ^ ((i & 1) * 2);
  const int n = Mod12Of(static_cast<long long>(ToIntClamped(p * 0.3)) + 3 * k + 1);
  return (n - 1) * 30.0 + p;
}

// ---- Whole-sign aspects ----------------------------------------------------------------------

int TAstroUtil::AspectBySignId(int s1, int s2) {
  long long d = static_cast<long long>(s2) - s1;
  // One turn is enough for signs 1..12: from 11 to 2, -9 becomes 3. The cases pair d with 12 - d,
  // so swapping the signs gives the same answer.
  if (d < 0) d += 12;
  switch (d) {
    case 0:
      return 1;
    case 6:
      return 2;
    case 3:
    case 9:
      return 3;
    case 4:
    case 8:
      return 4;
    case 2:
    case 10:
      return 5;
    case 5:
    case 7:
      return 6;
    case 1:
    case 11:
      return 7;
    default:
      return 0;
  }
}

int TAstroUtil::AspectBySign(double a, double b) { return AspectBySignId(SignOf(a), SignOf(b)); }

int TAstroUtil::AspectBySignDwada(int kind, double a, double b) {
  // The aspect must hold twice, between the signs and between the dwad signs.
  if (AspectBySignId(SignOf(a), SignOf(b)) == kind &&
      AspectBySignId(::DwadaFromDeg(a), ::DwadaFromDeg(b)) == kind)
    return kind;
  return 0;
}

// ---- Rulers ------------------------------------------------------------------------------------

int NaturalRulerOfSlice(int sign, bool modern) {
  if (sign < 0 || sign > 12) return 0;
  return modern ? kModernRulers[sign] : kTraditionalRulers[sign];
}

int RulerOfSign(int sign, bool modern) { return NaturalRulerOfSlice(sign, modern); }

// ---- Polar, rectangular and spherical conversions ----------------------------------------

double TAstroUtil::Angle(double x, double y) {
  double a;
  if (x == 0)
    a = y >= 0 ? kPi / 2 : -kPi / 2;
  else if (y == 0)
    a = x >= 0 ? 0.0 : kPi;
  else
    a = std::atan(y / x);
  // atan covers only the right half plane, so the quadrant is rebuilt in two steps. (-1, 1) gives
  // -pi/4 and gains pi once; (1, -1) gains it twice and ends at 7 pi/4.
  if (a < 0) a += kPi;
  if (y < 0) a += kPi;
  // A y just below 0 lands on 2 pi itself, which is 0.
  if (a >= kTwoPi) a = 0;
  return a;
}

void TAstroUtil::PolarToRect(double angle, double radius, double* x, double* y) {
  if (angle == 0) angle = kTinyAngle;
  *x = radius * std::cos(angle);
  *y = radius * std::sin(angle);
}

void TAstroUtil::RectToPolar(double x, double y, double* angle, double* radius) {
  if (y == 0) y = kTinyAngle;
  *radius = std::sqrt(x * x + y * y);
  *angle = Angle(x, y);
}

void TAstroUtil::SferaDoProstokatny(double r, double lon, double lat, double* x, double* y,
                                    double* z) {
  const double lo = lon * kDegToRad;
  const double la = lat * kDegToRad;
  *z = r * std::sin(la);
  *x = r * std::cos(la) * std::cos(lo);
  *y = r * std::cos(la) * std::sin(lo);
}

double TAstroUtil::ProstokatnyDoSfera(double a, double b, double shift) {
  double X, Y, P, Q, phi, rho, U, V, result, ignored;
  // The first two conversions build the point with latitude a and longitude b: P and Q lie in the
  // base plane and Y is the height. Q and Y are then turned by shift about the P axis, and the
  // longitude is read from P and the turned U.
  PolarToRect(a, 1.0, &X, &Y);
  PolarToRect(b, X, &P, &Q);
  RectToPolar(Q, Y, &phi, &rho);
  phi += shift;
  PolarToRect(phi, rho, &U, &V);
  RectToPolar(P, U, &result, &ignored);
  if (result < 0) result += kTwoPi;
  return result;
}

void TAstroUtil::SphCoorTran(double* lon, double* lat, double angle) {
  const double x = std::cos(*lat) * std::cos(*lon);
  const double y = std::cos(*lat) * std::sin(*lon);
  const double z = std::sin(*lat);
  // Rotation about x leaves x alone. CoordsTrans uses the opposite signs on the sine terms, so the
  // two undo each other for the same angle.
  const double y1 = y * std::cos(angle) - z * std::sin(angle);
  double z1 = y * std::sin(angle) + z * std::cos(angle);
  // Rounding can take |z1| a hair past 1 at the poles.
  if (z1 > 1.0) z1 = 1.0;
  if (z1 < -1.0) z1 = -1.0;
  *lon = Angle(x, y1);
  *lat = std::asin(z1);
}

void TAstroUtil::CoordsTrans(double* lon, double* lat, double eps) {
  const double cosl = std::cos(*lat);
  const double x = cosl * std::cos(*lon);
  const double y = cosl * std::sin(*lon);
  const double z = std::sin(*lat);
  const double sine = std::sin(eps);
  const double cose = std::cos(eps);
  const double x1 = x;
  const double y1 = y * cose + z * sine;
  const double z1 = -y * sine + z * cose;
  if (x1 == 0 && y1 == 0 && z1 == 0) {
    *lon = 0;
    *lat = 0;
    return;
  }
  const double rxy = std::sqrt(x1 * x1 + y1 * y1);
  double l = std::atan2(y1, x1);
  if (l < 0) l += kTwoPi;
  // atan2 gives -0 for y1 = -0, and 2 pi after the turn for a tiny negative: both are 0.
  if (l >= kTwoPi || l == 0) l = 0;
  *lon = l;
  // At a pole the division below would be by 0, so the sign of z1 picks the latitude.
  if (rxy == 0)
    *lat = z1 >= 0 ? kPi / 2 : -kPi / 2;
  else
    *lat = std::atan(z1 / rxy);
}

// ---- Arcs and aspect strength ----------------------------------------------------------------

double FindBeginArc(double* values, int count) {
  // No values means no arc; a caller's null array is accepted here too.
  if (values == nullptr || count <= 0) return 0.0;
  for (int pass = 0; pass < count - 1; ++pass)
    for (int k = 0; k < count - 1; ++k)
      if (values[k] > values[k + 1]) TAstroUtil::SwapR(&values[k], &values[k + 1]);

  std::vector<double> copy(values, values + count);
  double best = 360.0;
  int winner = 0;
  for (int j = 0; j < count; ++j) {
    double arc = 0;
    // Sums the forward gaps of the current rotation, which is the arc from its first value to its
    // last. Sorted 10, 20, 350 gives 340, then 350, then 30 when starting from 350, so winner is 2
    // and the array becomes 350, 10, 20.
    for (int k = 0; k < count - 1; ++k) arc += Mod360(copy[k + 1] - copy[k]);
    // Strictly less, so of equally short arcs the one with the lowest starting longitude wins.
    if (arc < best) {
      best = arc;
      winner = j;
    }
    const double first = copy[0];
    for (int k = 0; k < count - 1; ++k) copy[k] = copy[k + 1];
    copy[count - 1] = first;
  }
  std::vector<double> rotated(count);
  for (int k = 0; k < count; ++k) rotated[k] = values[(k + winner) % count];
  for (int k = 0; k < count; ++k) values[k] = rotated[k];
  return values[0];
}

void SetAspectWeightTable(const double* weights, int count) {
  // Only the pointer is kept, so the table must outlive later power computations. A null table or
  // a count of 0 or less returns to equal weights.
  g_aspectWeights = count > 0 ? weights : nullptr;
  g_aspectWeightCount = weights ? count : 0;
}

double ComputeActualAspectPower(int kind, int /*object1*/, int /*object2*/, double deviation,
                                double orb, int excluded, bool useKindWeights, double factor) {
  deviation = std::fabs(deviation);
  orb = std::fabs(orb);
  if (factor == 0) return 0.0;
  double w = 1.0;
  if (useKindWeights && g_aspectWeights != nullptr)
    w = (kind >= 0 && kind < g_aspectWeightCount) ? g_aspectWeights[kind] : 0.0;
  double power = 0.0;
  if (excluded == 0) {
    // The zero orb is split off because the other branch divides by it. With w = 1, orb 8 and
    // deviation 4, that branch gives 1 - 0.9 * 0.5 = 0.55. The deviation is expected to lie within
    // the orb, as the line runs on below 0.1 past it.
    if (orb == 0)
      power = deviation == 0 ? w : 0.0;
    else
      power = w + (0.1 - w) * deviation / orb;
  }
  return power * factor;
}
