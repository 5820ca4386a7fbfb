// The wheel design file: every built-in design written and read back into a fresh wheel,
// the value encodings, what a load leaves alone, hand-written files with bad values, and
// the older file kept whole when a write fails.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LayoutFields.h"
#include "MultiwheelFixture.h"
#include "platform/Bitmap.h"
#include "platform/IniFile.h"
#include "support/LogScope.h"
#include "support/Processes.h"

namespace {

using namespace mwtest;
namespace fs = std::filesystem;

using Design = void (TMultiWheelDims::*)();

// The belt count is set on the wheel before the design is applied and also ends the file's
// extension, so a design with 6 belts is saved as .w6. The name serves failure messages only.
struct BuiltIn {
  const char* name;
  Design apply;
  int belts;
};

// A design takes part in the round trip only through a row here, and the count in the row must be
// the number of belts the design lays out.
const BuiltIn kBuiltIns[] = {
    {"W1_SetStandardWheel", &TMultiWheelDims::W1_SetStandardWheel, 1},
    {"W1_SetStandardWheelWithNoAsp", &TMultiWheelDims::W1_SetStandardWheelWithNoAsp, 1},
    {"W1_SetStandardWheelVer2", &TMultiWheelDims::W1_SetStandardWheelVer2, 1},
    {"W1_SetStandardWheelWithNoAspMiniature",
     &TMultiWheelDims::W1_SetStandardWheelWithNoAspMiniature, 1},
    {"W1_SetStandardWheelBasic", &TMultiWheelDims::W1_SetStandardWheelBasic, 1},
    {"W1_SetStandardWheelBasicVer2", &TMultiWheelDims::W1_SetStandardWheelBasicVer2, 1},
    {"W1_SetStandardWheelBasicAspFigures", &TMultiWheelDims::W1_SetStandardWheelBasicAspFigures, 1},
    {"W1_SetHarmonicWheel", &TMultiWheelDims::W1_SetHarmonicWheel, 1},
    {"W1_SetHarmonicWheelNoAspects", &TMultiWheelDims::W1_SetHarmonicWheelNoAspects, 1},
    {"W1_ShowAllWheels", &TMultiWheelDims::W1_ShowAllWheels, 1},
    {"W1_ShowNothingWheel", &TMultiWheelDims::W1_ShowNothingWheel, 1},
    {"W1_2_SetStandardWheel", &TMultiWheelDims::W1_2_SetStandardWheel, 2},
    {"W2_InitNull", &TMultiWheelDims::W2_InitNull, 2},
    {"W2_Standard0", &TMultiWheelDims::W2_Standard0, 2},
    {"W2_Standard0_NoAspects", &TMultiWheelDims::W2_Standard0_NoAspects, 2},
    {"W2_Standard0TwoZodiacBeltsWheel", &TMultiWheelDims::W2_Standard0TwoZodiacBeltsWheel, 2},
    {"W2_Standard1TwoZodiacBeltsWheel", &TMultiWheelDims::W2_Standard1TwoZodiacBeltsWheel, 2},
    {"W2_InitializeCompareChartDims0", &TMultiWheelDims::W2_InitializeCompareChartDims0, 2},
    {"W2_ProfessionalChartDesign", &TMultiWheelDims::W2_ProfessionalChartDesign, 2},
    {"W2_Standard_ECL_SEC_Form", &TMultiWheelDims::W2_Standard_ECL_SEC_Form, 2},
    {"W2_Standard_SEC_ECL_Form", &TMultiWheelDims::W2_Standard_SEC_ECL_Form, 2},
    {"W2_HarmonicWheel", &TMultiWheelDims::W2_HarmonicWheel, 2},
    {"W2_HarmonicWheel_NoAspects", &TMultiWheelDims::W2_HarmonicWheel_NoAspects, 2},
    {"W3_InitializeChartDims0", &TMultiWheelDims::W3_InitializeChartDims0, 3},
    {"W3_InitializeChartDims1", &TMultiWheelDims::W3_InitializeChartDims1, 3},
    {"W3_InitDims_RadixProSekTran", &TMultiWheelDims::W3_InitDims_RadixProSekTran, 3},
    {"W3_HarmonicWheel", &TMultiWheelDims::W3_HarmonicWheel, 3},
    {"W4_InitializeChartDims1", &TMultiWheelDims::W4_InitializeChartDims1, 4},
    {"W5_InitializeChartDims1", &TMultiWheelDims::W5_InitializeChartDims1, 5},
    {"W6_InitDims_UrUrKonPro1Pro1Tran", &TMultiWheelDims::W6_InitDims_UrUrKonPro1Pro1Tran, 6},
};

// The belt fields a design file carries (ShowPlanetPosDots is written but not read back).
bool BeltFieldInFile(const std::string& name) {
  // A field not listed is expected to keep its sentinel after a load, so a key that a load starts
  // to read has to be added here as well.
  static const std::set<std::string> scalars = {"ShowAspects",           "ShowSectorLines",
                                                "ShowAxesLines",         "FillZodiacBelt",
                                                "ShowSignGlyphs",        "ShowHouseGlyphs",
                                                "HouseGlyphAlign",       "ShowObjectGlyphs",
                                                "ZodiacGlyphFontScale",  "HouseGlyphFontScale",
                                                "ObjectGlyphFontScale",  "R10PlanetsOuterShow",
                                                "R20PlanetsInnerShow",   "R30ZodiacOutlnShow",
                                                "R40ZodiacOuterShow",    "R50ZodiacInnerShow",
                                                "R60ZodiacInnOutlShow",  "R110HousesOuterShow",
                                                "R120HousesInnerShow",   "ObjectsFromCenter",
                                                "R10PlanetsOuterRadius", "R20PlanetsInnerRadius",
                                                "R30ZodiacOutlnRadius",  "R40ZodiacOuterRadius",
                                                "R50ZodiacInnerRadius",  "R60ZodiacInnOutlRadius",
                                                "R110HousesOuterRadius", "R120HousesInnerRadius",
                                                "R90HousesOuterRadius",  "R90HousesOuterShow",
                                                "R90HouseSymbolType",    "R100HousesInnerRadius",
                                                "R100HousesInnerShow",   "R90ShowSeparationLines",
                                                "R70AxesOuterRadius",    "R80AxesInnerRadius",
                                                "RSimpleMarker1Radius",  "RSimpleMarker1Show",
                                                "RTriangleMarker1Show",  "PlanetDotsRadius",
                                                "PlanetDotsRadiusRadius"};
  if (scalars.count(name)) return true;
  // The array fields are named with their index, so a prefix test accepts every element, for
  // example RadiusMaxDif[5]. The bracket keeps longer names such as RadiusMaxDifOutline from
  // matching.
  for (const char* array : {"RadiusMaxDif[", "RadiusMinDif[", "DegreeType["})
    if (name.rfind(array, 0) == 0) return true;
  return false;
}

bool RecordFieldInFile(const std::string& name) {
  // Record fields outside this list must come through a load unchanged, except for the colours set
  // from the colour file and ShowRulership, which the round trip treats apart.
  static const std::set<std::string> fields = {"ShowAspects",
                                               "ShowCircleOutline",
                                               "ShowCircleAspects",
                                               "ShowAspLinesOrbByWidth",
                                               "ShowCircleCenterMarker",
                                               "RadiusOutline",
                                               "RadiusAspectsCircle",
                                               "RadiusAspectsLines",
                                               "RadiusAspectsCircleMarkDots",
                                               "AspectsObjMarkerSize",
                                               "RadiusCenterMarker",
                                               "RadiusMaxDifOutline",
                                               "RadiusMinDifOutline",
                                               "RadiusMaxDifAspects",
                                               "RadiusMinDifAspects"};
  return fields.count(name) > 0;
}

// The six colours that the wheel colour file, read at the end of a load, sets.
bool RecordFieldFromColourFile(const std::string& name) {
  static const std::set<std::string> fields = {"OutlineCircle",      "AspectsCircle",
                                               "CenterMarkerCircle", "OutlineKreski",
                                               "AspectsKreski",      "CenterMarkerKreski"};
  return fields.count(name) > 0;
}

// A number on the file's grid of thousandths comes back as that decimal exactly (0.9 - 0.06
// as 0.84); one off it (the two-chart harmonic design's dot radius 0.7775) to half a
// thousandth.
bool Same(const Field& f, double got, double want) {
  if (!f.floating) return got == want;
  // For 0.9 - 0.06 the product lies within a millionth of 840, so the loaded value must equal 840
  // / 1000 to the last bit, without the rounding error of the subtraction.
  const double k = want * 1000;
  if (std::fabs(k - std::round(k)) < 1e-6) return got == std::round(k) / 1000;
  // For 0.7775 the product is 777.5, half a step off the grid, so both 0.777 and 0.778 pass; the
  // 1e-12 takes up the rounding error at that edge.
  return std::fabs(got - want) <= 0.0005 + 1e-12;
}

class DesignFileTest : public MultiWheelTest {
 protected:
  std::string Forms(const std::string& name) const { return dir_.path() + "Forms/" + name; }
  std::string ReadFile(const std::string& path) const {
    // Binary mode keeps line ends as they are on disk, so two files compare byte for byte. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The files of the forms folder but the save locks, which stay beside their files.
  std::vector<std::string> FormsListing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path() + "Forms"))
      if (e.path().extension() != ".lock") names.push_back(e.path().filename());
    // Directory order is not defined, so the names are sorted before they are compared with a
    // fixed list. The order is by character code, which puts _DemoAllWheels.w1 after the names
    // that begin with a capital.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Takes the field as a member pointer and reads it from the belt at the time of the call, so the
  // same expression serves before and after a load.
  static double Belt(TMultiWheel& w, int i, double TWheelBeltLayout::*f) {
    return w.GetWheelBeltDims(i)->*f;
  }
};

