// Stellia: crowds of objects in one zodiac sign, found by TChartObjects::IsStellum.
#pragma once
#include <utility>
#include <vector>

class TStellum {
 public:
  TStellum() = default;
  TStellum(int sign, std::vector<int> objects) : Sign(sign), Objects(std::move(objects)) {}
  virtual ~TStellum() = default;
  TStellum(const TStellum&) = default;
  TStellum& operator=(const TStellum&) = default;

  bool QueryHasObject(int n) const;
  bool HasSun() const { return QueryHasObject(1); }
  bool HasMoon() const { return QueryHasObject(2); }

  int Sign = -1;             // 1..12; -1 in a new stellium
  std::vector<int> Objects;  // object numbers in ascending order
};

class TStellumList {
 public:
  TStellumList() = default;
  virtual ~TStellumList() = default;
  TStellumList(const TStellumList&) = default;
  TStellumList& operator=(const TStellumList&) = default;

  int size() const { return static_cast<int>(FItems.size()); }
  bool IsStellum() const { return !FItems.empty(); }
  // Null when i is negative or not below size().
  TStellum* GetStellum(int i);
  // found becomes the last stellium holding n, or null.
  bool HasObject(int n, TStellum*& found);
  bool HasSun(TStellum*& found) { return HasObject(1, found); }
  bool HasMoon(TStellum*& found) { return HasObject(2, found); }

  void Clear() { FItems.clear(); }
  void Add(const TStellum& s) { FItems.push_back(s); }

 private:
  std::vector<TStellum> FItems;
};

// Ranks two stellia by their luminaries: true when b holds the Moon; false when a holds the
// Moon or the Sun; true otherwise. Not a strict ordering: do not sort with it.
bool CompareStellumPower(const TStellum& a, const TStellum& b);
