// Chains of chart inputs: links, destruction, copies and the chain helpers.
#include <string>
#include <vector>

#include "ChartinfTestSupport.h"
#include "core/Chartinfochain.h"

namespace {

using testing_support::MakeNow;

// Records the order in which chart inputs are destroyed (through their detaching charts).
struct DestroyLog {
  // Holds a chart's name when its record detaches it, and the name after the word release when a
  // chain is about to be cleared.
  std::vector<std::string> order;
};

// Enters itself into a record on construction and leaves it on destruction, unless the record went
// first. Since a record detaches its charts when it is destroyed, the order of the logged names is
// the order in which the records die. The log must outlive the chart.
class NamedChart : public IChartInfoObserver {
 public:
  NamedChart(TChartInfo* info, std::string name, DestroyLog* log)
      : info_(info), name_(std::move(name)), log_(log) {
    // The record is used without a test for null, so a chart needs an existing record, and
    // Member() must not have run past the end of the chain.
    info_->AddChartObjects(this);
  }
  ~NamedChart() {
    // After a detach the pointer is null, which keeps this destructor away from a record that has
    // been freed.
    if (info_) info_->RemoveChartObjects(this);
  }
  void ChartInfoCompute() override {}
  void ChartInfoDetach() override {
    log_->order.push_back(name_);
    // The pointer is kept in a local because the field is cleared before the last call. That call
    // removes an entry while the record is going through its charts, so the record's destructor
    // has to cope with a list that shrinks during the walk.
    TChartInfo* i = info_;
    info_ = nullptr;
    i->RemoveChartObjects(this);
  }
  void ChartInfoReleaseChain() override { log_->order.push_back("release " + name_); }