// Wheel a applies a design and saves it; wheel b, filled with sentinels beforehand, loads the
// file. Each field of b must then hold a's value if the file carries it and the sentinel if not,
// which catches keys that are lost as well as fields a load should not touch. Wheel c checks that
// saving what was loaded changes nothing.
TEST_F(DesignFileTest, EveryBuiltInDesignComesBackFromItsFile) {
  const auto beltFields = BeltFields();
  const auto recFields = RecordFields();
  for (const BuiltIn& d : kBuiltIns) {
    const int set = d.belts % 2;  // both sentinel sets take part
    TMultiWheel a(nullptr);
    a.SetNumberOfWheels(d.belts);
    (a.MWDims->*d.apply)();
    // The .txt is dropped and an extension made from the belt count is put on, so a design with
    // two belts lands in Round trip.w2.
    a.SaveActualDesign("Round trip.txt");
    const std::string file = Forms("Round trip.w" + std::to_string(d.belts));
    ASSERT_TRUE(fs::exists(file)) << d.name;

    TMultiWheel b(nullptr);
    // A load fills only the belts the wheel already has, so the count is set first; the sentinels
    // follow once the belts exist.
    b.SetNumberOfWheels(d.belts);
    for (int i = 0; i < d.belts; ++i)
      Fill(static_cast<TWheelBeltLayout*>(b.GetWheelBeltDims(i)), beltFields, set);
    Fill(b.BCDims, recFields, set);
    // All five texts must be replaced by the load; the two colour file names come back as
    // wheelcolors.
    b.BCDims->DesignName = b.BCDims->DesignerName = b.BCDims->RightsNotice = "sentinel";
    b.BCDims->ColorWhiteDesign = b.BCDims->ColorBlackDesign = "sentinel";
    b.W1_LoadDesignByNameOnly("Round trip.w" + std::to_string(d.belts));

    // The sentinels as the fields hold them.
    TWheelBeltLayout beltRef;
    Fill(&beltRef, beltFields, set);
    TBaseChartDims recRef(nullptr);
    Fill(&recRef, recFields, set);
    for (int i = 0; i < d.belts; ++i) {
      auto* ta = static_cast<TWheelBeltLayout*>(a.GetWheelBeltDims(i));
      auto* tb = static_cast<TWheelBeltLayout*>(b.GetWheelBeltDims(i));
      for (const Field& f : beltFields) {
        // Picks the expected value for the field: a's if the file carries it, otherwise the
        // sentinel.
        const double want = f.get(BeltFieldInFile(f.name) ? ta : &beltRef);
        if (!Same(f, f.get(tb), want))
          ADD_FAILURE() << d.name << " belt " << i << " " << f.name << ": " << f.get(tb)
                        << ", expected " << want;
      }
    }
    for (const Field& f : recFields) {
      double want = f.get(RecordFieldInFile(f.name) ? a.BCDims : &recRef);
      if (RecordFieldFromColourFile(f.name)) want = clBlack;  // no colour file: black
      // A design that shows aspects switches ShowRulership off while loading, although it is not
      // among the fields taken from the file. Without aspects the sentinel stays.
      if (f.name == "ShowRulership" && b.BCDims->ShowAspects) want = 0;
      if (!Same(f, f.get(b.BCDims), want))
        ADD_FAILURE() << d.name << " record " << f.name << ": " << f.get(b.BCDims) << ", expected "
                      << want;
    }
    EXPECT_EQ(b.BCDims->DesignName, a.BCDims->DesignName) << d.name;
    EXPECT_EQ(b.BCDims->DesignerName, a.BCDims->DesignerName) << d.name;
    EXPECT_EQ(b.BCDims->RightsNotice, a.BCDims->RightsNotice) << d.name;
    EXPECT_EQ(b.BCDims->ColorWhiteDesign, "wheelcolors") << d.name;
    EXPECT_EQ(b.BCDims->ColorBlackDesign, "wheelcolors") << d.name;

    // Loaded into a wheel as it comes and written again, the design gives the same bytes.
    TMultiWheel c(nullptr);
    c.SetNumberOfWheels(d.belts);
    c.W1_LoadDesignByNameOnly("Round trip.w" + std::to_string(d.belts));
    // Comparing bytes is stricter than the comparison by value above, which lets an off-grid
    // number differ by half a thousandth. The two names differ, so the file's own name must not
    // appear in its contents.
    c.SaveActualDesign("Second");
    EXPECT_EQ(ReadFile(Forms("Second.w" + std::to_string(d.belts))), ReadFile(file)) << d.name;
    // Removed so that the next design with the same belt count starts a new file. Otherwise the
    // check that the file exists would be met by this one, and a save would merge into it.
    fs::remove(file);
  }
}

