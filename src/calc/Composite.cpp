/*
 * Builds one composite chart from a chain of member charts and writes it into a target chart.
 * MainComputeComposite brings the member list up to date and picks one of three computations by
 * the head's chart type. Two of them run each member through the target, copy out its values,
 * combine them as circular midpoints or sums and end in Finish; the third averages times and
 * places and computes one ordinary chart. Because the target doubles as scratch space, settings
 * that must outlast the member passes are kept in a TCompositeRun. Head and members are borrowed
 * pointers, not deleted here.
 */
#include "calc/Composite.h"

#include <exception>
#include <map>
#include <optional>
#include <string>

#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Chartinf.h"
#include "core/Displog.h"
#include "core/UIStrings.h"
#include "platform/Messages.h"

namespace {

constexpr int kObjects = kObjCount;

std::string WhatOf(const std::exception* e) { return e ? e->what() : "unknown failure"; }

// Logs a failure with its message on a second line and shows it in a box.
void ReportShown(const std::string& line, const std::string& caption, const std::exception* e) {
  utl_AddErrLogLine(line);
  utl_AddErrLogLine(WhatOf(e));
  host::ShowMessage(caption, WhatOf(e));
}

// The range 23 to 50 contains the signs (27 to 38) and the house cusps (39 to 50). ComputeKontakt
// averages right ascensions for these objects instead of rotating them from longitude.
bool IsCuspOrMinorObject(int o) { return o >= 23 && o <= 50; }
bool IsSignObject(int o) { return o >= 27 && o <= 38; }

}  // namespace

// What one member contributes: its positions in its composite plane and its frame.
struct TCompositeMemberValues {
  // Zero is a valid longitude, so absence has to be marked by -1; readers test for >= 0.
  double lon[kObjects];  // plane longitude, -1 without a position
  double lat[kObjects];
  double ra[kObjects];  // -1 without one
  double decl[kObjects];
  double ramc = 0, mc = 0, obliquity = 0, nutation = 0, latitude = 0;
};

TComposite::TComposite() { FCompositeMembers.reserve(4); }

TComposite::TComposite(TChartObjects* target) : TComposite() { SetChartObjects(target); }

TComposite::~TComposite() {
  FHeadChartInfo = nullptr;
  FTargetChart = nullptr;
  FCurrentMember = nullptr;
  ClearChartInfoList();
}

// Drops the old head and member list before taking the new target. A target without a chart input
// leaves the head null and the list empty. Calling it with the current target is allowed and picks
// up that target's new input.
void TComposite::SetChartObjects(TChartObjects* target) {
  if (FTargetChart) {
    ClearChartInfoList();
    FHeadChartInfo = nullptr;
    FTargetChart = nullptr;
  }
  FCurrentMember = nullptr;
  FTargetChart = target;
  if (target && target->getChartInfo()) {
    FHeadChartInfo = target->getChartInfo();
    SetChartInfoList();
  }
}

// The head only leads the chain and is not a member itself: collecting starts at its successor.
// Fewer than two members brings up a message but does not stop the computation.
void TComposite::SetChartInfoList() {
  ClearChartInfoList();
  if (FHeadChartInfo)
    for (TChartInfo* m = FHeadChartInfo->getNextChartInfo(); m; m = m->getNextChartInfo())
      FCompositeMembers.push_back(m);
  FMemberCount = static_cast<int>(FCompositeMembers.size());
  if (FMemberCount < 2) host::ShowMessage(GetUIString(2010), GetUIString(2004));
}

void TComposite::ClearChartInfoList() {
  FCompositeMembers.clear();
  FMemberCount = 0;
}

// Rebuilds only when the chain differs in content or order, so the message about too few members
// is not repeated on each recomputation. The head must not be null.
void TComposite::SyncMembers() {
  std::vector<TChartInfo*> chain;
  for (TChartInfo* m = FHeadChartInfo->getNextChartInfo(); m; m = m->getNextChartInfo()) chain.push_back(m);
  if (chain != FCompositeMembers) SetChartInfoList();
}

void TComposite::SetEclipticComposite(bool v) {
  EclipticComposite = v;
  if (FTargetChart && FTargetChart->getChartInfo()) {
    MainComputeComposite();
    FTargetChart->InvalidateAllGraphs();
  }
}

void TComposite::SetAxesByRHandComposite(bool v) {
  AxesByRHandComposite = v;
  if (FTargetChart && FTargetChart->getChartInfo()) MainComputeComposite();
}

