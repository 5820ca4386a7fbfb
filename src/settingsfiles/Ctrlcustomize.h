// Setting appliers: copy values of the settings object into chart components through the
// components' own setters, so each invalidates or recomputes as its setters do. They read
// the settings at the moment they are called; the web program calls none of them.
#pragma once
#include "AstroGraph/views/Aspectstablebase.h"
#include "core/Chartinf.h"

namespace host {
class TPanel;
class TScrollBox;
}  // namespace host
class TChartObjects;
class TChartData;
class TChangeChartInfoServer;
class TAstrologyGraph;
class TWheelBeltDims;
class TMultiWheel;
class TNatalWheel;
class TAstrologyCustomInfo;
class TAspectsTable;

// Chart input, computed charts and chart documents. A missing argument does nothing.
void CustomizeChartInfo(TChartInfo* info);
void CustomizeChartObjects(TChartObjects* objects);
void CustomizeChartObjects(TChartInfo* info, TChartObjects* objects);
void CustomizeChartData(TChartData* data);

// The chart time and place stepper: its step numbers from the remembered steps, and back.
void CustomizeChangeChartInfoServer(TGeneralChartType family, TChangeChartInfoServer* server);
void SaveToMemoryAstServerLastStep(TChangeChartInfoServer* server);

// The glyph fonts of a wheel; the text font of an aspect table.
void utl_CustomizeFonts(TAstrologyGraph* graph);

// The information panel: its font sizes for a size step (0..4; other steps change no font),
// its size from them, and a frame panel and scroll box around it (either may be null).
void utl_CustomizeCustomInfoFontSize(host::TPanel* panel, host::TScrollBox* scrollBox, TAstrologyCustomInfo* info,
                                     TCustomInfoFontSize size);
// The information panel's display switches.
void utl_CustomizeCustomInfo(TAstrologyCustomInfo* info);

// Aspect tables: the objects shown by default; the table's options, those objects included.
void utl_CustomizeAspectsTableBase(TAspectsTableBase* table);
void utl_CustomizeAspectsTable(TAspectsTable* table);

// Multi-wheel belts and wheels.
void utl_CustomizeMultiWheelBelt(TWheelBeltDims* belt);
void utl_CustomizeMultiWheel(TMultiWheel* wheel);

// The single natal wheel: its glyph fonts.
void utl_CustomizeNatalWheel(TNatalWheel* wheel);