TEST_F(DesignFileTest, NamesSectionsAndEncodings) {
  TMultiWheel w(nullptr);
  w.SetNumberOfWheels(2);
  w.MWDims->W2_Standard0();
  TWheelBeltDims* b = w.GetWheelBeltDims(0);
  // Radii and scales are stored times 1000: 0.35 as 350, 0.87 as 870, 3.0 as 3000. The values here
  // cover whole thousandths and, with 1.2345, a scale that lies between two of them.
  b->R10PlanetsOuterRadius = 0.35;
  b->ObjectGlyphFontScale = 3.0;
  b->ZodiacGlyphFontScale = 1.2345;
  // The key number does not simply follow from the index: index 5 is stored under R60, but index 6
  // under R90 and index 7 under R100.
  b->RadiusMaxDif[6] = 0.02;
  b->RadiusMinDif[7] = 0.03;
  b->SetShowPlanetPosDots(true);
  w.BCDims->RadiusAspectsCircle = 0.87;
  w.SaveActualDesign("/somewhere/else/Mine.txt");  // folder and extension are dropped
  EXPECT_EQ(w.DesignFilePath, Forms("Mine.w2"));
  // The wheel's pointer to the design file is set back to null once the save is over; the path
  // remains.
  EXPECT_EQ(w.DesignIniFile, nullptr);
  ASSERT_EQ(FormsListing(), std::vector<std::string>{"Mine.w2"});

  const host::TIniFile ini(Forms("Mine.w2"));
  EXPECT_EQ(
      ini.ReadSections(),
      (std::vector<std::string>{"Wheel design", "Global properties", "Common radiuses",
                                "Radiuses of wheel No 1", "Radiuses of wheel No 2", "ColorSet"}));
  const std::string belt1 = "Radiuses of wheel No 1";
  EXPECT_EQ(ini.ReadString(belt1, "R10PlanetsOuterRadius", ""), "350");  // not 349
  EXPECT_EQ(ini.ReadString(belt1, "ObjectGlyphFontScale", ""), "3000");
  // A scale between two thousandths is written with its decimal, so 1.2345 survives the round
  // trips below without being cut to 1.234.
  EXPECT_EQ(ini.ReadString(belt1, "ZodiacGlyphFontScale", ""), "1234.5");
  EXPECT_EQ(ini.ReadString(belt1, "R90RadiusMaxDif", ""), "20");   // the house ring's outer circle
  EXPECT_EQ(ini.ReadString(belt1, "R100RadiusMinDif", ""), "30");  // and its inner circle
  EXPECT_EQ(ini.ReadString(belt1, "ShowPlanetPosDots", ""), "1");
  EXPECT_EQ(ini.ReadString("Common radiuses", "RadiusAspectsCircle", ""), "870");
  EXPECT_EQ(ini.ReadString("Global properties", "ShowAspects", ""), "1");
  EXPECT_EQ(ini.ReadString("Wheel design", "Design name", ""),
            "Orvana double wheel - one zodiac belt");
  const std::vector<std::string> keys = ini.ReadSection(belt1);
  // The belt section has 66 keys in a fixed order; the first 36 end just before R10RadiusMaxDif. A
  // new key changes these counts, and one placed among the first 36 also moves that index.
  ASSERT_EQ(keys.size(), 36u + 24u + 6u);
  EXPECT_EQ(keys.front(), "ShowAspects");
  EXPECT_EQ(keys[36], "R10RadiusMaxDif");
  EXPECT_EQ(keys.back(), "PlanetDotsRadiusRadius");

  // Saved and loaded five times, a value stays what it was (truncation would lose a
  // thousandth on each round).
  for (int round = 0; round < 5; ++round) {
    w.SaveActualDesign("Mine");
    w.W1_LoadDesignByNameOnly("Mine.w2");
  }
  EXPECT_DOUBLE_EQ(w.BCDims->RadiusAspectsCircle, 0.87);
  EXPECT_DOUBLE_EQ(b->R10PlanetsOuterRadius, 0.35);
  EXPECT_DOUBLE_EQ(b->ZodiacGlyphFontScale, 1.2345);
  EXPECT_TRUE(b->ShowPlanetPosDots);  // written, never read back: the load left it
  // The file holds 1 for this key, so the check before could not tell a kept value from a loaded
  // one. With the belt switched to false, only a load that ignores the key leaves it false.
  b->SetShowPlanetPosDots(false);
  w.W1_LoadDesignByNameOnly("Mine.w2");
  EXPECT_FALSE(b->ShowPlanetPosDots);
}

