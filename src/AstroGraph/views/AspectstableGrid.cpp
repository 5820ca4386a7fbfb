// TAspectsTable: the lower-triangle aspect grid (cell contents, orb and applying texts, tight
// aspect frames, diagonal glyphs), its lines and the footnotes under it.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AstroGraph/views/Aspectstable.h"
#include "AstroGraph/views/Infotexts.h"
#include "calc/Aspects.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Displog.h"
#include "platform/RecordingCanvas.h"

namespace {

// The nearest whole number, halves rounded down.
int RoundHalfDown(double v) { return TruncPixels(std::ceil(v - 0.5)); }

const char* const kPercentNote = " Orby w procentach maksymalnego zakresu.";
const char* const kRightsNotice = "(c) Orvana authors";
const char* const kWebAddress = "orvana.example";

constexpr TColor kDarkPurple = 0x400080;  // red 128, blue 64
constexpr TColor kNavy = 0x800000;
constexpr TColor kAqua = 0xFFFF00;

bool GlyphCellType(TShowAspectType t) {
  return t == satShowGlyph || t == satShowGlyphBySign || t == satShowArc || t == satShowGlyphByHouse;
}

}  // namespace

void TAspectsTable::TablicaAspektow(bool mirror) {
  if (!ReadyToDraw()) return;
  UseTextFont(false);
  for (int s = 1; s <= ActiveRowCount; ++s)
    for (int k = 1; k <= ActiveRowCount; ++k) DrawGridCell(k, s, mirror);
  DrawGridLines(mirror);
  DrawFootnotes();
  OriginX += ActiveRowCount * CellWidth;
}

void TAspectsTable::DrawGridCell(int k, int s, bool mirror) {
  const int CW = CellWidth, CH = CellHeight;
  const int column = rowObjects_[k - 1], row = rowObjects_[s - 1];
  const int d = TurtleLineScale > 0 && TurtleScale / TurtleLineScale > 2 ? 5 * TurtleLineScale : 0;
  TurtlePenX = k * CW - CW / 2;
  TurtlePenY = s * CH - CH / 2 - d;

  int A;
  if (ShowAspectType == satShowGlyphBySign)
    A = TAstroUtil::AspectBySign(ChartObjects->getObjLongValue(column), ChartObjects->getObjLongValue(row));
  else if (ShowAspectType == satShowGlyphByHouse)
    A = TAstroUtil::AspectBySignId(ChartObjects->getObjectInEclHouse(column), ChartObjects->getObjectInEclHouse(row));
  else
    A = OwnAspects->GetAspNumer(column, row);
  if (A < 0 || A >= kAspectKindCount) A = 0;

  if (k < s && !(A == 0 && GlyphCellType(ShowAspectType))) {
    SetTurtleScale((Printing ? 1.3608 : 1.0) * cellScale_);
    SetDrawColor(BlackAndWhite ? CurrentColors->Foreground : CurrentColors->ColorTable[TInternalColors::kAspect + A]);
    TurtlePenX = k * CW - CW / 2 - CW / 6;
    TurtlePenY = s * CH - CH / 2;
    if (Visible) {
      TFontChangingScope changing(*this);
      const int h = TruncPixels(CH * AspectGlyphScale);
      if (FontOfAspectGlyph.Height != -h) FontOfAspectGlyph.Height = -h;
    }
    switch (ShowAspectType) {
      case satShowAllArcs:
      case satShowAllArcsFull:
        DrawAspectArc(column, row, mirror, s, k);
        return;
      case satShowMidpointSign:
      case satShowMidpointDwada:
      case satShowMidpointShortPos:
      case satShowMidpointFullPosTwoLines:
      case satShowMidpointFullPos:
        DrawMidpointPos(ChartObjects, ChartObjects, column, row, k, s, mirror);
        return;
      case satShowGlyphBySign:
      case satShowGlyphByHouse:
        DrawAspectInTable(A, k - 1, s - 1, mirror);
        return;
      default: {
        const int p = std::abs(OwnAspects->GetAspOrb_Promil(column, row));
        const bool tight = TightAspectType == tatDwadaOnly
                               ? TAstroUtil::AspectBySignDwada(A, ChartObjects->getObjLongValue(column),
                                                               ChartObjects->getObjLongValue(row)) != 0
                               : p <= TightAspectsPromil;
        if (OnlyTightAspects && !tight) return;
        if (ShowAspectType == satShowArc)
          DrawAspectArc(column, row, mirror, s, k);
        else
          DrawAspectInTable(A, k - 1, s - 1, mirror);
        if (A != 0 && tight) {
          if (Printing) {
            SetDrawColor(BlackAndWhite ? CurrentColors->Foreground : kDarkPurple);
            const int frame = TruncPixels(GetPenWidth() * 1.8);
            DrawBoxMirror(OriginX, OriginY, (k - 1) * CW, (s - 1) * CH, k * CW, s * CH, frame, frame, mirror);
          } else {
            const TColor c = BlackAndWhite ? CurrentColors->Foreground : CurrentColors->GreySoft;
            SetBrushColor(c);
            SetDrawColor(c);
            const int frame = BlackAndWhite ? 1 : 2;
            DrawBoxMirror(OriginX, OriginY, (k - 1) * CW + 1, (s - 1) * CH + 1, k * CW - 1, s * CH - 1, frame, frame,
                          mirror);
          }
        }
        break;
      }
    }
  } else if (k == s) {
    SetTurtleScale(2.0 * cellScale_);
    if (Visible) {
      TFontChangingScope changing(*this);
      const int h = TruncPixels(CH * ObjectGlyphScale);
      if (FontOfObjectGlyph.Height != -h) FontOfObjectGlyph.Height = -h;
    }
    SetFontHeight(FontOfObjectGlyph, CW, 1, CH);
    if (ShowDiagonalMarkerObjects)
      DrawObject(column, TruncPixels(OriginX + TurtlePenX + AddToDiagGlyphX),
                 TruncPixels(OriginY + TurtlePenY + AddToDiagGlyphY), -1, false);
  }
  DrawCellTexts(k, s, mirror);
}

