// The built-in designs for one to six charts against their tables. Belts and the layout
// record are pre-filled with sentinels (twice, with different values) so that a field a
// design must not write is caught as well as a wrong value.
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "LayoutFields.h"
#include "MultiwheelFixture.h"
#include "core/Chartsettings.h"

namespace {

using namespace mwtest;

using Expect = std::map<std::string, double>;

// A field's expected value is its entry in e, or else the sentinel for the same set, so leaving a
// key out of a table is itself an assertion: the design must not touch that field. The lookup runs
// from the field list to the map, so a key takes part only if it is spelled exactly like the Field
// name, index included, as in "RadiusMaxDif[5]".
void Check(void* o, const std::vector<Field>& fields, const Expect& e, int set,
           const std::string& what) {
  // The getters read through a void pointer, so o must be the address of the very class the field
  // list was built for; no type check happens here.
  for (const Field& f : fields) {
    auto it = e.find(f.name);
    const double want = it != e.end() ? it->second : Sentinel(f, set);
    // Floating fields get a tolerance because some table values are computed: 0.9 - 0.06 and a
    // literal 0.84 may differ in the last bits, far below 1e-12. The other fields are compared as
    // switches, so 1 and 2 count as equal while 0 and 1 do not.
    const double got = f.get(o);
    // Only a mismatch goes through the test framework: the tables are large.
    const bool same = f.floating ? std::fabs(got - want) <= 1e-12 : (got != 0) == (want != 0);
    // ADD_FAILURE records the mismatch and lets the loop go on, so one run lists the wrong fields
    // of a design together instead of stopping at the first.
    if (!same)
      ADD_FAILURE() << what << " " << f.name << ": " << got << ", expected " << want
                    << " (sentinel set " << set << ")";
  }
}

// --- Expectation builders, named after the rows of the design tables ---

void Rings(Expect& e, bool r10, bool r20, bool r30, bool r40, bool r50, bool r60, bool r110, bool r120) {
  // The switches are stored as 0 or 1, and a call writes all eight keys. A table that passes false
  // therefore demands that the design turns the circle off, which is stricter than not calling
  // Rings at all, where the old value has to survive.
  e["R10PlanetsOuterShow"] = r10;
  e["R20PlanetsInnerShow"] = r20;
  e["R30ZodiacOutlnShow"] = r30;
  e["R40ZodiacOuterShow"] = r40;
  e["R50ZodiacInnerShow"] = r50;
  e["R60ZodiacInnOutlShow"] = r60;
  e["R110HousesOuterShow"] = r110;
  e["R120HousesInnerShow"] = r120;
}
void Zod(Expect& e, double r30, double r40, double r50, double r60) {
  e["R30ZodiacOutlnRadius"] = r30;
  e["R40ZodiacOuterRadius"] = r40;
  e["R50ZodiacInnerRadius"] = r50;
  e["R60ZodiacInnOutlRadius"] = r60;
}
void Glyph(Expect& e, double outer, double inner) {
  e["R10PlanetsOuterRadius"] = outer;
  e["R20PlanetsInnerRadius"] = inner;
}
void House(Expect& e, double outer, double inner) {
  e["R110HousesOuterRadius"] = outer;
  e["R120HousesInnerRadius"] = inner;
}
void Axes(Expect& e, double outer, double inner) {
  e["R70AxesOuterRadius"] = outer;
  e["R80AxesInnerRadius"] = inner;
}
// Gives objects, houses and axes one common span. Designs that differ call House or Axes
// afterwards, or assign a single key, and rely on the later assignment to the same key winning.
void All3(Expect& e, double outer, double inner) {
  Glyph(e, outer, inner);
  House(e, outer, inner);
  Axes(e, outer, inner);
}
void Scales(Expect& e, double z, double h, double o) {
  e["ZodiacGlyphFontScale"] = z;
  e["HouseGlyphFontScale"] = h;
  e["ObjectGlyphFontScale"] = o;
}
// All sixteen tick lengths, then the listed exceptions.
void Ticks(Expect& e, std::map<std::string, double> except = {}) {
  // The zeros go in first and the exceptions overwrite them, so the order matters. With
  // {{"RadiusMaxDif[5]", 0.03}} the result is fifteen entries of 0 and one of 0.03. An empty
  // exception list still demands that the design clears all sixteen lengths.
  for (int k = 0; k < 8; ++k) {
    e["RadiusMaxDif[" + std::to_string(k) + "]"] = 0;
    e["RadiusMinDif[" + std::to_string(k) + "]"] = 0;
  }
  for (auto& [k, v] : except) e[k] = v;
}
void NoDegreeTypes(Expect& e) {
  for (int k = 0; k < 8; ++k) e["DegreeType[" + std::to_string(k) + "]"] = 0;
}
// Only the visibility switches are covered here. The radii are separate keys, so a hidden circle
// can still have an expected radius, as the aspects circle in W1Standard does with 0.4.
void RecCircles(Expect& r, bool outline, bool aspects, bool centre) {
  r["ShowCircleOutline"] = outline;
  r["ShowCircleAspects"] = aspects;
  r["ShowCircleCenterMarker"] = centre;
}
void RecAspects(Expect& r, double circle, double dots, double lines) {
  r["RadiusAspectsCircle"] = circle;
  r["RadiusAspectsCircleMarkDots"] = dots;
  r["RadiusAspectsLines"] = lines;
}
void RecTicks(Expect& r) {
  r["RadiusMaxDifOutline"] = r["RadiusMinDifOutline"] = 0;
  r["RadiusMaxDifAspects"] = r["RadiusMinDifAspects"] = 0;
}
void RecDegreeTypes(Expect& r) {
  r["DegreeTypeOutline"] = r["DegreeTypeAspects"] = r["DegreeTypeCenterMarker"] = 0;
}
// The record's aspect switch; switching it on at any step clears rulership.
void RecShowAspects(Expect& r, bool final, bool onAtSomeStep) {
  r["ShowAspects"] = final;
  // The two flags are separate because a design may build on one with aspects and switch them off
  // at the end: ShowAspects then ends at 0, yet rulership has already been cleared. When
  // onAtSomeStep is false no key is added, and ShowRulership has to keep its sentinel.
  if (onAtSomeStep) r["ShowRulership"] = 0;
}

// One row of the design table: the call to make and everything it may change. The maps start empty
// and are filled after construction, mostly by a builder for a base design followed by the
// differences of the variant.
struct Case {
  // Used in failure messages, and also compared by the main test to pick out the one design that
  // changes the wheel's own start point, so the text has to stay equal to the method name.
  const char* design;
  std::function<void(TMultiWheelDims*)> apply;
  // The number of charts the design is for. The main test creates one belt more than this.
  int belts;
  std::string name;  // empty: DesignName stays
  // Expected fields of the layout record; an absent key means the field stays as it was.
  Expect rec;
  // Belts the design does not use keep an empty map, which demands that nothing in them changes. A
  // design for more than six charts would need a larger array and a matching bound in the main
  // test.
  std::array<Expect, 6> b;  // by belt
};

// Fills the record table through the reference and returns the table of belt 0. Several variants,
// including the two-chart W1_2_SetStandardWheel, start from this result and overwrite single keys,
// so a changed number here moves their expectations too.
Expect W1Standard(Expect& rec) {
  RecShowAspects(rec, true, true);
  RecCircles(rec, false, false, true);
  rec["RadiusOutline"] = 1.0;
  RecAspects(rec, 0.4, 0.42, 0.38);
  rec["RadiusCenterMarker"] = 0.05;
  RecTicks(rec);
  RecDegreeTypes(rec);
  Expect b;
  b["ShowSignGlyphs"] = 1;
  b["ShowObjectGlyphs"] = 1;
  b["FillZodiacBelt"] = 0;
  Scales(b, 2.0, 1.5, 3.5);
  Rings(b, false, false, false, true, true, true, false, true);
  Zod(b, 1.0, 1.0, 0.87, 0.84);
  All3(b, 0.84, 0.4);
  b["ObjectsFromCenter"] = 0;
  // The one tick length that is not zero, 0.03, equals the gap between the inner zodiac radius
  // 0.87 and the ring at 0.84, so the ticks span it.
  Ticks(b, {{"RadiusMaxDif[5]", 0.03}});
  NoDegreeTypes(b);
  b["RSimpleMarker1Radius"] = 0.4;
  // Halfway between the rings at 0.84 and 0.87, that is 0.855.
  b["PlanetDotsRadius"] = (0.84 + 0.87) / 2;
  b["PlanetDotsRadiusRadius"] = 0.01;
  b["ShowObjPosTriangles"] = 1;
  b["ShowObjPosLines"] = 0;
  b["ShowPlanetPosDots"] = 0;
  return b;
}

// Differs from W1Standard in more than numbers: the degree types and the record's tick lengths
// have no entries, so these designs must leave them alone. The R60 circle is off and its radius
// coincides with R50 at 0.82.
Expect W1Basic(Expect& rec) {
  RecShowAspects(rec, true, true);
  RecCircles(rec, false, false, true);
  rec["RadiusOutline"] = 1.0;
  RecAspects(rec, 0.346, 0.366, 0.33);
  rec["RadiusCenterMarker"] = 0.05;
  Expect b;
  b["ShowSignGlyphs"] = 1;
  b["ShowObjectGlyphs"] = 1;
  b["FillZodiacBelt"] = 0;
  Scales(b, 3.0, 1.5, 3.5);
  Rings(b, false, false, false, true, true, false, false, true);
  Zod(b, 1.0, 1.0, 0.82, 0.82);
  All3(b, 0.82, 0.346);
  b["ObjectsFromCenter"] = 0;
  // Only indices 2 and 5 are listed instead of calling Ticks, since the other twelve tick lengths
  // have to keep their sentinels.
  b["RadiusMaxDif[2]"] = b["RadiusMinDif[2]"] = b["RadiusMinDif[5]"] = 0;
  b["RadiusMaxDif[5]"] = 0.02;
  b["RSimpleMarker1Radius"] = 0.346;
  b["PlanetDotsRadius"] = 0.82;
  b["PlanetDotsRadiusRadius"] = 0.01;
  return b;
}

// No sign glyphs and no R40 circle: the zodiac radii R30, R40 and R50 collapse to 0.9. The font
// scales and degree types have no entries and so must stay unchanged.
Expect W1Harmonic(Expect& rec) {
  RecShowAspects(rec, true, true);
  RecCircles(rec, true, true, true);
  rec["RadiusOutline"] = 1.0;
  RecAspects(rec, 0.35, 0.37, 0.33);
  rec["RadiusCenterMarker"] = 0.05;
  RecTicks(rec);
  Expect b;
  b["ShowSignGlyphs"] = 0;
  b["ShowObjectGlyphs"] = 1;
  b["FillZodiacBelt"] = 0;
  Rings(b, false, false, true, false, true, true, false, false);
  // Gives 0.84. The same variable feeds the planet dots and the outer radius of objects, houses
  // and axes, and the tick length 0.9 - r60 comes back to 0.06, so the ticks reach from one ring
  // to the other.
  const double r60 = 0.9 - 0.06;
  Zod(b, 0.9, 0.9, 0.9, r60);
  All3(b, r60, 0.35);
  b["ObjectsFromCenter"] = 0;
  Ticks(b, {{"RadiusMaxDif[5]", 0.9 - r60}});
  b["RSimpleMarker1Radius"] = 0.35;
  b["PlanetDotsRadius"] = r60;
  b["PlanetDotsRadiusRadius"] = 0.01;
  b["ShowAxesLines"] = 0;
  b["ShowSectorLines"] = 0;  // ShowAxesGlyphs stays: no chart is attached
  return b;
}

// The common starting state of most two-chart designs: axes and sector lines on, all circles off,
// scales 1.7. It sets the record's shift and direction to 0 and returns one belt table, which the
// callers copy to both belts before they add their own values.
Expect W2InitNull(Expect& rec) {
  rec["ChartDrawRelativeShift"] = 0;
  rec["ChartDrawClokwise"] = 0;
  Expect b;
  b["ShowAxesLines"] = b["ShowSectorLines"] = 1;
  b["FillZodiacBelt"] = b["ShowSignGlyphs"] = 0;
  Scales(b, 1.7, 1.7, 1.7);
  Rings(b, false, false, false, false, false, false, false, false);
  return b;
}

// Belt 0 carries the only band with sign glyphs, from 0.71 to 0.6, with its objects inside it down
// to the aspects circle at 0.28. Belt 1 lies outside, from 0.71 to 1.0, and its four zodiac radii
// are all 1.0. ShowSignGlyphs of belt 1 remains 0 from W2InitNull.
void W2Standard0(Expect& rec, Expect& b0, Expect& b1) {
  b0 = W2InitNull(rec);
  b1 = b0;
  RecCircles(rec, false, true, true);
  rec["RadiusOutline"] = 1.0;
  RecAspects(rec, 0.28, 0.27, 0.26);
  rec["RadiusCenterMarker"] = 0.04;
  RecTicks(rec);
  RecDegreeTypes(rec);
  b0["ShowSignGlyphs"] = 1;
  Rings(b0, false, false, false, true, true, false, false, false);
  Rings(b1, false, false, false, true, false, false, false, false);
  Zod(b0, 0.71, 0.71, 0.6, 0.6);
  Zod(b1, 1.0, 1.0, 1.0, 1.0);
  All3(b0, 0.6, 0.28);
  All3(b1, 1.0, 0.71);
  // Belt 0 has no such entry, so there the field must keep its sentinel. The planet dots of belt 1
  // sit on its inner radius 0.71, those of belt 0 on its outer radius 0.6.
  b1["ObjectsFromCenter"] = 1;
  Ticks(b0, {{"RadiusMinDif[2]", 0.015}, {"RadiusMaxDif[5]", 0.015}});
  Ticks(b1);
  NoDegreeTypes(b0);
  NoDegreeTypes(b1);
  b0["RSimpleMarker1Radius"] = b1["RSimpleMarker1Radius"] = 0.28;
  b0["PlanetDotsRadius"] = 0.6;
  b1["PlanetDotsRadius"] = 0.71;
}

// Two stacked belts, each with its own zodiac band; the inner radius of belt 1 is the outer zodiac
// radius of belt 0 (0.65 or 0.67). The flag first picks the geometry and font scales. Only that
// variant has planet dot radii here; with first false they are expected to be untouched unless the
// caller adds them.
void W2TwoZodiac(Expect& rec, Expect& b0, Expect& b1, bool first) {
  b0 = W2InitNull(rec);
  b1 = b0;
  RecCircles(rec, false, true, true);
  rec["RadiusOutline"] = 1.0;
  RecAspects(rec, 0.3, 0.29, 0.27);
  rec["RadiusCenterMarker"] = 0.04;
  RecTicks(rec);
  RecDegreeTypes(rec);
  for (Expect* b : {&b0, &b1}) {
    (*b)["ShowSignGlyphs"] = 1;
    (*b)["FillZodiacBelt"] = 0;
    if (first)
      Scales(*b, 1.7, 1.7, 1.7);
    else
      Scales(*b, 1.4, 1.4, 1.7);
    Rings(*b, false, false, false, true, true, false, false, false);
    NoDegreeTypes(*b);
    (*b)["RSimpleMarker1Radius"] = 0.3;
  }
  if (first) {
    Zod(b0, 0.65, 0.65, 0.54, 0.54);
    Zod(b1, 1.0, 1.0, 0.89, 0.89);
    All3(b0, 0.54, 0.3);
    All3(b1, 0.89, 0.65);
    b0["PlanetDotsRadius"] = 0.54;
    b1["PlanetDotsRadius"] = 0.89;
  } else {
    Zod(b0, 0.67, 0.67, 0.57, 0.57);
    Zod(b1, 1.0, 1.0, 0.9, 0.9);
    All3(b0, 0.57, 0.3);
    All3(b1, 0.9, 0.67);
  }
  Ticks(b0, {{"RadiusMaxDif[5]", 0.015}});
  Ticks(b1, {{"RadiusMaxDif[5]", 0.02}});
}

// Does not start from W2InitNull: the record's shift and direction and the belts' font scales are
// not written by these designs. b0 and b1 are expected to come in empty, because the function only
// adds keys.
void W2Harmonic(Expect& rec, Expect& b0, Expect& b1) {
  RecShowAspects(rec, true, true);
  RecCircles(rec, true, true, true);
  rec["RadiusOutline"] = 1.0;
  RecAspects(rec, 0.27, 0.26, 0.25);
  rec["RadiusCenterMarker"] = 0.04;
  RecTicks(rec);
  for (Expect* b : {&b0, &b1}) {
    (*b)["ShowAxesLines"] = (*b)["ShowSectorLines"] = 0;
    (*b)["ShowSignGlyphs"] = 0;
    (*b)["ShowObjectGlyphs"] = 1;
    (*b)["FillZodiacBelt"] = 0;
    (*b)["RSimpleMarker1Radius"] = 0.27;
  }
  Rings(b0, false, false, true, false, true, true, false, false);
  Rings(b1, false, false, false, false, false, true, false, false);
  // Gives 0.555. Belt 0 then has ticks of 0.6 - 0.555 = 0.045 on the maximum side and belt 1 the
  // same length on the minimum side.
  const double r60 = 0.6 - 0.045;
  Zod(b0, 0.9, 0.6, 0.6, r60);
  Zod(b1, 0.9, 0.6, 0.6, 0.64);
  All3(b0, r60, 0.27);
  All3(b1, 0.9, 0.64);
  b0["ObjectsFromCenter"] = 0;
  b1["ObjectsFromCenter"] = 1;
  Ticks(b0, {{"RadiusMaxDif[5]", 0.6 - r60}});
  Ticks(b1, {{"RadiusMinDif[5]", 0.6 - r60}});
  // With r60 at 0.555 this is 0.7775, a point between the inner ring and the rim at 1.0. Belt 1
  // uses the middle of its own span instead, (0.64 + 0.9) / 2 = 0.77.
  b0["PlanetDotsRadius"] = (r60 + 1.0) / 2;
  b0["PlanetDotsRadiusRadius"] = 0.01;
  b1["PlanetDotsRadius"] = (0.64 + 0.9) / 2;
}


// --- Three to six charts ---

// The record of every design for three and more charts except the harmonic one.
void ManyRecord(Expect& r, bool aspectsCircle, double circle, double dots, double lines,
                double centre, double arrows) {
  // ShowAspects, ShowRulership and the drawing shift and direction get no entry, so the designs
  // using this record must leave the caller's choice there intact.
  RecCircles(r, false, aspectsCircle, true);
  r["RadiusOutline"] = 1.0;
  RecAspects(r, circle, dots, lines);
  r["RadiusCenterMarker"] = centre;
  RecTicks(r);
  RecDegreeTypes(r);
  r["AscArrowSize"] = r["MCArrowSize"] = arrows;
  r["AspectsObjMarkerSize"] = 0.008;
}

// A belt row of the three-chart tables. `rings` names the circles shown ("40 50"); the
// other switches are off. fromCenter -1: not written.
Expect ThreeBelt(bool signs, double zs, double hs, double os, const std::string& rings,
                 std::array<double, 4> zodiac, double outer, double inner, int fromCenter,
                 std::map<std::string, double> ticks, bool degreeTypes, double marker,
                 double dots) {
  Expect b;
  b["ShowSignGlyphs"] = signs;
  b["FillZodiacBelt"] = 0;
  Scales(b, zs, hs, os);
  // Both the list and the searched number are padded with spaces so that only whole numbers match.
  // Without that, "10" would be found inside "110" and "20" inside "120", and a planet circle
  // would be expected wherever a house circle is listed. An empty list switches off all eight.
  auto on = [&](const char* r) { return (" " + rings + " ").find(std::string(" ") + r + " ") != std::string::npos; };
  Rings(b, on("10"), on("20"), on("30"), on("40"), on("50"), on("60"), on("110"), on("120"));
  Zod(b, zodiac[0], zodiac[1], zodiac[2], zodiac[3]);
  All3(b, outer, inner);
  // Leaving the key out, rather than storing 0, is what turns -1 into the demand that the field
  // keeps its sentinel.
  if (fromCenter >= 0) b["ObjectsFromCenter"] = fromCenter;
  Ticks(b, ticks);
  // False means that the design does not write the degree types of this belt; the outermost belt
  // of the three-chart tables uses it.
  if (degreeTypes) NoDegreeTypes(b);
  b["RSimpleMarker1Radius"] = marker;
  b["PlanetDotsRadius"] = dots;
  b["PosTriangleSize"] = 0.01;
  return b;
}

// The four- to six-chart pattern: zodiac band R30 = R40 .. R50 = R60.
Expect StackBelt(int i, bool signs, double zs, double hs, double os, const std::string& rings,
                 double r30, double r50, double outer, double inner, double aspectsCircle) {
  // The innermost belt differs in two ways: its direction switch is not written, and its tick
  // exception sits at index 0 instead of 5. The planet dots are placed on the outer object radius,
  // which is why outer is passed a second time as the last argument.
  Expect b = ThreeBelt(signs, zs, hs, os, rings, {r30, r30, r50, r50}, outer, inner, i > 0 ? 0 : -1,
                       {{i == 0 ? "RadiusMaxDif[0]" : "RadiusMaxDif[5]", 0.015}}, true,
                       aspectsCircle, outer);
  return b;
}

// Each block builds one row and appends a copy, so all changes to c have to come before push_back.
void AddManyChartCases(std::vector<Case>& cases) {
  {
    Case c{"W3_InitializeChartDims0", [](TMultiWheelDims* m) { m->W3_InitializeChartDims0(); }, 3, "", {}, {}};
    ManyRecord(c.rec, true, 0.1, 0.1, 0.1, 0.03, 0.05);
    const std::map<std::string, double> t = {{"RadiusMaxDif[5]", 0.015}};
    // The belts nest without gaps: belt 0 ends at 0.4, where belt 1 begins, and belt 1 ends at
    // 0.7, where belt 2 begins. Belt 0 reaches inwards to the aspects circle at 0.1.
    c.b[0] = ThreeBelt(true, 1.5, 1.2, 1.4, "40 50", {0.4, 0.4, 0.33, 0.33}, 0.33, 0.1, -1, t, true, 0.1, 0.33);
    c.b[1] = ThreeBelt(true, 1.5, 1.2, 1.4, "40 50", {0.7, 0.7, 0.62, 0.62}, 0.62, 0.4, 0, t, true, 0.1, 0.62);
    c.b[2] = ThreeBelt(true, 1.5, 1.2, 1.4, "40 50", {1.0, 1.0, 0.92, 0.92}, 0.92, 0.7, 0, t, false, 0.1, 0.92);
    cases.push_back(c);
  }
  {
    Case c{"W3_InitializeChartDims1", [](TMultiWheelDims* m) { m->W3_InitializeChartDims1(); }, 3, "", {}, {}};
    ManyRecord(c.rec, true, 0.22, 0.215, 0.21, 0.04, 0.05);
    // In this design the planet dots lie on the inner radius of each belt (0.22, 0.56, 0.79), and
    // only belt 0 shows sign glyphs. Belt 2 has no band of its own: its four zodiac radii are 1.0.
    c.b[0] = ThreeBelt(true, 1.3, 1.2, 1.4, "40 50", {0.56, 0.56, 0.47, 0.47}, 0.47, 0.22, -1,
                       {{"RadiusMinDif[2]", 0.015}, {"RadiusMaxDif[5]", 0.015}}, true, 0.22, 0.22);
    c.b[1] = ThreeBelt(false, 1.3, 1.2, 1.4, "40 50", {0.79, 0.79, 0.77, 0.77}, 0.77, 0.56, 1,
                       {{"RadiusMinDif[3]", 0.02}}, true, 0.22, 0.56);
    c.b[2] = ThreeBelt(false, 1.3, 1.2, 1.4, "40", {1.0, 1.0, 1.0, 1.0}, 1.0, 0.79, 1, {}, false, 0.22, 0.79);
    cases.push_back(c);
  }
  {
    Case c{"W3_InitDims_RadixProSekTran", [](TMultiWheelDims* m) { m->W3_InitDims_RadixProSekTran(); }, 3, "",
           {}, {}};
    ManyRecord(c.rec, false, 0.05, 0.045, 0.04, 0.04, 0.05);
    c.b[0] = ThreeBelt(true, 1.3, 1.2, 2.0, "40 50", {0.79, 0.79, 0.7, 0.7}, 0.7, 0.3, -1,
                       {{"RadiusMinDif[2]", 0.015}, {"RadiusMaxDif[5]", 0.015}}, true, 0.05, 0.7);
    // Overrides the inner radius 0.3 that ThreeBelt gave to houses and axes. The object glyphs
    // stop at 0.3, while house and axis lines run on to 0.282, the inner ring of belt 1.
    House(c.b[0], 0.7, 0.282);
    Axes(c.b[0], 0.7, 0.282);
    c.b[1] = ThreeBelt(false, 1.3, 1.2, 1.2, "10 50", {0.305, 0.305, 0.282, 0.282}, 0.282, 0.05, 0,
                       {{"RadiusMaxDif[4]", 0.007}}, true, 0.05, 0.282);
    c.b[2] = ThreeBelt(false, 1.3, 1.2, 1.4, "40", {1.0, 1.0, 1.0, 1.0}, 1.0, 0.79, 1, {}, false, 0.05, 0.79);
    // Belts 0 and 2 mark their objects with the second set of triangles on the shared radius
    // 0.282. Belt 1 gets the same radius but has the switch off.
    for (int i = 0; i < 3; ++i) {
      c.b[i]["ShowObjPosTriangles2"] = i != 1;
      c.b[i]["RadiusPosTriangles2"] = 0.282;
    }
    // Only belts 1 and 2 have their axes and sector lines turned off; for belt 0 these switches
    // have no entry and must survive the call. Likewise the separation lines are written for belt
    // 1 alone.
    for (int i = 1; i < 3; ++i) c.b[i]["ShowAxesLines"] = c.b[i]["ShowSectorLines"] = 0;
    c.b[1]["ShowSeparationLines"] = 1;
    cases.push_back(c);
  }
  {
    Case c{"W3_HarmonicWheel", [](TMultiWheelDims* m) { m->W3_HarmonicWheel(); }, 3,
           "Orvana harmonic double wheel with aspects", {}, {}};
    RecShowAspects(c.rec, true, true);
    RecCircles(c.rec, true, true, true);
    c.rec["RadiusOutline"] = 1.0;
    RecAspects(c.rec, 0.19, 0.18, 0.17);
    c.rec["RadiusCenterMarker"] = 0.04;
    RecTicks(c.rec);
    // One entry per belt in these arrays, from the inside out. ThreeBelt is not used because this
    // design writes neither the zodiac and house font scales nor the triangle size, and it does
    // write the glyph and line switches that ThreeBelt leaves out.
    const char* rings[3] = {"60", "40 110", "30 40 110"};
    const std::array<double, 4> zodiac[3] = {{0.9, 0.6, 0.6, 0.47}, {0.9, 0.53, 0.5, 0.5}, {0.9, 0.73, 0.7, 0.7}};
    const double glyph[3][2] = {{0.47, 0.2}, {0.7, 0.53}, {0.9, 0.73}};
    const char* tick[3] = {"RadiusMaxDif[5]", "RadiusMinDif[3]", "RadiusMinDif[5]"};
    // The first value is the middle between 0.47 and 1.0, the same rule as for belt 0 of the
    // two-chart harmonic design; the others are given as plain radii.
    const double dots[3] = {0.735, 0.6, 0.8};
    for (int i = 0; i < 3; ++i) {
      Expect& b = c.b[i];
      b["ShowAxesLines"] = b["ShowSectorLines"] = 0;
      b["ShowSignGlyphs"] = 0;
      b["ShowObjectGlyphs"] = 1;
      b["FillZodiacBelt"] = 0;
      b["ObjectGlyphFontScale"] = 1.4;
      auto on = [&](const char* r) {
        return (std::string(" ") + rings[i] + " ").find(std::string(" ") + r + " ") != std::string::npos;
      };
      Rings(b, on("10"), on("20"), on("30"), on("40"), on("50"), on("60"), on("110"), on("120"));
      Zod(b, zodiac[i][0], zodiac[i][1], zodiac[i][2], zodiac[i][3]);
      All3(b, glyph[i][0], glyph[i][1]);
      b["ObjectsFromCenter"] = i > 0;
      Ticks(b, {{tick[i], 0.015}});
      b["RSimpleMarker1Radius"] = 0.19;
      b["PlanetDotsRadius"] = dots[i];
    }
    c.b[0]["PlanetDotsRadiusRadius"] = 0.01;
    cases.push_back(c);
  }
  // A row with empty tables and no name: the call must leave the listed record and belt fields and
  // the design name exactly as they were.
  cases.push_back(
      Case{"W3_HarmonicWheel_NoAspects", [](TMultiWheelDims* m) { m->W3_HarmonicWheel_NoAspects(); }, 3, "", {}, {}});
  {
    Case c{"W4_InitializeChartDims1", [](TMultiWheelDims* m) { m->W4_InitializeChartDims1(); }, 4, "", {}, {}};
    ManyRecord(c.rec, true, 0.18, 0.175, 0.17, 0.04, 0.04);
    // Belt 0 is laid out the other way round from the rest: its band lies at the inside, 0.235 to
    // 0.18, and its objects stand outside it up to 0.4. From belt 1 on the objects lie within
    // their ring, and belts 2 and 3 start where the band below ends (0.585 and 0.76).
    c.b[0] = StackBelt(0, true, 0.8, 1.0, 1.2, "10 40 50", 0.235, 0.18, 0.4, 0.235, 0.18);
    c.b[1] = StackBelt(1, false, 1.2, 1.0, 1.2, "40 50 120", 0.585, 0.575, 0.575, 0.41, 0.18);
    c.b[2] = StackBelt(2, false, 1.2, 1.0, 1.2, "40 50", 0.76, 0.75, 0.75, 0.585, 0.18);
    c.b[3] = StackBelt(3, true, 1.2, 1.0, 1.2, "40 50", 1.0, 0.92, 0.92, 0.76, 0.18);
    cases.push_back(c);
  }
  // The five- and six-chart designs share the table of the first five belts apart from the sign
  // glyphs of belt 4, so one loop builds both rows. Wrapping both lambdas in std::function gives
  // the conditional a single type.
  for (int six : {0, 1}) {
    Case c{six ? "W6_InitDims_UrUrKonPro1Pro1Tran" : "W5_InitializeChartDims1",
           six ? std::function<void(TMultiWheelDims*)>([](TMultiWheelDims* m) { m->W6_InitDims_UrUrKonPro1Pro1Tran(); })
               : std::function<void(TMultiWheelDims*)>([](TMultiWheelDims* m) { m->W5_InitializeChartDims1(); }),
           six ? 6 : 5, "", {}, {}};
    ManyRecord(c.rec, true, 0.16, 0.155, 0.15, 0.04, 0.04);
    c.b[0] = StackBelt(0, true, 0.7, 0.7, 0.9, "10 40 50", 0.215, 0.16, 0.35, 0.215, 0.16);
    c.b[1] = StackBelt(1, false, 0.9, 0.7, 0.9, "40 50 120", 0.505, 0.495, 0.495, 0.36, 0.16);
    c.b[2] = StackBelt(2, false, 0.9, 0.7, 0.9, "40 50", 0.65, 0.64, 0.64, 0.505, 0.16);
    c.b[3] = StackBelt(3, false, 0.9, 0.7, 0.9, "40 50", 0.795, 0.785, 0.785, 0.65, 0.16);
    c.b[4] = StackBelt(4, !six, 0.9, 0.7, 0.9, "40 50", 1.0, 0.93, 0.93, 0.795, 0.16);
    if (six) {
      // The sixth belt on the fifth one's ring: no circles, ticks or marker radius.
      Expect& b = c.b[5];
      // StackBelt cannot be used here, since it would add the keys that must stay out. The degree
      // types are among them, so on this belt they keep their sentinels as well.
      b["ShowSignGlyphs"] = b["FillZodiacBelt"] = 0;
      Scales(b, 0.9, 0.7, 0.9);
      Zod(b, 1.0, 1.0, 0.93, 0.93);
      All3(b, 0.93, 0.795);
      b["ObjectsFromCenter"] = 0;
      b["PlanetDotsRadius"] = 0.93;
      b["PosTriangleSize"] = 0.01;
    }
    cases.push_back(c);
  }
}

// Builds the whole table anew on each call. Within a row the base builder has to run first and the
// overrides after it, because both write the same map keys and the last write counts.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  {
    Case c{"W1_SetStandardWheel", [](TMultiWheelDims* m) { m->W1_SetStandardWheel(); }, 1,
           "Orvana standard wheel with aspects", {}, {}};
    c.b[0] = W1Standard(c.rec);
    cases.push_back(c);
  }
  {
    Case c{"W1_SetStandardWheelWithNoAsp", [](TMultiWheelDims* m) { m->W1_SetStandardWheelWithNoAsp(); },
           1, "Orvana standard wheel without aspects", {}, {}};
    c.b[0] = W1Standard(c.rec);
    // Aspects end up off, but rulership is still expected to be cleared, because the base design
    // had them on before.
    RecShowAspects(c.rec, false, true);
    c.rec["ShowCircleCenterMarker"] = 1;
    // With no aspects circle in the way, houses, objects and axes reach down to the centre marker
    // at 0.05 instead of stopping at 0.4.
    c.b[0]["R120HousesInnerRadius"] = c.b[0]["R20PlanetsInnerRadius"] = c.b[0]["R80AxesInnerRadius"] = 0.05;
    RecAspects(c.rec, 0, 0, 0);
    c.rec["RadiusCenterMarker"] = 0.05;
    c.b[0]["RSimpleMarker1Radius"] = 0;
    cases.push_back(c);
  }
  {
    Case c{"W1_SetStandardWheelVer2", [](TMultiWheelDims* m) { m->W1_SetStandardWheelVer2(); }, 1,
           "Orvana 2nd wheel with small aspects' circle", {}, {}};
    c.b[0] = W1Standard(c.rec);
    c.b[0]["R120HousesInnerRadius"] = c.b[0]["R20PlanetsInnerRadius"] = c.b[0]["R80AxesInnerRadius"] = 0.3;
    RecAspects(c.rec, 0.3, 0.32, 0.28);
    c.b[0]["RSimpleMarker1Radius"] = 0.3;
    cases.push_back(c);
  }
  {
    Case c{"W1_SetStandardWheelWithNoAspMiniature",
           [](TMultiWheelDims* m) { m->W1_SetStandardWheelWithNoAspMiniature(); }, 1,
           "Orvana standard wheel without aspects - miniature design", {}, {}};
    c.b[0] = W1Standard(c.rec);
    RecShowAspects(c.rec, false, true);
    RecAspects(c.rec, 0, 0, 0);
    c.rec["RadiusCenterMarker"] = 0.06;
    Scales(c.b[0], 2.5, 1.5, 4.2);
    Zod(c.b[0], 1.0, 1.0, 0.86, 0.83);
    // The inner radius equals the enlarged centre marker, 0.06, so the lines end on it. If one of
    // the two numbers changes in the design, both have to change here.
    All3(c.b[0], 0.83, 0.06);
    c.b[0]["RSimpleMarker1Radius"] = 0;
    c.b[0]["PlanetDotsRadius"] = (0.83 + 0.86) / 2;
    cases.push_back(c);
  }
  {
    Case c{"W1_SetStandardWheelBasic", [](TMultiWheelDims* m) { m->W1_SetStandardWheelBasic(); }, 1,
           "Dazuzud wheel with aspects", {}, {}};
    c.b[0] = W1Basic(c.rec);
    cases.push_back(c);
  }
  {
    Case c{"W1_SetStandardWheelBasicVer2", [](TMultiWheelDims* m) { m->W1_SetStandardWheelBasicVer2(); },
           1, "Dazuzud wheel without aspects", {}, {}};
    c.b[0] = W1Basic(c.rec);
    RecShowAspects(c.rec, false, true);
    c.b[0]["R120HousesInnerRadius"] = c.b[0]["R20PlanetsInnerRadius"] = c.b[0]["R80AxesInnerRadius"] = 0.05;
    RecAspects(c.rec, 0, 0, 0);
    c.b[0]["RSimpleMarker1Radius"] = 0;
    cases.push_back(c);
  }
  {
    Case c{"W1_SetStandardWheelBasicAspFigures",
           [](TMultiWheelDims* m) { m->W1_SetStandardWheelBasicAspFigures(); }, 1,
           "Dazuzud wheel with aspects on ZodiacBelt radius", {}, {}};
    c.b[0] = W1Basic(c.rec);
    c.b[0]["R120HousesInnerRadius"] = c.b[0]["R20PlanetsInnerRadius"] = c.b[0]["R80AxesInnerRadius"] = 0.05;
    // The aspect figures are drawn out to the zodiac belt's inner radius 0.82, the lines ending
    // slightly inside at 0.812. ShowAspects stays 1 from W1Basic, while the house, object and axis
    // spans go down to 0.05 as in the variant without aspects.
    RecAspects(c.rec, 0.82, 0.82, 0.82 - 0.008);
    c.b[0]["RSimpleMarker1Radius"] = 0.82;
    cases.push_back(c);
  }
  {
    Case c{"W1_SetHarmonicWheel", [](TMultiWheelDims* m) { m->W1_SetHarmonicWheel(); }, 1,
           "Orvana harmonic wheel with aspects", {}, {}};
    c.b[0] = W1Harmonic(c.rec);
    cases.push_back(c);
  }
  {
    Case c{"W1_SetHarmonicWheelNoAspects", [](TMultiWheelDims* m) { m->W1_SetHarmonicWheelNoAspects(); },
           1, "Orvana harmonic wheel without aspects", {}, {}};
    c.b[0] = W1Harmonic(c.rec);
    RecShowAspects(c.rec, false, true);
    c.b[0]["R120HousesInnerRadius"] = c.b[0]["R20PlanetsInnerRadius"] = c.b[0]["R80AxesInnerRadius"] = 0.05;
    RecAspects(c.rec, 0, 0, 0);
    c.b[0]["RSimpleMarker1Radius"] = 0;
    cases.push_back(c);
  }
  {
    Case c{"W1_ShowAllWheels", [](TMultiWheelDims* m) { m->W1_ShowAllWheels(); }, 1, "DesignTemplate",
           {}, {}};
    // ShowAspects has no entry although all three record circles are shown: this design leaves the
    // aspect and rulership switches alone.
    RecCircles(c.rec, true, true, true);
    c.rec["RadiusOutline"] = 1.0;
    RecAspects(c.rec, 0.4, 0.42, 0.38);
    c.rec["RadiusCenterMarker"] = 0.05;
    RecTicks(c.rec);
    for (const char* k : {"OutlineCircle", "OutlineKreski", "AspectsCircle", "CenterMarkerCircle",
                          "AspectsKreski", "CenterMarkerKreski"})
      c.rec[k] = clRed;
    Scales(c.b[0], 2.0, 1.5, 3.5);
    Rings(c.b[0], true, true, true, true, true, true, true, true);
    Zod(c.b[0], 0.82, 0.8, 0.69, 0.67);
    Glyph(c.b[0], 0.97, 0.45);
    House(c.b[0], 0.65, 0.4);
    Axes(c.b[0], 0.65, 0.4);
    c.b[0]["ObjectsFromCenter"] = 0;
    Ticks(c.b[0], {{"RadiusMinDif[3]", 0.02}, {"RadiusMaxDif[4]", 0.02}});
    c.b[0]["RSimpleMarker1Radius"] = 0.4;
    c.b[0]["PlanetDotsRadius"] = 0.97;
    c.b[0]["PlanetDotsRadiusRadius"] = 0.01;
    c.b[0]["ShowSectorLines"] = 1;
    const TColor rings[8] = {clBlue, clBlue, clRed, clYellow, clYellow, clRed, clLime, clLime};
    // Each circle and its ticks share a colour, so one array supplies both sets of keys.
    for (int k = 0; k < 8; ++k)
      c.b[0]["RingColors[" + std::to_string(k) + "]"] = c.b[0]["RingTickColors[" + std::to_string(k) + "]"] =
          rings[k];
    c.b[0]["PlanetDotsColor"] = clWhite;
    cases.push_back(c);
  }
  {
    Case c{"W1_ShowNothingWheel", [](TMultiWheelDims* m) { m->W1_ShowNothingWheel(); }, 1,
           "Hide all circles... (for tests only)", {}, {}};
    // Only switches are written. The radii, scales and colours have no entries and so must come
    // through unchanged, and rulership too, since aspects are never switched on along the way.
    RecShowAspects(c.rec, false, false);
    RecCircles(c.rec, false, false, false);
    Rings(c.b[0], false, false, false, false, false, false, false, false);
    cases.push_back(c);
  }
  {
    Case c{"W1_2_SetStandardWheel", [](TMultiWheelDims* m) { m->W1_2_SetStandardWheel(); }, 2,
           "Orvana standard wheel with aspects", {}, {}};
    c.b[0] = W1Standard(c.rec);
    RecShowAspects(c.rec, false, true);
    // The second belt only places objects, from 0.38 down to 0.06, inside the aspects circle of
    // the first at 0.4. Its zodiac, house and axis radii and its tick lengths are not written.
    c.b[1]["FillZodiacBelt"] = 0;
    c.b[1]["ShowSignGlyphs"] = 0;
    c.b[1]["ShowObjectGlyphs"] = 1;
    Scales(c.b[1], 2.0, 1.5, 3.5);
    Rings(c.b[1], false, false, false, false, false, false, false, false);
    Glyph(c.b[1], 0.38, 0.06);
    c.b[1]["ShowObjPosTriangles"] = 1;
    cases.push_back(c);
  }
  {
    Case c{"W2_InitNull", [](TMultiWheelDims* m) { m->W2_InitNull(); }, 2, "", {}, {}};
    c.b[0] = W2InitNull(c.rec);
    c.b[1] = c.b[0];
    cases.push_back(c);
  }
  {
    Case c{"W2_Standard0", [](TMultiWheelDims* m) { m->W2_Standard0(); }, 2,
           "Orvana double wheel - one zodiac belt", {}, {}};
    W2Standard0(c.rec, c.b[0], c.b[1]);
    cases.push_back(c);
  }
  {
    Case c{"W2_Standard0_NoAspects", [](TMultiWheelDims* m) { m->W2_Standard0_NoAspects(); }, 2,
           "Orvana double wheel - one zodiac belt - without aspects", {}, {}};
    W2Standard0(c.rec, c.b[0], c.b[1]);
    // Aspects are never on in this chain, unlike in the one-chart variants, so ShowRulership has
    // to keep its sentinel.
    RecShowAspects(c.rec, false, false);
    RecCircles(c.rec, false, false, true);
    RecAspects(c.rec, 0, 0, 0);
    c.b[0]["R20PlanetsInnerRadius"] = c.b[0]["R120HousesInnerRadius"] = c.b[0]["R80AxesInnerRadius"] = 0.04;
    c.b[0]["RSimpleMarker1Radius"] = 0;
    cases.push_back(c);
  }
  {
    Case c{"W2_Standard0TwoZodiacBeltsWheel", [](TMultiWheelDims* m) { m->W2_Standard0TwoZodiacBeltsWheel(); },
           2, "", {}, {}};
    W2TwoZodiac(c.rec, c.b[0], c.b[1], true);
    cases.push_back(c);
  }
  {
    Case c{"W2_Standard1TwoZodiacBeltsWheel", [](TMultiWheelDims* m) { m->W2_Standard1TwoZodiacBeltsWheel(); },
           2, "", {}, {}};
    W2TwoZodiac(c.rec, c.b[0], c.b[1], false);
    cases.push_back(c);
  }
  {
    Case c{"W2_InitializeCompareChartDims0", [](TMultiWheelDims* m) { m->W2_InitializeCompareChartDims0(); },
           2, "", {}, {}};
    W2TwoZodiac(c.rec, c.b[0], c.b[1], false);
    // These two radii are the only difference from W2_Standard1TwoZodiacBeltsWheel, which leaves
    // them unwritten. The value 0.67 serves further down to recognise this design, as it writes no
    // name.
    c.b[0]["PlanetDotsRadius"] = 0.67;
    c.b[1]["PlanetDotsRadius"] = 0.87;
    cases.push_back(c);
  }
  {
    Case c{"W2_ProfessionalChartDesign", [](TMultiWheelDims* m) { m->W2_ProfessionalChartDesign(); }, 2, "",
           {}, {}};
    W2TwoZodiac(c.rec, c.b[0], c.b[1], true);
    // Both belts get the start point; the main test checks separately that the wheel's own field
    // of the same name follows.
    c.b[0]["StartHousesAtPointZodiac"] = c.b[1]["StartHousesAtPointZodiac"] = shapzZodiacChart;
    cases.push_back(c);
  }
  for (bool swapped : {false, true}) {
    Case c{swapped ? "W2_Standard_SEC_ECL_Form" : "W2_Standard_ECL_SEC_Form",
           swapped ? std::function<void(TMultiWheelDims*)>([](TMultiWheelDims* m) { m->W2_Standard_SEC_ECL_Form(); })
                   : std::function<void(TMultiWheelDims*)>([](TMultiWheelDims* m) { m->W2_Standard_ECL_SEC_Form(); }),
           2, "", {}, {}};
    RecCircles(c.rec, false, true, true);
    c.rec["RadiusOutline"] = 1.0;
    RecAspects(c.rec, 0.385, 0.375, 0.355);
    c.rec["RadiusCenterMarker"] = 0.05;
    // Two layouts that the two designs assign to the belts in opposite order. Going inwards, the
    // zodiac band ends at 0.845, the houses of hou fill 0.845 to 0.61, and those of zod 0.61 to
    // 0.385, where the aspects circle lies.
    Expect zod, hou;
    zod["ShowSignGlyphs"] = 1;
    zod["FillZodiacBelt"] = 0;
    Rings(zod, false, false, false, true, true, true, false, false);
    Zod(zod, 1.0, 1.0, 0.87, 0.845);
    Glyph(zod, 0, 0);
    House(zod, 0.61, 0.385);
    Axes(zod, 0.61, 0.385);
    zod["RSimpleMarker1Radius"] = 0.385;
    hou["ShowSignGlyphs"] = 0;
    hou["FillZodiacBelt"] = 0;
    Rings(hou, false, false, false, false, false, false, false, false);
    Zod(hou, 1.0, 1.0, 1.0, 1.0);
    Glyph(hou, 0, 0);
    House(hou, 0.845, 0.61);
    Axes(hou, 0.845, 0.61);
    hou["RSimpleMarker1Radius"] = 0.385;
    // The planet dots are written only in the unswapped form; in the other one both belts must
    // keep their old radius.
    if (!swapped) {
      zod["PlanetDotsRadius"] = 0.61;
      hou["PlanetDotsRadius"] = 0.845;
    }
    c.b[0] = swapped ? hou : zod;
    c.b[1] = swapped ? zod : hou;
    // The tick lengths belong to the belt index, not to the layout: they are added after the
    // assignment, to belt 1 in both forms. Belt 0 has no tick entries in either.
    Ticks(c.b[1], {{"RadiusMaxDif[5]", 0.02}});
    cases.push_back(c);
  }
  {
    Case c{"W2_HarmonicWheel", [](TMultiWheelDims* m) { m->W2_HarmonicWheel(); }, 2,
           "Orvana harmonic double wheel with aspects", {}, {}};
    W2Harmonic(c.rec, c.b[0], c.b[1]);
    cases.push_back(c);
  }
  {
    Case c{"W2_HarmonicWheel_NoAspects", [](TMultiWheelDims* m) { m->W2_HarmonicWheel_NoAspects(); }, 2,
           "Orvana harmonic double wheel without aspects", {}, {}};
    W2Harmonic(c.rec, c.b[0], c.b[1]);
    // The outline circle stays visible while the aspects circle goes, which is the only change
    // among the three circle switches of W2Harmonic.
    RecShowAspects(c.rec, false, true);
    RecCircles(c.rec, true, false, true);
    RecAspects(c.rec, 0, 0, 0);
    c.b[0]["R20PlanetsInnerRadius"] = c.b[0]["R120HousesInnerRadius"] = c.b[0]["R80AxesInnerRadius"] = 0.04;
    c.b[0]["RSimpleMarker1Radius"] = 0;
    cases.push_back(c);
  }
  AddManyChartCases(cases);
  return cases;
}

