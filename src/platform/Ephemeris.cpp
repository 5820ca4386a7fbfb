/*
 * Forwards calls to the Swiss Ephemeris library and adds error strings, const inputs and a record
 * of the state the library holds. That record, currentContext and sidMode, is reset whenever the
 * library is closed here. A caller with several contexts runs SelectContext first, then sets any
 * sidereal mode, then calculates, because switching contexts discards the mode.
 */
#include "platform/Ephemeris.h"

#include <swephexp.h>

#include <cstring>
#include <vector>

namespace eph {

// The header repeats these values so that its users need not include swephexp.h; a library release
// that changed one would stop the build here instead of silently altering results.
static_assert(kFlgSwiEph == SEFLG_SWIEPH && kFlgMosEph == SEFLG_MOSEPH && kFlgJplEph == SEFLG_JPLEPH);
static_assert(kFlgHelCtr == SEFLG_HELCTR && kFlgTruePos == SEFLG_TRUEPOS && kFlgNoNut == SEFLG_NONUT);
static_assert(kFlgSpeed == SEFLG_SPEED && kFlgEquatorial == SEFLG_EQUATORIAL && kFlgXyz == SEFLG_XYZ);
static_assert(kFlgRadians == SEFLG_RADIANS && kFlgTopoCtr == SEFLG_TOPOCTR && kFlgSidereal == SEFLG_SIDEREAL);
static_assert(kFlgJ2000 == SEFLG_J2000 && kFlgNoGDefl == SEFLG_NOGDEFL && kFlgNoAberr == SEFLG_NOABERR);
static_assert(kFlgBaryCtr == SEFLG_BARYCTR);
static_assert(kEclNut == SE_ECL_NUT && kAstOffset == SE_AST_OFFSET && kFictOffset == SE_FICT_OFFSET);
static_assert(kMaxStarName == SE_MAX_STNAME && kSidBitEclT0 == SE_SIDBIT_ECL_T0);
static_assert(kSidBitSsyPlane == SE_SIDBIT_SSY_PLANE && kSidmUser == SE_SIDM_USER);
static_assert(kEcl2Hor == SE_ECL2HOR && kEqu2Hor == SE_EQU2HOR && kTrueToApp == SE_TRUE_TO_APP);
static_assert(kAppToTrue == SE_APP_TO_TRUE && kGregCal == SE_GREG_CAL && kJulCal == SE_JUL_CAL);

namespace {
constexpr size_t kErrLen = AS_MAXCH;  // the library's error buffer size
}

int Calc(double jdEt, int body, int flags, double xx[6], std::string& error) {
  // Zeroed, so that error becomes empty when the library writes no message; it is overwritten on
  // success too.
  char serr[kErrLen] = {0};
  int r = swe_calc(jdEt, body, flags, xx, serr);
  error = serr;
  return r;
}

int CalcUt(double jdUt, int body, int flags, double xx[6], std::string& error) {
  char serr[kErrLen] = {0};
  int r = swe_calc_ut(jdUt, body, flags, xx, serr);
  error = serr;
  return r;
}

int FixStar(std::string& star, double jdEt, int flags, double xx[6], std::string& error) {
  // The library reads and rewrites the name in place: 2 x SE_MAX_STNAME + 1 bytes.
  char name[2 * SE_MAX_STNAME + 1] = {0};
  // At most 512 bytes pass, which leaves the zeroed last byte as terminator. A longer name returns
  // -1 with star untouched.
  if (star.size() >= sizeof(name)) {
    error = "star name too long";
    return -1;
  }
  std::memcpy(name, star.data(), star.size());
  char serr[kErrLen] = {0};
  int r = swe_fixstar(name, jdEt, flags, xx, serr);
  star = name;
  error = serr;
  return r;
}

namespace {
int currentContext = -1;  // the context whose folder the library state holds, -1 none
// The sidereal mode set on the library state (closing the state resets it to the default).
struct {
  bool set = false;
  int mode = 0;
  double t0 = 0, ayanT0 = 0;
} sidMode;

// sidMode mirrors the library, so it is reset together with swe_close; otherwise SidMode would
// report a mode no longer in force.
void CloseLibrary() {
  swe_close();
  sidMode = {};
}
}  // namespace

// A direct change of the state leaves no context current.
void SetEphePath(const std::string& folder) {
  swe_set_ephe_path(folder.c_str());
  // With -1 here the next SelectContext applies its settings in full, even for the context that
  // was in use before.
  currentContext = -1;
}
void Close() {
  CloseLibrary();
  currentContext = -1;
}
void SetJplFile(const std::string& fileName) { swe_set_jpl_file(fileName.c_str()); }
void SetTidAcc(double arcsecPerCenturySquared) { swe_set_tid_acc(arcsecPerCenturySquared); }
double TidAcc() { return swe_get_tid_acc(); }

std::string PlanetName(int body) {
  char name[AS_MAXCH] = {0};
  swe_get_planet_name(body, name);
  return name;
}

void SetTopo(double lon, double lat, double alt) { swe_set_topo(lon, lat, alt); }

namespace {
// The mode as the library keeps it: the fixed equinoxes J2000, J1900 and B1950 and the galactic
// alignment of Mardyks are always projected on the ecliptic of t0 (their other bits dropped).
int LibrarySidMode(int mode) {
  // The remainder strips the option bits above the low eight: J2000 with kSidBitSsyPlane is 18 +
  // 512 = 530, base 18, returned as 18 + 256 = 274.
  const int base = mode % SE_SIDBITS;
  if (base == SE_SIDM_J2000 || base == SE_SIDM_J1900 || base == SE_SIDM_B1950 || base == SE_SIDM_GALALIGN_MARDYKS)
    return base | SE_SIDBIT_ECL_T0;
  return mode;
}
}  // namespace

void SetSidMode(int mode, double t0, double ayanT0) {
  swe_set_sid_mode(mode, t0, ayanT0);
  sidMode.set = true;
  // The library gets the mode as given and the record its adjusted form, so SidMode can return a
  // different number than was passed in.
  sidMode.mode = LibrarySidMode(mode);
  sidMode.t0 = t0;
  sidMode.ayanT0 = ayanT0;
}

bool SidMode(int& mode, double& t0, double& ayanT0) {
  // The outputs are written even when the result is false; they are then zero.
  mode = sidMode.mode;
  t0 = sidMode.t0;
  ayanT0 = sidMode.ayanT0;
  return sidMode.set;
}

double Ayanamsa(double jdEt) { return swe_get_ayanamsa(jdEt); }

int AyanamsaEx(double jdEt, int flags, double& ayanamsa, std::string& error) {
  char serr[kErrLen] = {0};
  const int r = swe_get_ayanamsa_ex(jdEt, flags, &ayanamsa, serr);
  error = serr;
  return r;
}
double DeltaT(double jdUt) { return swe_deltat(jdUt); }
double SidTime(double jdUt) { return swe_sidtime(jdUt); }
double SidTime0(double jdUt, double eps, double nut) { return swe_sidtime0(jdUt, eps, nut); }

double JulDay(int year, int month, int day, double hour, int gregflag) {
  return swe_julday(year, month, day, hour, gregflag);
}

void RevJul(double jd, int gregflag, int& year, int& month, int& day, double& hour) {
  // The library writes through int32 pointers, so the values pass through locals of its own type.
  int32 y, m, d;
  swe_revjul(jd, gregflag, &y, &m, &d, &hour);
  year = y;
  month = m;
  day = d;
}

int DayOfWeek(double jd) { return swe_day_of_week(jd); }

int HousesArmc(double armc, double lat, double eps, int hsys, double* cusps, double* ascmc) {
  return swe_houses_armc(armc, lat, eps, hsys, cusps, ascmc);
}

int HousesEx(double jdUt, int flags, double lat, double lon, int hsys, double* cusps, double* ascmc) {
  return swe_houses_ex(jdUt, flags, lat, lon, hsys, cusps, ascmc);
}

double HousePos(double armc, double geolat, double eps, int hsys, const double xpin[2], std::string& error) {
  char serr[kErrLen] = {0};
  double in[2] = {xpin[0], xpin[1]};
  double r = swe_house_pos(armc, geolat, eps, hsys, in, serr);
  error = serr;
  return r;
}

double DegNorm(double x) { return swe_degnorm(x); }
double RadNorm(double x) { return swe_radnorm(x); }
double DifDeg2n(double p1, double p2) { return swe_difdeg2n(p1, p2); }

void CoTrans(const double xpo[3], double xpn[3], double eps) {
  // The library takes a non-const input; the copy keeps the caller's array const and lets xpo and
  // xpn be the same array.
  double in[3] = {xpo[0], xpo[1], xpo[2]};
  swe_cotrans(in, xpn, eps);
}

void CoTransSp(const double xpo[6], double xpn[6], double eps) {
  double in[6];
  std::memcpy(in, xpo, sizeof(in));
  swe_cotrans_sp(in, xpn, eps);
}

void AzAlt(double jdUt, int calcFlag, const double geopos[3], double atpress, double attemp,
           const double xin[3], double xaz[3]) {
  double g[3] = {geopos[0], geopos[1], geopos[2]};
  double x[3] = {xin[0], xin[1], xin[2]};
  swe_azalt(jdUt, calcFlag, g, atpress, attemp, x, xaz);
}

void SelectContext(int context, const ContextSettings& settings) {
  // Only the number is compared: new settings under the current number take effect only after
  // CloseContext, Close, SetEphePath or a switch to another context. The number -1 means none and
  // must not name a context.
  if (context == currentContext) return;
  CloseLibrary();
  // The folder first: setting it resets the tidal acceleration.
  swe_set_ephe_path(settings.folder.empty() ? nullptr : settings.folder.c_str());
  if (!settings.jplFile.empty()) swe_set_jpl_file(settings.jplFile.c_str());
  swe_set_tid_acc(settings.tidAcc);
  currentContext = context;
}

void CloseContext() {
  CloseLibrary();
  currentContext = -1;
}

int CurrentContext() { return currentContext; }

std::string Version() {
  char v[AS_MAXCH] = {0};
  swe_version(v);
  return v;
}

}  // namespace eph
