// TEnhancedDBGrid: the data grid with its mouse events open to the program and the mapping
// of a point to the cell under it.
#pragma once
#include "platform/Grid.h"

class TEnhancedDBGrid : public host::TDBGrid {
 public:
  explicit TEnhancedDBGrid(host::TComponent* owner) : host::TDBGrid(owner) {}
};
