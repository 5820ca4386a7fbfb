// The ephemeris house routine: the library's house methods next to this program's own letters.
// U (and F, its twin) is the Corvatine system, S the Pellarin system, D the four angles alone.
// The own letters are computed here and never handed to the library's house routine; every other
// letter goes to the library, and a letter that no one knows is computed as P.
#pragma once

namespace swehouses {

// Working record of the per-letter routine, degrees. cusp[1..12] (1..36 for G), cusp[0] unused.
struct houses {
  double cusp[37];
  double ac;
  double mc;
  double vertex;
  double equasc;
  double coasc1;
  double coasc2;
  double polasc;
};

// Oblique ascendant of x under the pole f (degrees); sine/cose of the obliquity.
double Asc1(double x, double f, double sine, double cose);
double Asc2(double x, double f, double sine, double cose);

// Ecliptic longitude on the hour circle of right ascension alpha (degrees).
double HourCircleToEcliptic(double alpha, double eps);

// Per-letter routine: th ARMC, fi latitude, ekl obliquity (degrees). 0, or -1 where a library
// letter has no cusps at this latitude and the library put Porphyry cusps in their place.
int CalcH(double th, double fi, double ekl, char hsy, int iteration_count, houses* hsp);

// cusp: 13 places (37 for G), index 0 set to 0. ascmc: 10 places (Ascendant, MC, ARMC, Vertex,
// equatorial Ascendant, co-Ascendants 1 and 2, polar Ascendant, 0, 0).
int swe_houses_armc(double armc, double geolat, double eps, int hsys, double* cusp, double* ascmc);

// House position of the ecliptic point xpin (longitude, latitude): 1.0 <= result < 13.0
// (37.0 for G). serr may be null; when given it is cleared first and may receive the
// library's explanation (it needs 256 chars).
double swe_house_pos(double armc, double geolat, double eps, int hsys, const double* xpin, char* serr);

// The Corvatine (letter U) house position, exposed for tests: by the arcs of the definition,
// and by vectors (used near the equator, where the arc formulas lose their precision).
double CorvatineHousePosArcs(double armc, double geolat, double eps, double lon, double lat);
double CorvatineHousePosVectors(double armc, double geolat, double eps, double lon, double lat);

}  // namespace swehouses
