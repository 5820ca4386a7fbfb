/*
 * Draws a chart as a rectangular map of the sky. Paint derives the plot values from the map's
 * size, draws the frame and equator, then brings the chart to the ecliptic plane and adds the
 * curves and objects. The geometry methods turn points of the circles into right ascension and
 * declination, MapX and MapY make pixels of these, and Chain joins the pixels into curves. The
 * painting methods share the plot values, so InitTAstrologySkyMap must run again after a change of
 * size, chart or StartFromAsc.
 */
#include "AstroGraph/views/Tmapanba.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "calc/Cobjects.h"
#include "core/AstroUtil.h"
#include "core/Calendar.h"
#include "core/Chartinf.h"
#include "core/Displog.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 57.29577951308232;

// A curve drawn as a chain of wrapping steps on the plot.
class Chain {
 public:
  Chain(TAstrologySkyMap& map, int x, int y) : map_(map), x_(x), y_(y) {}
  void To(double rightAsc, double declin) {
    const int x = map_.MapX(rightAsc), y = map_.MapY(declin);
    // A curve that passes the left or right border jumps to the other side in MapX. DrawWrap gets
    // both borders so that such a step is not drawn straight across the map.
    map_.DrawWrap(x_, y_, x, y, map_.L, map_.PlotRight());
    x_ = x;
    y_ = y;
  }

 private:
  TAstrologySkyMap& map_;
  int x_, y_;
};

}  // namespace

TAstrologySkyMap::TAstrologySkyMap(host::TComponent* owner) : TRectChartBase(owner) {
  // The size has to be set before CommonInit, which derives the plot values from it.
  Height = 120;
  Width = 240;
  CommonInit();
}

TAstrologySkyMap::TAstrologySkyMap(host::TComponent* owner, TChartObjects* chart) : TRectChartBase(owner) {
  // Set before CommonInit, so that raShift is taken from this chart. The method is virtual, but
  // during construction this class's own version runs.
  SetChartObjects(chart);
  CommonInit();
}

void TAstrologySkyMap::CommonInit() {
  ShowEclLats = false;
  ShowTransplutoLine = false;
  StartFromAsc = true;
  CalendarUtil = std::make_unique<TCalendarUtil>();
  AstroUtil = std::make_unique<TAstroUtil>();
  InitTAstrologySkyMap();
}

TAstrologySkyMap::~TAstrologySkyMap() {
  try {
    SetChartObjects(nullptr);
    CalendarUtil.reset();
    AstroUtil.reset();
  } catch (...) {
    utl_AddErrLogLine("TAstrologySkyMap::~TAstrologySkyMap() --> failed!");
  }
}

void TAstrologySkyMap::SetChartObjects(TChartObjects* chart) {
  try {
    TChartObjects::ObserveChart(this, &ChartObjects, chart);
    Invalidate();
  } catch (...) {
    utl_AddErrLogLine("TAstrologySkyMap::SetChartObjects(TChartObjects* objs) --> failed!", true);
  }
}

// raShift follows the switch when InitTAstrologySkyMap next runs, as it does in Paint; until then
// MapX works with the old shift.
void TAstrologySkyMap::SetStartFromAsc(bool on) { SetAndInvalidate(StartFromAsc, on); }
void TAstrologySkyMap::SetShowEclLats(bool on) { SetAndInvalidate(ShowEclLats, on); }
void TAstrologySkyMap::SetShowTransplutoLine(bool on) { SetAndInvalidate(ShowTransplutoLine, on); }

// A map of 240 x 120 gets L = 6, R = 234, T = 6, B = 114, a plot of 228 x 108 and 0.6 pixels per
// degree of declination.
void TAstrologySkyMap::InitTAstrologySkyMap() {
  L = Width / 40;
  T = Height / 20;
  R = Width - Width / 40;
  B = Height - Height / 20;
  midY = Height / 2;
  plotW = Width - 2 * (Width / 40);
  plotH = Height - 2 * (Height / 20);
  xScale = plotW / 360.0;
  yScale = plotH / 180.0;
  // Brings the Ascendant to the left border: with its right ascension at 100, raShift is 260, and
  // 100 + 260 = 360 wraps to 0, which is column L.
  if (ChartObjects) raShift = StartFromAsc ? 360 - ChartObjects->getObjRightAsc(19) : 0;
}

