// Ephemeris contexts. The library keeps one state per thread, so a context is a handle
// (its serial and its folder): every call made through a context first makes that context
// the library's current one, which re-applies its folder when another context was used last.
#pragma once
#include <mutex>
#include <string>

#include "platform/Ephemeris.h"

class TQorMutex {
 public:
  TQorMutex() = default;
  ~TQorMutex() = default;
  TQorMutex(const TQorMutex&) = delete;
  TQorMutex& operator=(const TQorMutex&) = delete;
  void Lock() { m_.lock(); }
  void Unlock() { m_.unlock(); }

 private:
  std::recursive_mutex m_;
};

// Locks on construction, unlocks on destruction.
class TQorLock {
 public:
  explicit TQorLock(TQorMutex* m) : m_(m) {
    if (m_) m_->Lock();
  }
  ~TQorLock() {
    if (m_) m_->Unlock();
  }
  TQorLock(const TQorLock&) = delete;
  TQorLock& operator=(const TQorLock&) = delete;

 private:
  TQorMutex* m_;
};

class TSwissEphemeris {
 public:
  TSwissEphemeris();
  virtual ~TSwissEphemeris();
  TSwissEphemeris(const TSwissEphemeris&) = delete;
  TSwissEphemeris& operator=(const TSwissEphemeris&) = delete;

  // Count of contexts created in the process before this one.
  int SwissEphemerisSerial = 0;

  // Library operations on this context (the library's arguments and results; errors
  // come back as a negative result with 'error' set).
  int swe_calc(double jdEt, int body, int flags, double xx[6], std::string& error);
  int swe_fixstar(std::string& star, double jdEt, int flags, double xx[6], std::string& error);
  double swe_deltat(double jdUt);
  void swe_set_sid_mode(int mode, double t0, double ayanT0);
  void swe_set_topo(double lon, double lat, double alt);
  std::string swe_get_planet_name(int body);
  double swe_sidtime(double jdUt);  // hours
  int swe_houses_armc(double armc, double lat, double eps, int hsys, double* cusps, double* ascmc);
  double swe_house_pos(double armc, double geolat, double eps, int hsys, const double xpin[2],
                       std::string& error);
  // The 144-cusp and Vedic families of the house routine (houses/Sweshouses.h).
  int swe_houses_armc_144(double armc, double lat, double eps, int hsys, double* cusps, double* ascmc);
  int swe_houses_144(double jdUt, double lat, double lon, int hsys, double* cusps, double* ascmc);
  int swe_houses_ex_144(double jdUt, int flags, double lat, double lon, int hsys, double* cusps, double* ascmc);
  int swe_houses_armc_vedic(double armc, double lat, double eps, int hsys, double* cusps, double* ascmc);
  int swe_houses_vedic(double jdUt, double lat, double lon, int hsys, double* cusps, double* ascmc);
  int swe_houses_ex_vedic(double jdUt, int flags, double lat, double lon, int hsys, double* cusps, double* ascmc);
  double swe_house_pos_vedic(double armc, double geolat, double eps, int hsys, const double xpin[2],
                             std::string& error);
  double swe_difdeg2n(double p1, double p2);
  void swe_set_ephe_path(const std::string& folder);
  void swe_close();

  // The span of Universal Time Julian days around the present (J2000) in which the library
  // gives `body` a position with `flags`: its files as installed in this context's folder and,
  // past them, its analytic ephemeris. Found by asking the library (a few dozen calls, kept for
  // the last body and flags until the folder changes). False, with both ends NaN, when it gives
  // none at J2000; an end the library does not reach within a million years is infinite.
  bool CoveredSpan(int body, int flags, double& first, double& last);

  // The folder this context reads its files from, the JPL file it names and the tidal
  // acceleration of the Moon it computes with (arcseconds per century squared).
  const std::string& EphePath() const { return settings_.folder; }
  const std::string& JplFileName() const { return settings_.jplFile; }
  double TidalAcceleration() const { return settings_.tidAcc; }
  static constexpr const char* kDefaultFolder = "\\sweph\\ephe\\";
  static constexpr const char* kDefaultJplFile = "de406.eph";
  static constexpr double kDefaultTidalAcceleration = -25.7376;

  static TQorMutex mutexObj;
  // Number of contexts created so far in the process.
  static int CreatedCount();

 private:
  void Use();
  eph::ContextSettings settings_;
  struct {
    bool known = false;
    int body = 0, flags = 0;
    bool found = false;
    double first = 0, last = 0;
  } span_;
  int handle_;  // unique per object, also after the serial counter is reset
};

// Holds the shared context; frees it on destruction.
class TSwissepheObjHolder {
 public:
  TSwissepheObjHolder() = default;
  ~TSwissepheObjHolder();
  TSwissepheObjHolder(const TSwissepheObjHolder&) = delete;
  TSwissepheObjHolder& operator=(const TSwissepheObjHolder&) = delete;
  TSwissEphemeris* ptr = nullptr;
};

// The shared context, created on the first call (and again after it was released).
TSwissEphemeris* GetSharedSwissEphemeris();
// A new context; the caller owns it.
TSwissEphemeris* NewSwissEphemeris();
// Deletes the shared context and resets the serial counter (tests only).
void ResetSwissEphemerisForTests();

// Ephemeris source of position calls: 0 JPL file, 2 analytic (Moshier), other: ephemeris files.
extern int Qor_Sweph_EphemerisIndex;
extern bool Qor_Sweph_Log_SwitchedTOVSOP87D;
