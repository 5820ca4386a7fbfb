// Composite charts: midpoint composites with their three kinds of axes, additive composites
// and the time and place midpoint chart, against positions and houses of the ephemeris library.
#include <swephexp.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "CalcFixture.h"
#include "calc/Composite.h"
#include "core/Astserv.h"

using namespace calctest;

namespace {

double AngDiff(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

double Norm(double x) { return swe_degnorm(x); }

bool Shown(const testing_support::MessageCapture& msgs, const std::string& text) {
  for (const auto& m : msgs.messages())
    if (m.second == text) return true;
  return false;
}

// The midpoint of the shorter arc between two longitudes, by the library's arc difference.
double ShortMid(double a, double b) { return Norm(a + swe_difdeg2n(b, a) / 2); }

// A member input: a moment in UT and a place.
struct MemberMoment {
  int y, mo, d, h, mi;
  double lon, lat;
};

const MemberMoment kAnna{1990, 6, 15, 13, 30, 21.0, 52.25};
const MemberMoment kBen{1978, 11, 3, 4, 10, -74.0, 40.7};

struct Composite {
  std::unique_ptr<TChartInfo> head;
  std::vector<TChartInfo*> members;
  std::unique_ptr<TChartObjects> chart;
};

// The library's view of one member: ecliptic longitudes, houses and frame.
constexpr double kFrame = 1e-4;  // the frame's own sidereal time is the library's to 0.3"
struct LibChart {
  double jd;
  double lon[99];
  double ra[99];
  double cusps[13], ascmc[10];
  double ramc, obliquity;
};

const int kBodies[][2] = {{1, SE_SUN},     {2, SE_MOON},    {3, SE_MERCURY}, {4, SE_VENUS},
                          {5, SE_MARS},    {6, SE_JUPITER}, {7, SE_SATURN},  {8, SE_URANUS},
                          {9, SE_NEPTUNE}, {10, SE_PLUTO},  {13, SE_MEAN_NODE}, {15, SE_TRUE_NODE}};

LibChart Library(double jd, double lon, double lat) {
  LibChart l{};
  l.jd = jd;
  char err[256];
  double xx[6];
  for (const auto& b : kBodies) {
    EXPECT_GE(swe_calc_ut(jd, b[1], SEFLG_SWIEPH | SEFLG_SPEED, xx, err), 0) << err;
    l.lon[b[0]] = xx[0];
    EXPECT_GE(swe_calc_ut(jd, b[1], SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_EQUATORIAL, xx, err), 0) << err;
    l.ra[b[0]] = xx[0];
  }
  swe_calc_ut(jd, SE_ECL_NUT, 0, xx, err);
  l.obliquity = xx[0];
  // The house frame runs on the mean sidereal time (the library's, without nutation).
  l.ramc = Norm(swe_sidtime0(jd, l.obliquity, 0) * 15 + lon);
  swe_houses_armc(l.ramc, lat, l.obliquity, 'U', l.cusps, l.ascmc);
  return l;
}

LibChart Library(const TChartInfo& m) { return Library(m.GetChartJD(), m.GetLongitude(), m.GetLatitude()); }

class CompositeTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    swe_set_ephe_path(const_cast<char*>(ORVANA_EPHE_DIR));
  }
  void TearDown() override {
    swe_close();
    CalcTest::TearDown();
  }

  // A composite head of the kind with its members in order, cast for the members' own places;
  // `before` adjusts head and chart before the first computation.
  static Composite MakeComposite(TChartType kind, std::initializer_list<MemberMoment> moments,
                          const std::function<void(TChartInfo&)>& before = nullptr) {
    Composite c;
    c.head = std::make_unique<TChartInfo>(nullptr);
    c.head->SetRefreshLater(true);
    c.head->SetChartType(kind);
    c.head->SetIsSubTypeForPlace(false);
    std::vector<std::unique_ptr<TChartInfo>> made;
    for (const MemberMoment& s : moments) made.push_back(MakeInput(s.y, s.mo, s.d, s.h, s.mi, 0, s.lon, s.lat));
    for (auto it = made.rbegin(); it != made.rend(); ++it) c.head->InsertChartInfoIntoChain(it->release());
    for (TChartInfo* m = c.head->getNextChartInfo(); m; m = m->getNextChartInfo()) c.members.push_back(m);
    if (before) before(*c.head);
    c.chart = std::make_unique<TChartObjects>(nullptr, c.head.get(), false);
    return c;
  }
};

}  // namespace

