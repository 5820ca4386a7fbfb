/*
 * Answers a request with an HTML page whose linked image is a chart drawn by a second request to
 * the getimage action. The posted form decides the chart kind, the kind decides which fields are
 * copied into the image address, and the finished text becomes the response body.
 */
#include <string>

#include "core/Chartsettings.h"
#include "web/CaelixModule.h"

void TWebModule1::WebModule1WebActionItem1Action(host::CgiRequest& request, host::CgiResponse& response, bool&) {
  const host::FieldList& form = request.ContentFields;
  int kind = 1005;
  try {
    // An absent or empty ctype keeps 1005. If reading it throws, the kind becomes 77, which
    // matches neither test below, so no date or place is sent.
    if (!form.Value("ctype").empty()) kind = form.IntValue("ctype");
  } catch (...) {
    kind = 77;
    WebStageFailure("TWebModule1::WebModule1WebActionItem1Action() 1.010: unexpected error ");
  }
  // Posted values are percent-encoded before they enter the image address; a malformed
  // escape in the body reads as an absent field.
  auto posted = [&form](const char* name) {
    try {
      return host::EncodeField(form.Value(name));
    } catch (...) {
      return std::string();
    }
  };
  std::string page = "<html>\n<head>\n<title>Astrology chart</title>\n</head>\n<body>\n";
  page += std::string("<a href=\"") + kRootPageLinkAddress + "\">";
  page += "<IMG SRC=\"/cgi-bin/" + host::EncodeField(ModuleName) + "/getimage?width=480&height=640&ctype=" +
          std::to_string(kind);
  // The two tests build on each other: 1000 sends the date fields, 2000 sends date and place, and
  // other kinds send neither.
  if (kind == 1000 || kind == 2000) {
    static const char* const date[][2] = {{"&year1=", "year1"}, {"&mon1=", "month1"}, {"&day1=", "day1"},
                                          {"&hour1=", "hour1"}, {"&min1=", "minute1"}, {"&sec1=", "second1"}};
    for (const auto& f : date) page += std::string(f[0]) + posted(f[1]);
  }
  if (kind == 2000) {
    static const char* const place[][2] = {{"&town1=", "town1"}, {"&lon1=", "geolon1"}, {"&lat1=", "geolat1"},
                                           {"&zon1=", "zone1"}, {"&dst1=", "dst1"}};
    for (const auto& f : place) page += std::string(f[0]) + posted(f[1]);
  }
  bool hasDebug = false;
  try {
    // Presence is asked apart from the value, so a debug field posted empty still adds "&debug=".
    hasDebug = form.Present("debug");
  } catch (...) {
  }
  if (hasDebug) page += "&debug=" + posted("debug");
  // The server's folder is not published: the property keeps its place, empty.
  page += "&param=test.gif\" alt=\"astrology chart\" border=\"0\" width=\"480\" height=\"640\" property=\"v.0.2, , " +
          std::to_string(theCS()->WhiteBackground ? 1 : 0) + ", \"></a><br> <br>";
  page += "\n</body>\n</html>";
  response.ContentType = "text/html";
  response.SetContent(page);
}
