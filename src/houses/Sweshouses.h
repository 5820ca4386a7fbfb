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

// Record of the 144-cusp routine: cusp[1..144] (twelve sub-cusps per house), cusp[0] unused.
struct houses144 {
  double cusp[145];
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

// The 144-cusp family: the letter U gives twelve sub-cusps per house at 2.5-degree steps along
// the Corvatine house circle (cusp 12 (h - 1) + 1 is cusp h of U); no letter is completed from
// its opposite cusps. cusp: 145 places, index 0 set to 0, 1..144 copied for every letter.
int CalcH_144(double th, double fi, double ekl, char hsy, int iteration_count, houses144* hsp);
int swe_houses_armc_144(double armc, double geolat, double eps, int hsys, double* cusp, double* ascmc);

// The Vedic family: the letter U gives the Corvatine cusps moved back by half a house along the
// circle (the Ascendant in the middle of house 1); D and F are unknown letters there (P).
int CalcH_vedic(double th, double fi, double ekl, char hsy, int iteration_count, houses* hsp);
int swe_houses_armc_vedic(double armc, double geolat, double eps, int hsys, double* cusp, double* ascmc);

// Each family from a moment (UT) and a place, as the library's time-based house functions: the
// ARMC of the true sidereal time and the true obliquity (with kFlgNoNut the mean ones); with
// kFlgSidereal the library's current sidereal mode chooses the frame (bit 256 the ecliptic of
// t0, 512 the solar-system plane, else the ayanamsa shift); with kFlgRadians cusps and angles
// 0..7 come in radians.
int swe_houses_144(double tjd_ut, double geolat, double geolon, int hsys, double* cusp, double* ascmc);
int swe_houses_ex_144(double tjd_ut, int iflag, double geolat, double geolon, int hsys, double* cusp,
                      double* ascmc);
int swe_houses_vedic(double tjd_ut, double geolat, double geolon, int hsys, double* cusp, double* ascmc);
int swe_houses_ex_vedic(double tjd_ut, int iflag, double geolat, double geolon, int hsys, double* cusp,
                        double* ascmc);

// Sidereal cusps of the families for the true ARMC, obliquity and nutation (nutlo: in longitude
// and in obliquity, degrees) of tjde (ephemeris time): on the ecliptic of the sidereal mode's t0,
// on the solar-system plane, or the tropical cusps lowered by the ayanamsa and the nutation.
// The planes of the first two are the library's for tjde and the current mode's t0, turned onto
// the true equator of eps and nutlo.
int sidereal_houses_ecl_t0_144(double tjde, double armc, double eps, const double* nutlo, double lat, int hsys,
                               double* cusp, double* ascmc);
int sidereal_houses_ssypl_144(double tjde, double armc, double eps, const double* nutlo, double lat, int hsys,
                              double* cusp, double* ascmc);
int sidereal_houses_trad_144(double tjde, double armc, double eps, double nutl, double lat, int hsys, double* cusp,
                             double* ascmc);
int sidereal_houses_ecl_t0_vedic(double tjde, double armc, double eps, const double* nutlo, double lat, int hsys,
                                 double* cusp, double* ascmc);
int sidereal_houses_ssypl_vedic(double tjde, double armc, double eps, const double* nutlo, double lat, int hsys,
                                double* cusp, double* ascmc);
int sidereal_houses_trad_vedic(double tjde, double armc, double eps, double nutl, double lat, int hsys,
                               double* cusp, double* ascmc);

// House position of the ecliptic point xpin (longitude, latitude): 1.0 <= result < 13.0
// (37.0 for G), or 0 when the library cannot place the point. serr may be null; when given it
// is cleared first and may receive the library's explanation (it needs 256 chars).
double swe_house_pos(double armc, double geolat, double eps, int hsys, const double* xpin, char* serr);

// The number of the cusp (1..12, 1..36 for G) of the houses whose positions swe_house_pos gives
// for hsys on which the longitude lies (within 1e-9 degrees), or 0 when it lies on none. Where the
// library has no cusps of the letter at this latitude only the four angles count.
int HouseCuspAt(double armc, double geolat, double eps, int hsys, double lon);

// The Vedic family's house position: the same as swe_house_pos (U unshifted).
double swe_house_pos_vedic(double armc, double geolat, double eps, int hsys, const double* xpin, char* serr);

// The Corvatine (letter U) house position, exposed for tests: by the arcs of the definition,
// and by vectors (used near the equator, where the arc formulas lose their precision).
double CorvatineHousePosArcs(double armc, double geolat, double eps, double lon, double lat);
double CorvatineHousePosVectors(double armc, double geolat, double eps, double lon, double lat);

}  // namespace swehouses