// ---------------------------------------------------------------------------------------
// Geometry

int TAstrologySkyMap::MapX(double rightAsc) const {
  return TruncPixels(TAstroUtil::Mod360(rightAsc + raShift) * xScale + L);
}

int TAstrologySkyMap::MapY(double declin) const {
  return std::min(TruncPixels(midY - declin * yScale), PlotBottom());
}

int TAstrologySkyMap::PlotRight() const { return std::min(R, Width - 1); }
int TAstrologySkyMap::PlotBottom() const { return std::min(B, Height - 1); }

double TAstrologySkyMap::Latitude() const {
  const TChartInfo* info = ChartObjects ? ChartObjects->getChartInfo() : nullptr;
  return info ? info->GetLatitude() : 0.0;
}

double TAstrologySkyMap::ObliquityRad() const {
  return ChartObjects ? ChartObjects->getObliquity() * kDegToRad : 0.0;
}

double TAstrologySkyMap::RamcRad() const { return ChartObjects ? ChartObjects->GetRAMC() * kDegToRad : 0.0; }

// CoordsTrans works in place and in radians, hence the local copies. The negative obliquity turns
// from the ecliptic to the equator; HouseCirclePole uses the same sign for the Ascendant.
void TAstrologySkyMap::EclipticToEquatorial(double lon, double lat, double& rightAsc, double& declin) const {
  double l = lon * kDegToRad, b = lat * kDegToRad;
  TAstroUtil::CoordsTrans(&l, &b, -ObliquityRad());
  rightAsc = l * kRadToDeg;
  declin = b * kRadToDeg;
}

// The circle starts level with the equator and is tilted about its points 0 and 180, which stay at
// declination 0. With the MC at right ascension 100 they lie at 10 and 190. rightAsc can come out
// negative; MapX reduces it.
void TAstrologySkyMap::TurnedCirclePoint(double i, double angleDeg, double& rightAsc, double& declin) const {
  double l = i * kDegToRad, b = 0;
  TAstroUtil::CoordsTrans(&l, &b, angleDeg * kDegToRad);
  const double mcRightAsc = ChartObjects ? ChartObjects->getObjRightAsc(22) : 0.0;
  rightAsc = mcRightAsc - 90 + l * kRadToDeg;
  declin = b * kRadToDeg;
}

// At latitude 52 the tilt is 38 degrees, and point 90 lies on the meridian at declination -38, the
// south point of the horizon.
void TAstrologySkyMap::HorizonPoint(double i, double& rightAsc, double& declin) const {
  TurnedCirclePoint(i, 90 - Latitude(), rightAsc, declin);
}

// The opposite tilt takes point 90 to the zenith: at latitude 52 it has the MC's right ascension
// and declination 52.
void TAstrologySkyMap::FirstVerticalPoint(double i, double& rightAsc, double& declin) const {
  TurnedCirclePoint(i, -Latitude(), rightAsc, declin);
}

TSkyMapAngles TAstrologySkyMap::ComputeAngles() const {
  const double r = RamcRad(), e = ObliquityRad(), phi = Latitude() * kDegToRad;
  TSkyMapAngles a;
  // atan2 keeps the quadrant of the RAMC, also at 90, 180 and 270 degrees.
  a.mc = TAstroUtil::Mod360(std::atan2(std::sin(r), std::cos(r) * std::cos(e)) * kRadToDeg);
  a.ic = TAstroUtil::Mod360(a.mc + 180);
  a.asc = TAstroUtil::Mod360(
      TAstroUtil::Angle(-std::sin(r) * std::cos(e) - std::sin(e) * std::tan(phi), std::cos(r)) * kRadToDeg);
  // The Ascendant lies on the eastern half, from the IC to the MC.
  if (TAstroUtil::Mod360(a.ic - a.asc) > TAstroUtil::Mod360(a.mc - a.asc)) a.asc = TAstroUtil::Mod360(a.asc + 180);
  a.desc = TAstroUtil::Mod360(a.asc + 180);
  return a;
}