 private:
  TChartInfo* info_;
  std::string name_;
  DestroyLog* log_;
};

class ChainTest : public ChartInfoTest {
 protected:
  // head -> m1 -> m2 -> m3, the members on the heap.
  void Build(TChartInfo& head, int members) {
    // New members go after the last one built, starting at the head. The head then owns them, so
    // tests do not delete them. On a head that already has members the new ones would land in
    // front of those, since setNextChartInfo inserts.
    TChartInfo* last = &head;
    for (int i = 0; i < members; ++i) {
      auto* m = new TChartInfo();
      m->SetLastName("M" + std::to_string(i + 1));
      last->setNextChartInfo(m);
      last = m;
    }
  }
  static TChartInfo* Member(TChartInfo& head, int n) {
    // Counts from the head: 0 is the head itself, 1 the first member. Past the end the answer is
    // null, which the callers do not test for.
    TChartInfo* r = &head;
    for (int i = 0; i < n && r; ++i) r = r->getNextChartInfo();
    return r;
  }
  static std::string Names(const TChartInfo& head) {
    std::string s;
    // A member without a link back gets an exclamation mark, so "M1 M2 " proves that both have
    // one. The space after the last name belongs to the expected text.
    for (const TChartInfo* r = head.getNextChartInfo(); r; r = r->getNextChartInfo()) {
      s += r->GetLastName() + (r->getPrevChartInfo() ? "" : "!") + " ";
    }
    return s;
  }
};

TEST_F(ChainTest, LinkingInsertingAndCutting) {
  TChartInfo head;
  auto* a = new TChartInfo();
  a->SetLastName("A");
  head.setNextChartInfo(a);
  EXPECT_EQ(a->getPrevChartInfo(), &head);
  auto* b = new TChartInfo();
  b->SetLastName("B");
  head.setNextChartInfo(b);  // inserted between head and a
  EXPECT_EQ(Names(head), "B A ");
  EXPECT_EQ(a->getPrevChartInfo(), b);
  EXPECT_EQ(b->getPrevChartInfo(), &head);
  EXPECT_EQ(head.GetSimpleChainCount(), 2);

  // Cutting leaves the former next record alive with its link back unchanged.
  head.setNextChartInfo(nullptr);
  // The head no longer reaches b, but b still points back to the head. From here the test owns b,
  // and deleting b also frees a.
  EXPECT_EQ(head.GetSimpleChainCount(), 0);
  EXPECT_EQ(b->getPrevChartInfo(), &head);
  EXPECT_EQ(b->GetSimpleChainCount(), 1);
  auto* c = new TChartInfo();
  head.setNextChartInfo(c);
  // The destructor cannot rely on the link back alone: b still names the head as its previous
  // record, while the head's next record is already c. Clearing the head's link without comparing
  // would lose c.
  delete b;  // owns a; must not touch head's new link
  EXPECT_EQ(head.getNextChartInfo(), c);
  EXPECT_EQ(c->getPrevChartInfo(), &head);
}

TEST_F(ChainTest, InsertionsThatWouldCorruptTheLinksAreRefused) {
  TChartInfo head, other;
  Build(head, 2);
  Build(other, 1);
  // This record already has a previous record in the other chain. Linking it here as well would
  // give it two chains that both free it.
  TChartInfo* foreign = other.getNextChartInfo();
  head.InsertChartInfoIntoChain(foreign);
  head.setNextChartInfo(foreign);
  Member(head, 2)->setNextChartInfo(foreign);
  // The three attempts, two at the head and one at the tail, report one message each and leave
  // both chains as they were.
  EXPECT_EQ(messages_.count(), 3u);
  EXPECT_EQ(messages_.messages()[0].first, "ERROR");
  EXPECT_EQ(messages_.messages()[0].second,
            "Inserting TChartInfo from another chain is not supported!");
  EXPECT_EQ(head.GetSimpleChainCount(), 2);
  EXPECT_EQ(other.GetSimpleChainCount(), 1);

  // Into its own chain: the record itself, and the head after its own last member.
  TChartInfo lone;
  lone.InsertChartInfoIntoChain(&lone);
  lone.setNextChartInfo(&lone);
  // Putting the head after its own last member would close the chain into a ring, and walks that
  // stop at null would not end.
  Member(head, 2)->setNextChartInfo(&head);
  EXPECT_EQ(messages_.count(), 6u);
  EXPECT_EQ(lone.getNextChartInfo(), nullptr);
  EXPECT_EQ(head.GetSimpleChainCount(), 2);

  // A free record that heads its own chain may be appended as a whole.
  auto* sub = new TChartInfo();
  Build(*sub, 2);
  Member(head, 2)->setNextChartInfo(sub);
  // The new record arrives with its two members, so the count goes from 2 to 2 + 3 = 5. It is on
  // the heap because the head frees it from now on.
  EXPECT_EQ(head.GetSimpleChainCount(), 5);
}

TEST_F(ChainTest, ClearingDestroysTheMembersTailFirst) {
  // Declared first so that it outlives the record and the charts that write to it.
  DestroyLog log;
  TChartInfo head;
  NamedChart headChart(&head, "head", &log);
  Build(head, 3);
  NamedChart c1(Member(head, 1), "m1", &log);
  NamedChart c2(Member(head, 2), "m2", &log);
  NamedChart c3(Member(head, 3), "m3", &log);
  EXPECT_EQ(head.GetSimpleChainCount(), 3);
  head.ClearChartInfosChain();
  EXPECT_EQ(head.GetSimpleChainCount(), 0);
  // The head's chart hears of the release before the first member is destroyed, so it can still
  // let go of them. The head itself lives on, which is why its plain name is not in the list.
  EXPECT_EQ(log.order, (std::vector<std::string>{"release head", "m3", "m2", "m1"}));
}

TEST_F(ChainTest, RemovingAndDestroyingMembersKeepsTheChainWhole) {
  TChartInfo head;
  Build(head, 4);
  // The call also destroys the record, so the pointer must not be used or deleted afterwards. M1
  // and M3 are joined in both directions.
  Member(head, 2)->RemoveChartFromChain();
  EXPECT_EQ(Names(head), "M1 M3 M4 ");
  EXPECT_EQ(Member(head, 2)->getPrevChartInfo(), Member(head, 1));
  // A member destroyed directly leaves its chain too.
  delete Member(head, 2);
  // After M2 had gone, the second member was M3, so that is the one deleted. The next deletion
  // takes M4, the tail, and must leave M1 with a null link.
  EXPECT_EQ(Names(head), "M1 M4 ");
  delete Member(head, 2);
  EXPECT_EQ(Names(head), "M1 ");
  EXPECT_EQ(Member(head, 1)->getNextChartInfo(), nullptr);

  // A member owned by a component: its owner and the head never both free it.
  auto* owner = new host::TComponent();
  // This record has two owners, the component and the chain. Whichever destroys it first has to
  // take it out of the other's reach, or it would be freed twice.
  auto* owned = new TChartInfo(owner);
  owned->SetLastName("O");
  Member(head, 1)->setNextChartInfo(owned);
  delete owner;
  EXPECT_EQ(Names(head), "M1 ");

  // A head removed from no chain is simply destroyed with its members.
  auto* lonely = new TChartInfo();
  Build(*lonely, 2);
  lonely->RemoveChartFromChain();
}

TEST_F(ChainTest, AssignmentCopiesTheInputButNotTheLinks) {
  TChartInfo source;
  source.SetChartType(ctTransit);
  source.SetChartIndex(42);
  source.SetParentChartIndex(7);
  source.SetParentChartIndexOrigin(8);
  source.setChartIndexOriginDB(9);
  source.SetFirstName("Alpha");
  source.setNatalFirstName("NatalAlpha");
  source.setProgFirstName("ProgAlpha");
  source.SetPlace("Gdynia", 18.5, 54.5);
  source.SetYear(1999);
  source.ComputPart.HouseSystem = 3;
  source.setProgRate(2);
  source.SetZapis(5);
  // This name is a reference to the flag in ComputPart, so the line changes that part. Assignment
  // must copy the value and leave the target's reference bound to its own part, which the
  // comparison of addresses further down confirms.
  source.UseCompositeAxes = false;
  source.MarkRefreshLater(true);
  Build(source, 1);

  TChartInfo target;
  target.setProgFirstName("TargetProg");
  // Attached before the assignment, so that a computation started by the copying itself would be
  // counted.
  CountingChart chart(&target);
  target = source;
  EXPECT_EQ(chart.computes, 0);
  EXPECT_EQ(target.GetChartType(), ctTransit);
  EXPECT_EQ(target.GetChartIndex(), 42);
  EXPECT_EQ(target.GetParentChartIndex(), 7);
  EXPECT_EQ(target.getChartIndexOriginDB(), 9);
  EXPECT_EQ(target.GetFirstName(), "Alpha");
  EXPECT_EQ(target.getNatalFirstName(), " ");  // its own natal texts stay
  EXPECT_EQ(target.getProgFirstName(), "TargetProg");
  EXPECT_EQ(target.GetTownName(), "Gdynia");
  EXPECT_EQ(target.GetYear(), 1999);
  EXPECT_EQ(target.GetNatalJD(), source.GetNatalJD());
  EXPECT_EQ(target.GetChartJD(), source.GetChartJD());
  EXPECT_EQ(target.ComputPart.HouseSystem, 3);
  EXPECT_FALSE(target.ComputPart.UseCompositeAxes);
  EXPECT_EQ(&target.UseCompositeAxes, &target.ComputPart.UseCompositeAxes);
  EXPECT_EQ(target.GetZapis(), 5);
  // The deferral travels with the copy and the change counter stands at 1, so the copied input
  // waits until the target's own deferral is cleared.
  EXPECT_TRUE(target.GetRefreshLater());
  EXPECT_EQ(target.getRecChangedForRecompute(), 1);
  EXPECT_EQ(target.getNextChartInfo(), nullptr);
  // The one entry is the target's own chart; assignment neither drops it nor takes over charts of
  // the source.
  EXPECT_EQ(target.GetArrayChartObjects().size(), 1u);
  target.SetRefreshLater(false);
  EXPECT_EQ(chart.computes, 1);

  // A stepped source hands over no index; a single chart's parent indexes go too.
  source.AddGeoLatSeconds(1);
  target = source;
  EXPECT_EQ(target.GetChartIndex(), -1);
  EXPECT_EQ(target.GetParentChartIndex(), -1);
  EXPECT_EQ(target.GetParentChartIndexOrigin(), -1);
  EXPECT_TRUE(target.PlacePart.Changed);
  TChartInfo other;
  other.SetParentChartIndex(3);
  other.SetParentChartIndexOrigin(4);
  // Outside the single family the parent indexes of the target are left alone, so its 4 survives
  // the assignment.
  source.SetChartType(ctSecondaryProgressions);
  other = source;
  EXPECT_EQ(other.GetChartIndex(), -1);
  EXPECT_EQ(other.GetParentChartIndexOrigin(), 4);  // kept for other families

  target = target;  // harmless
  EXPECT_EQ(target.GetTownName(), "Gdynia");
}

TEST_F(ChainTest, CopyingChains) {
  TChartInfo composite;
  composite.SetChartType(ctContactComposite);
  Build(composite, 2);

  TChartInfo empty;
  // The target comes first. An empty target takes over the source head's kind, and the members are
  // copied as new records, so the two chains can be changed and destroyed separately.
  TChartInfoChain::CopyChartInfoChain(&empty, &composite);
  EXPECT_EQ(empty.GetChartType(), ctContactComposite);
  EXPECT_EQ(Names(empty), "M1 M2 ");
  EXPECT_NE(Member(empty, 1), Member(composite, 1));

  TChartInfo withOne;
  Build(withOne, 1);
  TChartInfoChain::CopyChartInfoChain(&withOne, &composite);
  // Members are appended to those already there, 1 + 2 = 3. The head of the source composite is
  // not added as a member.
  EXPECT_EQ(withOne.GetSimpleChainCount(), 3);

  // link_mode appends nothing and answers the last record.
  EXPECT_EQ(TChartInfoChain::AddAnotherChartInfoChain(&withOne, &composite, true),
            Member(withOne, 3));
  // A single chart is appended as one copy; a stepped one loses its index.
  TChartInfo single;
  single.SetLastName("S");
  single.SetChartIndex(5);
  TChartInfo* last = TChartInfoChain::AddAnotherChartInfoChain(&withOne, &single, false);
  EXPECT_EQ(last, Member(withOne, 4));
  EXPECT_EQ(last->GetLastName(), "S");
  EXPECT_EQ(last->GetChartIndex(), 5);
  // Stepping the time marks the natal part as changed, so the next copy is appended with index -1
  // in place of 5.
  single.AddHours(1);
  last = TChartInfoChain::AddAnotherChartInfoChain(&withOne, &single, false);
  EXPECT_EQ(last, Member(withOne, 5));
  EXPECT_EQ(last->GetChartIndex(), -1);

  // A chain copied onto itself, or onto one of its members, appends nothing.
  TChartInfoChain::CopyChartInfoChain(&composite, &composite);
  TChartInfoChain::AddAnotherChartInfoChain(Member(composite, 2), &composite, false);
  TChartInfoChain::CopyChartInfoChain(Member(composite, 1), &composite);
  // The count is still 2. Appending to a chain while reading from it would keep finding the fresh
  // copies, so these calls have to be recognised before anything is added.
  EXPECT_EQ(composite.GetSimpleChainCount(), 2);
}

TEST_F(ChainTest, UpdatingChartsThatDeriveFromAStoredChart) {
  TChartInfo stored;
  stored.setChartIndexOriginDB(17);
  stored.SetFirstName("Updated");
  stored.SetYear(1970);
  stored.ComputPart.HouseSystem = 4;

  struct Case {
    const char* name;
    TChartType kind;
    // Single charts are matched by their own origin and progressions by the origin of their
    // parent, both against the 17 of the stored chart. Kind 12 is refused although both of its
    // numbers match.
    int originDB, parentOrigin;
    bool lockTarget, lockUpdated;
    bool expected;
  };
  const Case cases[] = {
      {"single chart of the same origin", ctNatal, 17, -1, false, false, true},
      {"progressions by the parent origin", ctSecondaryProgressions, -1, 17, false, false, true},
      {"different origin", ctNatal, 18, -1, false, false, false},
      {"origin 0", ctNatal, 0, -1, false, false, false},
      {"locked target", ctNatal, 17, -1, true, false, false},
      {"locked updated chart", ctNatal, 17, -1, false, true, false},
      {"kind 12", 12, 17, 17, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TChartInfo target;
    target.SetChartType(k.kind);
    target.SetPlace("Here", 10, 20);
    target.setChartIndexOriginDB(k.originDB);
    target.SetParentChartIndexOrigin(k.parentOrigin);
    target.setUpdateLocked(k.lockTarget);
    // The stored record is shared by all rows, so its lock is set afresh for each and released
    // after the loop. A lock on either side stops the update.
    stored.setUpdateLocked(k.lockUpdated);
    EXPECT_EQ(target.UpdateChartInList(&stored), k.expected);
    // A new record starts in 2010, so the year 1970 can come just from the stored chart. Comparing
    // with the expected answer also shows that a refused update leaves the date untouched.
    EXPECT_EQ(target.GetYear() == 1970, k.expected);
    EXPECT_EQ(target.GetFirstName() == "Updated", k.expected);
    EXPECT_EQ(target.ComputPart.HouseSystem == 4, k.expected);
    EXPECT_EQ(target.GetTownName(), "Here");  // the place stays
  }
  stored.setUpdateLocked(false);

  // A composite updates its members; the answer is the last member's.
  TChartInfo head;
  head.SetChartType(ctContactComposite);
  Build(head, 2);
  Member(head, 1)->setChartIndexOriginDB(17);
  Member(head, 2)->setChartIndexOriginDB(99);
  // The first member matches and is updated, but the last has origin 99, so the answer is false. A
  // false answer from a composite therefore does not mean that nothing changed.
  EXPECT_FALSE(head.UpdateChartInList(&stored));
  EXPECT_EQ(Member(head, 1)->GetYear(), 1970);
  Member(head, 2)->setChartIndexOriginDB(17);
  EXPECT_TRUE(head.UpdateChartInList(&stored));

  // Progressed data follows by the parent index.
  TChartInfo parent, child;
  parent.SetChartType(ctSecondaryProgressions);
  child.SetChartType(ctSecondaryProgressions);
  parent.SetParentChartIndex(3);
  child.SetParentChartIndex(3);
  parent.setProgYear(2030);
  // The first record is the source and the second the target. Both have parent index 3; once the
  // child's is 4, nothing is matched and the answer is false.
  EXPECT_TRUE(TChartInfo::UpdateProgressData(&parent, &child));
  EXPECT_EQ(child.getProgYear(), 2030);
  EXPECT_EQ(child.getProgJD(), parent.getProgJD());
  child.SetParentChartIndex(4);
  EXPECT_FALSE(TChartInfo::UpdateProgressData(&parent, &child));
  EXPECT_FALSE(stored.UpdateChartInList(nullptr));
}

TEST_F(ChainTest, DateCopiesBetweenRecords) {
  TChartInfo from;
  from.SetChartType(ctSecondaryProgressions);
  from.SetDateTimePlace(1980, 2, 3, 4, 5, 6, "There", 15, 45, true);
  from.SetTimeZone(3);
  from.SetSummerTime(1);
  from.setProgYear(2020);
  from.setProgMonth(7);
  from.setProgDay(8);
  from.setProgHour(9);
  // The progressed summer time 0 differs from the natal 1, so the expectations below can tell
  // which of the two dates was copied.
  from.setProgSummerTime(0);
  from.setProgCalendType(GREGORIAN);

  TChartInfo to;
  TChartInfoChain::CopyNatalDataToNatalData(&from, &to);
  EXPECT_EQ(to.GetYear(), 1980);
  EXPECT_EQ(to.GetTownName(), "There");
  EXPECT_EQ(to.GetTimeZone(), 3.0);
  EXPECT_EQ(to.GetTimeZoneStandardName(), "");
  EXPECT_EQ(to.GetNatalJD(), from.GetNatalJD());

  TChartInfo prog;
  prog.SetChartType(ctTertiaryProgressions);
  // The natal date of the source becomes the progressed date of the target, so the year is 1980
  // and not 2020, and the summer time is 1.
  TChartInfoChain::CopyTransitDateToProgressDate(&from, &prog);
  EXPECT_EQ(prog.getProgYear(), 1980);
  EXPECT_EQ(prog.getProgSummerTime(), 1.0);
  TChartInfoChain::CopyProgDateToProgDate(&from, &prog);
  EXPECT_EQ(prog.getProgYear(), 2020);
  EXPECT_EQ(prog.getProgCalendType(), GREGORIAN);
  // Copying the date alone leaves the target's kind as it was. CopyProgressData, called below with
  // true, also hands over the kind.
  EXPECT_EQ(prog.GetChartType(), ctTertiaryProgressions);

  TChartInfo target;
  TChartInfoChain::CopyProgressData(&from, &target, true);
  EXPECT_EQ(target.GetChartType(), ctSecondaryProgressions);
  EXPECT_EQ(target.getProgYear(), 2020);
  EXPECT_EQ(target.getProgHour(), 9);

  // The progressed date becomes the natal one; a progression turns single.
  TChartInfoChain::AssignProgressDateToTransitData(&target);
  EXPECT_EQ(target.GetYear(), 2020);
  EXPECT_EQ(target.GetMonth(), 7);
  EXPECT_EQ(target.GetCalendarType(), GREGORIAN);
  EXPECT_EQ(target.GetGeneralChartType(), gctSingle);
  // The family becomes single while the kind stays ctSecondaryProgressions. The two are stored
  // separately, so code must not work out one from the other after this call.
  EXPECT_EQ(target.GetChartType(), ctSecondaryProgressions);

  TChartInfo natal;
  natal.SetYear(1990);
  TChartInfoChain::AssignTransitDateToProgressDate(&natal);
  EXPECT_EQ(natal.getProgYear(), 1990);

  // A composite head keeps its kind; its members take the source's.
  TChartInfo head;
  head.SetChartType(ctContactComposite);
  Build(head, 2);
  // The target comes first here, unlike in the date copies above, where the source does.
  TChartInfoChain::CopyProgPartChain(&head, &from, true);
  EXPECT_EQ(head.GetChartType(), ctContactComposite);
  EXPECT_EQ(head.getProgYear(), 2020);
  EXPECT_EQ(Member(head, 2)->GetChartType(), ctSecondaryProgressions);
  EXPECT_EQ(Member(head, 2)->getProgYear(), 2020);

  EXPECT_FALSE(TChartInfoChain::IsDynTransitAlreadyInChain(&head));
  Member(head, 1)->SetChartType(ctTransit);
  // The kind ctTransit and the mark are both set before the search finds the member through the
  // head. Asked of that member itself, or of null, the answer is false.
  Member(head, 1)->setMarkedForDynamicChange(true);
  EXPECT_TRUE(TChartInfoChain::IsDynTransitAlreadyInChain(&head));
  EXPECT_FALSE(TChartInfoChain::IsDynTransitAlreadyInChain(Member(head, 1)));
  EXPECT_FALSE(TChartInfoChain::IsDynTransitAlreadyInChain(nullptr));
}

TEST_F(ChainTest, NewProgressionsToThePresentMoment) {
  host::LocalNow now = MakeNow(2024, 7, 1, 10, 20, 30, 1, true, "CET");
  clock_.clock().Set(now);
  TChartInfo natal;
  natal.SetYear(1980);
  EXPECT_TRUE(TChartInfoChain::AssignNewProgData(&natal, ctDirectionsUserRate));
  EXPECT_EQ(natal.GetChartType(), ctDirectionsUserRate);
  EXPECT_EQ(natal.GetGeneralChartType(), gctDirections);
  // A new record answers true here, so the call has switched it off along with changing the kind.
  EXPECT_FALSE(natal.GetIsSubTypeForPlace());
  EXPECT_EQ(natal.getProgYear(), 2024);
  EXPECT_EQ(natal.getProgMinute(), 20);
  EXPECT_EQ(natal.getProgSecond(), 30.0);
  EXPECT_EQ(natal.getProgSummerTime(), 1.0);
  // The present moment goes into the progressed date; the natal year set before must survive.
  EXPECT_EQ(natal.GetYear(), 1980);

  // Members of a composite take summer time as in effect now, like single charts.
  now.summerTimeNow = false;
  // The zone knows summer time, but it is not in effect at this moment. The members must follow
  // the second fact and get 0.0.
  now.zoneHasSummerRules = true;
  clock_.clock().Set(now);
  TChartInfo head;
  head.SetChartType(ctContactComposite);
  Build(head, 2);
  EXPECT_TRUE(TChartInfoChain::AssignNewProgData(&head, ctSecondaryProgressions));
  // A composite head keeps its own kind and records the new one as its secondary kind, while the
  // members take it as their kind.
  EXPECT_EQ(head.GetChartType(), ctContactComposite);
  EXPECT_EQ(head.getSecondaryChartType(), ctSecondaryProgressions);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(Member(head, i)->GetChartType(), ctSecondaryProgressions);
    EXPECT_EQ(Member(head, i)->getProgSummerTime(), 0.0);
    EXPECT_EQ(Member(head, i)->getProgHour(), 10);
  }

  // With a given progressed part.
  TCInfoPartProgress part;
  part.Year = 2050;
  // A rate of 3.0 is kept because the kind below is ctUserRateProgressions; for
  // ctSecondaryProgressions setProgRate would leave the rate at 1.0.
  part.ProgRate = 3.0;
  TChartInfo single;
  EXPECT_TRUE(TChartInfoChain::AssignNewProgData(&single, part, ctUserRateProgressions));
  EXPECT_EQ(single.getProgYear(), 2050);
  EXPECT_EQ(single.getProgRate(), 3.0);
  // The same head is used again, so the members' year 2024 and their earlier kind have to be
  // replaced.
  EXPECT_TRUE(TChartInfoChain::AssignNewProgData(&head, part, ctTertiaryProgressions));
  EXPECT_EQ(Member(head, 2)->getProgYear(), 2050);
  EXPECT_EQ(Member(head, 2)->GetChartType(), ctTertiaryProgressions);
  EXPECT_FALSE(TChartInfoChain::AssignNewProgData(nullptr, ctNatal));
}

}  // namespace
