/*
 * Gives each ephemeris context a unique handle and its own settings, and sends its calls to a
 * library that has one current context at a time. Calls that depend on library state go through
 * Use() first, so several contexts can take turns without reading each other's files. The house
 * functions go to the separate house routine after the same selection. One shared context is
 * created on demand and kept in a holder until the process ends or it is reset.
 */
#include "calc/Classephe.h"

#include <cmath>

#include "houses/Sweshouses.h"

#include "platform/Ephemeris.h"
#include "platform/Paths.h"

int Qor_Sweph_EphemerisIndex = 1;
bool Qor_Sweph_Log_SwitchedTOVSOP87D = false;

TQorMutex TSwissEphemeris::mutexObj;

namespace {
int createdContexts = 0;  // source of the serials
int nextHandle = 1;       // library-state ids, never reused
}  // namespace

int TSwissEphemeris::CreatedCount() { return createdContexts; }

TSwissEphemeris::TSwissEphemeris() {
  // The lock covers both counters. The mutex is recursive, so a thread that already holds it can
  // still create a context.
  TQorLock lock(&mutexObj);
  // Post-increment makes the serial the number of earlier contexts: the first one gets 0 while
  // CreatedCount() then returns 1.
  SwissEphemerisSerial = createdContexts++;
  handle_ = nextHandle++;
  settings_.folder = host::NormalizeSlashes(kDefaultFolder);
  settings_.jplFile = kDefaultJplFile;
  settings_.tidAcc = kDefaultTidalAcceleration;
  try {
    eph::CloseContext();
  } catch (...) {
  }
}

TSwissEphemeris::~TSwissEphemeris() {
  try {
    // Closes the library state only when it belongs to this context, so destroying one context
    // leaves another's current state open.
    if (eph::CurrentContext() == handle_) eph::CloseContext();
  } catch (...) {
  }
}

void TSwissEphemeris::Use() { eph::SelectContext(handle_, settings_); }

int TSwissEphemeris::swe_calc(double jdEt, int body, int flags, double xx[6], std::string& error) {
  Use();
  return eph::Calc(jdEt, body, flags, xx, error);
}

int TSwissEphemeris::swe_fixstar(std::string& star, double jdEt, int flags, double xx[6],
                                 std::string& error) {
  Use();
  return eph::FixStar(star, jdEt, flags, xx, error);
}

double TSwissEphemeris::swe_deltat(double jdUt) {
  Use();
  return eph::DeltaT(jdUt);
}

void TSwissEphemeris::swe_set_sid_mode(int mode, double t0, double ayanT0) {
  Use();
  eph::SetSidMode(mode, t0, ayanT0);
}

void TSwissEphemeris::swe_set_topo(double lon, double lat, double alt) {
  Use();
  eph::SetTopo(lon, lat, alt);
}

std::string TSwissEphemeris::swe_get_planet_name(int body) {
  Use();
  return eph::PlanetName(body);
}

double TSwissEphemeris::swe_sidtime(double jdUt) {
  Use();
  return eph::SidTime(jdUt);
}

int TSwissEphemeris::swe_houses_armc(double armc, double lat, double eps, int hsys, double* cusps,
                                     double* ascmc) {
  // The house routine keeps the system's own letters away from the library.
  Use();
  return swehouses::swe_houses_armc(armc, lat, eps, hsys, cusps, ascmc);
}

double TSwissEphemeris::swe_house_pos(double armc, double geolat, double eps, int hsys,
                                      const double xpin[2], std::string& error) {
  Use();
  // Zero-filled so that the error comes back as an empty string when the routine writes no
  // message.
  char serr[256] = {0};
  double pos = swehouses::swe_house_pos(armc, geolat, eps, hsys, xpin, serr);
  error = serr;
  return pos;
}

int TSwissEphemeris::swe_houses_armc_144(double armc, double lat, double eps, int hsys, double* cusps,
                                         double* ascmc) {
  Use();
  return swehouses::swe_houses_armc_144(armc, lat, eps, hsys, cusps, ascmc);
}

// Latitude comes before longitude here and in the other house calls, whereas swe_set_topo takes
// longitude first.
int TSwissEphemeris::swe_houses_144(double jdUt, double lat, double lon, int hsys, double* cusps, double* ascmc) {
  Use();
  return swehouses::swe_houses_144(jdUt, lat, lon, hsys, cusps, ascmc);
}

int TSwissEphemeris::swe_houses_ex_144(double jdUt, int flags, double lat, double lon, int hsys, double* cusps,
                                       double* ascmc) {
  Use();
  return swehouses::swe_houses_ex_144(jdUt, flags, lat, lon, hsys, cusps, ascmc);
}

int TSwissEphemeris::swe_houses_armc_vedic(double armc, double lat, double eps, int hsys, double* cusps,
                                           double* ascmc) {
  Use();
  return swehouses::swe_houses_armc_vedic(armc, lat, eps, hsys, cusps, ascmc);
}