class DesignTest : public MultiWheelTest {};

// Every case runs on a fresh wheel, so nothing left by one design can satisfy or spoil the next.
// The order inside is fixed: create the belts, fill them with sentinels, apply the design, then
// compare.
TEST_F(DesignTest, EveryDesignWritesItsTableAndNothingElse) {
  const auto beltFields = BeltFields();
  const auto recFields = RecordFields();
  for (const Case& c : Cases()) {
    // One set alone could hide a forbidden write whose value happens to equal the sentinel; the
    // second run uses different sentinels and exposes it.
    for (int set : {0, 1}) {
      TMultiWheel w(nullptr);
      TMultiWheelDims* m = w.MWDims;
      // One belt more than the design needs: that one must stay as it is.
      const int belts = c.belts + 1;
      // This has to come before the fill, since the belts to be filled must exist. A six-chart
      // design thus runs on seven belts.
      m->SetNumberOfWheels(belts);
      for (int i = 0; i < belts; ++i)
        Fill(static_cast<TWheelBeltLayout*>(m->GetWheelBeltDims(i)), beltFields, set);
      Fill(w.BCDims, recFields, set);
      // The name is not part of the field lists, so it gets its own sentinel, which is expected
      // back when the case has an empty name.
      w.BCDims->DesignName = "sentinel";
      c.apply(m);
      // The spare belt is checked like the others. For the six-chart design its index is 6, past
      // the end of c.b, hence the empty table in its place. The cast to the layout class comes
      // before the pointer turns into void*, so that the getters receive the address they expect.
      for (int i = 0; i < belts; ++i)
        Check(static_cast<TWheelBeltLayout*>(m->GetWheelBeltDims(i)), beltFields,
              i < 6 ? c.b[i] : Expect{}, set, std::string(c.design) + " belt " + std::to_string(i));
      Check(w.BCDims, recFields, c.rec, set, std::string(c.design) + " record");
      // A belt or record mismatch does not stop the test, so the name is still compared for the
      // same case.
      EXPECT_EQ(w.BCDims->DesignName, c.name.empty() ? "sentinel" : c.name) << c.design;
      // Of the wheel's own fields only the professional design sets the start point.
      EXPECT_EQ(w.StartHousesAtPointZodiac, std::string(c.design) == "W2_ProfessionalChartDesign"
                                                ? shapzZodiacChart
                                                : shapzHouseChart)
          << c.design;
    }
  }
}

