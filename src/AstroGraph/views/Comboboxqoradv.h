// TComboBoxQorAdv: a combo box that also reports the closing of its drop-down list.
#pragma once
#include "platform/ComboBox.h"

class TComboBoxQorAdv : public host::TComboBox {
 public:
  explicit TComboBoxQorAdv(host::TComponent* owner);

  host::TNotifyEvent OnCloseUp;

  // Every command notification goes to CBNCloseUp, everything else to the combo box.
  void Dispatch(host::TMessage& message) override;
  // A closing drop-down calls OnCloseUp; any other code is the combo box's.
  virtual void CBNCloseUp(host::TWMCommand& message);
};
