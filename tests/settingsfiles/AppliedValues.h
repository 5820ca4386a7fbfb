// Rows of values an applier copies from the settings into a component, and the check that
// each lands in its own property with the repaints its setter asks for.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "support/ResetState.h"

namespace settingstest {

// How the property of an applied value repaints its component.
enum Repaint { kEveryTime, kOnChange, kNever };  // kNever: written directly, or not applied

// One applied value: how the settings change, the setting and the component's value as
// texts, and how the applier's write of it repaints. Rows take captureless lambdas.
template <typename Component>
struct AppliedValue {
  const char* name;
  void (*change)(TChartSettings&);
  std::string (*setting)(const TChartSettings&);  // null: the applier leaves it
  std::string (*value)(const Component&);
  Repaint repaint;
};

template <typename T>
void Flip(T& v) {
  v = !v;
}

template <auto value, typename T>
void SetTo(T& v) {
  v = value;
}

// A row of a setting and the component's property; SAME when both have one name.
// clang-format off
#define OTHER(Component, field, property, change, repaints)      \
  AppliedValue<Component> {                                      \
    #field, [](TChartSettings& s) { change(s.field); },          \
    [](const TChartSettings& s) { return Text(s.field); },       \
    [](const Component& c) { return Text(c.property); }, repaints \
  }
#define SAME(Component, field, change, repaints) OTHER(Component, field, field, change, repaints)
// clang-format on

// For each row: a component configured from fresh settings, then configured again after
// the row's change. Every row's value equals its setting, only the changed row's value
// moves, and each run repaints once per property set every time, plus once for a changed
// property whose setter repaints on a change.
template <typename Component>
void CheckRows(const std::vector<AppliedValue<Component>>& rows,
               const std::function<std::unique_ptr<Component>()>& make,
               const std::function<void(Component*)>& apply) {
  auto values = [&](const Component& c) {
    std::vector<std::string> v;
    for (const auto& r : rows) v.push_back(r.value ? r.value(c) : "");
    return v;
  };
  int everyTime = 0;
  for (const auto& r : rows) everyTime += r.repaint == kEveryTime ? 1 : 0;
  testing_support::ResetCoreState();
  auto plain = make();
  apply(plain.get());
  const std::vector<std::string> before = values(*plain);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].setting) {
      EXPECT_EQ(before[i], rows[i].setting(*theCS())) << rows[i].name;
    }
  }
  plain->ClearInvalidation();
  apply(plain.get());
  EXPECT_EQ(plain->InvalidationCount(), everyTime);

  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    testing_support::ResetCoreState();
    auto c = make();
    apply(c.get());
    rows[i].change(*theCS());
    c->ClearInvalidation();
    apply(c.get());
    EXPECT_EQ(c->InvalidationCount(), everyTime + (rows[i].repaint == kOnChange ? 1 : 0));
    const std::vector<std::string> after = values(*c);
    for (size_t j = 0; j < rows.size(); ++j) {
      if (j == i && rows[i].setting) {
        EXPECT_NE(after[j], before[j]) << "the change does not reach " << rows[j].name;
        EXPECT_EQ(after[j], rows[j].setting(*theCS()));
      } else {
        EXPECT_EQ(after[j], before[j]) << rows[j].name << " moved";
      }
    }
  }
}

}  // namespace settingstest
