// Angle helpers: range reductions, distances on the circle, zodiac subdivisions, whole-sign
// aspects, sign rulers, polar/rectangular conversions and rotations about the x axis.
// Degrees unless a name or comment says radians. No state.
#pragma once

// ---- Range reductions (free) ------------------------------------------------------------------
// The stepping rule (one period at a time) for ordinary values; a result equal to the period
// becomes 0; huge magnitudes reduce by the floor formula; a non-finite input gives NaN.
double Mod360(double x);                // [0, 360)
double ModN(double x, double n);        // [0, n); n must be positive (otherwise NaN)
double ModRange180(double x);           // [-180, 180]; 180 and -180 stay
double ModRange90(double x);            // steps of 180 into [-90, 90]
int Mod12(int n);                       // 1..12

// ---- Zodiac subdivisions (free) -----------------------------------------------------------
int DwadaFromDeg(double x);             // sign 1..12 of the dwad holding x
int Dwada12FromDwada144(int i);         // dwad index 1..144 -> its dwad sign
int Sign12FromDwada144(int i);          // dwad index 1..144 -> its sign
int DecanFromDeg(double x);             // sign of the decan holding x
int DecanFromDegLp(double x);           // 1, 2, 3 by position within the sign, else 0
double Decan(double x);                 // decan-chart longitude
double Dwadasamsa(double x);            // dwad-chart longitude
double Navamsa(double x);               // navamsa sign with the position within the sign kept

// Natural ruler (object number) of sign 1..12; modern or traditional table. Other signs give 0.
int NaturalRulerOfSlice(int sign, bool modern);
int RulerOfSign(int sign, bool modern);

// Sorts the longitudes ascending, rotates them so that they start at the beginning of the
// shortest arc holding them all, and returns that longitude. count <= 0 gives 0.
double FindBeginArc(double* values, int count);

// The strength of an aspect: from the kind's weight at an exact aspect down to 0.1 at the
// edge of the orb, times factor; 0 when excluded is non-zero or factor is 0. With orb 0 the
// full weight when exact, else 0.
double ComputeActualAspectPower(int kind, int object1, int object2, double deviation, double orb,
                                int excluded, bool useKindWeights, double factor);

// The aspect weights (indexed by aspect kind) belong to the aspect catalogue, which registers
// its table here. Until then every kind weighs 1.0; a kind outside 0..count-1 weighs 0.
void SetAspectWeightTable(const double* weights, int count);

class TAstroUtil {
 public:
  TAstroUtil() = default;
  ~TAstroUtil() = default;

  static double Mod360(double x) { return ::Mod360(x); }
  static int Mod12(int n) { return ::Mod12(n); }
  static double ModRad(double x);                   // radians into [0, 2 pi)
  static void range(double* x, double n);           // x - floor(x / n) * n, in place
  static double Oposite(double x);                  // x + 180, minus 360 when >= 360

  static double RSgn(double x);
  static void SwapR(double* a, double* b);
  static void SwapInt(int* a, int* b);
  static long Dvd(long a, long b);                  // floor division; b == 0 gives a

  // Longitudes in [0, 360).
  static double MinDistance(double a, double b);    // [0, 180]
  static double MinDifference(double a, double b);  // b - a within [-180, 180]
  static double Midpoint(double a, double b);       // the nearer midpoint

  static int DwadaFromDeg(double x) { return ::DwadaFromDeg(x); }
  static double DegFromDwada(int sign, int dwadSign);

  static int AspectBySignId(int s1, int s2);
  static int AspectBySign(double a, double b);
  static int AspectBySignDwada(int kind, double a, double b);

  // Radians.
  static double Angle(double x, double y);          // [0, 2 pi); Angle(0, 0) is pi/2
  void PolarToRect(double angle, double radius, double* x, double* y);
  void RectToPolar(double x, double y, double* angle, double* radius);
  void SferaDoProstokatny(double r, double lon, double lat, double* x, double* y, double* z);  // degrees
  double ProstokatnyDoSfera(double a, double b, double shift);
  // Both give the longitude in [0, 2 pi).
  static void SphCoorTran(double* lon, double* lat, double angle);   // by +angle about x
  static void CoordsTrans(double* lon, double* lat, double eps);     // by -eps about x
};
