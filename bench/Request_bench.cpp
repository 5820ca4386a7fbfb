// The hot paths of the image request, in-process: the whole request, the wheel on a
// bitmap, and the GIF encoding of a drawn bitmap.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Cgi.h"
#include "platform/GifWriter.h"
#include "web/CaelixModule.h"

namespace {

// The root page's image.
const char* const kQuery =
    "width=480&height=640&ctype=1005&year1=2000&mon1=1&day1=1&hour1=12&min1=0&sec1=0&zon1=0&dst1=0"
    "&lon1=21E00&lat1=52N15";

// The map sits in a shared pointer that the lookup function captures by value, so copies of the
// function read one map, and the character pointers it hands out stay valid while a copy lives. A
// name outside the three entries gives null, as getenv does.
host::CgiRequest Request(const std::string& query) {
  auto env = std::make_shared<std::map<std::string, std::string>>(std::map<std::string, std::string>{
      {"REQUEST_METHOD", "GET"}, {"PATH_INFO", "/getimage"}, {"QUERY_STRING", query}});
  std::istringstream body;
  return host::CgiRequest::FromEnvironment(
      [env](const char* name) -> const char* {
        auto it = env->find(name);
        return it == env->end() ? nullptr : it->second.c_str();
      },
      body);
}

// Built once, on the first call, and shared by the request benchmarks, so later requests run on a
// module that earlier ones have used.
TWebModule1& Module() {
  static TWebModule1 module;
  return module;
}

void BM_ImageRequest(benchmark::State& state) {
  host::CgiRequest rq = Request(kQuery);
  for (auto _ : state) {
    host::CgiResponse rs;
    Module().TestPrintWheel(&rq, &rs, false);
    benchmark::DoNotOptimize(rs.Content.data());
  }
}
BENCHMARK(BM_ImageRequest)->Unit(benchmark::kMillisecond);

void BM_FillOnlyRequest(benchmark::State& state) {
  std::string query = kQuery;
  // The 10 is the length of "ctype=1005", so the query then reads "height=640&ctype=7&year1=2000".
  // The text must stay in kQuery: replace throws when find gives npos.
  query.replace(query.find("ctype=1005"), 10, "ctype=7");
  host::CgiRequest rq = Request(query);
  for (auto _ : state) {
    host::CgiResponse rs;
    Module().TestPrintWheel(&rq, &rs, false);
    benchmark::DoNotOptimize(rs.Content.data());
  }
}
BENCHMARK(BM_FillOnlyRequest)->Unit(benchmark::kMillisecond);

void BM_EncodeGif(benchmark::State& state) {
  host::TBitmap bitmap(480, 640);
  host::TRasterCanvas& c = bitmap.Canvas();
  c.Brush.SetStyle(host::bsClear);
  // Ten circles about (240, 240) with radii 10, 33 and so on to 217; the largest spans 23 to 457,
  // inside the bitmap. They are drawn before the loop, so the time is the encoding's alone.
  for (int r = 10; r < 240; r += 23) c.Ellipse(240 - r, 240 - r, 240 + r, 240 + r);
  for (auto _ : state) benchmark::DoNotOptimize(host::EncodeGif(bitmap));
}
BENCHMARK(BM_EncodeGif)->Unit(benchmark::kMillisecond);

void BM_CircleOutline(benchmark::State& state) {
  host::TBitmap bitmap(480, 480);
  host::TRasterCanvas& c = bitmap.Canvas();
  c.Brush.SetStyle(host::bsClear);
  for (auto _ : state) c.Ellipse(0, 0, 480, 480);
}
BENCHMARK(BM_CircleOutline)->Unit(benchmark::kMicrosecond);

}  // namespace
