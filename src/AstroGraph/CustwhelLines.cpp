// TCustomWheel: house cusp lines and sub-cusp ticks, the axis lines with their arrow heads,
// and the aspect lines of one chart.
#include <cmath>
#include <cstdlib>

#include "AstroGraph/Custwhel.h"
#include "calc/Aspects.h"
#include "calc/Cobjects.h"
#include "core/AstroUtil.h"

// Angles, and radii given as fractions of the wheel, become pixel segments through
// WheelPolarPoint, and DrawDash draws them. AscLine runs HousesLines and then AxesLines, which
// packs its arrow arguments for AxesLinesExt; that one calls DrawArrowHead for two of the four
// axes. DrawSingleAspectsInside stands apart and joins pairs of objects on one radius. They share
// one pen, so a method that changes its width or style sets it back to 1 or solid, while the
// colour stays as last set.
void TCustomWheel::HousesLines(bool markAxisCusps, bool show, int penStyleIndex, int marginX,
                               int marginY, double outerR, double innerR, double* C, double* S,
                               int mode, double* O, TColor* colours) {
  if (BCDims && show) {
    const double xs = Width / 2 - marginX, ys = Height / 2 - marginY;
    auto Q = [&](double r, double t) { return WheelPolarPoint(CenterX, CenterY, r * xs, r * ys, t); };
    // S counts from 1 and holds twelve angles to a house, the first of each twelve at the cusp. A
    // negative S[1] turns off all ticks; a negative later entry drops only its own.
    if (mode > 0 && S && S[1] >= 0) {
      // Ticks fill the outer sixth of the ring: with outerR 0.9 and innerR 0.6 they start at 0.85.
      const double l = outerR - (outerR - innerR) / 6;
      SetDrawColor(CurrentColors->GreyStrong);
      for (int i = 1; i <= 144; ++i) {
        const bool cusp = (i - 1) % 12 == 0;
        // Within a house, mode 1 keeps entries 5 and 9, mode 2 keeps 3, 5, 7, 9 and 11, and mode 4
        // keeps all but the cusp. Any other positive mode ticks the cusp too.
        if (mode == 1 && ((i - 1) % 4 != 0 || cusp)) continue;
        if (mode == 2 && ((i - 1) % 2 != 0 || cusp)) continue;
        if (mode == 4 && cusp) continue;
        if (S[i] < 0) continue;
        const TWheelPoint a = Q(l, S[i]), b = Q(outerR, S[i]);
        DrawDash(a.x, a.y, b.x, b.y, 3);
      }
    }
    if (C) {
      // The axis cusps are marked when the Ascendant does not lie on the first cusp.
      const bool ascOffCusp = O && std::fabs(O[19] - C[1]) > 0.01;
      for (int i = 1; i <= 12; ++i) {
        int dash = 3;
        if (markAxisCusps && (i == 1 || i == 4 || i == 7 || i == 10)) dash = ascOffCusp ? 1 : 3;
        SetPenStyle(GetPenStyle(penStyleIndex));
        SetDrawColor(colours ? colours[i] : CurrentColors->Foreground);
        const TWheelPoint a = Q(innerR, C[i]), b = Q(outerR, C[i]);
        // Below index 7 the pen style alone sets the pattern. From 7 up the dash counts: with
        // O[19] at 100.5 and C[1] at 100, a marked axis cusp gets 1 and the other cusps 3.
        DrawDash(a.x, a.y, b.x, b.y, penStyleIndex >= 7 ? dash : 0);
        SetPenStyle(host::psSolid);
      }
    }
  }
  SetPenWidth(1);
}

void TCustomWheel::AxesLines(bool show, int wA, int wM, TStartHousesAtPoint startPoint,
                             int marginX, int marginY, double outerR, double innerR, double* C,
                             double* O, bool ascArrowShow, double ascArrowAngle,
                             double ascArrowSize, bool mcArrowShow, double mcArrowAngle,
                             double mcArrowSize, TColor ascColour, TColor descColour,
                             TColor icColour, TColor mcColour) {
  // This parameter list cannot ask for a closed head, so both heads stay open.
  TAxisArrow asc{ascArrowShow, false, ascArrowAngle, ascArrowSize, ascColour};
  TAxisArrow mc{mcArrowShow, false, mcArrowAngle, mcArrowSize, mcColour};
  AxesLinesExt(show, wA, wM, startPoint, marginX, marginY, outerR, innerR, C, O, ascColour,
               descColour, icColour, mcColour, asc, mc);
}