// Averages angles along the circle, returning -1 for null or empty input. Offsets are measured
// forward from the start of the arc: with 350 first and then 10, the offset is 20, half of it is
// 10, and 350 + 10 gives 0, where a plain mean would give 180. The loop skips index 0, so it
// relies on FindBeginArc leaving the starting value there. The array is not const, hence callers
// pass scratch copies.
double TComposite::Kontakt_z_N_Planet(double* values, int n) {
  if (!values || n <= 0) return -1;
  const double first = FindBeginArc(values, n);
  double sum = 0;
  for (int k = 1; k < n; ++k) sum += Mod360(values[k] - first);
  return Mod360(first + sum / n);
}

void TComposite::MainComputeComposite() {
  TChartObjects* t = FTargetChart;
  if (!t) return;
  // The target was given another composite input since: that one is the head now.
  TChartInfo* input = t->getChartInfo();
  // Any other kind of input leaves the target untouched.
  if (!input || input->GetGeneralChartType() != gctComposite) return;
  if (input != FHeadChartInfo) SetChartObjects(t);
  TChartInfo* head = FHeadChartInfo;
  SyncMembers();

  // Puts all members at the head's place by overwriting their own coordinates, which must happen
  // before any member is computed.
  if (head->GetIsSubTypeForPlace())
    for (TChartInfo* m : FCompositeMembers) {
      m->SetLongitude(head->GetLongitude());
      m->SetLatitude(head->GetLatitude());
    }
  // The mode decides where the axes come from: 0 uses the midpoint of the members' RAMC, 1 derives
  // the RAMC from the midpoint of their MC longitudes, and 2 takes the cusps as midpoints of the
  // members' cusps.
  switch (head->GetChartType()) {
    case ctContactComposite:
      FKontaktMode = 0;
      AxesByRHandComposite = true;
      break;
    case ctContactHandApprox:
      FKontaktMode = 1;
      AxesByRHandComposite = true;
      break;
    case ctContactTownleyAxes:
      FKontaktMode = 2;
      AxesByRHandComposite = false;
      break;
    default:
      break;
  }

  // The head's own changes made here (its latitude, the midpoint chart's moment and place)
  // request nothing: it is deferred while the composite is computed, then as it was.
  const bool savedRefresh = head->GetRefreshLater();
  const int savedCount = head->getRecChangedForRecompute();
  head->MarkRefreshLater(true);
  // A failure is logged, and shown when there is a caption.
  auto run = [&](void (TComposite::*compute)(), const std::string& line, const char* caption) {
    try {
      (this->*compute)();
    } catch (const std::exception& e) {
      if (caption) ReportShown(line, caption, &e);
      else utl_AddErrLogLine(line);
    } catch (...) {
      if (caption) ReportShown(line, caption, nullptr);
      else utl_AddErrLogLine(line);
    }
    // Reached after a failure too, since both handlers swallow the exception. That also lets
    // control go on to the lines that restore the head's refresh state.
    t->KeepACopy();
  };
  switch (head->GetChartType()) {
    case ctContactComposite:
    case ctContactHandApprox:
    case ctContactTownleyAxes:
      run(&TComposite::ComputeKontakt,
          "'ComputeKontakt()' in 'TComposite::MainComputeComposite()' --> failed (msg showed) !",
          "Unexpected error in TComposite::ComputeKontakt()");
      break;
    case ctAdditiveComposite:
      run(&TComposite::ComputeCompositeAdditive,
          "'ComputeCompositeAdditive()' in 'TComposite::MainComputeComposite()' --> failed!", nullptr);
      break;
    case ctRelationalDavison:
      run(&TComposite::ComputeCyklKontakt,
          "'ComputeCyklKontakt()' in 'TComposite::MainComputeComposite()' --> failed! [msg showed]",
          "Unexpected error in TComposite::ComputeCyklKontakt()");
      break;
    default:
      break;
  }
  FCurrentMember = nullptr;
  head->MarkRefreshLater(savedRefresh);
  head->setRecChangedForRecompute(savedCount);
}

// Leaves an empty chart when there are no members: -1 marks missing longitudes, right ascensions
// and cusps. Cusps are numbered from 1 to 12.
void TComposite::ClearTarget() {
  TChartObjects* t = FTargetChart;
  for (int o = 0; o < kObjects; ++o) {
    t->FObjLongitude[o] = -1;
    t->FObjLatitude[o] = 0;
    t->FObjRightAsc[o] = -1;
    t->FObjDeclin[o] = 0;
    t->FObjSpeed[o] = 1.0;
    t->FPosValid[o] = false;
  }
  for (int h = 1; h <= 12; ++h) t->FCusps[h] = t->FCuspRightAsc[h] = -1;
  t->FEphemFailures.clear();
  t->FDateBeyondEphemeris.reset();
  ++t->FChangeCounter;
  t->ComputeCoordinates(FHeadChartInfo, t->FPlaneType);
}