TEST_F(DesignFileTest, LoadReadsTheBeltsThereAreAndKeepsWhatTheFileLacks) {
  TMultiWheel two(nullptr);
  two.SetNumberOfWheels(2);
  two.MWDims->W2_Standard0();
  two.SaveActualDesign("Two");

  TMultiWheel one(nullptr);  // standard one-chart design
  // The extension does not bind the file to wheels with two belts: a wheel with one belt takes the
  // first belt section and leaves the second.
  one.W1_LoadDesignByNameOnly("Two.w2");
  EXPECT_DOUBLE_EQ(Belt(one, 0, &TWheelBeltLayout::R40ZodiacOuterRadius), 0.71);

  TMultiWheel three(nullptr);
  three.SetNumberOfWheels(3);
  TWheelBeltDims* third = three.GetWheelBeltDims(2);
  // The three values are set to the opposite of what the load's reset gives, so each check below
  // shows that the reset really ran for a belt without a section.
  third->ShowSignGlyphs = false;
  third->HouseGlyphAlign = 2;
  third->R90ShowSeparationLines = true;
  three.W1_LoadDesignByNameOnly("Two.w2");
  EXPECT_DOUBLE_EQ(Belt(three, 1, &TWheelBeltLayout::R20PlanetsInnerRadius), 0.71);
  // No section for belt 2: it keeps the reset the load starts with, and its radii.
  EXPECT_TRUE(third->ShowSignGlyphs);
  EXPECT_EQ(third->HouseGlyphAlign, 0);
  EXPECT_FALSE(third->R90ShowSeparationLines);
  EXPECT_DOUBLE_EQ(third->R40ZodiacOuterRadius, 1.0);

  // A missing file reads as one without keys.
  TMultiWheel w(nullptr);
  const double r = Belt(w, 0, &TWheelBeltLayout::R50ZodiacInnerRadius);
  // Red marks the colour beforehand; it turns black because the colour step runs even when the
  // design file does not exist.
  w.BCDims->OutlineKreski = clRed;
  w.W1_LoadDesignByNameOnly("No such design.w1");
  EXPECT_DOUBLE_EQ(Belt(w, 0, &TWheelBeltLayout::R50ZodiacInnerRadius), r);
  EXPECT_EQ(w.BCDims->DesignName, "Orvana standard wheel with aspects");
  EXPECT_EQ(w.BCDims->OutlineKreski, clBlack);  // the colour file was read

  // A full path is taken as it stands; the colour file named by the design is read.
  dir_.write("elsewhere.txt",
             "[Wheel design]\nDesign name=Full path\n[Radiuses of wheel No 1]\n"
             "R50ZodiacInnerRadius=500\nObjectGlyphFontScale=0\nR20PlanetsInnerRadius=0\n"
             "[Common radiuses]\nRadiusAspectsCircle=0\n[ColorSet]\nColorWhiteDesign=mine\n");
  // Read as blue, green, red, this value is red. The colour was black after the load before, so
  // red shows that the file named in the design was used.
  dir_.write("mine.cw", "[Common]\nOutlineKreski=0000FF\n");
  // Noted because a zero scale in the file is ignored, while a zero radius in the same file is
  // taken.
  const double scale = Belt(w, 0, &TWheelBeltLayout::ObjectGlyphFontScale);
  w.W1_LoadDesignByFullPath(dir_.file("elsewhere.txt"));
  EXPECT_EQ(w.BCDims->DesignName, "Full path");
  EXPECT_DOUBLE_EQ(Belt(w, 0, &TWheelBeltLayout::R50ZodiacInnerRadius), 0.5);
  EXPECT_DOUBLE_EQ(Belt(w, 0, &TWheelBeltLayout::ObjectGlyphFontScale),
                   scale);  // a zero scale keeps
  EXPECT_DOUBLE_EQ(Belt(w, 0, &TWheelBeltLayout::R20PlanetsInnerRadius),
                   0.0);  // a zero radius sets
  EXPECT_DOUBLE_EQ(w.BCDims->RadiusAspectsCircle, 0.0);
  EXPECT_EQ(w.BCDims->OutlineKreski, clRed);
}