// The wings start from the point at outerR and step back by arrow.size, half of arrow.angle to
// either side of t; an angle of 30 gives t + 15 and t - 15. The tip uses the same pulled-in radius
// as the axis line, so the two meet. The caller sets the pen width beforehand.
void TCustomWheel::DrawArrowHead(const TAxisArrow& arrow, double t, int w, double outerR) {
  if (!arrow.show) return;
  const int dash = CurrentColors->UseColors ? 0 : 1;
  SetDrawColor(arrow.colour);
  const TWheelPoint tip =
      WheelPolarPoint(CenterX, CenterY, (RadiusX - (w - 1)) * outerR, (RadiusY - (w - 1)) * outerR, t);
  const TWheelPoint base = P(outerR, t);
  auto wing = [&](double dir) {
    const TWheelPoint off = WheelPolarPoint(0, 0, RadiusX * arrow.size, RadiusY * arrow.size, dir);
    return TWheelPoint{base.x - off.x, base.y - off.y};
  };
  const TWheelPoint ep = wing(t + arrow.angle / 2), em = wing(t - arrow.angle / 2);
  DrawDash(tip.x, tip.y, ep.x, ep.y, dash);
  DrawDash(tip.x, tip.y, em.x, em.y, dash);
  if (arrow.closed) DrawDash(ep.x, ep.y, em.x, em.y, dash);
}

void TCustomWheel::AxesLinesExt(bool show, int wA, int wM, TStartHousesAtPoint startPoint,
                                int /*marginX*/, int /*marginY*/, double outerR, double innerR,
                                double* C, double* O, TColor ascColour, TColor descColour,
                                TColor icColour, TColor mcColour, TAxisArrow ascArrow,
                                TAxisArrow mcArrow) {
  const bool onCusps = startPoint == starthouses1CuspAsAsc;
  // Only the array that supplies the angles has to exist; the other may be null.
  if (BCDims && show && (onCusps ? C != nullptr : O != nullptr)) {
    const double asc = onCusps ? C[1] : O[19], desc = onCusps ? C[7] : O[21];
    const double ic = onCusps ? C[4] : O[20], mc = onCusps ? C[10] : O[22];
    const int dash = CurrentColors->UseColors ? 0 : 1;
    // The outer end of a wide line is pulled in by its extra width.
    auto Pw = [&](double t, int w) {
      // With w 3, RadiusX 200 and outerR 0.9 the line ends at 198 * 0.9 = 178.2 instead of 180; a
      // width of 1 pulls nothing in.
      return WheelPolarPoint(CenterX, CenterY, (RadiusX - (w - 1)) * outerR,
                             (RadiusY - (w - 1)) * outerR, t);
    };
    auto line = [&](TWheelPoint a, TWheelPoint b, TColor colour) {
      SetDrawColor(colour);
      DrawDash(a.x, a.y, b.x, b.y, dash);
    };
    SetPenWidth(wA);
    line(Pw(asc, wA), P(innerR, asc), ascColour);
    line(P(innerR, desc), Pw(desc, wA), descColour);
    // The head must come before the next SetPenWidth, because it takes the width of its own axis
    // from the pen.
    DrawArrowHead(ascArrow, asc, wA, outerR);
    SetPenWidth(wM);
    line(Pw(mc, wM), P(innerR, mc), mcColour);
    line(P(innerR, ic), Pw(ic, wM), icColour);
    DrawArrowHead(mcArrow, mc, wM, outerR);
  }
  SetPenWidth(1);
}

