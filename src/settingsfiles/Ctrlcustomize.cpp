/*
 * Pushes values of the settings object from theCS() into charts, the time and place stepper,
 * wheels, belts, the information panel and aspect tables. Each call reads the settings afresh, so
 * a later change of a setting reaches a component only when its function is called again. Larger
 * functions build on smaller ones: chart data goes through the chart object functions, an aspect
 * table through its base switches, and both kinds of wheel through the shared font function. Data
 * flows the other way in one place, where the stepper's current steps are stored back into the
 * settings.
 */
#include "settingsfiles/Ctrlcustomize.h"

#include <algorithm>
#include <iterator>

#include "AstroGraph/Custwhel.h"
#include "AstroGraph/Glyphfonts.h"
#include "AstroGraph/Natlwhel.h"
#include "AstroGraph/multiwheel/Multiwheel.h"
#include "AstroGraph/multiwheel/Wheeldims.h"
#include "AstroGraph/views/Aspectstable.h"
#include "AstroGraph/views/Tastinfo.h"
#include "calc/Chartdata.h"
#include "calc/Cobjects.h"
#include "core/Astserv.h"
#include "core/Chartsettings.h"
#include "core/Utilmath.h"
#include "platform/Text.h"
#include "settingsfiles/Cfgfile.h"

