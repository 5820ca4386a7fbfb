// The chart document: ownership, deferral, copying and the contact clock.
#include "CalcFixture.h"
#include "calc/Composite.h"

using namespace calctest;

namespace {

// Tests a chart document as the owner of an input and of the chart computed from it. Each test
// makes documents, changes or replaces their inputs, and then reads the positions and the links
// between document, input and chart. The clock is fixed after the base set-up has reset the
// process state and released before the base tear-down resets it again, so a document made for the
// present moment meets the same moment in each run.
class ChartDataTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    clock_ = std::make_unique<testing_support::ClockScope>(testing_support::MakeNow(2021, 6, 15, 10, 30, 0, 2, false));
  }
  void TearDown() override {
    clock_.reset();
    CalcTest::TearDown();
  }
  std::unique_ptr<testing_support::ClockScope> clock_;
};

}  // namespace

TEST_F(ChartDataTest, NewDocumentIsComputedForNowAndLinkedBothWays) {
  TChartData d;
  ASSERT_NE(d.GetChartInfo(), nullptr);
  ASSERT_NE(d.GetChartObjects(), nullptr);
  EXPECT_EQ(d.GetChartInfo()->getOwnerChartData(), &d);
  EXPECT_EQ(d.GetChartObjects()->getOwnerChartData(), &d);
  EXPECT_EQ(d.GetChartObjects()->getChartInfo(), d.GetChartInfo());
  EXPECT_GE(d.GetChartObjects()->getObjLongitude(1), 0);
  EXPECT_FALSE(d.GetRefreshLater());
  EXPECT_TRUE(d.GetUseCompositeAxes());
  EXPECT_FALSE(d.GetManualPositions());
}

TEST_F(ChartDataTest, DeferredChangesGiveOneComputation) {
  TChartData d;
  TChartObjects* c = d.GetChartObjects();
  const double sunBefore = c->getObjLongitude(1);
  d.SetRefreshLater(true);
  EXPECT_TRUE(d.GetRefreshLater());
  TChartInfo* in = d.GetChartInfo();
  in->SetYear(1980);
  in->SetMonth(3);
  in->SetDay(21);
  in->SetLongitude(-3.7);
  // While both sides defer, the chart keeps the positions of the old moment, so the Sun must be
  // equal to the last bit and not merely close.
  EXPECT_EQ(c->getObjLongitude(1), sunBefore);
  d.SetRefreshLater(false);
  EXPECT_FALSE(d.GetRefreshLater());
  EXPECT_NE(c->getObjLongitude(1), sunBefore);
  // The equinox of 1980 fell on 20 March and the Sun moves about 1 degree a day, so 21 March gives
  // a longitude between 0 and 2; the bounds are -1 and 2.
  EXPECT_NEAR(c->getObjLongitude(1), 0.5, 1.5);  // near the equinox
  EXPECT_EQ(c->GetPendingComputations(), 0);
  // Only one side deferring is not a deferred document.
  c->SetRefreshLater(true);
  EXPECT_FALSE(d.GetRefreshLater());
  c->SetRefreshLater(false);
}

TEST_F(ChartDataTest, CreatedDocumentsStayDeferredAndCopies) {
  std::unique_ptr<TChartData> src(new TChartData(nullptr));
  src->GetChartInfo()->SetRefreshLater(true);
  src->GetChartInfo()->SetYear(1990);
  src->GetChartInfo()->SetRefreshLater(false);
  std::unique_ptr<TChartData> copy(TChartData::CreateChartData(src.get()));
  EXPECT_TRUE(copy->GetRefreshLater());
  // The copy is still deferred here, so an exact match means the positions were taken over with
  // the input.
  EXPECT_EQ(copy->GetChartObjects()->getObjLongitude(1), src->GetChartObjects()->getObjLongitude(1));
  EXPECT_EQ(copy->GetChartInfo()->GetYear(), 1990);
  EXPECT_EQ(copy->GetChartObjects()->getChartInfo(), copy->GetChartInfo());
  copy->SetRefreshLater(false);
  // The release computes the copy from its own input. The Moon moves about 13 degrees a day, so it
  // would betray even a small difference in the copied moment.
  EXPECT_NEAR(copy->GetChartObjects()->getObjLongitude(2), src->GetChartObjects()->getObjLongitude(2), 1e-9);
  std::unique_ptr<TChartData> empty(TChartData::CreateChartData());
  EXPECT_TRUE(empty->GetRefreshLater());
  EXPECT_EQ(empty->GetChartObjects()->getObjLongitude(1), -1);
}

