// Setting appliers: copy values of the settings object into chart components through the
// components' own setters, so each invalidates or recomputes as its setters do. They read
// the settings at the moment they are called; the web program calls none of them.
#pragma once
#include "core/Chartinf.h"

class TChartObjects;
class TChartData;
class TChangeChartInfoServer;
class TAstrologyGraph;
class TWheelBeltDims;
class TMultiWheel;

// Chart input, computed charts and chart documents. A missing argument does nothing.
void CustomizeChartInfo(TChartInfo* info);
void CustomizeChartObjects(TChartObjects* objects);
void CustomizeChartObjects(TChartInfo* info, TChartObjects* objects);
void CustomizeChartData(TChartData* data);

// The chart time and place stepper: its step numbers from the remembered steps, and back.
void CustomizeChangeChartInfoServer(TGeneralChartType family, TChangeChartInfoServer* server);
void SaveToMemoryAstServerLastStep(TChangeChartInfoServer* server);

// The glyph fonts of a drawing.
void utl_CustomizeFonts(TAstrologyGraph* graph);

// Multi-wheel belts and wheels.
void utl_CustomizeMultiWheelBelt(TWheelBeltDims* belt);
void utl_CustomizeMultiWheel(TMultiWheel* wheel);