// The axes are drawn last so that they lie over the cusp lines. showAxes also tells HousesLines to
// mark the axis cusps.
void TCustomWheel::AscLine(bool showAxes, int wA, int wM, bool showCusps, int penStyleIndex,
                           TStartHousesAtPoint startPoint, int marginX, int marginY,
                           double outerR, double innerR, double* C, double* S, int mode,
                           double* O, bool ascArrowShow, double ascArrowAngle,
                           double ascArrowSize, bool mcArrowShow, double mcArrowAngle,
                           double mcArrowSize, TColor ascColour, TColor descColour,
                           TColor icColour, TColor mcColour, TColor* cuspColours) {
  if (!BCDims) return;
  HousesLines(showAxes, showCusps, penStyleIndex, marginX, marginY, outerR, innerR, C, S, mode, O,
              cuspColours);
  AxesLines(showAxes, wA, wM, startPoint, marginX, marginY, outerR, innerR, C, O, ascArrowShow,
            ascArrowAngle, ascArrowSize, mcArrowShow, mcArrowAngle, mcArrowSize, ascColour,
            descColour, icColour, mcColour);
}

void TCustomWheel::DrawSingleAspectsInside(int cx, int cy, int rx, int ry, double r, double* O,
                                           TChartObjects* chart, TQorActiveObjects* second,
                                           TChartAspects* aspects) {
  if (!BCDims || !chart || !aspects || !O) return;
  if (aspects->WypelnijTabliceAspektow(chart) == 0) return;
  const int unit = ShowSolidPromil;
  // Since i stays below f, each pair comes up once and no object meets itself.
  for (int f = 98; f >= 1; --f) {
    for (int i = f - 1; i >= 0; --i) {
      const int a = aspects->GetAspNumer(i, f);
      if (a == 0) continue;
      if (!ActiveAndPlaced(chart, i) || !ActiveAndPlaced(chart, f)) continue;
      if (aspects->CzyWyswtlPomParaObj(i, f) == 0) continue;
      // The second set only filters: one active end there is enough to keep the line.
      if (second && !second->IsObjectActive(i) && !second->IsObjectActive(f)) continue;
      int g = std::abs(aspects->GetAspOrb_Promil(i, f));
      if (OnlyTightAspects) {
        // The limit is compared with the orb as read, before the rescaling below changes g.
        if (TightAspectType == tatPercentOfOrb && !(g <= TightAspectsPromil)) continue;
        if (TightAspectType == tatDwadaOnly &&
            TAstroUtil::AspectBySignDwada(a, chart->getObjLongValue(i), chart->getObjLongValue(f)) == 0)
          continue;
        // A unit of 0 or less means solid lines; nothing is rescaled by it.
        if (unit > 0) g = static_cast<int>(static_cast<long long>(g) * 1000 / unit);
      }
      SetDrawColor(BlackAndWhite ? CurrentColors->GreyStrong
                                 : CurrentColors->ColorTable[TInternalColors::kAspect + a]);
      const TWheelPoint p1 = WheelPolarPoint(cx, cy, static_cast<double>(rx) * r,
                                             static_cast<double>(ry) * r, O[i]);
      const TWheelPoint p2 = WheelPolarPoint(cx, cy, static_cast<double>(rx) * r,
                                             static_cast<double>(ry) * r, O[f]);
      // This branch also keeps a zero unit away from the division in the last one.
      if (unit <= 0) {
        SetPenWidth(1);
        DrawDash(p1.x, p1.y, p2.x, p2.y, 0);
      } else if (BCDims->ShowAspLinesOrbByWidth) {
        // With a unit of 100, orbs of 80, 150, 250 and 400 give widths 4, 3, 2 and 1.
        int w = 1;
        if (g <= unit)
          w = 4;
        else if (g <= 2 * unit)
          w = 3;
        else if (g <= 3 * unit)
          w = 2;
        SetPenWidth(w);
        DrawDash(p1.x, p1.y, p2.x, p2.y, 0);
        SetPenWidth(1);
      } else {
        // Integer division picks the dash: with a unit of 100, an orb of 80 gives 0, a solid line,
        // and 250 gives 2.
        DrawDash(p1.x, p1.y, p2.x, p2.y, std::abs(g / unit));
      }
    }
  }
}