TEST(CompositeMidpoint, CircularMidpointOfLongitudes) {
  struct Case {
    std::vector<double> in;
    double out;
  };
  const Case cases[] = {
      {{350, 10}, 0},       {{10, 350}, 0},      {{0, 180}, 90},         {{180, 0}, 90},
      {{10, 20, 300}, 350}, {{300, 20, 10}, 350}, {{42.5}, 42.5},        {{100, 100, 100}, 100},
      {{359.5, 0.5}, 0},    {{-170, 170}, 180},   {{10, 20}, 15},        {{0, 90, 180, 270}, 135},
  };
  for (const Case& c : cases) {
    std::vector<double> v = c.in;
    EXPECT_NEAR(TComposite::Kontakt_z_N_Planet(v.data(), static_cast<int>(v.size())), c.out, 1e-12)
        << ::testing::PrintToString(c.in);
  }
  EXPECT_EQ(TComposite::Kontakt_z_N_Planet(nullptr, 0), -1);
}

// Type 6: every position the midpoint of the members', the RAMC the midpoint of theirs, the
// houses those of the midpoint RAMC at the mean latitude, and the axes from those houses.
TEST_F(CompositeTest, MidpointCompositeOfTwoCharts) {
  Composite c = MakeComposite(ctContactComposite, {kAnna, kBen});
  ASSERT_EQ(c.members.size(), 2u);
  const LibChart a = Library(*c.members[0]), b = Library(*c.members[1]);
  const TChartObjects& ch = *c.chart;
  for (const auto& body : kBodies) {
    const int o = body[0];
    EXPECT_LT(AngDiff(ch.getObjLongitude(o), ShortMid(a.lon[o], b.lon[o])), 1e-6) << o;
    EXPECT_TRUE(ch.GetPosValid(o)) << o;
    EXPECT_EQ(ch.getObjSpeed(o), 1.0) << o;
  }
  const double ramc = ShortMid(a.ramc, b.ramc);
  EXPECT_LT(AngDiff(c.chart->GetRAMC(), ramc), kFrame);
  const double lat = (kAnna.lat + kBen.lat) / 2, eps = (a.obliquity + b.obliquity) / 2;
  EXPECT_DOUBLE_EQ(c.head->GetLatitude(), lat);
  EXPECT_NEAR(ch.getObliquity(), eps, 1e-12);
  double cusps[13], ascmc[10];
  swe_houses_armc(ramc, lat, eps, 'U', cusps, ascmc);
  for (int h = 1; h <= 12; ++h) EXPECT_LT(AngDiff(ch.GetCuspLongitude(h), cusps[h]), kFrame) << h;
  EXPECT_LT(AngDiff(ch.getObjLongitude(19), cusps[1]), kFrame);
  EXPECT_LT(AngDiff(ch.getObjLongitude(22), cusps[10]), kFrame);
  EXPECT_LT(AngDiff(ch.getObjLongitude(21), cusps[7]), kFrame);
  // The cusp objects keep the members' midpoint cusps.
  EXPECT_LT(AngDiff(ch.getObjLongitude(39), ShortMid(a.cusps[1], b.cusps[1])), kFrame);
  // The plane values of the chart's own plane (the ecliptic) follow.
  EXPECT_EQ(c.chart->getPlaneType(), 0);
  EXPECT_LT(AngDiff(ch.getObjLongValue(1), ch.getObjLongitude(1)), 1e-12);
  // Right ascensions from the composite positions at the mean obliquity.
  double x[3] = {ch.getObjLongitude(1), ch.getObjLatitude(1), 1}, e[3];
  swe_cotrans(x, e, -eps);
  EXPECT_LT(AngDiff(ch.getObjRightAsc(1), e[0]), 1e-9);
}