TEST_F(DesignFileTest, HandWrittenFileWithBadValuesLoadsWhatItCanAndPaints) {
  using std::string_literals::operator""s;
  // The text contains a zero byte, and the s suffix on one piece makes the whole joined literal a
  // std::string of full length; a plain literal would end at that byte. Each hex escape is
  // followed by a character that is not a hex digit, or it would swallow that character.
  const std::string text =
      "; written by hand\r\n"
      "[Wheel design]\r\n"
      "Design name=Hand made \xb9\xe6\xff\r\n"
      "\x01\x02\x80garbage line without equals\r\n"
      "[Global properties]\r\n"
      "ShowAspects=yes\r\n"
      "[Common radiuses]\r\n"
      "ShowCircleOutline=1\r\n"
      "ShowCircleAspects=maybe\r\n"
      "RadiusOutline=950\r\n"
      "RadiusAspectsCircle=-200\r\n"
      "RadiusAspectsLines=1e308\r\n"
      "RadiusCenterMarker=abc\r\n"
      "RadiusMaxDifOutline=20,5\r\n"
      "RadiusMinDifOutline=99999999999\r\n"
      "[Radiuses of wheel No 1]\r\n"
      "ShowSignGlyphs=0\r\n"
      "ZodiacGlyphFontScale=2500\r\n"
      "ObjectGlyphFontScale=0\r\n"
      "HouseGlyphFontScale=nan\r\n"
      "R10PlanetsOuterRadius=600\r\n"
      "R20PlanetsInnerRadius=\x80\xff\x00z\r\n"s
      "R30ZodiacOutlnRadius=inf\r\n"
      "R90HouseSymbolType=2147483648\r\n"
      "HouseGlyphAlign=-5\r\n"
      "R60RadiusMaxDif=1e3\r\n"
      "[Radiuses of wheel No 2]\r\n"
      "R10PlanetsOuterRadius=\r\n"
      "R40ZodiacOuterRadius=9e15\r\n"
      "R50ZodiacInnerRadius=0x10\r\n"
      "[ColorSet]\r\n"
      "ColorWhiteDesign=nocolors\r\n";
  dir_.write("Forms/Hand.w3", text);

  auto c1 = MakeChart(2000, 1, 1, 12, 0, 21, 52.25);
  auto c2 = MakeChart(1990, 6, 1, 0, 0, -70, -33);
  auto c3 = MakeChart(2024, 3, 20, 3, 6, 0, 51.5);
  TMultiWheel w(nullptr);
  w.SetNumberOfWheels(3);
  w.GetWheelBeltDims(0)->SetChartObjects(c1.chart.get());
  w.GetWheelBeltDims(1)->SetChartObjects(c2.chart.get());
  w.GetWheelBeltDims(2)->SetChartObjects(c3.chart.get());
  TWheelBeltDims* b0 = w.GetWheelBeltDims(0);
  TWheelBeltDims* b1 = w.GetWheelBeltDims(1);
  TBaseChartDims* d = w.BCDims;
  // The values are noted after the charts are attached and before the load, so they are what a
  // refused key must leave in place.
  const double aspectsCircle = d->RadiusAspectsCircle, aspectsLines = d->RadiusAspectsLines,
               centre = d->RadiusCenterMarker, minDif = d->RadiusMinDifOutline;
  const double objectScale = b0->ObjectGlyphFontScale, houseScale = b0->HouseGlyphFontScale,
               r20 = b0->R20PlanetsInnerRadius, r30 = b0->R30ZodiacOutlnRadius,
               b1r10 = b1->R10PlanetsOuterRadius, b1r40 = b1->R40ZodiacOuterRadius,
               b1r50 = b1->R50ZodiacInnerRadius;
  const bool showAspects = d->ShowAspects, aspectsShown = d->ShowCircleAspects;

  // Both captures start right before the load, so the line count below contains only what the load
  // reports.
  testing_support::LogScope log;
  testing_support::MessageCapture boxes;
  w.W1_LoadDesignByNameOnly("Hand.w3");

  // What parses is taken.
  EXPECT_EQ(d->DesignName, "Hand made \xb9\xe6\xff");
  EXPECT_TRUE(d->ShowCircleOutline);
  EXPECT_DOUBLE_EQ(d->RadiusOutline, 0.95);
  // The file says 20,5: a comma is taken as the decimal sign, giving 20.5 thousandths.
  EXPECT_DOUBLE_EQ(d->RadiusMaxDifOutline, 0.0205);
  EXPECT_FALSE(b0->ShowSignGlyphs);
  EXPECT_DOUBLE_EQ(b0->ZodiacGlyphFontScale, 2.5);
  EXPECT_DOUBLE_EQ(b0->R10PlanetsOuterRadius, 0.6);
  // A negative alignment is accepted as it stands, while the negative RadiusAspectsCircle in the
  // same file is refused.
  EXPECT_EQ(b0->HouseGlyphAlign, -5);
  // Exponents are understood: 1e3 is 1000, which is stored as 1.0.
  EXPECT_DOUBLE_EQ(b0->RadiusMaxDif[5], 1.0);
  EXPECT_EQ(d->ColorWhiteDesign, "nocolors");
  // The rest keeps its value.
  EXPECT_EQ(d->ShowAspects, showAspects);
  EXPECT_EQ(d->ShowCircleAspects, aspectsShown);
  EXPECT_DOUBLE_EQ(d->RadiusAspectsCircle, aspectsCircle);
  EXPECT_DOUBLE_EQ(d->RadiusAspectsLines, aspectsLines);
  EXPECT_DOUBLE_EQ(d->RadiusCenterMarker, centre);
  EXPECT_DOUBLE_EQ(d->RadiusMinDifOutline, minDif);
  EXPECT_DOUBLE_EQ(b0->ObjectGlyphFontScale, objectScale);
  EXPECT_DOUBLE_EQ(b0->HouseGlyphFontScale, houseScale);
  EXPECT_DOUBLE_EQ(b0->R20PlanetsInnerRadius, r20);
  EXPECT_DOUBLE_EQ(b0->R30ZodiacOutlnRadius, r30);
  // 2147483648 is one above the largest 32-bit int, so it is refused. This field is reset at the
  // start of a load, so it ends at 1 and not at its earlier value, unlike the radii.
  EXPECT_EQ(b0->R90HouseSymbolType, 1);  // the reset value of a load
  EXPECT_DOUBLE_EQ(b1->R10PlanetsOuterRadius, b1r10);
  EXPECT_DOUBLE_EQ(b1->R40ZodiacOuterRadius, b1r40);
  EXPECT_DOUBLE_EQ(b1->R50ZodiacInnerRadius, b1r50);

  // One line for each value left out, naming its key; no message box.
  const std::vector<std::string> bad = {"[Global properties] ShowAspects ",
                                        "[Common radiuses] ShowCircleAspects ",
                                        "[Common radiuses] RadiusAspectsCircle ",
                                        "[Common radiuses] RadiusAspectsLines ",
                                        "[Common radiuses] RadiusCenterMarker ",
                                        "[Common radiuses] RadiusMinDifOutline ",
                                        "[Radiuses of wheel No 1] HouseGlyphFontScale ",
                                        "[Radiuses of wheel No 1] R20PlanetsInnerRadius ",
                                        "[Radiuses of wheel No 1] R30ZodiacOutlnRadius ",
                                        "[Radiuses of wheel No 1] R90HouseSymbolType ",
                                        "[Radiuses of wheel No 2] R40ZodiacOuterRadius ",
                                        "[Radiuses of wheel No 2] R50ZodiacInnerRadius "};
  // The count must match exactly, so the other oddities stay silent: the line without an equals
  // sign, the zero ObjectGlyphFontScale, the empty R10PlanetsOuterRadius and the colour file that
  // does not exist.
  EXPECT_EQ(log.lines().size(), bad.size());
  // The blank after each key is part of the search, so RadiusAspectsCircle cannot be matched by a
  // message about RadiusAspectsCircleMarkDots.
  for (const std::string& key : bad) EXPECT_TRUE(log.contains(key)) << key;
  EXPECT_EQ(boxes.count(), 0u);

  // The wheel paints with what it has.
  host::TBitmap bmp(500, 500);
  // Filled with white first, so that every pixel of another colour counts as drawn.
  bmp.Fill(clWhite);
  w.Visible = false;
  w.SetWidth(500);
  w.SetHeight(500);
  w.SetBitmapCanvas(&bmp.Canvas());
  w.Paint();
  int inked = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) inked += bmp.Color(x, y) != clWhite;
  // The bitmap has 250000 pixels, so this asks only for a picture that is clearly not blank, not
  // for a certain look.
  EXPECT_GT(inked, 1000);
}

