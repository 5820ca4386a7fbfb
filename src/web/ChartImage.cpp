// The chart image request: query fields, one or two charts, the multi-wheel drawn on an
// 8-bit bitmap, the GIF answer. Every stage is guarded on its own; a failed stage reports
// its fixed text on stderr and the next stage works with what exists.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

#include "AstroGraph/multiwheel/Multiwheel.h"
#include "AstroGraph/multiwheel/Wheeldims.h"
#include "AstroGraph/views/Tastinfo.h"
#include "calc/Chartdata.h"
#include "core/Calendar.h"
#include "core/Chartsettings.h"
#include "platform/Bitmap.h"
#include "platform/GifWriter.h"
#include "web/CaelixModule.h"

namespace {

// Image kinds and background modes of the request.
constexpr int kOneChart = 1005;
constexpr int kOneChartInfo = 1006;
constexpr int kOneChartInfoToo = 1000;
constexpr int kTwoCharts = 2000;

bool IsWheelKind(int kind) {
  return kind == kOneChart || kind == kOneChartInfo || kind == kOneChartInfoToo || kind == kTwoCharts;
}

// A whole number of a query field.
int Number(const host::FieldList& q, const char* name) { return q.IntValue(name); }

// A Universal Time Julian day as a date to the nearest minute (astronomical years, Julian calendar
// before 1582-10-15), or the day's number when it is past any year a date can hold.
std::string UtDate(double jd) {
  char b[64];
  if (!std::isfinite(jd)) return jd > 0 ? "no end" : "no start";
  if (std::fabs(jd) > 7e11) {
    std::snprintf(b, sizeof b, "Julian day %.1f", jd);
    return b;
  }
  int year, month, day;
  double hour;
  // Half a minute on, then cut: the nearest minute, also across midnight.
  TCalendarUtil::JulianToYMD(jd + 0.5 / 1440, &year, &month, &day, &hour);
  const int minutes = std::min(static_cast<int>(hour * 60), 24 * 60 - 1);
  std::snprintf(b, sizeof b, "%d-%02d-%02d %02d:%02d UT", year, month, day, minutes / 60, minutes % 60);
  return b;
}

// One line on stderr when the request's charts lost objects: a date beyond the dates the
// ephemeris covers, with the span it covers, and an ephemeris error, naming each distinct
// library text (the file it could not use).
void ReportEphemerisFailures(std::initializer_list<const TChartData*> charts) {
  int count = 0;
  std::string texts, dates, span;
  for (const TChartData* chart : charts) {
    const TChartObjects* objects = chart ? chart->GetChartObjects() : nullptr;
    if (!objects) continue;
    for (const auto& failure : objects->GetEphemFailures()) {
      ++count;
      std::string text = failure.Text;
      for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (texts.find(text) == std::string::npos) texts += (texts.empty() ? "" : " | ") + text;
    }
    if (const auto& beyond = objects->GetDateBeyondEphemeris()) {
      const std::string date = UtDate(beyond->JD);
      if (dates.find(date) == std::string::npos) dates += (dates.empty() ? "" : " and ") + date;
      if (span.empty())
        span = std::isnan(beyond->First) ? "no date" : UtDate(beyond->First) + " to " + UtDate(beyond->Last);
    }
  }
  std::string line;
  if (!dates.empty())
    line = "no planet positions for " + dates + ": the ephemeris covers " + span;
  if (count > 0)
    line += (line.empty() ? "" : "; ") + std::to_string(count) + " chart objects without position, ephemeris error: " +
            texts;
  if (!line.empty()) WebDiagnostic(("TWebModule1::TestPrintWheel(): " + line).c_str());
}

}  // namespace

int ClampImageSide(int side) {
  if (side < kMinImageSide) return kMinImageSide;
  if (side > kMaxImageSide) return kMaxImageSide;
  return side;
}