// Expresses the Ascendant in the horizon's frame: from the ecliptic to the equator, then counted
// from RAMC minus 90 degrees, then tilted to the horizon. The Ascendant lies on the horizon, so b
// ends near 0 and l alone fixes the circle.
double TAstrologySkyMap::HouseCirclePole() const {
  const double r = RamcRad(), phi = Latitude() * kDegToRad;
  double l = ComputeAngles().asc * kDegToRad, b = 0;
  TAstroUtil::CoordsTrans(&l, &b, -ObliquityRad());
  l -= r - kPi / 2;
  TAstroUtil::CoordsTrans(&l, &b, -(kPi / 2 - phi));
  return l;
}

void TAstrologySkyMap::HouseCirclePoint(double i, double& rightAsc, double& declin) const {
  const double r = RamcRad(), phi = Latitude() * kDegToRad;
  // Undoes the last two steps of HouseCirclePole: l stays fixed while b climbs from the horizon.
  // Past 90 degrees b carries on over the zenith, so that 180 comes down at the Descendant.
  double l = HouseCirclePole(), b = i * kDegToRad;
  TAstroUtil::CoordsTrans(&l, &b, kPi / 2 - phi);
  rightAsc = TAstroUtil::Mod360(TAstroUtil::Mod360((r - kPi / 2 + l) * kRadToDeg));
  declin = b * kRadToDeg;
}

// ---------------------------------------------------------------------------------------
// Painting

void TAstrologySkyMap::UseCurveColor(TColor color) { SetDrawColor(BlackAndWhite ? CurrentColors->Foreground : color); }

void TAstrologySkyMap::Paint() {
  // A bitmap target alone does not make the map draw.
  if (!Visible && !Printing && !MetafileCanvas) return;
  InitTAstrologySkyMap();
  // A map without pixels shows nothing.
  if (Width < 1 || Height < 1) return;
  RysujRownik();
  // RysujEkliptyka and RysujPlanety use ChartObjects without a test of their own, so this exit
  // must stay ahead of them.
  if (!ChartObjects) return;
  ChartObjects->SetSavedValues();
  ChartObjects->ComputeCoordinates(0);
  RysujEkliptyka();
  RysujHoryzont();
  DrawFirstVertical();
  RysujDomyCorvatine();
  RysujPlanety();
}

void TAstrologySkyMap::RysujRownik() {
  // A map without pixels has no frame.
  if (Width < 1 || Height < 1) return;
  SetDrawColor(CurrentColors->Foreground);
  const int right = Width - 1, bottom = Height - 1;
  // The outer frame on the map's own edge pixels.
  DrawLineEndpoint(0, 0, right, 0);
  DrawLineEndpoint(right, std::min(1, bottom), right, bottom);
  DrawLineEndpoint(right, bottom, std::min(1, right), bottom);
  DrawLineEndpoint(0, bottom, 0, 0);

  // The inner frame a pixel outside the plot; where the plot reaches the map's edge (a map
  // under 80 pixels wide or 40 tall) it lies on the edge pixels.
  auto inX = [&](int x) { return std::clamp(x, 0, right); };
  auto inY = [&](int y) { return std::clamp(y, 0, bottom); };
  const int l = inX(L - 1), t = inY(T - 1), r = inX(R + 1), b = inY(B + 1);
  DrawLineEndpoint(l, t, r, t);
  DrawLineEndpoint(r, t, r, b);
  DrawLineEndpoint(r, b, l, b);
  DrawLineEndpoint(l, b, l, t);

  // Half the length of a tick: a height of 240 gives plotH 216 and a tick of 3 pixels, a height of
  // 120 gives 0 and a single pixel.
  const int tick = plotH / 120;
  for (int i = 1; i <= 12; ++i) {
    const int x = inX(MapX(30 * i));
    DrawLineEndpoint(x, inY(midY - tick), x, inY(midY + tick));
  }
  DrawLineEndpoint(inX(L), inY((T + B) / 2), inX(R), inY((T + B) / 2));
}

void TAstrologySkyMap::EclipticStep(double lon1, double lat1, double lon2, double lat2) {
  double ra = 0, decl = 0;
  EclipticToEquatorial(lon1, lat1, ra, decl);
  Chain step(*this, MapX(ra), MapY(decl));
  EclipticToEquatorial(lon2, lat2, ra, decl);
  step.To(ra, decl);
}