TEST_F(DesignFileTest, FolderIsMadeOnWriteAndAFailedWriteKeepsTheOlderFile) {
  TMultiWheel w(nullptr);
  // Creating a wheel does not create the folder; the first save does.
  EXPECT_FALSE(fs::exists(dir_.path() + "Forms"));
  w.SetNumberOfWheels(3);
  w.SaveActualDesign("Kept");
  ASSERT_TRUE(fs::is_directory(dir_.path() + "Forms"));
  // A key of the older file that the writer does not write stays.
  {
    // The scope ends this object before the file is read as the reference for the failed write.
    host::TIniFile older(Forms("Kept.w3"));
    older.WriteString("Notes", "Author", "me");
  }
  const std::string before = ReadFile(Forms("Kept.w3"));

  // A write that fails leaves the older file as it was, and no temporary file.
  host::TIniFile::SetBeforeReplaceHook(
      [](const std::string&) { throw host::IniError("disk full"); });
  testing_support::LogScope log;
  testing_support::MessageCapture boxes;
  // Another design is applied before the failing save, so a file that had been replaced would
  // differ from the noted bytes.
  w.MWDims->W3_InitializeChartDims0();
  w.SaveActualDesign("Kept");
  // The hook is static and acts on the writes of other objects too, so it is taken out before
  // anything else is saved.
  host::TIniFile::SetBeforeReplaceHook(nullptr);
  EXPECT_EQ(ReadFile(Forms("Kept.w3")), before);
  EXPECT_EQ(FormsListing(), std::vector<std::string>{"Kept.w3"});
  EXPECT_TRUE(log.contains("TMultiWheel::SaveActualDesign(AnsiString AFileName) --> failed! (disk full)"));
  EXPECT_EQ(boxes.count(), 1u);
  // The pointer is cleared on the failure path as well, so the next save starts without a leftover
  // file object.
  EXPECT_EQ(w.DesignIniFile, nullptr);

  // Written again without a fault: the new design, the older file's own key still there.
  w.SaveActualDesign("Kept");
  const host::TIniFile kept(Forms("Kept.w3"));
  EXPECT_EQ(kept.ReadString("Notes", "Author", ""), "me");
  // 330 stands for a radius of 0.33 from the design applied before the failed save: the wheel kept
  // that design, and the retry wrote it.
  EXPECT_EQ(kept.ReadString("Radiuses of wheel No 1", "R10PlanetsOuterRadius", ""), "330");

  // A folder that cannot be made: nothing written, the failure logged.
  testing_support::TempDir other;
  // An ordinary file occupies the folder's name, so the folder cannot be created. The file must
  // come through with its contents unchanged.
  other.write("Forms", "a file where the folder should be");
  TMultiWheel v(nullptr);
  // The folder is a field of each wheel, so this redirects v alone; w goes on saving in the
  // fixture's folder.
  v.FormsFolder = other.path() + "Forms/";
  v.SaveActualDesign("Nowhere");
  EXPECT_EQ(other.read("Forms"), "a file where the folder should be");
  // The capture has been running since the failed write above and already holds that line, so two
  // means at least one more from this save.
  EXPECT_GE(log.lines().size(), 2u);
  // A name without a file name part is refused.
  const size_t lines = log.lines().size();
  // The path ends in a slash, which leaves no file name once the folder is dropped. The refusal
  // logs exactly one line.
  w.SaveActualDesign("some/folder/");
  EXPECT_EQ(log.lines().size(), lines + 1);
}

