// Every layout field of a belt and of the shared layout record, by name, readable and
// writable as a double, and the two sentinel sets the design tests fill them with.
#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "AstroGraph/Basechartdims.h"
#include "AstroGraph/multiwheel/Wheeldims.h"

namespace mwtest {

struct Field {
  std::string name;
  std::function<double(void*)> get;
  std::function<void(void*, double)> set;
  bool floating;
};

template <class T, class M>
Field F(const std::string& name, M T::*member) {
  return {name,
          [member](void* o) { return static_cast<double>(static_cast<T*>(o)->*member); },
          [member](void* o, double v) {
            if constexpr (std::is_floating_point_v<M>)
              static_cast<T*>(o)->*member = v;
            else
              static_cast<T*>(o)->*member = static_cast<M>(static_cast<long long>(v));
          },
          std::is_floating_point_v<M>};
}

template <class T, class E, size_t N>
void FA(std::vector<Field>& out, const std::string& name, E (T::*member)[N]) {
  for (size_t i = 0; i < N; ++i)
    out.push_back({name + "[" + std::to_string(i) + "]",
                   [member, i](void* o) { return static_cast<double>((static_cast<T*>(o)->*member)[i]); },
                   [member, i](void* o, double v) {
                     if constexpr (std::is_floating_point_v<E>)
                       (static_cast<T*>(o)->*member)[i] = v;
                     else
                       (static_cast<T*>(o)->*member)[i] = static_cast<E>(static_cast<long long>(v));
                   },
                   std::is_floating_point_v<E>});
}

#define BF(name) F<TWheelBeltLayout>(#name, &TWheelBeltLayout::name)
#define RF(name) F<TBaseChartDims>(#name, &TBaseChartDims::name)

inline std::vector<Field> BeltFields() {
  std::vector<Field> f = {
      BF(AlignByOtherWheel), BF(AlignWheel), BF(PlaneType), BF(AxesGlyphsVisible),
      BF(AxesLinesVisible), BF(SectorLinesVisible), BF(PlaceGlyphsOnWheel), BF(ObjectsOnOneRadius),
      BF(ShowAxesGlyphs), BF(ShowAspects), BF(ShowAspectsToAxes), BF(DwadaChart),
      BF(StartHousesAtPointZodiac), BF(StartHousesAtPoint), BF(R90HousesOuterRadius),
      BF(R90HousesOuterShow), BF(R90HouseSymbolType), BF(R100HousesInnerRadius),
      BF(R100HousesInnerShow), BF(R90ShowSeparationLines), BF(ShowSectorLines), BF(SectorLineType),
      BF(R110HousesOuterRadius), BF(R120HousesInnerRadius), BF(R110HousesOuterShow),
      BF(R120HousesInnerShow), BF(ShowAxesLines), BF(LineWidthAscLine), BF(LineWidthMCLine),
      BF(R70AxesOuterRadius), BF(R80AxesInnerRadius), BF(R30ZodiacOutlnShow), BF(R40ZodiacOuterShow),
      BF(R50ZodiacInnerShow), BF(R60ZodiacInnOutlShow), BF(R30ZodiacOutlnRadius),
      BF(R40ZodiacOuterRadius), BF(R50ZodiacInnerRadius), BF(R60ZodiacInnOutlRadius),
      BF(ObjectsFromCenter), BF(PosTriangleSize), BF(R10PlanetsOuterShow), BF(R20PlanetsInnerShow),
      BF(R10PlanetsOuterRadius), BF(R20PlanetsInnerRadius), BF(PlanetsOuterMarginBelt),
      BF(PlanetsInnerMarginBelt), BF(RadiusPosTriangles2), BF(ShowSeparationLines),
      BF(FillZodiacBelt), BF(ShowSignGlyphs), BF(ShowHouseGlyphs), BF(HouseGlyphAlign),
      BF(ShowObjectGlyphs), BF(ObjectGlyphFontScale), BF(MarginAroundGlyphScale),
      BF(ObjectGlyphHalo), BF(ObjectGlyphBackground), BF(TestGlyphBackgroundFill),
      BF(ZodiacGlyphFontScale), BF(HouseGlyphFontScale), BF(AscColor), BF(DscColor), BF(MCColor),
      BF(ICColor), BF(ColorHouseCusps), BF(ShowObjPosTriangles), BF(ShowObjPosTriangles2),
      BF(ShowObjPosLines), BF(ShowPlanetPosDots), BF(RSimpleMarker1Radius), BF(RSimpleMarker1Show),
      BF(RTriangleMarker1Show), BF(ShowAspectsObjMarkers), BF(PlanetDotsRadius),
      BF(PlanetDotsRadiusRadius), BF(PlanetDotsColor)};
  FA(f, "RadiusMaxDif", &TWheelBeltLayout::RadiusMaxDif);
  FA(f, "RadiusMinDif", &TWheelBeltLayout::RadiusMinDif);
  FA(f, "DegreeType", &TWheelBeltLayout::DegreeType);
  FA(f, "CuspColors", &TWheelBeltLayout::CuspColors);
  FA(f, "RingColors", &TWheelBeltLayout::RingColors);
  FA(f, "RingTickColors", &TWheelBeltLayout::RingTickColors);
  return f;
}

inline std::vector<Field> RecordFields() {
  return {RF(AutoChangeAxesVisibility), RF(ShowAspects), RF(ShowRulership), RF(ShowAscArrow),
          RF(ShowMCArrow), RF(AscArrowAngle), RF(AscArrowSize), RF(MCArrowAngle), RF(MCArrowSize),
          RF(EditedRadius), RF(RadiusOutline), RF(RadiusAspectsCircle),
          RF(RadiusAspectsCircleMarkDots), RF(AspectsObjMarkerSize), RF(RadiusAspectsLines),
          RF(RadiusCenterMarker), RF(ShowCircleOutline), RF(ShowCircleCenterMarker),
          RF(ShowCircleAspects), RF(ShowAspLinesOrbByWidth), RF(OutlineCircleWidth),
          RF(AspectsCircleWidth), RF(CenterMarkerCircleWidth), RF(LineWidthAscLine),
          RF(LineWidthMCLine), RF(ChartDrawRelativeShift), RF(ChartDrawClokwise),
          RF(RadiusMaxDifOutline), RF(RadiusMinDifOutline), RF(RadiusMaxDifAspects),
          RF(RadiusMinDifAspects), RF(DegreeTypeOutline), RF(DegreeTypeAspects),
          RF(DegreeTypeCenterMarker), RF(OutlineCircle), RF(AspectsCircle), RF(CenterMarkerCircle),
          RF(OutlineKreski), RF(AspectsKreski), RF(CenterMarkerKreski)};
}

// Sentinel set 0: doubles 7.25, whole numbers 7 (switches on); set 1: doubles -3.5, 0 (off).
inline double Sentinel(const Field& f, int set) {
  if (f.floating) return set == 0 ? 7.25 : -3.5;
  return set == 0 ? 7 : 0;
}

inline void Fill(void* o, const std::vector<Field>& fields, int set) {
  for (const Field& f : fields) f.set(o, Sentinel(f, set));
}

}  // namespace mwtest
