// The natal layout record: every built-in design and colour pass against its table, with
// the record pre-filled twice with different sentinels so that a field a design must not
// write is caught as well as a wrong value; copying; the repaint rule of the setters.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "AstroGraph/Natalchartdims.h"
#include "CustwhelFixture.h"

namespace {

using D = TNatalChartDims;

// One field of the record as a number: read, write, and whether it is a real number.
struct Field {
  // The name is the key that the expectation tables use, so both must be spelled alike. Values
  // travel as double, which holds the colours, widths and switches used here exactly.
  std::string name;
  std::function<double(const D&)> get;
  std::function<void(D&, double)> set;
  bool real;
};

template <class C, class M>
void Add(std::vector<Field>& out, const std::string& name, M C::*field) {
  // A pointer to a member of the base converts implicitly to one of the derived record, so fields
  // inherited from TBaseChartDims and the record's own go through the same accessors.
  M D::*member = field;
  out.push_back({name, [member](const D& d) { return static_cast<double>(d.*member); },
                 [member](D& d, double v) {
                   // Whole-number fields are cast by way of long long. A bool given 7 becomes true
                   // and reads back as 1, which is why Check compares switches by truth and not by
                   // value.
                   if constexpr (std::is_floating_point_v<M>)
                     d.*member = v;
                   else
                     d.*member = static_cast<M>(static_cast<long long>(v));
                 },
                 std::is_floating_point_v<M>});
}

// The array length is deduced from the member, so a resized array is covered without a change
// here. Elements are named like "RadiusMaxDif[3]", and the builders below must form the same text.
template <class E, size_t N>
void AddArray(std::vector<Field>& out, const std::string& name, E (D::*member)[N]) {
  for (size_t i = 0; i < N; ++i)
    out.push_back({name + "[" + std::to_string(i) + "]",
                   [member, i](const D& d) { return static_cast<double>((d.*member)[i]); },
                   [member, i](D& d, double v) {
                     if constexpr (std::is_floating_point_v<E>)
                       (d.*member)[i] = v;
                     else
                       (d.*member)[i] = static_cast<E>(static_cast<long long>(v));
                   },
                   std::is_floating_point_v<E>});
}

// Expects a local vector called f. Using the member's own name as the key keeps the two from
// drifting apart.
#define F(name) Add(f, #name, &D::name)

// Every layout value of the record (the owner wheel is no layout value).
std::vector<Field> Fields() {
  // A layout field missing from this list is neither filled nor checked, so a new member of the
  // record has to be added here.
  std::vector<Field> f;
  F(AutoComponentUpdate), F(AutoChangeAxesVisibility), F(ShowAspects), F(ShowRulership);
  F(ShowAscArrow), F(ShowMCArrow), F(AscArrowAngle), F(AscArrowSize), F(MCArrowAngle);
  F(MCArrowSize), F(EditedRadius), F(RadiusOutline), F(RadiusAspectsCircle);
  F(RadiusAspectsCircleMarkDots), F(AspectsObjMarkerSize), F(RadiusAspectsLines);
  F(RadiusCenterMarker), F(ShowCircleOutline), F(ShowCircleCenterMarker), F(ShowCircleAspects);
  F(ShowAspLinesOrbByWidth), F(OutlineCircleWidth), F(AspectsCircleWidth);
  F(CenterMarkerCircleWidth), F(ChartDrawRelativeShift), F(ChartDrawClokwise);
  F(RadiusMaxDifOutline), F(RadiusMinDifOutline), F(RadiusMaxDifAspects), F(RadiusMinDifAspects);
  F(DegreeTypeOutline), F(DegreeTypeAspects), F(DegreeTypeCenterMarker), F(OutlineCircle);
  F(AspectsCircle), F(CenterMarkerCircle), F(OutlineKreski), F(AspectsKreski), F(CenterMarkerKreski);
  // The base's line widths are entered under names of their own, apart from the record's. The
  // harmonic design, for example, must set LineWidthAscLine to 2 and still leave the base's width
  // at its sentinel.
  Add(f, "Base.LineWidthAscLine", &TBaseChartDims::LineWidthAscLine);
  Add(f, "Base.LineWidthMCLine", &TBaseChartDims::LineWidthMCLine);
  F(StartChart1FromAsc), F(R10PlanetsOuterRadius), F(R20PlanetsInnerRadius), F(ShowSectorLines);
  F(ColorHouseCusps), F(R110HousesOuterRadius), F(R120HousesInnerRadius), F(ShowAxesLines);
  F(LineWidthAscLine), F(LineWidthMCLine), F(R70AxesOuterRadius), F(R80AxesInnerRadius);
  F(ShowSignGlyphs), F(ShowObjectGlyphs), F(ObjectGlyphFontScale1), F(ZodiacGlyphFontScale1);
  F(R30ZodiacOutlnRadius), F(R40ZodiacOuterRadius), F(R50ZodiacInnerRadius);
  F(R60ZodiacInnOutlRadius), F(R10PlanetsOuterShow), F(R20PlanetsInnerShow);
  F(R30ZodiacOutlnShow), F(R40ZodiacOuterShow), F(R50ZodiacInnerShow), F(R60ZodiacInnOutlShow);
  F(R110HousesOuterShow), F(R120HousesInnerShow), F(ObjectsFromCenter), F(AscLineColor);
  F(MCLineColor), F(ShowObjPosTriangles), F(ShowObjPosLines), F(ShowPlanetPosDots);
  F(PlanetDotsRadius), F(PlanetDotsRadiusRadius), F(PlanetDotsColor);
  AddArray(f, "RadiusMaxDif", &D::RadiusMaxDif);
  AddArray(f, "RadiusMinDif", &D::RadiusMinDif);
  AddArray(f, "DegreeType", &D::DegreeType);
  AddArray(f, "CuspColors", &D::CuspColors);
  AddArray(f, "RingColors", &D::RingColors);
  AddArray(f, "RingTickColors", &D::RingTickColors);
  return f;
}

using Expect = std::map<std::string, double>;

// Sentinel set 0: reals 7.25, whole numbers 7 (switches on); set 1: reals -3.5, 0 (off).
double Sentinel(const Field& f, int set) {
  // Two sets are needed because one sentinel may equal a value that a design writes by mistake. A
  // switch wrongly turned on goes unnoticed in set 0, where it is on already, but fails in set 1.
  if (f.real) return set == 0 ? 7.25 : -3.5;
  return set == 0 ? 7 : 0;
}

// The design name is text and so not among the fields; it is set by hand. The owner stays as it
// was.
void Fill(D& d, int set) {
  for (const Field& f : Fields()) f.set(d, Sentinel(f, set));
  d.DesignName = "sentinel";
}

// Switches compare as switches, colours and widths exactly, reals to the last bits.
void Check(const D& d, const Expect& e, int set, const std::string& what) {
  // A field with an entry in e must have that value, and one without must still hold its sentinel
  // from the given set. An omission from a table is therefore a claim too: the design must not
  // touch that field.
  std::map<std::string, bool> used;
  for (const Field& f : Fields()) {
    auto it = e.find(f.name);
    const double want = it != e.end() ? it->second : Sentinel(f, set);
    if (it != e.end()) used[f.name] = true;
    const double got = f.get(d);
    const std::string where = what + " " + f.name + " (sentinel set " + std::to_string(set) + ")";
    // Switches are recognised by name: "Show", "Degree" or "Auto" anywhere in it, or one of the
    // names spelled out. A new bool field that fits none of these would fail in set 0, reading 1
    // where 7 is wanted.
    if (f.real)
      EXPECT_DOUBLE_EQ(got, want) << where;
    else if (f.name.find("Show") != std::string::npos || f.name.find("Degree") != std::string::npos ||
             f.name == "ObjectsFromCenter" || f.name == "ColorHouseCusps" ||
             f.name == "StartChart1FromAsc" || f.name.find("Auto") != std::string::npos ||
             f.name == "ChartDrawClokwise")
      EXPECT_EQ(got != 0, want != 0) << where;
    else
      EXPECT_EQ(got, want) << where;
  }
  // A misspelt key would otherwise be ignored and its expectation silently lost.
  for (const auto& [name, v] : e) EXPECT_TRUE(used.count(name)) << what << ": no field " << name;
}

// --- Builders named after the rows of the design tables ---

void Circles(Expect& e, std::vector<bool> shown) {
  // The flags are given in this order, from the object ring outwards in number, R10 to R120. All
  // eight must be passed, because the loop reads shown[0] to shown[7] without a range check.
  const char* names[8] = {"R10PlanetsOuterShow", "R20PlanetsInnerShow", "R30ZodiacOutlnShow",
                          "R40ZodiacOuterShow",  "R50ZodiacInnerShow",  "R60ZodiacInnOutlShow",
                          "R110HousesOuterShow", "R120HousesInnerShow"};
  for (int k = 0; k < 8; ++k) e[names[k]] = shown[k];
}
void Zodiac(Expect& e, double r30, double r40, double r50, double r60) {
  e["R30ZodiacOutlnRadius"] = r30;
  e["R40ZodiacOuterRadius"] = r40;
  e["R50ZodiacInnerRadius"] = r50;
  e["R60ZodiacInnOutlRadius"] = r60;
}
// Object ring, house ring and axis lines: outer and inner radii.
void Rings(Expect& e, double r10, double r20, double r110, double r120) {
  e["R10PlanetsOuterRadius"] = r10;
  e["R20PlanetsInnerRadius"] = r20;
  // The axis lines share the house ring's radii in every design here, so one argument fills both
  // entries.
  e["R110HousesOuterRadius"] = e["R70AxesOuterRadius"] = r110;
  e["R120HousesInnerRadius"] = e["R80AxesInnerRadius"] = r120;
}
void AspectRadii(Expect& e, double circle, double dots, double lines, double centre) {
  e["RadiusAspectsCircle"] = circle;
  e["RadiusAspectsCircleMarkDots"] = dots;
  e["RadiusAspectsLines"] = lines;
  e["RadiusCenterMarker"] = centre;
}
// Not used by the DesignE table, where these four fields have to keep their sentinels.
void WheelTicksZero(Expect& e) {
  e["RadiusMaxDifOutline"] = e["RadiusMinDifOutline"] = 0;
  e["RadiusMaxDifAspects"] = e["RadiusMinDifAspects"] = 0;
}
// Only the listed ring numbers become expectations; rings left out must stay untouched. Pass
// AllZero() where a design clears all eight.
void RingTicks(Expect& e, std::map<int, double> maxDif, std::map<int, double> minDif) {
  for (auto [k, v] : maxDif) e["RadiusMaxDif[" + std::to_string(k) + "]"] = v;
  for (auto [k, v] : minDif) e["RadiusMinDif[" + std::to_string(k) + "]"] = v;
}
std::map<int, double> AllZero() { return {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}; }
void Switches(Expect& e, bool aspectsOn, bool outline, bool aspectsCircle, bool centre) {
  e["ShowAspects"] = aspectsOn;
  e["ShowRulership"] = 0;  // the aspect setter was called with true
  e["ShowCircleOutline"] = outline;
  e["ShowCircleAspects"] = aspectsCircle;
  e["ShowCircleCenterMarker"] = centre;
}
void Glyphs(Expect& e, bool signs, bool objects) {
  e["ShowSignGlyphs"] = signs;
  e["ShowObjectGlyphs"] = objects;
}
void Scales(Expect& e, double object, double zodiac) {
  e["ObjectGlyphFontScale1"] = object;
  e["ZodiacGlyphFontScale1"] = zodiac;
}

// Table of the template design with every circle shown. Unlike the other design tables it also
// expects colours, since this design writes the rings, ticks and dots itself. It has no entry for
// ShowAspects, which must be left alone.
Expect DesignA() {
  Expect e;
  e["ShowCircleOutline"] = e["ShowCircleAspects"] = e["ShowCircleCenterMarker"] = 1;
  e["ShowSectorLines"] = 1;
  e["ColorHouseCusps"] = 0;
  Scales(e, 3.5, 2.0);
  Circles(e, {true, true, true, true, true, true, true, true});
  e["ObjectsFromCenter"] = 1;
  e["RadiusOutline"] = 1.0;
  Zodiac(e, 0.82, 0.8, 0.69, 0.67);
  Rings(e, 0.97, 0.45, 0.65, 0.4);
  AspectRadii(e, 0.4, 0.42, 0.38, 0.04);
  WheelTicksZero(e);
  auto maxDif = AllZero(), minDif = AllZero();
  maxDif[4] = 0.02;
  minDif[3] = 0.02;
  RingTicks(e, maxDif, minDif);
  e["PlanetDotsRadius"] = 0.97;
  e["PlanetDotsRadiusRadius"] = 0.013;
  for (const char* c : {"OutlineCircle", "AspectsCircle", "CenterMarkerCircle", "OutlineKreski",
                        "AspectsKreski", "CenterMarkerKreski"})
    e[c] = clRed;
  const TColor rings[8] = {clBlue, clBlue, clRed, clYellow, clYellow, clRed, clLime, clLime};
  for (int k = 0; k < 8; ++k)
    e["RingColors[" + std::to_string(k) + "]"] = e["RingTickColors[" + std::to_string(k) + "]"] = rings[k];
  e["PlanetDotsColor"] = clWhite;
  return e;
}

// The standard table, and the starting point for the variants without aspects and with the small
// aspects circle. The object and house rings both begin at 0.84, where the zodiac belt ends, and
// the planet dots at 0.855 lie midway between 0.84 and 0.87.
Expect DesignB() {
  Expect e;
  Switches(e, true, false, false, true);
  Glyphs(e, true, true);
  Scales(e, 3.5, 2.0);
  Circles(e, {false, false, false, true, true, true, false, true});
  e["ObjectsFromCenter"] = 0;
  e["RadiusOutline"] = 1.0;
  Zodiac(e, 1.0, 1.0, 0.87, 0.84);
  Rings(e, 0.84, 0.4, 0.84, 0.4);
  AspectRadii(e, 0.4, 0.42, 0.38, 0.04);
  WheelTicksZero(e);
  auto maxDif = AllZero();
  // The tick length equals the gap between the belt's two inner circles, 0.87 - 0.84 = 0.03.
  maxDif[5] = 0.03;
  RingTicks(e, maxDif, AllZero());
  for (int k = 0; k < 8; ++k) e["DegreeType[" + std::to_string(k) + "]"] = 0;
  e["DegreeTypeOutline"] = e["DegreeTypeAspects"] = e["DegreeTypeCenterMarker"] = 0;
  e["ShowObjPosTriangles"] = 1;
  e["ShowObjPosLines"] = e["ShowPlanetPosDots"] = 0;
  e["PlanetDotsRadius"] = 0.855;
  e["PlanetDotsRadiusRadius"] = 0.013;
  return e;
}

// Both inner zodiac radii are 0.82, so there is no gap for a scale between them. Degree types,
// marker switches and the wheel-wide tick lengths have no entries and must keep their sentinels.
Expect DesignE() {
  Expect e;
  Switches(e, true, false, false, true);
  Glyphs(e, true, true);
  Scales(e, 3.5, 3.0);
  Circles(e, {false, false, false, true, true, false, false, true});
  e["ObjectsFromCenter"] = 0;
  e["RadiusOutline"] = 1.0;
  Zodiac(e, 1.0, 1.0, 0.82, 0.82);
  Rings(e, 0.82, 0.346, 0.82, 0.346);
  AspectRadii(e, 0.346, 0.366, 0.33, 0.04);
  // Only rings 2 and 5 are written; the tick lengths of the other six must survive.
  RingTicks(e, {{2, 0}, {5, 0.02}}, {{2, 0}, {5, 0}});
  e["PlanetDotsRadius"] = 0.82;
  e["PlanetDotsRadiusRadius"] = 0.013;
  return e;
}

Expect DesignH() {
  Expect e;
  Switches(e, true, false, true, true);
  e["ShowSectorLines"] = 0;
  e["ShowAxesLines"] = 0;
  e["LineWidthAscLine"] = e["LineWidthMCLine"] = 2;
  e["ColorHouseCusps"] = 0;
  Glyphs(e, false, true);
  Circles(e, {false, false, false, true, true, true, false, false});
  e["ObjectsFromCenter"] = 0;
  e["RadiusOutline"] = 1.0;
  Zodiac(e, 1.0, 1.0, 1.0, 0.97);
  Rings(e, 0.97, 0.55, 0.97, 0.45);
  AspectRadii(e, 0.45, 0.47, 0.43, 0.04);
  WheelTicksZero(e);
  auto maxDif = AllZero();
  maxDif[5] = 0.03;
  RingTicks(e, maxDif, AllZero());
  e["PlanetDotsRadius"] = 0.985;
  e["PlanetDotsRadiusRadius"] = 0.013;
  return e;
}

// The changes of the designs without aspects (C, F, I) or with a small aspects circle (D).
Expect Inner(Expect e, bool aspectsOn, double inner, double circle, double dots, double lines) {
  // The table is taken by value, so the caller's base design is altered only in this copy. With
  // inner = 0.04 the houses, objects and axes reach in to the centre marker, and the aspect radii
  // are then passed as 0.
  e["ShowAspects"] = aspectsOn;
  e["R120HousesInnerRadius"] = e["R20PlanetsInnerRadius"] = e["R80AxesInnerRadius"] = inner;
  AspectRadii(e, circle, dots, lines, 0.04);
  return e;
}

// Pairs a design method with the name it must store in DesignName and the table it must produce.
struct DesignCase {
  const char* name;
  void (D::*apply)();
  Expect expect;
};

TEST(NatalChartDims, DesignsAgainstTheirTables) {
  testing_support::ResetChartViewState();
  const DesignCase cases[] = {
      {"DesignTemplate", &D::ShowAllWheel, DesignA()},
      {"Orvana standard wheel with aspects", &D::SetStandardWheel, DesignB()},
      {"Orvana standard wheel without aspects", &D::SetStandardWheelWithNoAsp,
       Inner(DesignB(), false, 0.04, 0, 0, 0)},
      {"Orvana 2nd wheel with small aspects' circle", &D::SetStandardWheelVer2,
       Inner(DesignB(), true, 0.3, 0.3, 0.32, 0.28)},
      {"Dazuzud wheel with aspects", &D::SetStandardWheelBasic, DesignE()},
      {"Dazuzud wheel without aspects", &D::SetStandardWheelBasicVer2,
       Inner(DesignE(), false, 0.04, 0, 0, 0)},
      {"Hide all circles... (for tests only)", &D::ShowNothingWheel,
       [] {
         // The lambda is called on the spot to build a table too small for a function of its own.
         // Only four switches and the eight circle flags are expected; every radius, scale and
         // colour must stay.
         Expect e;
         e["ShowAspects"] = e["ShowCircleOutline"] = e["ShowCircleAspects"] = 0;
         e["ShowCircleCenterMarker"] = 1;
         Circles(e, {false, false, false, false, false, false, false, false});
         return e;
       }()},
      {"Orvana harmonic wheel with aspects", &D::SetHarmonicWheel, DesignH()},
      {"Orvana harmonic wheel without aspects", &D::SetHarmonicWheelNoAspects,
       Inner(DesignH(), false, 0.04, 0, 0, 0)},
  };
  for (const DesignCase& c : cases) {
    for (int set : {0, 1}) {
      // A new record already carries the standard design, so Fill has to follow the construction;
      // otherwise values left by the constructor could pass for values written by the design under
      // test.
      D d(nullptr);
      Fill(d, set);
      (d.*c.apply)();
      EXPECT_EQ(d.DesignName, c.name);
      Check(d, c.expect, set, c.name);
    }
  }
}

TEST(NatalChartDims, ColourPassesAgainstTheirTable) {
  testing_support::ResetChartViewState();
  struct Pass {
    const char* name;
    void (D::*apply)();
    TColor lines, cusps;
    bool ownTicks;  // the pass writes the three tick colours of the wheel-wide rings
  };
  // The four background passes paint everything in one line colour, and the first two of them give
  // the cusps a grey. SetWheelColors instead gives each ring and its ticks separate colours.
  const Pass passes[] = {{"SetWheelColors", &D::SetWheelColors, clRed, clRed, true},
                         {"SetWhiteBgColor", &D::SetWhiteBgColor, clBlack, 0x808080, false},
                         {"SetBlackBgColor", &D::SetBlackBgColor, clWhite, 0xC0C0C0, false},
                         {"SetBWWhiteBgColor", &D::SetBWWhiteBgColor, clBlack, clBlack, false},
                         {"SetBWBlackBgColor", &D::SetBWBlackBgColor, clWhite, clWhite, false}};
  for (const Pass& p : passes) {
    Expect e;
    e["AscLineColor"] = e["MCLineColor"] = p.lines;
    // Thirteen entries, 0 to 12: index 0 is coloured along with the twelve houses.
    for (int h = 0; h <= 12; ++h) e["CuspColors[" + std::to_string(h) + "]"] = p.cusps;
    e["PlanetDotsColor"] = p.ownTicks ? clWhite : p.lines;
    e["OutlineCircle"] = e["AspectsCircle"] = e["CenterMarkerCircle"] = p.lines;
    const TColor rings[8] = {clRed, clRed, clYellow, clRed, clRed, clYellow, clRed, clRed};
    const TColor ticks[8] = {clYellow, clBlue, clLime, clRed, clYellow, clWhite, clLime, clRed};
    for (int k = 0; k < 8; ++k) {
      e["RingColors[" + std::to_string(k) + "]"] = p.ownTicks ? rings[k] : p.lines;
      e["RingTickColors[" + std::to_string(k) + "]"] = p.ownTicks ? ticks[k] : p.lines;
    }
    // For the other passes these three entries are absent, so Check demands that their tick
    // colours are left as they were.
    if (p.ownTicks) {
      e["OutlineKreski"] = clRed;
      e["AspectsKreski"] = clYellow;
      e["CenterMarkerKreski"] = clBlue;
    }
    for (int set : {0, 1}) {
      D d(nullptr);
      Fill(d, set);
      (d.*p.apply)();
      // A colour pass is no design and must leave the design's name alone.
      EXPECT_EQ(d.DesignName, "sentinel");
      Check(d, e, set, p.name);
    }
  }
}

TEST(NatalChartDims, NewRecordHoldsTheStandardDesignAndWheelColours) {
  testing_support::ResetChartViewState();
  // The constructor alone is under test here: nothing is filled or applied, so these values come
  // from the design and colour pass it runs itself.
  D d(nullptr);
  EXPECT_EQ(d.DesignName, "Orvana standard wheel with aspects");
  EXPECT_DOUBLE_EQ(d.R10PlanetsOuterRadius, 0.84);
  EXPECT_DOUBLE_EQ(d.R20PlanetsInnerRadius, 0.4);
  EXPECT_DOUBLE_EQ(d.R50ZodiacInnerRadius, 0.87);
  EXPECT_DOUBLE_EQ(d.PlanetDotsRadius, 0.855);
  EXPECT_TRUE(d.ShowAspects);
  EXPECT_FALSE(d.ShowRulership);
  EXPECT_TRUE(d.ShowAxesLines && d.ShowSectorLines && d.StartChart1FromAsc);
  EXPECT_EQ(d.LineWidthAscLine, 2);
  EXPECT_EQ(d.LineWidthMCLine, 2);
  EXPECT_TRUE(d.R40ZodiacOuterShow && d.R50ZodiacInnerShow && d.R60ZodiacInnOutlShow && d.R120HousesInnerShow);
  EXPECT_FALSE(d.R10PlanetsOuterShow || d.R20PlanetsInnerShow || d.R30ZodiacOutlnShow || d.R110HousesOuterShow);
  EXPECT_EQ(d.CuspColors[7], clRed);
  EXPECT_EQ(d.RingTickColors[5], clWhite);
  EXPECT_EQ(d.AspectsKreski, clYellow);
  // Fields of the base that neither the design nor the colours write keep its start values.
  EXPECT_DOUBLE_EQ(d.AspectsObjMarkerSize, 0.012);
  EXPECT_EQ(d.ColorWhiteDesign, "wheelcolors");
}

TEST(NatalChartDims, CopyTakesEveryLayoutValueAndKeepsTheOwner) {
  testing_support::ResetChartViewState();
  // The two records get different wheels so that a copied owner pointer would show. The wheels are
  // declared first and therefore outlive the records that point to them.
  wheeltest::TestWheel a, b;
  D source(&a), target(&b);
  Fill(source, 0);
  source.DesignName = "copied";
  source.ColorBlackDesign = "dark";
  Fill(target, 1);
  target = source;
  EXPECT_EQ(target.OwnerWheel, &b);
  EXPECT_EQ(target.DesignName, "copied");
  EXPECT_EQ(target.ColorBlackDesign, "dark");
  // With an empty table every field must equal sentinel set 0, the source's values. A field the
  // copy forgot would still show set 1 from the target.
  Check(target, {}, 0, "copy");

  // Assign: a copy and the repaint rule; itself or another class changes nothing.
  Fill(target, 1);
  target.AutoComponentUpdate = false;
  // Fill(source, 0) turned this switch on. It is copied like any other field, so it has to be off
  // in the source for Assign to cause no repaint.
  source.AutoComponentUpdate = false;
  b.ClearInvalidation();
  target.Assign(&source);
  const Expect noRepaint = {{"AutoComponentUpdate", 0}};
  Check(target, noRepaint, 0, "assign");
  EXPECT_EQ(b.InvalidationCount(), 0);
  target.Assign(&target);
  Check(target, noRepaint, 0, "assign to itself");
  TBaseChartDims plain(nullptr);
  target.Assign(&plain);
  Check(target, noRepaint, 0, "assign from a base record");
  source.AutoComponentUpdate = true;
  // The target's own switch was off until now, so the single repaint shows that the rule follows
  // the value just copied. The count of 1 also confirms that the three earlier calls added none.
  target.Assign(&source);
  EXPECT_EQ(b.InvalidationCount(), 1);
}

TEST(NatalChartDims, SettersRepaintOnlyUnderAutoComponentUpdate) {
  testing_support::ResetChartViewState();
  wheeltest::TestWheel w;
  D d(&w);
  // The list is run twice with the same values, first with automatic updates off and then on.
  const std::vector<std::function<void()>> setters = {
      [&] { d.SetStartChart1FromAsc(false); },  [&] { d.SetR10PlanetsOuterRadius(0.9); },
      [&] { d.SetR20PlanetsInnerRadius(0.3); }, [&] { d.SetShowAxesLines(false); },
      [&] { d.SetShowSectorLines(false); },     [&] { d.SetRadius7HousesOuter(0.7); },
      [&] { d.SetRadius8HousesInner(0.2); },    [&] { d.SetR70AxesOuterRadius(0.75); },
      [&] { d.SetR80AxesInnerRadius(0.1); },
  };
  w.ClearInvalidation();
  for (const auto& s : setters) s();
  EXPECT_EQ(w.InvalidationCount(), 0);
  EXPECT_DOUBLE_EQ(d.GetR10PlanetsOuterRadius(), 0.9);
  EXPECT_DOUBLE_EQ(d.GetRadius7HousesOuter(), 0.7);
  EXPECT_DOUBLE_EQ(d.GetRadius8HousesInner(), 0.2);
  EXPECT_DOUBLE_EQ(d.GetR80AxesInnerRadius(), 0.1);
  EXPECT_FALSE(d.GetShowSectorLines() || d.StartChart1FromAsc || d.ShowAxesLines);
  // Turning the switch on also marks the wheel as having an external design. The count is cleared
  // afterwards so that only the setters are measured.
  d.SetAutoComponentUpdate(true);
  EXPECT_TRUE(w.ExternalWheelDesign);
  w.ClearInvalidation();
  for (const auto& s : setters) s();
  // The second run stores values that are already there, yet each of the nine setters must still
  // ask for one repaint: a shortcut for unchanged values would break this.
  EXPECT_EQ(w.InvalidationCount(), static_cast<int>(setters.size()));
}

}  // namespace