void TAspectsTable::DrawCellTexts(int k, int s, bool mirror) {
  if (k >= s) return;
  const int column = rowObjects_[k - 1], row = rowObjects_[s - 1];
  const int A = OwnAspects->GetAspNumer(column, row);
  if (A <= 0 || A >= kAspectKindCount) return;
  const int CW = CellWidth, CH = CellHeight;
  const int p = std::abs(OwnAspects->GetAspOrb_Promil(column, row));
  int orb;
  if (PercentAspectShow) {
    orb = RoundHalfDown(std::fabs(p * 0.1));
  } else {
    const double m =
        Parallel ? OwnAspects->GetParAspectOrb(column, row) : OwnAspects->GetMaxAspectOrbExt(A, column, row);
    orb = RoundHalfDown(std::fabs(m * p * 0.001));
  }
  const std::string orbText = std::to_string(orb);
  const TColor c = BlackAndWhite ? CurrentColors->Foreground : CurrentColors->ColorTable[TInternalColors::kAspect + A];
  SetDrawColor(c);
  SetFontColor(c);
  SetBrushStyle(host::bsClear);
  const double f = PercentAspectShow ? (OffScreenTarget() ? 0.85 : 0.75) : 0.9;
  SetFontHeight(Font, CW, OrbTextScale * f, CH);
  UseTextFont(false);
  if (ShowAspOrbMark) {
    const double u = PercentAspectShow && p <= TightAspectsPromil ? 0.04 : 0;
    RysujTextFixedWinMirror(OriginX, OriginY, (k - 1) * CW, (s - 1) * CH,
                            TruncPixels(CW - (TextWidth(orbText) + 0.1 * CW)),
                            TruncPixels(CH - (TextHeight(orbText) + u * CH)), orbText, mirror);
  }
  SetFontHeight(Font, CW, OffScreenTarget() ? 0.5 : OrbTextScale, CH);
  UseTextFont(false);
  // Parallels carry no applying flag.
  if (ShowAppSepMark && !Parallel) {
    const std::string app = OwnAspects->GetAspAppSep(column, row) ? "a" : "s";
    RysujTextFixedWinMirror(OriginX, OriginY, (k - 1) * CW, (s - 1) * CH, TruncPixels(CW - (TextWidth(app) + 0.1 * CW)),
                            0, app, mirror);
  }
}

void TAspectsTable::DrawAspectInTable(int aspect, int column, int row, bool mirror) {
  SetFontHeight(FontOfAspectGlyph, CellWidth, 1, CellHeight);
  const int c = mirror ? row : column, r = mirror ? column : row;
  DrawAspect(aspect, OriginX + CellWidth / 3 + c * CellWidth, OriginY + CellHeight / 2 + r * CellHeight, false);
}