void TWebModule1::TestPrintWheel(host::CgiRequest* request, host::CgiResponse* response, bool saveCopy) {
  std::string texts[6];
  int width = 480, height = 480, ctype = kOneChart, debug = 0, tm = 1;
  std::unique_ptr<TChartData> chart1, chart2;
  std::unique_ptr<TMultiWheel> wheel;
  std::unique_ptr<TAstrologyCustomInfo> info;
  std::unique_ptr<host::TBitmap> bitmap;
  std::string gif;

  try {
    // Stage 1.010: the request texts drawn in debug mode.
    if (request) {
      try {
        const host::CgiRequest& r = *request;
        texts[0] = "URL: " + r.URL + ", " + "Host: " + r.Host + ", " + "Method: " + r.Method;
        texts[1] = "QueryFields->Count: " + std::to_string(r.QueryFields.Count());
        texts[2] = "Query: " + r.Query;
        texts[3] = "Field::width: " + GetQueryField("width", r) + ", " + "Field::height: " + GetQueryField("height", r);
        texts[4] = "Field::ctype: " + GetQueryField("ctype", r);
        for (const char* name : {"year1", "mon1", "day1", "hour1", "min1", "sec1"})
          texts[4] += std::string(", Field::") + name + ": " + GetQueryField(name, r);
        texts[5] = "Field::town1: " + GetQueryField("town1", r);
        for (const char* name : {"lon1", "lat1", "zon1", "dst1"})
          texts[5] += std::string(", Field::") + name + ": " + GetQueryField(name, r);
      } catch (...) {
        WebStageFailure("TWebModule1::TestPrintWheel() 1.010: unexpected error \n");
      }
    }

    // Stage 1.020: size, debug and background mode; the first bad number ends the stage.
    if (request) {
      try {
        const host::FieldList& q = request->QueryFields;
        if (q.Present("width")) width = Number(q, "width");
        if (q.Present("height")) height = Number(q, "height");
        if (q.Present("debug")) debug = Number(q, "debug");
        if (q.Present("tm")) tm = Number(q, "tm");
      } catch (...) {
        WebStageFailure("TWebModule1::TestPrintWheel() 1.020: unexpected error \n");
      }
    }
    // One request must not ask for gigabytes: each side stays within 100..8192.
    width = ClampImageSide(width);
    height = ClampImageSide(height);

    // Stage 1.030: the charts, the wheel and the info panel.
    try {
      // Deferred from the start: the chart of the request's moment is computed only when no
      // field changes it, once, when the deferral ends below.
      chart1 = std::make_unique<TChartData>(nullptr, true);
      if (request) {
        const host::FieldList& q = request->QueryFields;
        if (q.Present("ctype") && !q.Value("ctype").empty()) ctype = Number(q, "ctype");
      }
      if (IsWheelKind(ctype)) wheel = std::make_unique<TMultiWheel>(nullptr);
      if (ctype == kOneChartInfo || ctype == kOneChartInfoToo)
        info = std::make_unique<TAstrologyCustomInfo>(nullptr, chart1->GetChartObjects());
      if (request) {
        const host::FieldList& q = request->QueryFields;
        TChartInfo* ci = chart1->GetChartInfo();
        if (q.Present("year1") && q.Present("mon1") && q.Present("day1") && q.Present("hour1") &&
            q.Present("min1")) {
          ci->SetYear(Number(q, "year1"));
          ci->SetMonth(Number(q, "mon1"));
          ci->SetDay(Number(q, "day1"));
          ci->SetHour(q.Value("hour1").empty() ? 12 : Number(q, "hour1"));
          ci->SetMinute(q.Value("min1").empty() ? 0 : Number(q, "min1"));
        }
        if (q.Present("sec1")) ci->SetSecond(q.Value("sec1").empty() ? 0 : Number(q, "sec1"));
        if (!q.Value("zon1").empty()) ci->SetTimeZone(Number(q, "zon1"));
        if (!q.Value("dst1").empty()) ci->SetSummerTime(Number(q, "dst1"));
        if (q.Present("lon1")) ci->SetLongitudeStr(q.Value("lon1"));
        if (q.Present("lat1")) ci->SetLatitudeStr(q.Value("lat1"));

        if (ctype == kTwoCharts) {
          // Deferred as well: its fields are collected and computed once. A computation after
          // each field would first settle the input (date and time written back from their
          // Julian day: the 29th of February of a common year becomes the 1st of March before
          // the next field applies), so each field is settled that way as it is set.
          chart2 = std::make_unique<TChartData>(nullptr, true);
          TChartInfo* c2 = chart2->GetChartInfo();
          auto set = [c2](auto setter, const auto& value) {
            (c2->*setter)(value);
            c2->SetJulian();
          };
          // The date applies only when it was given, as for the first chart.
          if (q.Present("year2") && q.Present("mon2") && q.Present("day2")) {
            set(&TChartInfo::SetYear, Number(q, "year2"));
            set(&TChartInfo::SetMonth, Number(q, "mon2"));
            set(&TChartInfo::SetDay, Number(q, "day2"));
          }
          set(&TChartInfo::SetHour, q.Value("hour2").empty() ? 12 : Number(q, "hour2"));
          set(&TChartInfo::SetMinute, 0);
          if (!q.Value("min2").empty()) set(&TChartInfo::SetMinute, Number(q, "min2"));
          set(&TChartInfo::SetSecond, 0.0);
          if (!q.Value("sec2").empty()) set(&TChartInfo::SetSecond, Number(q, "sec2"));
          if (!q.Value("zon2").empty()) set(&TChartInfo::SetTimeZone, Number(q, "zon2"));
          if (!q.Value("dst2").empty()) set(&TChartInfo::SetSummerTime, Number(q, "dst2"));
          if (q.Present("lon2")) set(&TChartInfo::SetLongitudeStr, q.Value("lon2"));
          if (q.Present("lat2")) set(&TChartInfo::SetLatitudeStr, q.Value("lat2"));
        }
      }
    } catch (...) {
      WebStageFailure("TWebModule1::TestPrintWheel() 1.030: unexpected error \n");
    }
    // The charts' deferral always ends, even after a failure above: each is computed once
    // from whatever input it got.
    try {
      if (chart1) chart1->SetRefreshLater(false);
      if (chart2) chart2->SetRefreshLater(false);
    } catch (...) {
      WebDiagnostic("TWebModule1::TestPrintWheel() 1.030: unexpected error \n");
    }
    ReportEphemerisFailures({chart1.get(), chart2.get()});

    // Stage 1.090: the bitmap, the wheel painted on it, the GIF.
    try {
      const TColor fill = tm == 1 ? clLime : clWhite;
      bitmap = std::make_unique<host::TBitmap>();
      bitmap->SetSize(width, height, fill);  // the whole rectangle in the brush colour
      host::TRasterCanvas& canvas = bitmap->Canvas();
      canvas.Brush.SetColor(fill);
      canvas.Pen.Color = fill;

      if (IsWheelKind(ctype) && wheel) {
        wheel->Visible = false;  // only the bitmap target draws
        if (ctype == kTwoCharts && wheel->MWDims) wheel->MWDims->AddNewWheelBeltDims();
        wheel->SetWidth(width);
        wheel->SetHeight(height);
        if (wheel->Width > wheel->Height)
          wheel->SetWidth(wheel->Height);
        else if (wheel->Height > wheel->Width)
          wheel->SetHeight(wheel->Width);
        wheel->SetLeft(0);
        wheel->SetTop(0);
        wheel->RealRectCoords(wheel->Width, wheel->Height);
        wheel->SetWhiteBackground(true);
        if (tm == 0 || tm == 1)
          wheel->SetTransparent(false);
        else if (tm == 2)
          wheel->SetTransparent(true);
        wheel->SetBitmapCanvas(&canvas);
        wheel->SetTTFontSize(host::FontPointsFromHeight(canvas.Font.Height));
        wheel->SetShowAspects(false);
        if (TWheelBeltDims* b0 = wheel->GetWheelBeltDims(0)) b0->SetChartObjects(chart1->GetChartObjects());
        if (ctype == kTwoCharts) {
          if (chart2)
            if (TWheelBeltDims* b1 = wheel->GetWheelBeltDims(1)) b1->SetChartObjects(chart2->GetChartObjects());
          wheel->SetActualDesign_W2(false, 0.0, false);
          if (wheel->MWDims) wheel->MWDims->InitAllChartDimsLayouts();
        } else if (wheel->MWDims) {
          wheel->MWDims->InitAllChartDimsLayouts();
          if (wheel->Width > 240) {
            wheel->MWDims->W1_SetStandardWheelWithNoAsp();
            if (TWheelBeltDims* b0 = wheel->GetWheelBeltDims(0))
              b0->ObjectGlyphFontScale = theCS()->Chart1ObjGlyphSizeNoAsp;
          } else {
            wheel->MWDims->W1_SetStandardWheelWithNoAspMiniature();
          }
        }
        wheel->Paint();
        if ((ctype == kOneChartInfo || ctype == kOneChartInfoToo) && info) {
          info->SetDimensions(width, height - wheel->Height - 1);
          info->SetPosition(0, wheel->Height + 1);
        }
        if (debug > 0) {
          wheel->UseTextFont();
          wheel->SetFontColor(0);
          wheel->SetFontSize(8);
          for (int i = 0; i < 6; ++i) wheel->DrawTextWin(1, 483 + 13 * i, texts[i]);
        }
      }
      if (tm == 1 || tm == 2) {
        bitmap->Transparent = true;
        bitmap->TransparentColor = canvas.GetPixel(1, 1);
      } else {
        bitmap->Transparent = false;
      }

      // Stage 1.080: encode and send.
      try {
        gif = host::EncodeGif(*bitmap);
        if (response) {
          response->ContentType = "image/gif";
          response->SetContent(std::move(gif));
          response->Sent = true;
          if (saveCopy) host::SaveGifFile(*bitmap, "test.gif");
        } else {
          host::SaveGifFile(*bitmap, "test.gif");
        }
      } catch (...) {
        WebDiagnostic("TWebModule1::TestPrintWheel() 1.080: unexpected error \n<br>\n");
      }
    } catch (...) {
      WebDiagnostic("TWebModule1::TestPrintWheel() 1.090: unexpected error \n<br>\n");
    }
  } catch (...) {
    WebDiagnostic("TWebModule1::TestPrintWheel() 1.100: unexpected error \n<br>\n");
  }

  // The wheel and the panel go before the charts they observe.
  try {
    bitmap.reset();
    info.reset();
    wheel.reset();
    chart1.reset();
    chart2.reset();
  } catch (...) {
    WebDiagnostic("TWebModule1::TestPrintWheel() 1.100: unexpected error \n<br>\n");
  }
}