TEST_F(DesignTest, NatalProgressedTransitDesignChoosesTheBeltColourSets) {
  TMultiWheel w(nullptr);
  w.SetNumberOfWheels(3);
  // Puts belt 0 on another set first; otherwise finding ccsNormal afterwards would not show that
  // the design had chosen it.
  w.GetWheelBeltDims(0)->Colors.SetColorCustSet(ccsTransit);
  w.MWDims->W3_InitDims_RadixProSekTran();
  EXPECT_EQ(w.GetWheelBeltDims(0)->Colors.ColorCustSet, ccsNormal);
  EXPECT_EQ(w.GetWheelBeltDims(1)->Colors.ColorCustSet, ccsProgression);
  EXPECT_EQ(w.GetWheelBeltDims(2)->Colors.ColorCustSet, ccsTransit);
  // The three sets draw the objects in different colours.
  const int sun = TInternalColors::kObject + 1;
  EXPECT_NE(w.GetWheelBeltDims(0)->Colors.ColorTable[sun], w.GetWheelBeltDims(1)->Colors.ColorTable[sun]);
  EXPECT_NE(w.GetWheelBeltDims(0)->Colors.ColorTable[sun], w.GetWheelBeltDims(2)->Colors.ColorTable[sun]);
}

// Calls designs on wheels with too few belts and expects them to do nothing. Five belts are one
// short for the six-chart design, and two are too few for the three- and four-chart ones.
TEST_F(DesignTest, ManyChartDesignsNeedTheirBelts) {
  TMultiWheel w(nullptr);
  w.SetNumberOfWheels(5);
  w.BCDims->DesignName = "five";
  // Read before the call as the reference. With a sixth belt present the design would write 0.93
  // here.
  const double r = w.GetWheelBeltDims(4)->R50ZodiacInnerRadius;
  w.MWDims->W6_InitDims_UrUrKonPro1Pro1Tran();
  EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(4)->R50ZodiacInnerRadius, r);
  TMultiWheel two(nullptr);
  two.SetNumberOfWheels(2);
  const double r2 = two.GetWheelBeltDims(1)->R50ZodiacInnerRadius;
  // Both designs have a value for this radius of belt 1 in their tables, 0.5 and 0.575, so a
  // partial write by either would have to land in the field compared below.
  two.MWDims->W3_HarmonicWheel();
  two.MWDims->W4_InitializeChartDims1();
  EXPECT_DOUBLE_EQ(two.GetWheelBeltDims(1)->R50ZodiacInnerRadius, r2);
  EXPECT_NE(two.BCDims->DesignName, "Orvana harmonic double wheel with aspects");
}