// Computes one member inside the target chart and copies the results into v, because the next
// member overwrites them. The head's latitude and the member's plane are borrowed for this and put
// back before the values are read.
void TComposite::TakeMember(TChartInfo* member, TCompositeMemberValues& v,
                            std::map<int, std::string>& failures) {
  TChartObjects* t = FTargetChart;
  TChartInfo* head = FHeadChartInfo;
  FCurrentMember = member;
  member->SetJulian();
  // The computation writes its plane into the input it is given; the member keeps its own.
  const int memberPlane = member->ComputPart.PlaneType;
  t->ComputeChart(member, member->GetChartJD(), member->GetLongitude(), member->GetLatitude(),
                  member->getGeodeticLongitude(), true, true);
  // emplace keeps the first text for an object, so when two members fail on the same one, the
  // earlier member's message stays.
  for (const auto& f : t->GetEphemFailures()) failures.emplace(f.Object, f.Text);

  const TChartObjects::TPlaneType plane = member->ComputPart.CompositePlaneType;
  // One member with a nonzero composite plane is enough to switch this off, even if
  // SetEclipticComposite had just turned it on.
  if (plane != 0) EclipticComposite = false;
  const double headLatitude = head->GetLatitude();
  // The head stands in at the member's latitude while the plane and harmonic are computed.
  head->SetLatitude(member->GetLatitude());
  ++t->FChangeCounter;  // in the member's plane whatever the chart showed last
  t->ComputePlane(member, plane);
  if (FThroughHarmonic && t->getHarmonicChart()) t->ComputeHarmonic();
  head->SetLatitude(headLatitude);
  member->ComputPart.PlaneType = memberPlane;

  v.ramc = t->GetRAMC();
  v.mc = t->FObjLongitude[22];
  v.obliquity = t->FObliquity;
  v.nutation = t->FNutation;
  v.latitude = member->GetLatitude();
  const int centre = t->GetCenterBody();
  for (int o = 0; o < kObjects; ++o) {
    const bool has = t->FObjLongitude[o] >= 0 && t->FObjLongValue[o] >= 0;
    v.lon[o] = has ? t->FObjLongValue[o] : -1;
    v.lat[o] = t->FObjLatValue[o];
    v.ra[o] = t->FObjRightAsc[o];
    v.decl[o] = t->FObjDeclin[o];
    // When the chart is centred on object 0 or 1, that object gets no position, and through the -1
    // it is missing from the composite as well.
    if (o == centre && (centre == 0 || centre == 1)) v.lon[o] = v.ra[o] = -1;
    t->FObjSpeed[o] = 1.0;
  }
}

// ---- Midpoint and additive composites ----

// What the members give, taken with the composite's dwadasamsa switched off and its harmonic
// not yet applied; Finish gives the switch back and applies the plane.
struct TCompositeRun {
  bool dwada = false;
  unsigned char plane = 0;
  std::vector<TCompositeMemberValues> members;
  std::map<int, std::string> failures;
  std::optional<TChartObjects::TEphemCoverage> dateBeyondEphemeris;  // the first member's
};

// Returns false after clearing the target when there are no members; callers must then stop, as
// there is nothing to divide by or finish. The switch and plane are saved before the first member
// pass changes the target.
bool TComposite::TakeMembers(TCompositeRun& run) {
  TChartObjects* t = FTargetChart;
  if (FMemberCount == 0) {
    ClearTarget();
    return false;
  }
  run.members.resize(FMemberCount);
  run.dwada = t->FDwadaChart;
  run.plane = t->FPlaneType;
  t->FDwadaChart = false;
  t->FCompositeHarmonicApplied = false;
  for (int k = 0; k < FMemberCount; ++k) {
    TakeMember(FCompositeMembers[k], run.members[k], run.failures);
    // Keeps the first value found, which may come from a later member if the earlier ones have
    // none.
    if (!run.dateBeyondEphemeris) run.dateBeyondEphemeris = t->GetDateBeyondEphemeris();
  }
  return true;
}

