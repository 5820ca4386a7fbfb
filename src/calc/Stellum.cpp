/*
 * Groups a chart's active objects by zodiac sign and keeps the crowded signs as stellia, which can
 * then be searched by object. IsStellum empties the caller's list and refills it in ascending sign
 * order. The lookups hand out pointers into the list's own vector, so a later Add or Clear can
 * leave them dangling.
 */
#include "calc/Stellum.h"

#include <algorithm>

#include "calc/Cobjects.h"

bool TStellum::QueryHasObject(int n) const {
  return std::find(Objects.begin(), Objects.end(), n) != Objects.end();
}

TStellum* TStellumList::GetStellum(int i) {
  if (i < 0 || i >= size()) return nullptr;
  return &FItems[static_cast<size_t>(i)];
}

bool TStellumList::HasObject(int n, TStellum*& found) {
  found = nullptr;
  for (auto& s : FItems)
    if (s.QueryHasObject(n)) found = &s;
  return found != nullptr;
}

bool CompareStellumPower(const TStellum& a, const TStellum& b) {
  if (b.HasMoon()) return true;
  if (a.HasMoon()) return false;
  if (a.HasSun()) return false;
  return true;
}

namespace {

// The true nodes, the four main axes and the Part of Fortune never count towards a stellium.
bool ExcludedFromStellium(int k) {
  return k == 15 || k == 16 || (k >= 19 && k <= 22) || k == 64;
}

}  // namespace

int TChartObjects::IsStellum(TStellumList& list) {
  list.Clear();
  std::vector<int> bySign[13];
  const int count = std::min(GetObjCount(), kObjCount);
  for (int k = 0; k < count; ++k) {
    if (!IsObjectActive(k) || ExcludedFromStellium(k)) continue;
    const int s = getObjectInZodiacSign(k);
    if (s >= 1 && s <= 12) bySign[s].push_back(k);
  }
  for (int s = 1; s <= 12; ++s) {
    const auto& objs = bySign[s];
    bool stellium = objs.size() >= 4;
    // Exactly three objects must also share a house: 1, 3 and 4 in sign 5 qualify if all are in
    // house 10. Four or more qualify by sign alone.
    if (objs.size() == 3) {
      const int h = getObjectInEclHouse(objs[0]);
      stellium = h >= 1 && getObjectInEclHouse(objs[1]) == h && getObjectInEclHouse(objs[2]) == h;
    }
    if (stellium) list.Add(TStellum(s, objs));
  }
  return 1;
}