void TAspectsTable::DrawAspectArc(int columnObject, int rowObject, bool mirror, int row, int column) {
  if (!OwnAspects) return;
  const TChartAspects& a = *OwnAspects;
  double v;
  if (!Parallel) {
    v = ShowAspectType == satShowArc           ? a.GetArcIfAspectExist(columnObject, rowObject)
        : ShowAspectType == satShowAllArcsFull ? a.GetArc360(columnObject, rowObject)
                                               : a.GetArc(columnObject, rowObject);
    if (!(v >= 0)) return;
  } else {
    v = ShowAspectType == satShowArc           ? a.GetParallelArcIfAspectExist(columnObject, rowObject)
        : ShowAspectType == satShowAllArcsFull ? a.GetParallelArc180(columnObject, rowObject)
                                               : a.GetParallelArc(columnObject, rowObject);
    if (!(v > -180) || !std::isfinite(v)) return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%3d", RoundHalfDown(v));
  SetFontHeight(Font, CellWidth, OrbTextScale, CellHeight);
  UseTextFont(false);
  RysujTextFixedWinMirror(OriginX, OriginY, (column - 1) * CellWidth, (row - 1) * CellHeight,
                          TruncPixels(0.1 * CellWidth), TruncPixels(0.3 * CellHeight), text, mirror);
}

void TAspectsTable::DrawGridLines(bool mirror) {
  const int R = ActiveRowCount, CW = CellWidth, CH = CellHeight, dash = LineDash();
  auto line = [&](int x1, int y1, int x2, int y2) { DrawDashMirror(OriginX, OriginY, x1, y1, x2, y2, dash, mirror); };
  SetDrawColor(FrameColor());
  line(0, CH, 0, R * CH);
  for (int s = 1; s <= R; ++s) {
    SetDrawColor(s < R ? LightFrameColor() : FrameColor());
    line(s < R ? 1 : 0, s * CH, (s - 1) * CW, s * CH);
    if (s > 1) line((s - 1) * CW, s * CH, (s - 1) * CW, R * CH);
    SetDrawColor(FrameColor());
    if (s < R) line((s - 1) * CW, s * CH, s * CW, s * CH);
    if (s > 1) line((s - 1) * CW, (s - 1) * CH, (s - 1) * CW, s * CH);
  }
  if (ShowBottomSign || ShowBottomDecan || ShowBottomDwada) {
    SetDrawColor(CurrentColors->Foreground);
    DrawDashMirror(OriginX, OriginY, (R - 1) * CW, R * CH, R * CW, R * CH, dash, false);
    if (ShowBottomSign) DrawBootomSignLine(0, mirror);
    if (ShowBottomDecan) DrawBootomSignLine(1, mirror);
    if (ShowBottomDwada) DrawBootomSignLine(2, mirror);
  }
}

void TAspectsTable::DrawFootnotes() {
  const int R = ActiveRowCount, CW = CellWidth, CH = CellHeight;
  SetDrawColor(FrameColor());
  {
    TFontChangingScope changing(*this);
    if (OffScreenTarget()) {
      SetFontHeight(Font, CW, 0.45, CH);
      if (Font.Height < -8 || Font.Height > 8) Font.Height = -8;
    } else {
      SetFontHeight(Font, CW, 0.4, CH);
      if (host::FontPointsFromHeight(Font.Height) > 7) Font.Height = host::FontHeightFromPoints(7);
    }
  }
  if (!ShowCommentary || !ShowInfoAtBottom || !footnotesFit_) return;
  if (!Printing) Font.Height = host::FontHeightFromPoints(7);
  UseTextFont(false);
  SetFontColor(BlackAndWhite ? CurrentColors->Foreground : WhiteBackground ? kNavy : kAqua);
  double P = 0;
  auto rowY = [&](double extra) { return TruncPixels(OriginY + R * CH + extra + CH * (1.0 / 3) + P); };
  if (PercentAspectShow) {
    DrawTextWin(2, rowY(0), std::string("*") + kPercentNote);
    P += 1.1 * TextHeight("O");
  }
  if (ShowCopyrightInfo) {
    std::string line = std::string(kProductName) + " v." + kProductVersion + " " + kRightsNotice;
    line += ShowWWWAddressOnPrintouts ? "." : std::string(" (") + kWebAddress + ").";
    DrawTextWin(2, rowY(0), line);
    P += TextHeight("O");
  }
  if (Printing && ShowWWWAddressOnPrintouts) {
    P += TextHeight("O");
    host::TPrinter& printer = host::Printer();
    {
      TFontChangingScope changing(*this);
      printer.Canvas.Font.Height = -(8 * printer.Canvas.DpiY() / 72);
    }
    const int w = printer.Canvas.TextWidth(kWebAddress);
    printer.Canvas.TextOut((printer.PageWidth - w) / 2, rowY(Top), kWebAddress);
  }
}