TEST_F(DesignFileTest, BuiltInOneChartDesignsAsFiles) {
  TMultiWheel w(nullptr);
  w.W1_SaveBuiltInDesigns();
  EXPECT_EQ(FormsListing(),
            (std::vector<std::string>{"Dazuzud.w1", "Harmonic.w1", "HarmonicNoAsp.w1",
                                      "MandalaNoAsp.w1", "Standard.w1", "StandardNoAsp.w1",
                                      "StandardSmallAspWheel.w1", "_DemoAllWheels.w1"}));
  // The designs are applied to this wheel itself, so it is left with the last one written, and its
  // path points at that file.
  EXPECT_EQ(w.BCDims->DesignName, "Orvana harmonic wheel without aspects");
  EXPECT_EQ(w.DesignFilePath, Forms("HarmonicNoAsp.w1"));
  const struct {
    const char* file;
    const char* name;
  } files[] = {{"_DemoAllWheels.w1", "DesignTemplate"},
               {"Standard.w1", "Orvana standard wheel with aspects"},
               {"StandardSmallAspWheel.w1", "Orvana 2nd wheel with small aspects' circle"},
               {"StandardNoAsp.w1", "Orvana standard wheel without aspects"},
               {"Dazuzud.w1", "Dazuzud wheel with aspects"},
               {"MandalaNoAsp.w1", "Dazuzud wheel without aspects"},
               {"Harmonic.w1", "Orvana harmonic wheel with aspects"},
               {"HarmonicNoAsp.w1", "Orvana harmonic wheel without aspects"}};
  for (const auto& f : files)
    EXPECT_EQ(host::TIniFile(Forms(f.file)).ReadString("Wheel design", "Design name", ""), f.name)
        << f.file;
  // Loading one gives that design's layout.
  TMultiWheel v(nullptr);
  // Switched off first, so the true after the load must come from the design file.
  v.SetShowAspects(false);
  v.W1_LoadDesignByNameOnly("Dazuzud.w1");
  EXPECT_DOUBLE_EQ(Belt(v, 0, &TWheelBeltLayout::R50ZodiacInnerRadius), 0.82);
  EXPECT_DOUBLE_EQ(v.BCDims->RadiusAspectsCircle, 0.346);
  EXPECT_TRUE(v.GetShowAspects());
}

TEST_F(DesignFileTest, BuiltInDesignsStopAtTheFirstFileThatCannotBeWritten) {
  // The second file fails: the first stays written, the rest are not tried.
  host::TIniFile::SetBeforeReplaceHook([](const std::string& temp) {
    // The hook receives the path of the temporary file, whose name begins with a dot and carries
    // the target's name. The dots on both sides limit the match to Standard.w1, so
    // StandardNoAsp.w1 and StandardSmallAspWheel.w1 would not trigger it.
    if (temp.find("/.Standard.w1.") != std::string::npos) throw host::IniError("disk full");
  });
  testing_support::LogScope log;
  testing_support::MessageCapture boxes;
  TMultiWheel w(nullptr);
  w.W1_SaveBuiltInDesigns();
  host::TIniFile::SetBeforeReplaceHook(nullptr);
  EXPECT_EQ(FormsListing(), std::vector<std::string>{"_DemoAllWheels.w1"});
  // One line and one message box for the whole run: of the eight files one is written, one fails
  // and six are never begun, so they report nothing.
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "ERR: TMultiWheel::W1_SaveBuiltInDesigns() --> failed (disk full) [msg showed]"});
  EXPECT_EQ(boxes.count(), 1u);
  // The wheel keeps the design it was writing.
  EXPECT_EQ(w.BCDims->DesignName, "Orvana standard wheel with aspects");
  // The path already names the file that failed, since it is set before the write is completed.
  EXPECT_EQ(w.DesignFilePath, Forms("Standard.w1"));
  EXPECT_EQ(w.DesignIniFile, nullptr);
}

