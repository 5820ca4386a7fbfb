/*
 * Keeps a selection over a list that can change beneath it, and sends simulated user actions down
 * the same path as host messages. The User methods build a CN_COMMAND message, Dispatch picks
 * Change or DropDown from its code, and those call the callback if one is set.
 */
#include "platform/ComboBox.h"

#include <utility>

namespace host {

int TStrings::Add(const std::string& text, void* object) {
  items_.push_back({text, object});
  return Count() - 1;
}

std::string TStrings::Strings(int i) const { return i >= 0 && i < Count() ? items_[i].text : std::string(); }

void* TStrings::Objects(int i) const { return i >= 0 && i < Count() ? items_[i].object : nullptr; }

void TStrings::Exchange(int i, int j) {
  if (i < 0 || j < 0 || i >= Count() || j >= Count()) return;
  std::swap(items_[i], items_[j]);
}

int TStrings::IndexOf(const std::string& text) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i].text == text) return i;
  return -1;
}

TComboBox::TComboBox(TComponent* owner) : TGraphicControl(owner) {}

// A selection holds only while the list's clear count equals the one recorded with it: select item
// 2, clear, add five items, and the result is still -1.
int TComboBox::ItemIndex() const {
  if (clearsAtSelection_ != Items.Clears() || itemIndex_ >= Items.Count()) return -1;
  return itemIndex_;
}

void TComboBox::SetItemIndex(int index) {
  itemIndex_ = index >= 0 && index < Items.Count() ? index : -1;
  clearsAtSelection_ = Items.Clears();
}

std::string TComboBox::Text() const { return Items.Strings(ItemIndex()); }

void TComboBox::Dispatch(TMessage& message) {
  if (message.Msg != CN_COMMAND) return;
  if (message.NotifyCode == CBN_SELCHANGE)
    Change();
  else if (message.NotifyCode == CBN_DROPDOWN)
    DropDown();
}

void TComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TComboBox::SendCommand(int code) {
  TMessage m;
  m.Msg = CN_COMMAND;
  m.NotifyCode = code;
  Dispatch(m);
}

void TComboBox::UserSelect(int index) {
  // Stored first, so that OnChange already sees the new selection; the event fires even when the
  // index is unchanged or outside the list.
  SetItemIndex(index);
  SendCommand(CBN_SELCHANGE);
}

void TComboBox::UserDropDown() { SendCommand(CBN_DROPDOWN); }

void TComboBox::UserCloseUp() { SendCommand(CBN_CLOSEUP); }

}  // namespace host