TEST_F(ChartDataTest, ReplacingTheInput) {
  TChartData d;
  TChartObjects* c = d.GetChartObjects();
  d.CreateNewChartInfo();
  // The chart has to be pointed at the new input together with the document, or it would go on
  // computing from the replaced one.
  EXPECT_EQ(c->getChartInfo(), d.GetChartInfo());
  EXPECT_EQ(d.GetChartInfo()->getOwnerChartData(), &d);
  auto* info = new TChartInfo(nullptr);
  // The test never deletes this input; it is left to the document from here on.
  d.AddChartInfo(info);
  EXPECT_EQ(d.GetChartInfo(), info);
  EXPECT_EQ(c->getChartInfo(), info);
  // Null is ignored: the present input stays linked.
  d.AddChartInfo(nullptr);
  EXPECT_EQ(c->getChartInfo(), info);
  d.SetStorageChartType(1);
  EXPECT_EQ(d.GetStorageChartType(), 1);
}

TEST_F(ChartDataTest, ContactClockBuildsTheChain) {
  TChartData d;
  TChartInfo* natal = d.GetChartInfo();
  testing_support::MessageCapture msgs;
  TChartInfo* member = d.MakeCompositeClock();
  ASSERT_NE(member, nullptr);
  TChartInfo* head = d.GetChartInfo();
  EXPECT_EQ(head->GetGeneralChartType(), gctComposite);
  EXPECT_EQ(head->GetChartType(), ctContactComposite);
  EXPECT_EQ(head->getNextChartInfo(), member);
  EXPECT_EQ(member->getNextChartInfo(), natal);
  EXPECT_EQ(member->GetFirstName(), "Obecna");
  EXPECT_EQ(member->GetLastName(), "chwila (dyn.)");
  EXPECT_TRUE(member->getMarkedForDynamicChange());
  EXPECT_EQ(d.GetChartObjects()->getChartInfo(), head);
  // A second call appends one more member to the composite.
  TChartInfo* second = d.MakeCompositeClock();
  ASSERT_NE(second, nullptr);
  // The chain is now head, first member, natal, second member: new members go to the end, after
  // the natal input.
  EXPECT_EQ(natal->getNextChartInfo(), second);
  EXPECT_EQ(head->GetFirstName(), "Zegar kontaktowy: ");
}

// A copy of a contact clock is a composite of copies of the members, computed alike; the
// source keeps its own members.
TEST_F(ChartDataTest, CopyOfAContactClock) {
  TChartData d;
  d.GetChartInfo()->SetYear(1980);
  d.MakeCompositeClock();
  std::unique_ptr<TChartData> copy(TChartData::CreateChartData(&d));
  copy->SetRefreshLater(false);
  TChartInfo* head = copy->GetChartInfo();
  // The count leaves out the composite head: the two are the clock member and the natal input.
  ASSERT_EQ(head->GetSimpleChainCount(), 2);
  EXPECT_NE(head->getNextChartInfo(), d.GetChartInfo()->getNextChartInfo());
  // The composite calculation must hold the copy's own members; pointers to those of the source
  // would dangle once the source is gone.
  EXPECT_EQ(copy->GetChartObjects()->getCalcComposite()->GetCompositeMembers().front(), head->getNextChartInfo());
  for (int o : {1, 2, 10, 19})
    EXPECT_NEAR(copy->GetChartObjects()->getObjLongitude(o), d.GetChartObjects()->getObjLongitude(o), 1e-9) << o;
  d.GetChartInfo()->SetFirstName("changed");  // the source recomputes from its own members
  EXPECT_EQ(d.GetChartObjects()->getCalcComposite()->GetCompositeMembers().front(), d.GetChartInfo()->getNextChartInfo());
}
