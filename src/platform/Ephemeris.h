// The only door to libswe. Its header defines macros (OK, ERR, TRUE, DEG, ...), so it is
// included by Ephemeris.cpp alone; everything else calls these thin wrappers.
#pragma once
#include <string>

namespace eph {

// Calculation flags and constants, equal to the library's (checked in Ephemeris.cpp).
constexpr int kFlgJplEph = 1;
constexpr int kFlgSwiEph = 2;
constexpr int kFlgMosEph = 4;
constexpr int kFlgHelCtr = 8;
constexpr int kFlgTruePos = 16;
constexpr int kFlgJ2000 = 32;
constexpr int kFlgNoNut = 64;
constexpr int kFlgSpeed = 256;
constexpr int kFlgNoGDefl = 512;
constexpr int kFlgNoAberr = 1024;
constexpr int kFlgEquatorial = 2 * 1024;
constexpr int kFlgXyz = 4 * 1024;
constexpr int kFlgRadians = 8 * 1024;
constexpr int kFlgBaryCtr = 16 * 1024;
constexpr int kFlgTopoCtr = 32 * 1024;
constexpr int kFlgSidereal = 64 * 1024;

constexpr int kEclNut = -1;          // pseudo-body: obliquity and nutation
constexpr int kAstOffset = 10000;    // numbered asteroid n is kAstOffset + n
constexpr int kFictOffset = 40;
constexpr int kMaxStarName = 256;    // the library's SE_MAX_STNAME
constexpr int kSidBitEclT0 = 256;
constexpr int kSidBitSsyPlane = 512;
constexpr int kSidmUser = 255;
constexpr int kNumSiderealModes = 47;  // the library's predefined modes 0..46
constexpr int kEcl2Hor = 0;
constexpr int kEqu2Hor = 1;
constexpr int kTrueToApp = 0;
constexpr int kAppToTrue = 1;
constexpr int kGregCal = 1;
constexpr int kJulCal = 0;

// Results return the library's flag word, or a negative value with 'error' set.
int Calc(double jdEt, int body, int flags, double xx[6], std::string& error);
int CalcUt(double jdUt, int body, int flags, double xx[6], std::string& error);
// 'star' is the name or number the caller asks for; the library writes the full name back.
int FixStar(std::string& star, double jdEt, int flags, double xx[6], std::string& error);

void SetEphePath(const std::string& folder);
void Close();
void SetJplFile(const std::string& fileName);
void SetTidAcc(double arcsecPerCenturySquared);
double TidAcc();
std::string PlanetName(int body);
void SetTopo(double lon, double lat, double alt);
void SetSidMode(int mode, double t0, double ayanT0);
// The sidereal mode last set through SetSidMode, as the library keeps it (some modes always
// carry the bit of the ecliptic of t0); false when none was set since the library state was
// last closed (the library then uses its default mode 0).
bool SidMode(int& mode, double& t0, double& ayanT0);
double Ayanamsa(double jdEt);
int AyanamsaEx(double jdEt, int flags, double& ayanamsa, std::string& error);
double DeltaT(double jdUt);
double SidTime(double jdUt);                          // hours
double SidTime0(double jdUt, double eps, double nut); // hours
double JulDay(int year, int month, int day, double hour, int gregflag);
void RevJul(double jd, int gregflag, int& year, int& month, int& day, double& hour);
int DayOfWeek(double jd);  // 0 Monday .. 6 Sunday, as the library counts

// House cusps by the library's own methods. cusps gets 13 entries (37 for 'G'), ascmc 10.
int HousesArmc(double armc, double lat, double eps, int hsys, double* cusps, double* ascmc);
int HousesEx(double jdUt, int flags, double lat, double lon, int hsys, double* cusps, double* ascmc);
double HousePos(double armc, double geolat, double eps, int hsys, const double xpin[2], std::string& error);

double DegNorm(double x);
double RadNorm(double x);
double DifDeg2n(double p1, double p2);
void CoTrans(const double xpo[3], double xpn[3], double eps);
void CoTransSp(const double xpo[6], double xpn[6], double eps);
void AzAlt(double jdUt, int calcFlag, const double geopos[3], double atpress, double attemp,
           const double xin[3], double xaz[3]);

std::string Version();

// Library states. The library keeps one state per thread; callers that keep several
// ephemeris contexts name each by a number, its folder, its JPL file name and its tidal
// acceleration of the Moon. SelectContext makes a context the current one: when another
// context (or none) was used last, the state is closed and the context's settings applied
// again. An empty folder is the library's default path.
struct ContextSettings {
  std::string folder;
  std::string jplFile;
  double tidAcc = 0;
};
void SelectContext(int context, const ContextSettings& settings);
// Closes the library state; no context is current afterwards.
void CloseContext();
// The context that was used last, -1 for none.
int CurrentContext();

}  // namespace eph
