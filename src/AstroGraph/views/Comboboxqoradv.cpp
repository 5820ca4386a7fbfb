/*
 * Sends command notifications through CBNCloseUp, so that a closing list fires OnCloseUp while
 * every other message or notification code still reaches the base combo box.
 */
#include "AstroGraph/views/Comboboxqoradv.h"

TComboBoxQorAdv::TComboBoxQorAdv(host::TComponent* owner) : host::TComboBox(owner) {}

void TComboBoxQorAdv::Dispatch(host::TMessage& message) {
  if (message.Msg == host::CN_COMMAND)
    CBNCloseUp(message);
  else
    host::TComboBox::Dispatch(message);
}

void TComboBoxQorAdv::CBNCloseUp(host::TWMCommand& message) {
  if (message.NotifyCode == host::CBN_CLOSEUP) {
    if (OnCloseUp) OnCloseUp(this);
  } else {
    host::TComboBox::Dispatch(message);
  }
}