namespace {

// A setting handed to a one-byte property.
template <typename T>
T AsByte(int value) {
  // Going through unsigned char keeps just the low eight bits: 258 arrives as 2 and -1 as 255. No
  // range check is made against the target type.
  return static_cast<T>(static_cast<unsigned char>(value));
}

// A chart input without a house system of its own takes the settings' one.
bool TakesSettingsHouseSystem(const TChartInfo* info) { return info && info->ComputPart.HouseSystem == -1; }

THouseSystem SettingsHouseSystem() { return AsByte<THouseSystem>(theCS()->HouseSystem); }

// A glyph font renamed, with the character set the object glyph font calls for.
host::TFontDesc Renamed(host::TFontDesc font, const std::string& name, int charSet) {
  // The font came in by value, so the caller's font is untouched; what is not set here, such as
  // the height, carries over from it.
  font.Name = name;
  font.CharSet = charSet;
  return font;
}

host::TFontDesc Sized(host::TFontDesc font, int points) {
  font.Height = host::FontHeightFromPoints(points);
  return font;
}

// The control's own font replaced; the drawing hears of it as of any change of that font.
void ChangeControlFont(TAstrologyGraph* graph, const host::TFontDesc& font) {
  // The font is assigned straight to the field, so FontChanged has to be called by hand, and after
  // the assignment, so that it finds the new font in place.
  graph->Font = font;
  graph->FontChanged(&graph->Font);
}

// Points of the information panel's fonts per size step.
struct InfoFontPoints {
  int text, fixedWidth, objectGlyphs, signGlyphs;
};
// The row number is the size step, so the order of the rows matters: step 1 gives 10 points to
// both text fonts and 12 to both glyph fonts.
constexpr InfoFontPoints kInfoFontPoints[] = {
    {8, 8, 8, 10}, {10, 10, 12, 12}, {12, 12, 14, 14}, {14, 14, 16, 16}, {16, 16, 21, 21}};

// The aspect tables' default-object switches, each with the setter of the same name.
struct DefActiveSetting {
  // Pointers to members: a row names a switch and its setter without holding any object, so the
  // one table serves whichever settings and table it is applied to.
  bool TChartSettings::*setting;
  void (TAspectsTableBase::*setter)(bool);
};
// The name is pasted after Set, so DefActive_oSun pairs the setting DefActive_oSun with
// SetDefActive_oSun; a name lacking either member does not compile.
#define DEF_ACTIVE(name) \
  DefActiveSetting { &TChartSettings::name, &TAspectsTableBase::Set##name }
constexpr DefActiveSetting kDefActiveSettings[] = {
    DEF_ACTIVE(DefActive_oSun),     DEF_ACTIVE(DefActive_oMoo), DEF_ACTIVE(DefActive_oMer),
    DEF_ACTIVE(DefActive_oVen),     DEF_ACTIVE(DefActive_oMar), DEF_ACTIVE(DefActive_oJup),
    DEF_ACTIVE(DefActive_oSat),     DEF_ACTIVE(DefActive_oUra), DEF_ACTIVE(DefActive_oNep),
    DEF_ACTIVE(DefActive_oPlu),     DEF_ACTIVE(DefActive_oPro), DEF_ACTIVE(DefActive_oCer),
    DEF_ACTIVE(DefActive_oMNo),     DEF_ACTIVE(DefActive_oNod), DEF_ACTIVE(DefActive_ooLilith),
    DEF_ACTIVE(DefActive_ooSelena), DEF_ACTIVE(DefActive_oAsc), DEF_ACTIVE(DefActive_oIC),
    DEF_ACTIVE(DefActive_oDes),     DEF_ACTIVE(DefActive_oMC),  DEF_ACTIVE(DefActive_oVtx),
};
#undef DEF_ACTIVE

}  // namespace

// --- Chart input, computed charts, chart documents

void CustomizeChartInfo(TChartInfo* /*info*/) {}

void CustomizeChartObjects(TChartObjects* objects) {
  if (!objects) return;
  const TChartSettings* cs = theCS();
  objects->InitTQorActiveObjects();
  // A house system chosen in the chart input wins; the setting fills in only where the objects'
  // own input holds -1.
  if (TakesSettingsHouseSystem(objects->getChartInfo())) objects->SetHouseSystem(SettingsHouseSystem());
  objects->SetTruePositions(cs->TruePositions);
  objects->SetTopoPositions(cs->TopoPositions);
  objects->SetEpochOfAyanamsa(cs->EpochOfAyanamsa);
  objects->SetAyanamsaAtEpoch(cs->AyanamsaAtEpoch);
  objects->SetEpochOfEquatorialAyanamsa(cs->EpochOfEquatorialAyanamsa);
  objects->SetEquatorialAyanamsaAtEpoch(cs->EquatorialAyanamsaAtEpoch);
  objects->setHousesDwada(cs->HousesDwada);
}

// The input passed in is tested apart from the objects' own input, so -1 in either is enough to
// bring in the settings' house system. This second test comes last and works even when the objects
// carry no input.
void CustomizeChartObjects(TChartInfo* info, TChartObjects* objects) {
  CustomizeChartInfo(info);
  CustomizeChartObjects(objects);
  if (objects && TakesSettingsHouseSystem(info)) objects->SetHouseSystem(SettingsHouseSystem());
}

void CustomizeChartData(TChartData* data) {
  if (!data) return;
  CustomizeChartObjects(data->GetChartInfo(), data->GetChartObjects());
}

// --- The chart time and place stepper

void CustomizeChangeChartInfoServer(TGeneralChartType family, TChangeChartInfoServer* server) {
  // Mode 1 restores both remembered steps whatever the family. Mode 2 restores the place step, and
  // picks the time step by family. In other modes the server keeps its own numbers, which still
  // pass through the clamp below.
  if (!server) return;
  const TChartSettings* cs = theCS();
  try {
    if (cs->SaveLastTimeGeoStepMode == 1) {
      server->SetTimeStepNumber(cs->BasicTimeLastStepUsed);
      server->SetGeographicStepNumber(cs->BasicGeoLastStepUsed);
    } else if (cs->SaveLastTimeGeoStepMode == 2) {
      server->SetGeographicStepNumber(cs->BasicGeoLastStepUsed);
      // Directions and progressions have a remembered time step of their own. A family that is
      // neither one of these nor gctSingle keeps the server's current time step.
      if (family == gctDirections || family == gctProgressions)
        server->SetTimeStepNumber(cs->SlippedTimeLastStepUsed);
      else if (family == gctSingle)
        server->SetTimeStepNumber(cs->BasicTimeLastStepUsed);
    }
  } catch (...) {
  }
  // A separate try block, so the limits are applied even if restoring the steps threw. A
  // remembered 0 becomes 1, and 40 becomes 16.
  try {
    server->SetTimeStepNumber(std::clamp(server->GetTimeStepNumber(), 1, 16));
    server->SetGeographicStepNumber(std::clamp(server->GetGeographicStepNumber(), 1, 16));
  } catch (...) {
  }
}

void SaveToMemoryAstServerLastStep(TChangeChartInfoServer* server) {
  if (!server) return;
  TChartSettings* cs = theCS();
  // One time step goes into both memories, so after this call the single and the slipped families
  // restore the same number. Only the settings object in memory changes here.
  cs->BasicTimeLastStepUsed = cs->SlippedTimeLastStepUsed = server->GetTimeStepNumber();
  cs->BasicGeoLastStepUsed = server->GetGeographicStepNumber();
}

// --- Glyph fonts

void utl_CustomizeFonts(TAstrologyGraph* graph) {
  const TChartSettings* cs = theCS();
  // A dynamic_cast of a null pointer gives null, so a null graph passes through both tests and
  // nothing happens.
  if (dynamic_cast<TCustomWheel*>(graph)) {
    // The object glyph font alone decides the character set, which then goes to all four glyph
    // fonts, even if the other three have different names.
    const int charSet = host::SameText(cs->ObjectGlyph, "Orvanum Original") ? 2 : 1;
    graph->SetFontOfObjectGlyph(Renamed(graph->FontOfObjectGlyph, cs->ObjectGlyph, charSet));
    graph->SetFontOfZodiacGlyph(Renamed(graph->FontOfZodiacGlyph, cs->SignGlyph, charSet));
    graph->SetFontOfAspectGlyph(Renamed(graph->FontOfAspectGlyph, cs->AspectGlyph, charSet));
    graph->SetFontOfHousesGlyph(Renamed(graph->FontOfHousesGlyph, cs->HouseGlyph, charSet));
    // The character tables are looked up by the names now held in the graph's fonts, so these
    // lines must follow the four font setters; run earlier, they would pick tables for the
    // previous fonts.
    graph->SetCharTableObjGlyphs(GlyphCharTableForFontName(graph->FontOfObjectGlyph.Name));
    graph->SetCharTableZodGlyphs(GlyphCharTableForFontName(graph->FontOfZodiacGlyph.Name));
    graph->SetCharTableAspGlyphs(GlyphCharTableForFontName(graph->FontOfAspectGlyph.Name));
    graph->SetCharTableHouGlyphs(GlyphCharTableForFontName(graph->FontOfHousesGlyph.Name));
  }
  // The host draws "Arial" in its ordinary text family.
  if (dynamic_cast<TAspectsTable*>(graph)) {
    // Name and character set are changed on a copy first, so the control is notified once, with
    // both already in place.
    host::TFontDesc font = graph->Font;
    font.Name = "Arial";
    font.CharSet = 238;
    ChangeControlFont(graph, font);
  }
}

// --- The information panel

void utl_CustomizeCustomInfoFontSize(host::TPanel* panel, host::TScrollBox* scrollBox, TAstrologyCustomInfo* info,
                                     TCustomInfoFontSize size) {
  if (!info) return;
  // Steps 0 to 4 have a row. Any other step leaves the fonts and the frame panel alone, but the
  // information panel is still measured and resized.
  const bool known = size < std::size(kInfoFontPoints);
  if (known) {
    // Each change resizes the panel through its font handlers before the sizes below.
    const InfoFontPoints& points = kInfoFontPoints[size];
    ChangeControlFont(info, Sized(info->Font, points.text));
    info->SetFixedWidthFont(Sized(info->FixedWidthFont, points.fixedWidth));
    info->SetFontOfObjectGlyph(Sized(info->FontOfObjectGlyph, points.objectGlyphs));
    info->SetFontOfZodiacGlyph(Sized(info->FontOfZodiacGlyph, points.signGlyphs));
  }
  info->UseTextFont(false);
  // Measured on the panel's own canvas, which a hidden panel does not draw on.
  host::TCanvas& own = info->Canvas();
  // A hidden panel's canvas may still hold another font, so the panel's font is copied in before
  // the text is measured.
  if (!info->Visible) own.Font = info->Font;
  const int widthB = own.TextWidth("B");
  const int heightBy = own.TextHeight("By");
  // The width is 42 times that of a "B": at 8 pixels a letter the panel becomes 336 wide.
  info->SetBounds(info->Left, info->Top, 42 * widthB, info->Height);
  // One line for each active object plus 30 more: 12 active objects at a line height of 15 give 42
  // * 15 = 630 pixels. Without chart objects the height stays as it was.
  if (info->ChartObjects)
    info->SetBounds(info->Left, info->Top, info->Width, heightBy * (info->ChartObjects->ActiveCount() + 30));
  if (!panel) return;
  // Reads the size just set above, so it has to come after both resizes; the frame ends up 2
  // pixels larger each way.
  if (known) panel->SetBounds(panel->Left, panel->Top, info->Width + 2, info->Height + 2);
  // The box has a fixed width, 15 pixels more when its vertical scroll bar shows; its height is
  // kept.
  if (scrollBox)
    scrollBox->SetBounds(scrollBox->Left, scrollBox->Top, scrollBox->VertScrollBarVisible ? 202 : 187,
                         scrollBox->Height);
}

void utl_CustomizeCustomInfo(TAstrologyCustomInfo* info) {
  if (!info) return;
  const TChartSettings* cs = theCS();
  info->SetBlackAndWhite(cs->BlackAndWhite);
  info->SetWhiteBackground(cs->WhiteBackground);
  info->SetDateFormat(cs->DateFormat);
  info->SetDateSeparator(cs->DateSeparator);
  info->SetTimeSeparator(cs->TimeSeparator);
  info->SetShowNatalDataWithProgressed(cs->ShowNatalDataWithProgressed);
  info->SetShowYearLongitude(cs->ShowYearLongitude);
  info->SetShowJulianDay(cs->ShowJulianDay);
  info->SetShowSiderealTime(cs->ShowSiderealTime);
  info->SetShowDayOfWeek(cs->ShowDayOfWeek);
  info->SetDayOfWeekInNewLine(cs->DayOfWeekInNewLine);
  info->SetShowNamesInOneLine(cs->ShowNamesInOneLine);
  info->SetShowGeoDataInOneLine(cs->ShowGeoDataInOneLine);
  info->SetHideStandardPlaneType(cs->HideStandardPlaneType);
  info->SetHideStandardCoordsCenter(cs->HideStandardCoordsCenter);
  info->SetHideStandardPositionType(cs->HideStandardPositionType);
  info->SetShowObjPosAsZodiacPosInSectors(cs->ShowObjPosAsZodiacPosInSectors);
  info->SetShowDeclinations(cs->ShowDeclinations);
  info->SetShowCuspSeconds(cs->ShowCuspSeconds);
  // Set as a plain field, like ShowObjectDwada below, so no setter runs for either of them.
  info->ShowHouseCuspDwada = cs->ShowHouseCuspDwada;
  info->SetObjPosStrType(AsByte<TObjPosGlyphedStrType>(cs->ObjPosStrType));
  info->SetShowObjSeconds(cs->ShowObjSeconds);
  info->ShowObjectDwada = cs->ShowObjectDwada;
  info->SetRelativeDwadaSize(cs->RelativeDwadaSize);
}

// --- Aspect tables

void utl_CustomizeAspectsTableBase(TAspectsTableBase* table) {
  if (!table) return;
  const TChartSettings* cs = theCS();
  // Calls the setter of each row on the table with the value of the matching setting; a further
  // switch needs only a new row in kDefActiveSettings.
  for (const DefActiveSetting& d : kDefActiveSettings) (table->*d.setter)(cs->*d.setting);
}

void utl_CustomizeAspectsTable(TAspectsTable* table) {
  if (!table) return;
  const TChartSettings* cs = theCS();
  // The edge is switched off whatever the settings say.
  table->SetShowEdge(false);
  table->SetShowAspOrbMark(cs->ShowAspOrbMark);
  table->SetShowAppSepMark(cs->ShowAppSepMark);
  table->SetPercentAspectShow(cs->PercentAspectShow);
  table->SetTightAspectsPromil(ToIntClamped(cs->TightAspectsPromil));
  // The names differ here: the table's dwadas follow ShowLeftDwadas, and its opposite objects
  // further down follow ShowComplAxesPoints.
  table->SetShowDwadas(cs->ShowLeftDwadas);
  table->SetShowBottomSign(cs->ShowBottomSign);
  table->SetShowBottomDecan(cs->ShowBottomDecan);
  table->SetShowBottomDwada(cs->ShowBottomDwada);
  table->setShowAspectType(AsByte<TShowAspectType>(cs->ShowAspectType));
  table->SetTightAspectType(AsByte<TTightAspectType>(cs->TightAspectType));
  table->SetShowDateTimeLabel(cs->ShowDateTimeLabel);
  table->SetActiveOppObjs(cs->ShowComplAxesPoints);
  utl_CustomizeAspectsTableBase(table);
  table->ShowWWWAddressOnPrintouts = cs->ShowWWWAddressOnPrintouts;
}

// --- Multi-wheel belts and wheels

void utl_CustomizeMultiWheelBelt(TWheelBeltDims* belt) {
  if (!belt) return;
  const TChartSettings* cs = theCS();
  belt->SetStartHousesAtPoint(AsByte<TStartHousesAtPoint>(cs->StartHousesAtPoint));
  belt->SetObjectsOnOneRadius(cs->ObjectsOnOneRadius != 0);
  belt->PlaceGlyphsOnWheel = AsByte<TSortDisplayWheelObjsType>(cs->PlaceGlyphsOnWheel);
  // A harmonic chart's sectors are not houses.
  const bool harmonic = belt->ChartObjects && belt->ChartObjects->getHarmonicChart();
  belt->SetShowSectorLines(!harmonic && cs->ShowSectorLines);
  belt->SetSectorLineType(cs->SectorLineType);
  belt->SetColorHouseCusps(cs->ColorHouseCusps);
  belt->SetShowPlanetPosDots(cs->ShowPlanetPosDots);
  belt->SetShowObjPosTriangles(cs->ShowObjPosTriangles);
  belt->PlanetsOuterMarginBelt = cs->PlanetsOuterMarginBelt;
  belt->PlanetsInnerMarginBelt = cs->PlanetsInnerMarginBelt;
  belt->MarginAroundGlyphScale = cs->MarginAroundGlyphScale;
  belt->TestGlyphBackgroundFill = cs->TestGlyphBackgroundFill;
  // Both axis lines are 2 wide when their thick switch is on and 1 otherwise, each by its own
  // switch.
  belt->LineWidthAscLine = cs->ThickLineAscLine ? 2 : 1;
  belt->LineWidthMCLine = cs->ThickLineMCLine ? 2 : 1;
}

void utl_CustomizeMultiWheel(TMultiWheel* wheel) {
  if (!wheel) return;
  const TChartSettings* cs = theCS();
  wheel->SetBlackAndWhite(cs->BlackAndWhite);
  wheel->SetWhiteBackground(cs->WhiteBackground);
  wheel->SetSymbolFillWheel(cs->SymbolFillWheel);
  // Belts get this setting through utl_CustomizeMultiWheelBelt, which is not called from here.
  wheel->SetStartHousesAtPoint(AsByte<TStartHousesAtPoint>(cs->StartHousesAtPoint));
  utl_CustomizeFonts(wheel);
}

// Needs no null test of its own, since the font function ignores a null graph.
void utl_CustomizeNatalWheel(TNatalWheel* wheel) { utl_CustomizeFonts(wheel); }