void TAstrologySkyMap::EclipticMeridian(double lon, int fromLat, int toLat) {
  for (int j = fromLat; j < toLat; ++j) EclipticStep(lon, j, lon, j + 1);
}

void TAstrologySkyMap::RysujEkliptyka() {
  UseCurveColor(clYellow);
  double ra = 0, decl = 0;
  // Ecliptic longitude 0 has right ascension and declination 0, so the chain begins on the curve
  // itself.
  Chain ecliptic(*this, MapX(0), MapY(0));
  for (int lon = 0; lon <= 360; ++lon) {
    EclipticToEquatorial(lon, 0, ra, decl);
    ecliptic.To(ra, decl);
  }
  // 1.5 degrees of latitude either side.
  const double b = plotH / (yScale * 120);
  for (int i = 1; i <= 12; ++i) EclipticStep(30 * i, -b, 30 * i, b);
  if (ShowEclLats) EclipticLatsCircles();
  if (ShowTransplutoLine) {
    // An object without a position has no meridian.
    if (ChartObjects->HasPosition(73)) EclipticMeridian(ChartObjects->getObjLongitude(73), -90, 66);
  }
}

void TAstrologySkyMap::EclipticLatsCircles() {
  // Stops a degree short of the ecliptic poles, where the twelve lines would meet.
  for (int i = 1; i <= 12; ++i) EclipticMeridian(30 * i, -89, 89);
}

void TAstrologySkyMap::DrawTurnedCircle(double angleDeg) {
  double ra = 0, decl = 0;
  TurnedCirclePoint(0, angleDeg, ra, decl);
  Chain circle(*this, MapX(ra), MapY(decl));
  // Point 360 repeats point 0 and closes the circle.
  for (int i = 0; i <= 360; ++i) {
    TurnedCirclePoint(i, angleDeg, ra, decl);
    circle.To(ra, decl);
  }
}

void TAstrologySkyMap::RysujHoryzont() {
  UseCurveColor(clLime);
  DrawTurnedCircle(90 - Latitude());
}

void TAstrologySkyMap::DrawFirstVertical() {
  UseCurveColor(clRed);
  DrawTurnedCircle(-Latitude());
}

// Returns 13 labels, hidden ones included, because RysujDomyCorvatine picks them by i / 30. They
// are placed in order of k, so the earlier of two colliding labels keeps its row.
std::vector<TSkyMapLabel> TAstrologySkyMap::HouseCircleLabels() {
  std::vector<TSkyMapLabel> labels;
  UseTextFont(false);
  const int gap = TextWidth(" ");
  // Rows above the plot, inside the frame: the second takes a label that collides on the first.
  const int firstRow = std::max(1, T - 15);
  std::vector<TSkyMapLabel> placed;
  for (int k = 0; k <= 12; ++k) {
    double ra = 0, decl = 0;
    HouseCirclePoint(30 * k, ra, decl);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", ra);
    TSkyMapLabel label{text, host::TRect::At(MapX(ra), firstRow, TextWidth(text), TextHeight(text)), false};
    // The point of 360 degrees is that of 0: its label would be the first one again (its
    // text too, but for the rounding of a right ascension at 0 or 360 degrees).
    if (k == 12) {
      labels.push_back(label);
      continue;
    }
    const int width = label.box.Width(), height = label.box.Height();
    // Shifts a label at the side inwards: 30 pixels wide on a map of 240, it starts at 209 at
    // most. One wider than the map starts at 1 and then fails the inside test.
    label.box = host::TRect::At(std::max(1, std::min(label.box.left, Width - 1 - width)), firstRow, width, height);
    // Inside the frame and a blank apart from the labels placed on the row.
    const host::TRect inside{1, 1, Width - 1, Height - 1};
    auto clear = [&](const host::TRect& at) {
      if (!inside.Holds(at)) return false;
      for (const TSkyMapLabel& p : placed)
        if (p.box.top == at.top && at.Hits(host::TRect{p.box.left - gap, p.box.top, p.box.right + gap, p.box.bottom}))
          return false;
      return true;
    };
    for (int row : {firstRow, firstRow + height}) {
      const host::TRect at = host::TRect::At(label.box.left, row, width, height);
      if (clear(at)) {
        label.box = at;
        label.shown = true;
        placed.push_back(label);
        break;
      }
    }
    labels.push_back(label);
  }
  return labels;
}

