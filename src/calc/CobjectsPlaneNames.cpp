// Names of the coordinate planes: display names, names of the pure planes, harmonic labels and
// short letters. Texts are Windows-1250 bytes.
#include <cmath>
#include <string>

#include "calc/Cobjects.h"
#include "core/Displog.h"
#include "core/UIStrings.h"
#include "platform/Text.h"

namespace {

struct TPlaneName {
  int id;              // user-interface text of the English name
  const char* polish;  // used while the Polish switch is exactly 1
  const char* letters;
};

const TPlaneName kPlaneNames[39] = {
    {2825, "Ekliptyka", "e"},
    {2829, "R\xF3wne domy (Corvatine)", "s"},  // Równe domy (Corvatine)
    {2828, "'Zodiak' syderyczny", "fe"},
    {2827, "Zodiak sta\xB3y na r\xF3wniku", "fr"},  // Zodiak stały na równiku
    {2847, "Ko\xB3o godzinne", "ha"},  // Koło godzinne
    {2848, "Ko\xB3o godzinne z domami", "ha"},  // Koło godzinne z domami
    {2849, "Pierwszy wertyka\xB3 (Campanus)", "c"},  // Pierwszy wertykał (Campanus)
    {2850, "R\xF3wne domy (Regiomontanus)", "r"},  // Równe domy (Regiomontanus)
    {2826, "Sektory na r\xF3wniku", "su"},  // Sektory na równiku
    {2846, "Tylko ekliptyka", "e"},
    {2831, "R\xF3wne domy (Corvatine)", "s"},  // Równe domy (Corvatine)
    {2832, "Pierwszy wertyka\xB3 (Campanus)", "c"},  // Pierwszy wertykał (Campanus)
    {2833, "R\xF3wne domy (Regiomontanus)", "r"},  // Równe domy (Regiomontanus)
    {2834, "R\xF3wne domy (Placidus)", "p"},  // Równe domy (Placidus)
    {2836, "R\xF3wne domy (Koch)", "k"},  // Równe domy (Koch)
    {2838, "R\xF3wne domy (R\xF3wne od Asc)", "?"},  // Równe domy (Równe od Asc)
    {2839, "R\xF3wne domy (R\xF3wne od MC)", "?"},  // Równe domy (Równe od MC)
    {2840, "R\xF3wne domy (Vedic R\xF3wne od Asc)", "v"},  // Równe domy (Vedic Równe od Asc)
    {2855, "Horyzont (ENWS)", "h"},
    {2851, "P\xB3. dom\xF3w Placidusa", "p"},  // Pł. domów Placidusa
    {2853, "R\xF3wne domy (Koch)", "k"},  // Równe domy (Koch)
    {2856, "R\xF3wne od Asc", "?"},  // Równe od Asc
    {2857, "R\xF3wne od MC", "?"},  // Równe od MC
    {2858, "Vedic R\xF3wne od Asc", "v"},  // Vedic Równe od Asc
    {2842, "Horyzont ENWS", "h"},
    {2852, "R\xF3wne domy  (Topocentryczne)", "t"},  // Równe domy  (Topocentryczne)
    {2835, "R\xF3wne domy (Topocentryczne)", "t"},  // Równe domy (Topocentryczne)
    {2828, "'Zodiak' syderyczny", "fe"},
    {2860, "Orbita Ksi\xEA\xBFyca", "m"},  // Orbita Księżyca
    {2843, "R\xF3wne domy (orbita Ksi\xEA\xBFyca)", "m"},  // Równe domy (orbita Księżyca)
    {2861, "R\xF3wnik", "q"},  // Równik
    {2844, "R\xF3wnik", "q"},  // Równik
    {2827, "Zodiak sta\xB3y na r\xF3wniku", "fr"},  // Zodiak stały na równiku
    {2862, "Negatywna orbita Ksi\xEA\xBFyca", "mn"},  // Negatywna orbita Księżyca
    {2845, "R\xF3wne domy (neg. orbita Ksi\xEA\xBFyca)", "mn"},  // Równe domy (neg. orbita Księżyca)
    {2854, "Rozci\xB9gniecie Porfiriusza", "o"},  // Rozciągniecie Porfiriusza
    {2837, "Rozci\xB9gni\xEA" "cie Porfiriusza", "o"},  // Rozciągnięcie Porfiriusza
    {2859, "R\xF3wne od 0 znaku Asc", "ws"},  // Równe od 0 znaku Asc
    {2841, "R\xF3wne od 0 znaku Asc)", "ws"},  // Równe od 0 znaku Asc)
};

const char* const kPurePlanePolish[19] = {
    "Ekliptyka",
    "Corvatine",
    "Pierwszy r\xF3wnikowy",  // Pierwszy równikowy
    "Campanus",
    "Regiomontanus",
    "Placidus",
    "'Topocentryczne'",
    "Koch",
    "Porfiriusz",
    "'R\xF3wne od Asc'",  // 'Równe od Asc'
    "'R\xF3wne od MC'",  // 'Równe od MC'
    "'R\xF3wne Vedic'",  // 'Równe Vedic'
    "'R\xF3wne od 0 znaku Asc'",  // 'Równe od 0 znaku Asc'
    "Horyzont (ENWS)",
    "Orbita Ksi\xEA\xBFyca",  // Orbita Księżyca
    "R\xF3wnik",  // Równik
    "Syder. ekliptyka",
    "Syder. r\xF3wnik",  // Syder. równik
    "Negatywna orbita Ksi\xEA\xBFyca",  // Negatywna orbita Księżyca
};

constexpr int kFirstPurePlaneText = 3200;
constexpr int kHarmonicText = 2114;

}  // namespace

std::string TChartObjects::_GetStrPlane(TPlaneType plane) {
  std::string s;
  try {
    if (plane >= 39)
      s = "TODO";
    else if (Qor_Use_Polish_Lang_Ver == 1)
      s = kPlaneNames[plane].polish;
    else
      s = GetUIString(kPlaneNames[plane].id);
  } catch (...) {
    utl_AddErrLogLine("TChartObjects::_GetStrPlane(TPlaneType APlaneType) --> failed!");
  }
  return s;
}

std::string TChartObjects::_getPurePlaneName(TPurePlaneType pure) {
  if (Qor_Use_Polish_Lang_Ver != 0) return pure < 19 ? kPurePlanePolish[pure] : "NONE";
  return uistrings::TableText(kFirstPurePlaneText + pure);
}

std::string TChartObjects::_GetStrHarmonic(double n) {
  std::string s;
  // A whole number too large for an integer keeps its float text.
  if (n - std::floor(n) != 0 || !(std::fabs(n) < 9.2e18))
    s = host::FloatToStr(n);
  else
    s = host::IntToStr(static_cast<long long>(n));
  return s + " " + uistrings::TableText(kHarmonicText);
}

std::string TChartObjects::_GetStrPlaneLetters(TPlaneType plane) {
  std::string s;
  try {
    s = plane < 39 ? kPlaneNames[plane].letters : "?";
  } catch (...) {
    utl_AddErrLogLine("TChartObjects::_GetStrPlaneLetters(TPlaneType APlaneType) --> failed!");
  }
  return s;
}