void TComposite::ComputeKontakt() {
  TChartObjects* t = FTargetChart;
  TChartInfo* head = FHeadChartInfo;
  const int n = FMemberCount;
  TCompositeRun run;
  std::vector<double> work;
  try {
    // Allocated before the target is touched, so running out of memory leaves the previous chart
    // in place.
    run.members.resize(n);
    work.resize(n);
  } catch (const std::exception& e) {
    ReportShown("TComposite::ComputeKontakt() --> allocating memory for temp arrays failed! [msg showed]",
                "Unexpected error during allocating arrays in TComposite::ComputeKontakt()", &e);
    return;
  }
  if (!TakeMembers(run)) return;
  const std::vector<TCompositeMemberValues>& m = run.members;
  double latitudeSum = 0, obliquitySum = 0, nutationSum = 0;
  for (const TCompositeMemberValues& v : m) {
    latitudeSum += v.latitude;
    obliquitySum += v.obliquity;
    nutationSum += v.nutation;
  }

  // A member without a position for an object gives the composite none.
  auto midpoint = [&](double (TCompositeMemberValues::*one)[kObjects], int o) {
    for (int k = 0; k < n; ++k) work[k] = (m[k].*one)[o];
    return Kontakt_z_N_Planet(work.data(), n);
  };
  for (int o = 0; o < kObjects; ++o) {
    bool has = true;
    double lat = 0, decl = 0;
    bool hasRa = true;
    for (int k = 0; k < n; ++k) {
      has = has && m[k].lon[o] >= 0;
      hasRa = hasRa && m[k].ra[o] >= 0;
      lat += m[k].lat[o];
      decl += m[k].decl[o];
    }
    t->FPosValid[o] = has;
    if (!has) {
      t->FObjLongitude[o] = t->FObjRightAsc[o] = -1;
      t->FObjLatitude[o] = t->FObjDeclin[o] = 0;
      continue;
    }
    t->FObjLatitude[o] = lat / n;
    t->FObjLongitude[o] = midpoint(&TCompositeMemberValues::lon, o);
    // Stays -1 for objects 23 to 50 unless all members have a right ascension; the other objects
    // get theirs from the rotation further down.
    t->FObjRightAsc[o] = -1;
    t->FObjDeclin[o] = 0;
    if (IsCuspOrMinorObject(o) && hasRa) {
      t->FObjRightAsc[o] = midpoint(&TCompositeMemberValues::ra, o);
      t->FObjDeclin[o] = decl / n;
    }
  }
  for (int k = 0; k < n; ++k) work[k] = m[k].ramc;
  t->SetRAMC(Kontakt_z_N_Planet(work.data(), n));
  head->SetLatitude(latitudeSum / n);
  // Must be set before the rotations below, which receive no obliquity as an argument.
  t->FObliquity = obliquitySum / n;
  t->FNutation = nutationSum / n;
  for (int o = 0; o < kObjects; ++o)
    if (!IsCuspOrMinorObject(o) && t->FPosValid[o])
      t->RotateToEquator(t->FObjLongitude[o], t->FObjLatitude[o], t->FObjRightAsc[o], t->FObjDeclin[o]);
  if (FKontaktMode == 1) {
    for (int k = 0; k < n; ++k) work[k] = m[k].mc;
    double ra = 0, decl = 0;
    // The RAMC is the right ascension of the MC, a point on the ecliptic, hence latitude 0. This
    // replaces the RAMC set above and has to precede ComputeHouses.
    t->RotateToEquator(Kontakt_z_N_Planet(work.data(), n), 0, ra, decl);
    t->SetRAMC(ra);
  }

  // The member passes may have left another plane in the target.
  t->SetInternalPlaneType(run.plane);
  if (!FThroughHarmonic) {
    t->ComputeHouses(head, t->GetHouseSystem(), 0, 0, head->GetLatitude(), 1, 0);
    if (AxesByRHandComposite && CalculateCompositeAxes) {
      // Pairs an axis object with the cusp it copies, for example object 22 with cusp 10, so axes
      // and houses agree.
      static const int kAxisCusp[][2] = {{22, 10}, {20, 4}, {19, 1}, {21, 7}};
      for (const auto& ac : kAxisCusp) {
        t->FObjLongitude[ac[0]] = t->FCusps[ac[1]];
        t->FObjRightAsc[ac[0]] = t->FCuspRightAsc[ac[1]];
      }
    }
  }
  // Townley axes, and through the harmonic (no houses at the composite RAMC): the cusps are
  // the midpoints of the members' cusps.
  if (!AxesByRHandComposite || FThroughHarmonic)
    for (int h = 1; h <= 12; ++h) {
      // Objects 39 to 50 carry cusps 1 to 12, so h = 1 reads object 39. For Townley axes this
      // replaces the cusps ComputeHouses has just written.
      t->FCusps[h] = t->FObjLongitude[38 + h];
      t->FCuspRightAsc[h] = t->FObjRightAsc[38 + h];
    }
  Finish(run);
}