TEST_F(CompositeTest, AxesAreMidpointsWithoutCompositeAxes) {
  Composite c = MakeComposite(ctContactComposite, {kAnna, kBen}, [](TChartInfo& h) { h.UseCompositeAxes = false; });
  const LibChart a = Library(*c.members[0]), b = Library(*c.members[1]);
  EXPECT_FALSE(c.chart->getCalcComposite()->CalculateCompositeAxes);
  EXPECT_LT(AngDiff(c.chart->getObjLongitude(19), ShortMid(a.ascmc[0], b.ascmc[0])), kFrame);
  EXPECT_LT(AngDiff(c.chart->getObjLongitude(22), ShortMid(a.ascmc[1], b.ascmc[1])), kFrame);
}

// Type 7: the RAMC is the right ascension of the midpoint of the members' MCs.
TEST_F(CompositeTest, HandApproximationTakesTheRamcOfTheMidpointMC) {
  Composite c = MakeComposite(ctContactHandApprox, {kAnna, kBen});
  const LibChart a = Library(*c.members[0]), b = Library(*c.members[1]);
  const double eps = (a.obliquity + b.obliquity) / 2;
  double x[3] = {ShortMid(a.ascmc[1], b.ascmc[1]), 0, 1}, e[3];
  swe_cotrans(x, e, -eps);
  EXPECT_LT(AngDiff(c.chart->GetRAMC(), e[0]), kFrame);
  EXPECT_GT(AngDiff(c.chart->GetRAMC(), ShortMid(a.ramc, b.ramc)), 1e-3);  // not the type-6 RAMC
  EXPECT_EQ(c.chart->getCalcComposite()->GetKontaktMode(), 1);
  double cusps[13], ascmc[10];
  swe_houses_armc(e[0], c.head->GetLatitude(), eps, 'U', cusps, ascmc);
  EXPECT_LT(AngDiff(c.chart->GetCuspLongitude(10), cusps[10]), kFrame);
}

// Type 21: the cusps are the midpoints of the members' cusps, the axes those of their axes.
TEST_F(CompositeTest, TownleyAxesTakeTheMembersCusps) {
  Composite c = MakeComposite(ctContactTownleyAxes, {kAnna, kBen});
  const LibChart a = Library(*c.members[0]), b = Library(*c.members[1]);
  for (int h = 1; h <= 12; ++h)
    EXPECT_LT(AngDiff(c.chart->GetCuspLongitude(h), ShortMid(a.cusps[h], b.cusps[h])), kFrame) << h;
  EXPECT_LT(AngDiff(c.chart->getObjLongitude(19), ShortMid(a.ascmc[0], b.ascmc[0])), kFrame);
  EXPECT_LT(AngDiff(c.chart->getObjLongitude(22), ShortMid(a.ascmc[1], b.ascmc[1])), kFrame);
  EXPECT_FALSE(c.chart->getCalcComposite()->GetAxesByRHandComposite());
}

// The time and place midpoint chart is an ordinary chart of the mean moment at the midpoint
// place.
TEST_F(CompositeTest, TimeAndPlaceMidpointChart) {
  Composite c = MakeComposite(ctRelationalDavison, {kAnna, kBen});
  const double jd = (c.members[0]->GetChartJD() + c.members[1]->GetChartJD()) / 2;
  const double lon = (kAnna.lon + kBen.lon) / 2, lat = (kAnna.lat + kBen.lat) / 2;
  EXPECT_NEAR(c.head->GetChartJD(), jd, 1e-9);
  EXPECT_NEAR(c.head->GetLongitude(), lon, 1e-12);
  EXPECT_NEAR(c.head->GetLatitude(), lat, 1e-12);
  EXPECT_EQ(c.head->GetTownName(), "_Kontakt miejsc_");
  EXPECT_EQ(c.head->GetTimeZone(), 0);
  const LibChart l = Library(jd, lon, lat);
  for (const auto& body : kBodies) EXPECT_LT(AngDiff(c.chart->getObjLongitude(body[0]), l.lon[body[0]]), 1e-6) << body[0];
  for (int h = 1; h <= 12; ++h) EXPECT_LT(AngDiff(c.chart->GetCuspLongitude(h), l.cusps[h]), kFrame) << h;
  EXPECT_LT(AngDiff(c.chart->getObjLongitude(19), l.ascmc[0]), kFrame);

  // Only a longitude above 180 is taken back by 360.
  const double cases[][3] = {{170, -170, 180}, {10, 20, 15}, {170, 160, 165}, {-10, -20, -15}};
  for (const auto& k : cases) {
    Composite d = MakeComposite(ctRelationalDavison, {{1990, 1, 1, 0, 0, k[0], 10}, {1990, 1, 2, 0, 0, k[1], 20}});
    EXPECT_NEAR(d.head->GetLongitude(), k[2], 1e-12) << k[0] << " " << k[1];
    EXPECT_NEAR(d.head->GetLatitude(), 15, 1e-12);
  }
}

