/*
 * Keeps the links between owner and owned components consistent while either side is destroyed,
 * and converts font heights to points and back.
 */
#include "platform/Components.h"

#include <algorithm>
#include <cmath>

namespace host {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
  // Free owned components last-first; each unlinks itself from this owner.
  while (!owned_.empty()) {
    // Taken off the list and stripped of its owner first, so that the child's destructor does not
    // call Remove on the vector being emptied. Components still owned here must come from new.
    TComponent* c = owned_.back();
    owned_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
  if (owner_) owner_->Remove(this);
}

void TComponent::Remove(TComponent* c) {
  owned_.erase(std::remove(owned_.begin(), owned_.end(), c), owned_.end());
}

// Height -11 is 8.25 points, rounded to 8; 8 points are 10.67 pixels, giving -11 again.
int FontPointsFromHeight(int height) {
  return static_cast<int>(std::lround(-height * 72.0 / kScreenPixelsPerInch));
}

int FontHeightFromPoints(int points) {
  return -static_cast<int>(std::lround(points * static_cast<double>(kScreenPixelsPerInch) / 72.0));
}

}  // namespace host