// Adds longitudes around the circle but averages latitudes: 200 and 250 make 450, stored as 90.
// Houses come from the summed RAMC at the mean latitude.
void TComposite::ComputeCompositeAdditive() {
  TChartObjects* t = FTargetChart;
  TChartInfo* head = FHeadChartInfo;
  const int n = FMemberCount;
  TCompositeRun run;
  if (!TakeMembers(run)) return;
  const std::vector<TCompositeMemberValues>& m = run.members;
  double latitudeSum = 0, ramcSum = 0;
  for (const TCompositeMemberValues& v : m) {
    latitudeSum += v.latitude;
    ramcSum += v.ramc;
  }
  for (int o = 0; o < kObjects; ++o) {
    bool has = true;
    double lon = 0, lat = 0;
    for (int k = 0; k < n; ++k) {
      has = has && m[k].lon[o] >= 0;
      // A missing member adds its -1 here, which does no harm because the sum is discarded once
      // has is false.
      lon += m[k].lon[o];
      lat += m[k].lat[o];
    }
    t->FPosValid[o] = has;
    t->FObjRightAsc[o] = -1;
    t->FObjDeclin[o] = 0;
    if (!has) {
      t->FObjLongitude[o] = -1;
      t->FObjLatitude[o] = 0;
    } else if (IsSignObject(o)) {  // a sign stays where it begins
      // Summing would move the signs, so they are fixed by number: object 27 gives 0 and object 30
      // gives 90.
      t->FObjLongitude[o] = Mod360((o - 27) * 30.0);
      t->FObjLatitude[o] = 0;
    } else {
      t->FObjLongitude[o] = Mod360(lon);
      t->FObjLatitude[o] = lat / n;
    }
  }
  t->SetRAMC(Mod360(ramcSum));
  head->SetLatitude(latitudeSum / n);
  t->SetInternalPlaneType(run.plane);
  t->ComputeHouses(head, t->GetHouseSystem(), 0, 0, head->GetLatitude(), 1, 0);
  for (int o = 0; o < kObjects; ++o)
    if (t->FPosValid[o])
      t->RotateToEquator(t->FObjLongitude[o], t->FObjLatitude[o], t->FObjRightAsc[o], t->FObjDeclin[o]);
  Finish(run);
}

// Last step of the midpoint and additive composites. It replaces the target's failure list, which
// a member pass filled, with the one gathered over all members, then restores the dwadasamsa
// switch before ComputeCoordinates applies the plane.
void TComposite::Finish(const TCompositeRun& run) {
  TChartObjects* t = FTargetChart;
  t->FEphemFailures.clear();
  for (const auto& [object, text] : run.failures) t->FEphemFailures.push_back({object, text});
  t->FDateBeyondEphemeris = run.dateBeyondEphemeris;
  t->PlanetyWSektorach();  // by the final right ascensions of objects and cusps
  t->FDwadaChart = run.dwada;
  // Set only now, because the harmonic already went into each member's values in TakeMember.
  if (t->getHarmonicChart() && FThroughHarmonic) t->FCompositeHarmonicApplied = true;
  ++t->FChangeCounter;
  t->ComputeCoordinates(FHeadChartInfo, run.plane);
}

// ---- Time and place midpoint chart ----

void TComposite::ComputeCyklKontakt() {
  TChartObjects* t = FTargetChart;
  TChartInfo* head = FHeadChartInfo;
  const int n = FMemberCount;
  t->FCompositeHarmonicApplied = false;
  if (n == 0) {
    ClearTarget();
    return;
  }
  double jdSum = 0, latitudeSum = 0;
  std::vector<double> longitudes;
  for (TChartInfo* m : FCompositeMembers) {
    // Has to come before GetChartJD, so that the sum uses the member's current date.
    m->SetJulian();
    jdSum += m->GetChartJD();
    latitudeSum += m->GetLatitude();
    longitudes.push_back(m->GetLongitude());
  }
  head->SetTownName("_Kontakt miejsc_");
  head->SetLatitude(latitudeSum / n);
  double lon = Kontakt_z_N_Planet(longitudes.data(), n);
  // Brings the 0 to 360 result back to signed degrees: 200 becomes -160.
  if (lon > 180) lon -= 360;
  head->SetLongitude(lon);
  // The averaged moment needs no zone or summer time offset, so both are zeroed before the Julian
  // day is set.
  head->SetTimeZone(0);
  head->SetSummerTime(0);
  head->SetChartJD(jdSum / n);
  // Positions are not averaged here: the head is computed like any single chart, for the mean
  // moment and place.
  t->ComputeChart(head, head->GetChartJD(), head->GetLongitude(), head->GetLatitude(), head->getGeodeticLongitude(),
                  true, true);
}