TEST_F(CompositeTest, AdditiveCompositeSumsTheMembers) {
  Composite c = MakeComposite(ctAdditiveComposite, {kAnna, kBen});
  const LibChart a = Library(*c.members[0]), b = Library(*c.members[1]);
  for (const auto& body : kBodies)
    EXPECT_LT(AngDiff(c.chart->getObjLongitude(body[0]), Norm(a.lon[body[0]] + b.lon[body[0]])), 1e-6) << body[0];
  EXPECT_LT(AngDiff(c.chart->GetRAMC(), Norm(a.ramc + b.ramc)), kFrame);
  EXPECT_EQ(c.chart->getObjLongitude(28), 30);  // Taurus stays where it begins
  // The input stays live: a change of kind computes at once.
  EXPECT_FALSE(c.head->GetRefreshLater());
  c.head->SetChartType(ctContactComposite);
  EXPECT_LT(AngDiff(c.chart->getObjLongitude(1), ShortMid(a.lon[1], b.lon[1])), 1e-6);
}

// A member without a position for an object gives the composite none: an asteroid outside the
// shipped files' years, and a body that fails for every member (listed once).
TEST_F(CompositeTest, MemberWithoutAPositionGivesNone) {
  dir_.write("VirtObjs.odf",
             "[Virtual body No 1]\nName=" + std::string(41, 'x') + "\nObjectType=7\nIndex=0\nActive=1\n");
  for (TChartType kind : {ctContactComposite, ctAdditiveComposite}) {
    Composite c = MakeComposite(kind, {{1700, 3, 1, 12, 0, 21, 52}, kAnna});
    const TChartObjects& ch = *c.chart;
    EXPECT_EQ(ch.getObjLongitude(12), -1) << "Ceres";
    EXPECT_EQ(ch.getObjRightAsc(12), -1);
    EXPECT_FALSE(ch.GetPosValid(12));
    EXPECT_FALSE(ch.IsObjectActive(12));
    EXPECT_EQ(ch.getObjLongitude(0), -1) << "the centre body";
    EXPECT_GE(ch.getObjLongitude(1), 0);
    EXPECT_EQ(ch.getObjLongitude(75), -1);
    ASSERT_EQ(ch.GetEphemFailures().size(), 1u);
    EXPECT_EQ(ch.GetEphemFailures()[0].Object, 75);
  }
}

// A member whose date lies beyond the dates the ephemeris covers gives the composite no planets,
// and the composite keeps that member's date, whichever member it is; its planets are not
// listed as failures.
TEST_F(CompositeTest, MemberBeyondTheEphemerisIsKept) {
  const MemberMoment far{-3500, 1, 1, 12, 0, 21, 52};
  for (TChartType kind : {ctContactComposite, ctAdditiveComposite}) {
    for (const auto& order : {std::pair{far, kAnna}, std::pair{kAnna, far}}) {
      Composite c = MakeComposite(kind, {order.first, order.second});
      const TChartObjects& ch = *c.chart;
      const TChartInfo* farMember = c.members[order.first.y == far.y ? 0 : 1];
      ASSERT_TRUE(ch.GetDateBeyondEphemeris().has_value()) << kind;
      EXPECT_EQ(ch.GetDateBeyondEphemeris()->JD, farMember->GetChartJD());
      EXPECT_EQ(ch.getObjLongitude(1), -1) << "the Sun";
      // Listed are only bodies with spans of their own (Chiron, Pholus), in the library's words.
      for (const auto& f : ch.GetEphemFailures())
        EXPECT_NE(f.Text.find("restricted to"), std::string::npos) << f.Object << ": " << f.Text;
    }
    EXPECT_FALSE(MakeComposite(kind, {kAnna, kBen}).chart->GetDateBeyondEphemeris().has_value());
  }
}

