// The component base of the original host, reduced to what the chart classes use:
// an owner frees what it owns; a headless control has a place, a size, a font and
// a repaint mark. Nothing is ever painted by Invalidate.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Color.h"

namespace host {

class TComponent {
 public:
  explicit TComponent(TComponent* owner = nullptr);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::vector<TComponent*>& Components() const { return owned_; }
  std::string Name;

 private:
  void Remove(TComponent* c);
  TComponent* owner_;
  std::vector<TComponent*> owned_;
};

// An event of a control, called with the control.
using TNotifyEvent = std::function<void(TComponent* sender)>;

// A logical font: family, height (negative: em size in pixels; positive: cell height),
// style and rotation in tenths of a degree.
struct TFontDesc {
  std::string Name = "DejaVu Sans";
  int Height = -11;
  TColor Color = clBlack;
  int Weight = 400;  // 700 or more is bold
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int Escapement = 0;   // tenths of a degree, counter-clockwise
  int Orientation = 0;  // tenths of a degree
  int CharSet = 1;
  int Pitch = 0;        // 0 default, 1 fixed, 2 variable
  bool operator==(const TFontDesc&) const = default;
};

constexpr int kScreenPixelsPerInch = 96;

// Font size in points from a height and back, at 96 pixels per inch.
int FontPointsFromHeight(int height);
int FontHeightFromPoints(int points);

class TGraphicControl : public TComponent {
 public:
  explicit TGraphicControl(TComponent* owner = nullptr) : TComponent(owner) {}

  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  TGraphicControl* Parent = nullptr;
  TFontDesc Font;

  void SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    Invalidate();
  }

  // Marks the control for repainting; draws nothing.
  virtual void Invalidate() { ++invalidations_; }
  bool NeedsPaint() const { return invalidations_ > 0; }
  int InvalidationCount() const { return invalidations_; }
  void ClearInvalidation() { invalidations_ = 0; }

 private:
  int invalidations_ = 0;
};

// A panel that frames other controls; headless, it has only a place and a size.
class TPanel : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
};

// A box whose contents scroll; whoever lays it out says whether its vertical scroll bar
// shows (nothing scrolls here).
class TScrollBox : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  bool VertScrollBarVisible = false;
};

}  // namespace host
