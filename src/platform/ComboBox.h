// The original host's combo box without a widget: a list of texts with an object each, a
// selected index, and the host's notifications (the user picking an item, opening and
// closing the drop-down list) delivered as messages to a dispatch that calls event callbacks.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Components.h"

namespace host {

// A list of texts, each with an untyped object pointer (not owned).
class TStrings {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Appends; returns the new item's index.
  int Add(const std::string& text, void* object = nullptr);
  void Clear() {
    items_.clear();
    ++clears_;
  }
  // How often the list was cleared (a control's selection does not outlive a clearing).
  unsigned Clears() const { return clears_; }
  // The text and object of item i; "" and null outside 0..Count()-1.
  std::string Strings(int i) const;
  void* Objects(int i) const;
  // Swaps two items; nothing when either index is outside the list.
  void Exchange(int i, int j);
  // The first item with that text, else -1.
  int IndexOf(const std::string& text) const;

 private:
  struct Item {
    std::string text;
    void* object;
  };
  std::vector<Item> items_;
  unsigned clears_ = 0;
};

// Host messages: a command notification reflected to the control, with its code.
constexpr unsigned CN_COMMAND = 0xBD11;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;

struct TMessage {
  unsigned Msg = 0;
  int NotifyCode = 0;
  long Result = 0;
};
using TWMCommand = TMessage;

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TComboBox : public TGraphicControl {
 public:
  explicit TComboBox(TComponent* owner = nullptr);

  TStrings Items;
  TComboBoxStyle Style = csDropDown;
  int DropDownCount = 8;
  std::string Hint;
  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;

  // The selected item, -1 for none. Setting an index outside the list selects nothing;
  // clearing the items clears the selection; a program's selection raises no event.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The selected item's text, "" without a selection.
  std::string Text() const;

  // The host's message dispatch. Command notifications: a selection change calls Change,
  // an opening drop-down DropDown; other messages are ignored.
  virtual void Dispatch(TMessage& message);

  // What the host sends when the user acts: picks item i (then a selection change),
  // opens or closes the drop-down list.
  void UserSelect(int index);
  void UserDropDown();
  void UserCloseUp();

 protected:
  virtual void Change();
  virtual void DropDown();

 private:
  void SendCommand(int code);
  int itemIndex_ = -1;
  unsigned clearsAtSelection_ = 0;
};

}  // namespace host
