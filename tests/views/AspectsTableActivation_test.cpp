// The objects a table lists and the chart's activation around a paint: the default objects
// are shown, complementary axis points hidden, and afterwards the chart's activation is what
// it was, also after a paint that fails and for a chart that saves every change.
#include <stdexcept>

#include "AspectsTableFixture.h"
#include "support/LogScope.h"

using namespace aspectstest;

namespace {

class FailingGridTable : public TAspectsTable {
 public:
  using TAspectsTable::TAspectsTable;
  void TablicaAspektow(bool mirror) override {
    TAspectsTable::TablicaAspektow(mirror);
    throw std::runtime_error("grid failed");
  }
};

class AspectsTableActivation : public AspectsTableTest {};

}  // namespace

TEST_F(AspectsTableActivation, ListedObjectsAndActivationAfterwards) {
  Chart chart = MakeChart(2024, 2, 29, 23, 59, 151.2, -33.9);
  TChartObjects& c = *chart.chart;
  // An activation whose current state differs from the saved one: the Moon switched off for
  // now.
  c.DeactivateObject(oMoo);
  ASSERT_NE(c.GetActive(oMoo), c.GetSavedActive(oMoo));
  struct Case {
    const char* name;
    bool failing, savesChanges, onlyActive, withIC;
  };
  const Case kCases[] = {{"plain", false, false, false, false},
                         {"failing paint", true, false, false, false},
                         {"chart saving every change", false, true, false, false},
                         {"failing paint, chart saving every change", true, true, false, false},
                         {"only the chart's objects", false, false, true, false},
                         {"with the Imum Coeli", false, false, false, true}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    c.SetChangeSavedState(k.savesChanges);
    const Activation before = ActivationOf(c);
    testing_support::LogScope log;
    std::unique_ptr<TAspectsTable> t;
    if (k.failing)
      t = std::make_unique<FailingGridTable>(nullptr, &c);
    else
      t = std::make_unique<TAspectsTable>(nullptr, &c);
    t->SetVisible(false);
    t->SetMetafileCanvas(&rec_);
    t->SetDimensions(720, 480);
    t->SetOnlyActiveObjs(k.onlyActive);
    t->SetDefActive_oIC(k.withIC);
    t->Paint();
    EXPECT_EQ(ActivationOf(c), before);
    EXPECT_EQ(c.GetChangeSavedState(), k.savesChanges);
    EXPECT_EQ(log.contains("TAspectsTable::RysujTabelaAspekty(bool AMirror, bool AMirrorPrepare) --> failed!"),
              k.failing);

    std::vector<int> expected;
    if (k.onlyActive) {
      // What the chart has active, without the complementary points of active axes.
      for (int o = 1; o < kObjCount; ++o)
        if (before.shown[o] && o != oIC && o != oDes) expected.push_back(o);
    } else {
      // The table's defaults with a position (Proserpina has no ephemeris file here), the
      // Imum Coeli only when asked for, and whatever else the chart had active.
      for (int o = 1; o < kObjCount; ++o) {
        const bool byDefault = (o >= oSun && o <= oPlu) || o == oNod || o == oAsc || o == oMC || (k.withIC && o == oIC);
        if ((byDefault || before.shown[o]) && o != oDes && (o != oIC || k.withIC)) expected.push_back(o);
      }
    }
    EXPECT_EQ(t->RowObjects(), expected);
  }
}

TEST_F(AspectsTableActivation, DefaultSwitchesAndTheirCopy) {
  TAspectsTable a(nullptr), b(nullptr);
  // Setting a switch to the value it has does not ask for a repaint; a change does.
  a.ClearInvalidation();
  a.SetDefActive_oSun(true);
  a.SetOnlyActiveObjs(false);
  a.SetShowBottomDwada(true);
  EXPECT_EQ(a.InvalidationCount(), 0);
  a.SetDefActive_oCer(true);
  a.setShowAspectType(satShowGlyph);  // these ask every time
  a.SetShowEclipticPos(true);
  EXPECT_EQ(a.InvalidationCount(), 3);

  a.SetActiveOppObjs(true);
  a.SetDefActive_oVtx(true);
  a.SetDefActive_oSun(false);
  b.ClearInvalidation();
  b.SetDefActive(&a);
  EXPECT_EQ(b.InvalidationCount(), 0);
  EXPECT_TRUE(b.ActiveOppObjs);
  for (const auto& e : TAspectsTableBase::DefActiveTable) EXPECT_EQ(b.*e.Switch, a.*e.Switch) << e.Object;
  EXPECT_FALSE(b.DefActive_oSun);
  EXPECT_TRUE(b.DefActive_oCer);
}

TEST_F(AspectsTableActivation, FollowsItsChart) {
  Chart chart = MakeChart(1990, 6, 15, 12, 30, 21.0, 52.25);
  auto t = Table(chart.chart.get(), 720, 480);
  EXPECT_EQ(t->OwnAspects->GetR1(), chart.chart.get());
  EXPECT_EQ(t->OwnAspects->GetR2(), chart.chart.get());
  // A recomputed chart asks the table to repaint.
  t->ClearInvalidation();
  chart.info->SetHour(13);
  EXPECT_GT(t->InvalidationCount(), 0);
  // A chart freed before the table leaves it without a chart: a paint then draws nothing.
  chart.chart.reset();
  EXPECT_EQ(t->ChartObjects, nullptr);
  rec_.Clear();
  t->Paint();
  EXPECT_TRUE(rec_.Records().empty());
}