// A new wheel already has belt 0, which is read here without setting a number of wheels. The three
// designs would put 0.6, 0.6 and 0.87 into the radius watched here, so a design that filled the
// first belt before noticing the absent second one would show up.
TEST_F(DesignTest, TwoChartDesignsNeedTwoBeltsAndLeaveAOneBeltWheelAlone) {
  TMultiWheel w(nullptr);
  const double before = w.GetWheelBeltDims(0)->R50ZodiacInnerRadius;
  w.MWDims->W2_Standard0_NoAspects();
  w.MWDims->W2_HarmonicWheel();
  w.MWDims->W1_2_SetStandardWheel();
  EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(0)->R50ZodiacInnerRadius, before);
  EXPECT_EQ(w.BCDims->DesignName, "Orvana standard wheel with aspects");
}

// The second call starts from values the first one left behind. A design that computed a radius
// from the current value of the same field would drift on the second call, while one that sets
// absolute values gives the same belt again. The comparison is exact, and both wheels start from
// the same constructed state.
TEST_F(DesignTest, MiniatureTwiceEqualsOnceAndNothingAfterStandardKeepsRadii) {
  TMultiWheel a(nullptr), b(nullptr);
  a.MWDims->W1_SetStandardWheelWithNoAspMiniature();
  b.MWDims->W1_SetStandardWheelWithNoAspMiniature();
  b.MWDims->W1_SetStandardWheelWithNoAspMiniature();
  const auto fields = BeltFields();
  for (const Field& f : fields)
    EXPECT_EQ(f.get(static_cast<TWheelBeltLayout*>(a.GetWheelBeltDims(0))),
              f.get(static_cast<TWheelBeltLayout*>(b.GetWheelBeltDims(0))))
        << f.name;
}