int TSwissEphemeris::swe_houses_vedic(double jdUt, double lat, double lon, int hsys, double* cusps, double* ascmc) {
  Use();
  return swehouses::swe_houses_vedic(jdUt, lat, lon, hsys, cusps, ascmc);
}

int TSwissEphemeris::swe_houses_ex_vedic(double jdUt, int flags, double lat, double lon, int hsys, double* cusps,
                                         double* ascmc) {
  Use();
  return swehouses::swe_houses_ex_vedic(jdUt, flags, lat, lon, hsys, cusps, ascmc);
}

double TSwissEphemeris::swe_house_pos_vedic(double armc, double geolat, double eps, int hsys, const double xpin[2],
                                            std::string& error) {
  return swe_house_pos(armc, geolat, eps, hsys, xpin, error);
}

// Pure arithmetic, so no context is selected. The result is the signed shorter way round: 10 and
// 350 give 20, not -340.
double TSwissEphemeris::swe_difdeg2n(double p1, double p2) { return eph::DifDeg2n(p1, p2); }

void TSwissEphemeris::swe_set_ephe_path(const std::string& folder) {
  settings_.folder = host::NormalizeSlashes(folder);
  span_.known = false;
  // The handle stays the same when the folder changes, so the old state is closed first; the Use()
  // that follows then selects the context with the new folder.
  eph::CloseContext();
  Use();
}

bool TSwissEphemeris::CoveredSpan(int body, int flags, double& first, double& last) {
  if (!span_.known || span_.body != body || span_.flags != flags) {
    auto covered = [&](double jd) {
      double xx[6];
      std::string error;
      // The probe day is Universal Time while swe_calc expects Ephemeris Time, hence the added
      // delta T. A negative result means no position.
      return swe_calc(jd + swe_deltat(jd), body, flags, xx, error) >= 0;
    };
    constexpr double kJ2000 = 2451545.0;
    constexpr double kMinute = 1.0 / 1440;
    constexpr double kFarthest = 1e6 * 365.25;
    // From J2000 outwards in steps that double until one leaves the span, then halving the
    // last step down to a minute: the last covered moment on that side.
    auto end = [&](double direction) {
      double inside = kJ2000, step = 100 * 365.25;
      // Worked example with a limit 260 years out: the step of 100 is covered, the next of 200
      // fails at 300. Halving then tries 200 (covered), 250 (covered), 275 (not), 262.5 (not),
      // 256.25 (covered) and so on, so the result lies on the covered side, within a minute of the
      // limit.
      while (covered(inside + direction * step)) {
        inside += direction * step;
        // After n covered steps the distance is 100 * (2^n - 1) years, so the search gives up
        // after 14 of them, at 1,638,300 years, and reports an infinite end with the sign of the
        // direction.
        if (std::fabs(inside - kJ2000) > kFarthest) return direction * HUGE_VAL;
        step *= 2;
      }
      while (step > kMinute) {
        step /= 2;
        if (covered(inside + direction * step)) inside += direction * step;
      }
      return inside;
    };
    span_ = {};
    span_.known = true;
    span_.body = body;
    span_.flags = flags;
    // The search needs a covered starting point; without one at J2000 neither end is looked for,
    // and this negative answer is cached too.
    span_.found = covered(kJ2000);
    if (span_.found) {
      span_.first = end(-1);
      span_.last = end(1);
    }
  }
  first = span_.found ? span_.first : NAN;
  last = span_.found ? span_.last : NAN;
  return span_.found;
}

void TSwissEphemeris::swe_close() {
  if (eph::CurrentContext() == handle_) eph::CloseContext();
}

TSwissepheObjHolder::~TSwissepheObjHolder() {
  try {
    delete ptr;
  } catch (...) {
  }
  ptr = nullptr;
}

namespace {
TSwissepheObjHolder& SharedHolder() {
  static TSwissepheObjHolder holder;
  return holder;
}
}  // namespace

TSwissEphemeris* GetSharedSwissEphemeris() {
  TSwissepheObjHolder& h = SharedHolder();
  if (!h.ptr) h.ptr = new TSwissEphemeris();
  return h.ptr;
}

TSwissEphemeris* NewSwissEphemeris() { return new TSwissEphemeris(); }

void ResetSwissEphemerisForTests() {
  TSwissepheObjHolder& h = SharedHolder();
  // Charts keep the raw pointer they got from GetSharedSwissEphemeris(), so none that uses the
  // shared context may be used after this. Only the serials restart; handles keep counting, so a
  // new context cannot be mistaken for a deleted one.
  delete h.ptr;
  h.ptr = nullptr;
  TQorLock lock(&TSwissEphemeris::mutexObj);
  createdContexts = 0;
}