void TAstrologySkyMap::RysujDomyCorvatine() {
  SetBrushStyle(host::bsClear);
  SetFontColor(CurrentColors->Foreground);
  const std::vector<TSkyMapLabel> labels = HouseCircleLabels();
  UseCurveColor(clAqua);
  double ra = 0, decl = 0;
  HouseCirclePoint(0, ra, decl);
  Chain circle(*this, MapX(ra), MapY(decl));
  for (int i = 0; i <= 360; ++i) {
    HouseCirclePoint(i, ra, decl);
    circle.To(ra, decl);
    if (i % 30 != 0) continue;
    // Selects the font in which HouseCircleLabels measured the boxes, so that the text fills the
    // space reserved for it.
    UseTextFont(false);
    const TSkyMapLabel& label = labels[i / 30];
    if (label.shown) DrawTextWin(label.box.left, label.box.top, label.text);
    const int x = MapX(ra);
    DrawDash(x, T, x, PlotBottom(), i == 90 || i == 270 ? 1 : 4);
  }
}

void TAstrologySkyMap::RysujPlanety() {
  // At a height of 480 the radii are 3 and 2; at 120 both are 0. The larger circle is drawn first,
  // in the foreground colour.
  const int outer = Height / 159, inner = Height / 239;
  // An object without a position is not drawn at all.
  auto shown = [this](int o) { return ChartObjects->IsObjectActive(o) && ChartObjects->HasPosition(o); };
  for (int o = 1; o <= 98; ++o) {
    if (!shown(o)) continue;
    const double decl = ChartObjects->getObjDeclin(o);
    const int x = MapX(ChartObjects->getObjRightAsc(o)), y = MapY(decl);
    SetDrawColor(CurrentColors->Foreground);
    DrawMarker(x, y, outer);
    UseCurveColor(clRed);
    DrawMarker(x, y, inner);
    // Has to come before ObjectGlyphBox, so that the box is taken at the scale used for drawing
    // the glyph.
    SetTurtleScale(2.0);
    // The glyph stands above its object; near an edge of the map it moves inside. A map
    // smaller than the glyph shows the object's circles alone.
    const host::TRect box = ObjectGlyphBox(o, false);
    if (box.Width() > Width || box.Height() > Height) continue;
    // The box is relative to the glyph's own point: if it reaches from -8 to 8, gx is held between
    // 8 and 232 on a map 240 wide.
    const int gx = std::max(-box.left, std::min(x, Width - box.right));
    // plotH / 24 lifts the glyph by about 7.5 degrees of declination, 4 pixels for a plot 108
    // high.
    const int gy = std::max(-box.top, std::min(TruncPixels(midY - decl * yScale - plotH / 24), Height - box.bottom));
    DrawObject(o, gx, gy, -1, false);
  }

  UseCurveColor(clLime);
  const int zenith = Height / 72;
  // The zenith has the MC's right ascension, and its declination equals the geographic latitude.
  DrawMarker(MapX(ChartObjects->getObjRightAsc(22)), MapY(Latitude()), zenith);

  UseCurveColor(clYellow);
  double ra = 0, decl = 0;
  for (int o = 1; o <= 98; ++o) {
    if (!shown(o)) continue;
    const double lat = ChartObjects->getObjLatitude(o), lon = ChartObjects->getObjLongitude(o);
    // The object's perpendicular to the ecliptic in whole degrees, towards the ecliptic.
    const int whole = std::clamp(TruncPixels(lat), -90, 90);
    for (int n = whole; n != 0; n += n > 0 ? -1 : 1) EclipticStep(lon, n, lon, n > 0 ? n - 1 : n + 1);
    EclipticToEquatorial(lon, lat, ra, decl);
    DrawMarker(MapX(ra), MapY(decl), 3);
  }
}

void TAstrologySkyMap::DrawMarker(int x, int y, int radius) {
  // Near an edge of the map the circle moves inside; in a map narrower or lower than the
  // circle it shrinks to fit.
  radius = std::min({radius, Width / 2, Height / 2});
  DrawCircle(std::max(radius, std::min(x, Width - radius)), std::max(radius, std::min(y, Height - radius)), radius,
             radius);
}