// A design file that exists but cannot be read: a load keeps the design and says which file
// and why, once however often it is loaded; a save refuses to overwrite it and says why.
TEST_F(DesignFileTest, AnUnreadableDesignFileIsSaidAndNeverOverwritten) {
  // The design name stands at the front of the file, so a reader that took just the beginning
  // would replace Mine with Too big. The filler alone is as long as the limit, and the lines
  // around it push the file over.
  std::string big = "[Wheel design]\nDesign name=Too big\n[Filler]\nx=";
  big += std::string(host::TCustomIniFile::kMaxFileSize, 'x') + "\n";
  fs::create_directories(dir_.path() + "Forms");
  { std::ofstream(Forms("Big.w1"), std::ios::binary) << big; }
  TMultiWheel w(nullptr);
  w.BCDims->DesignName = "Mine";
  testing_support::LogScope log;
  testing_support::MessageCapture boxes;
  w.W1_LoadDesignByNameOnly("Big.w1");
  w.W1_LoadDesignByNameOnly("Big.w1");
  w.SaveActualDesign("Big");
  const std::string cannot = "cannot read '" + Forms("Big.w1") + "': it is larger than 16 MiB";
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "ERR: TMultiWheelDims::ReadAllWheelSections(...) --> " + cannot +
                    "; every key takes its default [msg showed]",
                "ERR: TMultiWheel::SaveActualDesign(AnsiString AFileName) --> failed! (" + cannot +
                    "; it is not replaced) [msg showed]"}));
  // One box for the two loads together and one for the refused save.
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(w.BCDims->DesignName, "Mine");
  EXPECT_EQ(fs::file_size(Forms("Big.w1")), big.size());
}

// The design writer saves under the file's lock and keeps what others saved meanwhile:
// another process adds keys of its own to the same file while designs are saved, until at
// least kRounds design saves each found a key added since the one before, and the other
// process saved at least kRounds keys; none of its keys is lost.
TEST_F(DesignFileTest, ADesignSaveBesideAnotherProcessKeepsItsKeys) {
  constexpr int kRounds = 25;
  TMultiWheel w(nullptr);
  w.SetNumberOfWheels(2);
  // The first save creates the folder and the file before the other process starts, so that its
  // writes find them there.
  w.SaveActualDesign("Shared");
  const std::string stop = dir_.file("stop");
  // The child adds keys n0, n1, n2 and so on, each holding its own number, and opens the file anew
  // for every key. It goes on until it has 25 keys and the stop file exists, then reports how many
  // it wrote. An exception becomes exit code 1.
  testing_support::ChildProcess notes([&](testing_support::ChildProcess& self) {
    int written = 0;
    try {
      for (; written < kRounds || !fs::exists(stop); ++written)
        host::TIniFile(Forms("Shared.w2")).WriteInteger("Notes", "n" + std::to_string(written), written);
    } catch (...) {
      return 1;
    }
    self.Send(std::to_string(written));
    return 0;
  });
  testing_support::LogScope log;
  int saved = 0, interleaved = 0;
  size_t notesSeen = 0;
  // Bounded for a process that fails to run; a run that passes stops at the rounds.
  for (; (saved < kRounds || interleaved < kRounds) && saved < 20000; ++saved) {
    w.BCDims->DesignName = "Round " + std::to_string(saved + 1);
    w.SaveActualDesign("Shared");
    const size_t notes = host::TIniFile(Forms("Shared.w2")).ReadSection("Notes").size();
    // Adds one when the file holds more notes than after the save before. Counts of 3, 3 and 5
    // would add two, since the second save found nothing new. This proves that the two processes
    // really took turns.
    interleaved += notes > notesSeen;
    notesSeen = notes;
  }
  // Creating an empty file is the signal to stop, because the two processes share no variables.
  std::ofstream{stop};
  // Waiting comes before the count and the file are read: once the child has ended, no further key
  // can appear.
  ASSERT_EQ(notes.Wait(), 0);
  EXPECT_GE(interleaved, kRounds);
  // No save may have failed along the way, for instance while the other process held the lock.
  EXPECT_TRUE(log.lines().empty());
  const int written = std::stoi(notes.Received());
  const host::TIniFile file(Forms("Shared.w2"));
  int lost = 0;
  // A missing key reads as -1, which differs from every r, so lost keys are counted as well as
  // keys with a wrong number.
  for (int r = 0; r < written; ++r) lost += file.ReadInteger("Notes", "n" + std::to_string(r), -1) != r;
  EXPECT_EQ(lost, 0) << "of " << written << " keys, beside " << saved << " design saves";
  // The name is given as saved + 1 and the loop then raises saved, so after 30 saves the last name
  // is Round 30.
  EXPECT_EQ(file.ReadString("Wheel design", "Design name", ""), "Round " + std::to_string(saved));
  EXPECT_EQ(FormsListing(), std::vector<std::string>{"Shared.w2"});
}

}  // namespace