// Walks one wheel through three choices in turn. The state carries over between the calls, so
// before each one the test changes just what should tip the choice: the plane type, the aspects
// argument or the harmonic flag. The charts are declared outside the block, so they outlive the
// wheel that was given raw pointers to them.
TEST_F(DesignTest, SetActualDesignW2ChoosesByHarmonicAndPlaneAndSetsTheGlyphSize) {
  auto c1 = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  auto c2 = MakeChart(1990, 6, 1, 0, 0, -70, -33);
  {
    TMultiWheel w(nullptr);
    // The wheel starts with one belt; this adds the second, which has to exist before a chart can
    // be attached to it.
    w.MWDims->AddNewWheelBeltDims();
    w.GetWheelBeltDims(0)->SetChartObjects(c1.chart.get());
    w.GetWheelBeltDims(1)->SetChartObjects(c2.chart.get());
    w.GetWheelBeltDims(1)->PlaneType = 9;
    w.SetActualDesign_W2(false, 0, false);
    EXPECT_TRUE(w.ExternalWheelDesign);
    EXPECT_EQ(w.BCDims->DesignName, "Orvana double wheel - one zodiac belt - without aspects");
    // The design itself sets this scale to 1.7 by way of W2InitNull, so the value from the chart
    // settings has to be applied after the design, on both belts.
    EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(0)->ObjectGlyphFontScale, theCS()->Chart2ObjGlyphSize);
    EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(1)->ObjectGlyphFontScale, theCS()->Chart2ObjGlyphSize);
    // A marker name: if it is still there after the next call, a design without a name was chosen.
    w.BCDims->DesignName = "x";
    w.GetWheelBeltDims(1)->PlaneType = 5;
    w.SetActualDesign_W2(true, 0, false);
    EXPECT_EQ(w.BCDims->DesignName, "x");  // the compare design writes no name
    // Tells the compare design apart from its near twin, which has the same zodiac radii but does
    // not write the planet dots.
    EXPECT_DOUBLE_EQ(w.GetWheelBeltDims(0)->PlanetDotsRadius, 0.67);
    w.GetWheelBeltDims(1)->PlaneType = 0;
    // The flag is set on the second chart only, with the plane type back at 0, and that is enough
    // to select the harmonic design.
    c2.chart->FHarmonicChart = true;
    w.SetActualDesign_W2(true, 12.5, true);
    EXPECT_EQ(w.BCDims->DesignName, "Orvana harmonic double wheel with aspects");
    // With charts attached this switch is expected to be on, whereas the table runs, which have
    // none, leave it alone.
    EXPECT_TRUE(w.GetWheelBeltDims(0)->ShowAxesGlyphs);
    // The harmonic design writes neither shift nor direction, so these come from the last two
    // arguments of the call.
    EXPECT_DOUBLE_EQ(w.BCDims->ChartDrawRelativeShift, 12.5);
    EXPECT_TRUE(w.BCDims->ChartDrawClokwise);
    // The design is now external: the automatic layout only sets colours.
    w.BCDims->DesignName = "y";
    w.MWDims->InitAllChartDimsLayouts();
    EXPECT_EQ(w.BCDims->DesignName, "y");
  }
}

}  // namespace
