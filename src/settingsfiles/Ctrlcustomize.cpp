#include "settingsfiles/Ctrlcustomize.h"

#include "AstroGraph/Custwhel.h"
#include "AstroGraph/Glyphfonts.h"
#include "AstroGraph/multiwheel/Multiwheel.h"
#include "AstroGraph/multiwheel/Wheeldims.h"
#include "calc/Chartdata.h"
#include "calc/Cobjects.h"
#include "core/Astserv.h"
#include "core/Chartsettings.h"
#include "platform/Text.h"

namespace {

// A chart input without a house system of its own takes the settings' one.
bool TakesSettingsHouseSystem(const TChartInfo* info) { return info && info->ComputPart.HouseSystem == -1; }

THouseSystem SettingsHouseSystem() {
  return static_cast<THouseSystem>(static_cast<unsigned char>(theCS()->HouseSystem));
}

int StepWithin1To16(int step) { return step <= 0 ? 1 : (step > 16 ? 16 : step); }

// A glyph font renamed, with the character set the object glyph font calls for.
host::TFontDesc Renamed(host::TFontDesc font, const std::string& name, int charSet) {
  font.Name = name;
  font.CharSet = charSet;
  return font;
}

}  // namespace

// --- Chart input, computed charts, chart documents

void CustomizeChartInfo(TChartInfo* /*info*/) {}

void CustomizeChartObjects(TChartObjects* objects) {
  if (!objects) return;
  const TChartSettings* cs = theCS();
  objects->InitTQorActiveObjects();
  if (TakesSettingsHouseSystem(objects->getChartInfo())) objects->SetHouseSystem(SettingsHouseSystem());
  objects->SetTruePositions(cs->TruePositions);
  objects->SetTopoPositions(cs->TopoPositions);
  objects->SetEpochOfAyanamsa(cs->EpochOfAyanamsa);
  objects->SetAyanamsaAtEpoch(cs->AyanamsaAtEpoch);
  objects->SetEpochOfEquatorialAyanamsa(cs->EpochOfEquatorialAyanamsa);
  objects->SetEquatorialAyanamsaAtEpoch(cs->EquatorialAyanamsaAtEpoch);
  objects->setHousesDwada(cs->HousesDwada);
}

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
  if (!server) return;
  const TChartSettings* cs = theCS();
  try {
    if (cs->SaveLastTimeGeoStepMode == 1) {
      server->SetTimeStepNumber(cs->BasicTimeLastStepUsed);
      server->SetGeographicStepNumber(cs->BasicGeoLastStepUsed);
    } else if (cs->SaveLastTimeGeoStepMode == 2) {
      server->SetGeographicStepNumber(cs->BasicGeoLastStepUsed);
      if (family == gctDirections || family == gctProgressions)
        server->SetTimeStepNumber(cs->SlippedTimeLastStepUsed);
      else if (family == gctSingle)
        server->SetTimeStepNumber(cs->BasicTimeLastStepUsed);
    }
  } catch (...) {
  }
  try {
    server->SetTimeStepNumber(StepWithin1To16(server->GetTimeStepNumber()));
    server->SetGeographicStepNumber(StepWithin1To16(server->GetGeographicStepNumber()));
  } catch (...) {
  }
}

void SaveToMemoryAstServerLastStep(TChangeChartInfoServer* server) {
  if (!server) return;
  TChartSettings* cs = theCS();
  cs->BasicTimeLastStepUsed = cs->SlippedTimeLastStepUsed = server->GetTimeStepNumber();
  cs->BasicGeoLastStepUsed = server->GetGeographicStepNumber();
}

// --- Glyph fonts

void utl_CustomizeFonts(TAstrologyGraph* graph) {
  const TChartSettings* cs = theCS();
  if (dynamic_cast<TCustomWheel*>(graph)) {
    const int charSet = host::SameText(cs->ObjectGlyph, "Orvanum Original") ? 2 : 1;
    graph->SetFontOfObjectGlyph(Renamed(graph->FontOfObjectGlyph, cs->ObjectGlyph, charSet));
    graph->SetFontOfZodiacGlyph(Renamed(graph->FontOfZodiacGlyph, cs->SignGlyph, charSet));
    graph->SetFontOfAspectGlyph(Renamed(graph->FontOfAspectGlyph, cs->AspectGlyph, charSet));
    graph->SetFontOfHousesGlyph(Renamed(graph->FontOfHousesGlyph, cs->HouseGlyph, charSet));
    graph->SetCharTableObjGlyphs(GlyphCharTableForFontName(graph->FontOfObjectGlyph.Name));
    graph->SetCharTableZodGlyphs(GlyphCharTableForFontName(graph->FontOfZodiacGlyph.Name));
    graph->SetCharTableAspGlyphs(GlyphCharTableForFontName(graph->FontOfAspectGlyph.Name));
    graph->SetCharTableHouGlyphs(GlyphCharTableForFontName(graph->FontOfHousesGlyph.Name));
  }
}

// --- Multi-wheel belts and wheels

void utl_CustomizeMultiWheelBelt(TWheelBeltDims* belt) {
  if (!belt) return;
  const TChartSettings* cs = theCS();
  belt->SetStartHousesAtPoint(static_cast<TStartHousesAtPoint>(static_cast<unsigned char>(cs->StartHousesAtPoint)));
  belt->SetObjectsOnOneRadius(cs->ObjectsOnOneRadius != 0);
  belt->PlaceGlyphsOnWheel = static_cast<TSortDisplayWheelObjsType>(static_cast<unsigned char>(cs->PlaceGlyphsOnWheel));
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
  belt->LineWidthAscLine = cs->ThickLineAscLine ? 2 : 1;
  belt->LineWidthMCLine = cs->ThickLineMCLine ? 2 : 1;
}

void utl_CustomizeMultiWheel(TMultiWheel* wheel) {
  if (!wheel) return;
  const TChartSettings* cs = theCS();
  wheel->SetBlackAndWhite(cs->BlackAndWhite);
  wheel->SetWhiteBackground(cs->WhiteBackground);
  wheel->SetSymbolFillWheel(cs->SymbolFillWheel);
  wheel->SetStartHousesAtPoint(static_cast<TStartHousesAtPoint>(static_cast<unsigned char>(cs->StartHousesAtPoint)));
  utl_CustomizeFonts(wheel);
}
