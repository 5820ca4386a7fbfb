// TAspectsTableBase: what every aspect table shares. The cell size and drawing origin of the
// grid, the choice of cell content, the parallel switch, the objects a table shows by
// default, the short date, zone and day lines of a chart, the font sizing rule of the cell
// texts and the midpoint cell. It paints nothing itself.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AstroGraph/Tgraph.h"

class TChartObjects;

// Content of the lower-triangle cells.
enum TShowAspectType : std::uint8_t {
  satShowGlyph = 0,
  satShowGlyphBySign = 1,
  satShowArc = 2,
  satShowAllArcs = 3,
  satShowAllArcsFull = 4,
  satShowMidpointSign = 5,
  satShowMidpointDwada = 6,
  satShowMidpointShortPos = 7,
  satShowMidpointFullPosTwoLines = 8,
  satShowMidpointFullPos = 9,
  satShowGlyphByHouse = 10,
};

// Size step 0..4 of the panel and table texts (8, 10, 12, 14, 16 points).
using TCustomInfoFontSize = std::uint8_t;

class TAspectsTableBase : public TAstrologyGraph {
 public:
  explicit TAspectsTableBase(host::TComponent* owner);
  ~TAspectsTableBase() override = default;

  // --- Fields ---
  TShowAspectType ShowAspectType = satShowGlyph;
  bool Parallel = false;
  bool BlackAndWhiteObjPos = false;
  bool ShowDateTimeLabel = false;
  int CellWidth = 15;
  int CellHeight = 10;
  int OriginX = 0;
  int OriginY = 0;
  double MidpointTextScale = 0.5;
  bool OnlyActiveObjs = false;
  bool ActiveOppObjs = false;
  bool DefActive_oSun = true;
  bool DefActive_oMoo = true;
  bool DefActive_oMer = true;
  bool DefActive_oVen = true;
  bool DefActive_oMar = true;
  bool DefActive_oJup = true;
  bool DefActive_oSat = true;
  bool DefActive_oUra = true;
  bool DefActive_oNep = true;
  bool DefActive_oPlu = true;
  bool DefActive_oPro = true;
  bool DefActive_oCer = false;
  bool DefActive_oMNo = false;
  bool DefActive_oNod = true;
  bool DefActive_ooLilith = false;
  bool DefActive_ooSelena = false;
  bool DefActive_oAsc = true;
  bool DefActive_oIC = false;
  bool DefActive_oDes = false;
  bool DefActive_oMC = true;
  bool DefActive_oVtx = false;

  // The default-object switches in order, each with the object it activates.
  static constexpr int kDefActiveCount = 21;
  struct TDefActiveEntry {
    bool TAspectsTableBase::*Switch;
    int Object;
  };
  static const TDefActiveEntry DefActiveTable[kDefActiveCount];

  void InitTAspectsTableBase();
  // Draws nothing.
  void Paint() override {}

  // --- Setters: these invalidate only on a change ---
  virtual void SetOnlyActiveObjs(bool v);
  virtual void SetActiveOppObjs(bool v);
  virtual void SetDefActive_oSun(bool v);
  virtual void SetDefActive_oMoo(bool v);
  virtual void SetDefActive_oMer(bool v);
  virtual void SetDefActive_oVen(bool v);
  virtual void SetDefActive_oMar(bool v);
  virtual void SetDefActive_oJup(bool v);
  virtual void SetDefActive_oSat(bool v);
  virtual void SetDefActive_oUra(bool v);
  virtual void SetDefActive_oNep(bool v);
  virtual void SetDefActive_oPlu(bool v);
  virtual void SetDefActive_oPro(bool v);
  virtual void SetDefActive_oCer(bool v);
  virtual void SetDefActive_oMNo(bool v);
  virtual void SetDefActive_oNod(bool v);
  virtual void SetDefActive_ooLilith(bool v);
  virtual void SetDefActive_ooSelena(bool v);
  virtual void SetDefActive_oAsc(bool v);
  virtual void SetDefActive_oIC(bool v);
  virtual void SetDefActive_oDes(bool v);
  virtual void SetDefActive_oMC(bool v);
  virtual void SetDefActive_oVtx(bool v);
  void SetShowDateTimeLabel(bool v);
  // --- ... and these every time ---
  virtual void setParallel(bool v);
  virtual void SetBlackAndWhiteObjPos(bool v);
  void setShowAspectType(TShowAspectType v);
  TShowAspectType getShowAspectType() const { return ShowAspectType; }
  bool getParallel() const { return Parallel; }

  // Copies the object filter (OnlyActiveObjs, ActiveOppObjs and the 21 default switches) from
  // another table; nothing is invalidated.
  virtual void SetDefActive(const TAspectsTableBase* source);

  // The date, zone and day lines of a chart: the progressed moment for progressions,
  // directions and secondary kinds, nothing for a composite other than a Davison chart, else
  // the natal moment. Sets the font colour to the foreground.
  void GetShortInfoStrings(TChartObjects* chart, std::string& dateLine, std::string& zoneLine, std::string& dayLine);
  // The lines of the first chart at (x, y): in one line (with a second chart, both moments
  // and the second chart's day) or in three. Right-aligned lines end at x.
  void DrawDateTimeDstLine(TChartObjects* first, TChartObjects* second, bool oneLine, bool rightAligned, int y, int x);
  // Sizes a font of the table for a cell: on a printer, metafile or bitmap target
  // scale x cellWidth x 0.707106781 (divided by the printer-to-screen resolution ratio while
  // printing), on screen cellHeight x scale; the height is set to minus the truncated size.
  void SetFontHeight(host::TFontDesc& font, int cellWidth, double scale, int cellHeight);
  // The midpoint cell of a lower-triangle cell (column and row from 1); mirrored, the cell is
  // transposed. Draws only for the midpoint cell types.
  void DrawMidpointPos(TChartObjects* first, TChartObjects* second, int firstObject, int secondObject, int column,
                       int row, bool mirror);

 protected:
  // The pixels of a cell whose top left corner is given: within its lines, and with them.
  host::TRect CellInside(host::TPoint corner) const;
  host::TRect CellWithLines(host::TPoint corner) const;
  // Where a cell's content, draw(dx, dy, scale) moved by (dx, dy) with its fonts scaled, can
  // go with its text cells clear of the boxes to avoid and its ink within `inside` (unless
  // that is empty): in place, moved to the top or left edge of the cell at (cellX, cellY),
  // below the boxes or back inside, and else a little smaller each time. None when no size
  // fits.
  struct TPlacement {
    int dx = 0, dy = 0;
    double scale = 1.0;
  };
  std::optional<TPlacement> FindClearOf(const std::vector<host::TRect>& avoid, int cellX, int cellY,
                                        const host::TRect& inside,
                                        const std::function<void(int dx, int dy, double scale)>& draw);
  // Draws the content where FindClearOf finds room; false, with nothing drawn, where it finds
  // none.
  bool DrawClearOf(const std::vector<host::TRect>& avoid, int cellX, int cellY, const host::TRect& inside,
                   const std::function<void(int dx, int dy, double scale)>& draw);
  // Colour of a sign's glyph and texts: the foreground for black-and-white positions.
  TColor SignColor(int sign) const;
  void SetDefActiveSwitch(bool TAspectsTableBase::*field, bool v);
};