// Without members nothing is computed and nothing is divided; with one, the composite is the
// member's chart and the message says so.
TEST_F(CompositeTest, NoMemberOrOneMember) {
  testing_support::MessageCapture msgs;
  {
    Composite c = MakeComposite(ctContactComposite, {});
    for (int o = 0; o < kObjCount; ++o) EXPECT_EQ(c.chart->getObjLongitude(o), -1) << o;
    EXPECT_FALSE(c.chart->IsObjectActive(1));
  }
  for (TChartType kind : {ctAdditiveComposite, ctRelationalDavison}) {
    Composite c = MakeComposite(kind, {});
    EXPECT_EQ(c.chart->getObjLongitude(1), -1) << int(kind);
  }
  EXPECT_TRUE(Shown(msgs, "TChartObjects try to compute COMPOSITE chart from less than two entries !"));
  const size_t before = msgs.count();
  Composite c = MakeComposite(ctContactComposite, {kAnna});
  ASSERT_EQ(msgs.count(), before + 2);
  EXPECT_EQ(msgs.messages().back(),
            std::make_pair(std::string("Unexpected error"),
                           std::string("W kosmogramie kontaktowym musza by\xE6 co najmniej 2 horoskopy!")));
  const LibChart a = Library(*c.members[0]);
  for (const auto& body : kBodies) EXPECT_LT(AngDiff(c.chart->getObjLongitude(body[0]), a.lon[body[0]]), 1e-6);
}

// Members taken in the equatorial plane: the composite longitudes are the midpoints of their
// right ascensions, and the chart keeps showing its own plane.
TEST_F(CompositeTest, MembersTakenInTheirCompositePlane) {
  Composite c = MakeComposite(ctContactComposite, {kAnna, kBen}, [](TChartInfo& h) {
    for (TChartInfo* m = h.getNextChartInfo(); m; m = m->getNextChartInfo()) m->ComputPart.CompositePlaneType = 30;
  });
  const LibChart a = Library(*c.members[0]), b = Library(*c.members[1]);
  EXPECT_LT(AngDiff(c.chart->getObjLongitude(1), ShortMid(a.ra[1], b.ra[1])), 1e-6);
  EXPECT_FALSE(c.chart->getCalcComposite()->GetEclipticComposite());
  EXPECT_EQ(c.chart->getPlaneType(), 0);
  EXPECT_EQ(c.members[0]->ComputPart.PlaneType, -1);  // the member's own plane untouched
}

// A harmonic composite multiplies once: the composite's positions, or (through the harmonic)
// the members' before their midpoint.
TEST_F(CompositeTest, HarmonicOnceEitherWay) {
  for (bool through : {false, true}) {
    Composite c = MakeComposite(ctContactComposite, {kAnna, kBen}, [&](TChartInfo& h) {
      h.ComputPart.HarmonicChart = true;
      h.ComputPart.NHarmonic = 5;
      h.ComputPart.CompositeThroughHarmonic = through;
    });
    const LibChart a = Library(*c.members[0]), b = Library(*c.members[1]);
    for (int o : {1, 2, 5}) {
      const double expected =
          through ? ShortMid(Norm(5 * a.lon[o]), Norm(5 * b.lon[o])) : Norm(5 * ShortMid(a.lon[o], b.lon[o]));
      EXPECT_LT(AngDiff(c.chart->getObjLongValue(o), expected), 1e-5) << through << " " << o;
    }
  }
}

