// What a computed chart needs of a drawing that shows it: a repaint request and the
// drawing's pointer to the virtual-body records it draws. The drawing base implements it.
#pragma once

class TVirtObjectRecords;

class IChartView {
 public:
  // Marks the view for repainting; draws nothing.
  virtual void Invalidate() = 0;
  // The view's pointer to the virtual-body records it draws (not owned).
  virtual TVirtObjectRecords*& VirtObjRecsRef() = 0;

 protected:
  ~IChartView() = default;
};
