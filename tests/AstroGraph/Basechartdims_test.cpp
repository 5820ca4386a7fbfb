// The wheel layout record: defaults, the exclusive aspect/rulership switches, line widths,
// repainting of the owner wheel and copying.
#include "CustwhelFixture.h"

using wheeltest::TestWheel;
using wheeltest::WheelTest;

using BaseChartDimsTest = WheelTest;

// Turning one switch on turns the other off, but turning one off does not turn the other on. Both
// may therefore be off at once, as after SetShowRulership(false) here.
TEST_F(BaseChartDimsTest, AspectsAndRulershipExcludeEachOther) {
  TBaseChartDims d(nullptr);
  EXPECT_TRUE(d.ShowAspects);
  EXPECT_FALSE(d.ShowRulership);
  d.SetShowRulership(true);
  EXPECT_FALSE(d.ShowAspects);
  EXPECT_TRUE(d.ShowRulership);
  d.SetShowRulership(false);
  EXPECT_FALSE(d.ShowAspects);
  EXPECT_FALSE(d.ShowRulership);
  d.SetShowAspects(true);
  EXPECT_TRUE(d.ShowAspects);
  d.ShowRulership = true;  // direct writes may break the rule; the next setter mends it
  d.SetShowAspects(true);
  EXPECT_FALSE(d.ShowRulership);
  d.SetShowAspects(false);
  EXPECT_FALSE(d.ShowAspects);
  EXPECT_FALSE(d.ShowRulership);
}

// Both width setters raise anything below one to one, so 0 and -3 are stored as 1 while 5 stays 5.
TEST_F(BaseChartDimsTest, LineWidthsBelowOneBecomeOne) {
  struct Case {
    int in, out;
  } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {5, 5}};
  TBaseChartDims d(nullptr);
  for (const Case& c : cases) {
    d.SetLineWidthAscLine(c.in);
    d.SetLineWidthMCLine(c.in);
    EXPECT_EQ(d.LineWidthAscLine, c.out) << c.in;
    EXPECT_EQ(d.LineWidthMCLine, c.out) << c.in;
  }
}

// With automatic update off, the setters still store their values but leave the owner's repaint
// count at zero. The count is cleared first because building the wheel may already have added to
// it.
TEST_F(BaseChartDimsTest, SettersRepaintTheOwnerOnlyWithAutoUpdate) {
  TestWheel w;
  TBaseChartDims& d = w.Dims;
  w.ClearInvalidation();
  d.SetShowCircleOutline(true);
  d.SetShowCircleAspects(true);
  d.SetShowCircleCenterMarker(false);
  d.SetEditedRadius(3);
  d.SetLineWidthAscLine(3);
  d.SetLineWidthMCLine(3);
  d.SetChartDrawRelativeShift(12.5);
  d.SetChartDrawClokwise(true);
  d.SetShowAspects(false);
  d.SetShowRulership(true);
  EXPECT_EQ(w.InvalidationCount(), 0);
  EXPECT_EQ(d.ChartDrawRelativeShift, 12.5);
  EXPECT_TRUE(d.ChartDrawClokwise);
  EXPECT_EQ(d.EditedRadius, 3);

  // Switching automatic update on marks the owner as externally designed and repaints it once by
  // itself. The two setters that follow add one repaint each, giving 1 + 2 = 3, and switching it
  // off again adds none.
  d.SetAutoComponentUpdate(true);
  EXPECT_TRUE(w.ExternalWheelDesign);
  EXPECT_EQ(w.InvalidationCount(), 1);
  d.SetShowCircleOutline(false);
  d.SetChartDrawRelativeShift(1);
  EXPECT_EQ(w.InvalidationCount(), 3);

  d.SetAutoComponentUpdate(false);
  EXPECT_FALSE(w.ExternalWheelDesign);
  EXPECT_EQ(w.InvalidationCount(), 3);

  TBaseChartDims orphan(nullptr);
  orphan.SetAutoComponentUpdate(true);
  orphan.SetShowAspects(true);  // no owner: nothing to repaint, no crash
  EXPECT_TRUE(orphan.ShowAspects);
}

// Assignment carries over the layout fields but not the owner pointer; if that were copied,
// setters on b's record would repaint a.
TEST_F(BaseChartDimsTest, AssignmentCopiesTheLayoutAndKeepsTheOwner) {
  TestWheel a, b;
  TBaseChartDims& src = a.Dims;
  src.RadiusOutline = 0.9;
  src.RadiusAspectsCircle = 0.4;
  src.ShowMCArrow = true;
  src.AscArrowSize = 0.1;
  src.LineWidthMCLine = 4;
  src.ChartDrawClokwise = true;
  src.DesignName = "Two rings";
  src.ColorBlackDesign = "night";
  src.OutlineKreski = 0x123456;
  src.CenterMarkerKreski = 0x654321;
  src.DegreeTypeCenterMarker = true;
  src.EditedRadius = 7;
  // Writing the field directly bypasses the setter. The copied flag is on, yet the assignment
  // itself must not repaint b, which is why b's count is cleared just before it.
  src.AutoComponentUpdate = true;
  b.ClearInvalidation();
  b.Dims = src;
  EXPECT_EQ(b.Dims.OwnerWheel, &b);
  EXPECT_EQ(b.InvalidationCount(), 0);
  EXPECT_EQ(b.Dims.RadiusOutline, 0.9);
  EXPECT_EQ(b.Dims.RadiusAspectsCircle, 0.4);
  EXPECT_TRUE(b.Dims.ShowMCArrow);
  EXPECT_EQ(b.Dims.AscArrowSize, 0.1);
  EXPECT_EQ(b.Dims.LineWidthMCLine, 4);
  EXPECT_TRUE(b.Dims.ChartDrawClokwise);
  EXPECT_EQ(b.Dims.DesignName, "Two rings");
  EXPECT_EQ(b.Dims.ColorBlackDesign, "night");
  EXPECT_EQ(b.Dims.OutlineKreski, 0x123456);
  EXPECT_EQ(b.Dims.CenterMarkerKreski, 0x654321);
  EXPECT_TRUE(b.Dims.DegreeTypeCenterMarker);
  EXPECT_EQ(b.Dims.EditedRadius, 7);
  EXPECT_TRUE(b.Dims.AutoComponentUpdate);

  // Assigning a record to itself must leave both its fields and its owner as they were.
  TBaseChartDims& self = b.Dims;
  self = b.Dims;
  EXPECT_EQ(b.Dims.RadiusOutline, 0.9);
  EXPECT_EQ(b.Dims.OwnerWheel, &b);
}