// The stepper moves the marked member; the composite follows. Restoring the chain frees the
// members the calculator read and it reads the new ones.
TEST_F(CompositeTest, StepperOnAComposite) {
  Composite c = MakeComposite(ctContactComposite, {kAnna, kBen});
  c.members[0]->setMarkedForDynamicChange(true);
  TChangeChartInfoServer stepper(nullptr);
  stepper.SetChartInfo(c.head.get());
  stepper.SetTimeStepNumber(9);  // one day
  const double jd0 = c.members[0]->GetChartJD();
  stepper.AddOneUnit();
  EXPECT_NEAR(c.members[0]->GetChartJD(), jd0 + 1, 1e-9);
  LibChart a = Library(*c.members[0]), b = Library(*c.members[1]);
  EXPECT_LT(AngDiff(c.chart->getObjLongitude(2), ShortMid(a.lon[2], b.lon[2])), 1e-6);

  stepper.SetOriginalChartInfo(true);
  TChartInfo* first = c.head->getNextChartInfo();
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->GetChartJD(), jd0, 1e-9);
  a = Library(*first);
  EXPECT_LT(AngDiff(c.chart->getObjLongitude(2), ShortMid(a.lon[2], b.lon[2])), 1e-6);
  EXPECT_EQ(c.chart->getCalcComposite()->GetCompositeMembers().front(), first);
}

// A member unlinked and freed behind the calculator's back is not read again; nor is the head
// of an input the chart no longer shows.
TEST_F(CompositeTest, MembersAndHeadFreedBehindTheCalculator) {
  testing_support::MessageCapture msgs;
  Composite c = MakeComposite(ctContactComposite, {kAnna, kBen, {2001, 2, 3, 4, 5, 6, 7}});
  c.members[1]->RemoveChartFromChain();
  c.head->SetFirstName("again");  // recomputes
  EXPECT_EQ(c.chart->getCalcComposite()->GetMemberCount(), 2);
  const LibChart a = Library(*c.members[0]), z = Library(*c.members[2]);
  EXPECT_LT(AngDiff(c.chart->getObjLongitude(1), ShortMid(a.lon[1], z.lon[1])), 1e-6);

  // A composite of one member attached: the calculator is not given it as its target when
  // attached, and takes it as its head when it computes.
  Composite one = MakeComposite(ctContactComposite, {kBen});
  c.chart->setChartInfo(one.head.get());
  EXPECT_EQ(c.chart->getCalcComposite()->GetHeadChartInfo(), one.head.get());
  c.head.reset();
  one.head->SetFirstName("again");
  const LibChart b = Library(*one.members[0]);
  EXPECT_LT(AngDiff(c.chart->getObjLongitude(1), b.lon[1]), 1e-6);

  // Given a natal input, the calculator's switches compute nothing and say nothing.
  auto natal = MakeInput(kAnna.y, kAnna.mo, kAnna.d, kAnna.h, kAnna.mi, 0, kAnna.lon, kAnna.lat);
  c.chart->setChartInfo(natal.get());
  const double sun = c.chart->getObjLongitude(1);
  const size_t shown = msgs.count();
  c.chart->getCalcComposite()->SetEclipticComposite(true);
  c.chart->getCalcComposite()->SetAxesByRHandComposite(true);
  EXPECT_EQ(msgs.count(), shown);
  EXPECT_EQ(c.chart->getObjLongitude(1), sun);
  c.chart.reset();
}

// The chart document's contact clock: a composite of the present moment and the natal chart,
// computed at once.
TEST_F(CompositeTest, CompositeClockOfADocument) {
  TChartData d;
  TChartInfo* natal = d.GetChartInfo();
  d.SetRefreshLater(true);
  natal->SetTimeZone(0);
  natal->SetSummerTime(0);
  natal->SetYear(1985);
  natal->SetMonth(4);
  natal->SetDay(5);
  natal->SetHour(6);
  d.SetRefreshLater(false);
  const double natalSun = d.GetChartObjects()->getObjLongitude(1);
  TChartInfo* now = d.MakeCompositeClock();
  ASSERT_NE(now, nullptr);
  const LibChart a = Library(*now), b = Library(*natal);
  EXPECT_LT(AngDiff(d.GetChartObjects()->getObjLongitude(1), ShortMid(a.lon[1], b.lon[1])), 1e-6);
  EXPECT_GT(AngDiff(d.GetChartObjects()->getObjLongitude(1), natalSun), 1e-3);
}
