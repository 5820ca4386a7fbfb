// The calculation share of the request timing: computes the first chart of a query (as the
// image request does: deferred, then once) and nothing else; no drawing, no GIF, no output.
// usage: bench_chart_only '<query>'
#include <string>

#include "calc/Chartdata.h"
#include "calc/Cobjects.h"
#include "core/Chartsettings.h"
#include "platform/Cgi.h"
#include "platform/Paths.h"

int main(int argc, char** argv) {
  try {
    const host::FieldList q(argc > 1 ? argv[1] : "");
    theCS()->SkipFolderCreation = 1;
    theCS()->ShowErrorBoxes = 0;
    TChartObjects::AstroSwissEphemPath = host::ExeDir() + "Ephe/";
    TChartObjects::UseGlobalSwissEphemObject = true;
    TChartObjects::swephSetPath();

    TChartData chart(nullptr);
    chart.SetRefreshLater(true);
    TChartInfo* ci = chart.GetChartInfo();
    auto number = [&q](const char* name) { return host::StrToInt(q.Value(name)); };
    if (q.Present("year1") && q.Present("mon1") && q.Present("day1")) {
      ci->SetYear(number("year1"));
      ci->SetMonth(number("mon1"));
      ci->SetDay(number("day1"));
      ci->SetHour(q.Value("hour1").empty() ? 12 : number("hour1"));
      ci->SetMinute(q.Value("min1").empty() ? 0 : number("min1"));
    }
    if (!q.Value("sec1").empty()) ci->SetSecond(number("sec1"));
    if (!q.Value("zon1").empty()) ci->SetTimeZone(number("zon1"));
    if (!q.Value("dst1").empty()) ci->SetSummerTime(number("dst1"));
    if (q.Present("lon1")) ci->SetLongitudeStr(q.Value("lon1"));
    if (q.Present("lat1")) ci->SetLatitudeStr(q.Value("lat1"));
    chart.SetRefreshLater(false);
    // Keep the result alive so the computation cannot be dropped.
    return chart.GetChartObjects()->getObjLongitude(1) < -1 ? 1 : 0;
  } catch (...) {
    return 2;
  }
}
