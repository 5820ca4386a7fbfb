// The web module: start-up, action table, the two small handlers, and the root page.
#include "web/CaelixModule.h"

#include "core/Chartsettings.h"
#include "platform/Paths.h"
#include "WebTestSupport.h"

using webtest::FdCapture;
using webtest::MakeRequest;

namespace {

// Requests are built in memory and given either to the dispatcher with the module's action table
// or straight to a handler, and the replies are compared with exact text. The root page is a fixed
// head and tail around the query of its image link, so the tests only state what should stand
// between them. Output on stdout and stderr is captured where it matters, since stdout carries the
// reply of a CGI program. State shared through globals is reset before and after each test.
class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { webtest::ResetWebState(); }
  void TearDown() override { webtest::ResetWebState(); }
};

// The head stops right after "ctype=", so the expected kind and the copied fields follow it
// directly. Pages are compared whole, so a change in the page's markup has to be repeated here.
const char* const kPageHead =
    "<html>\n<head>\n<title>Astrology chart</title>\n</head>\n<body>\n<a href=\"https://orvana.example/\">"
    "<IMG SRC=\"/cgi-bin/test_web/getimage?width=480&height=640&ctype=";
// The 1 in the property text stands for the white background; it turns to 0 when that setting is
// off.
const char* const kPageTail =
    "&param=test.gif\" alt=\"astrology chart\" border=\"0\" width=\"480\" height=\"640\" "
    "property=\"v.0.2, , 1, \"></a><br> <br>\n</body>\n</html>";

// Calls the root handler without the dispatcher. Body and query are separate arguments so that a
// test can show which of them the page reads.
std::string RootPage(TWebModule1& module, const std::string& body, const std::string& query = "") {
  host::CgiRequest rq = MakeRequest("", query, body, "POST");
  host::CgiResponse rs;
  bool handled = true;
  module.WebModule1WebActionItem1Action(rq, rs, handled);
  EXPECT_TRUE(rs.ContentSet);
  EXPECT_EQ(rs.ContentType, "text/html");
  return rs.Content;
}

}  // namespace

TEST_F(ModuleTest, ConstructorSetsUpTheChartServicesQuietly) {
  // The captures open before the module is made, otherwise text written by its constructor would
  // escape them.
  FdCapture out(1), err(2);
  TWebModule1 module;
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(err.Text(), "");
  EXPECT_EQ(ModuleName, "test_web");
  EXPECT_EQ(TChartObjects::AstroSwissEphemPath, host::ExeDir() + "Ephe/");
  EXPECT_TRUE(TChartObjects::UseGlobalSwissEphemObject);
  EXPECT_EQ(theCS()->SkipFolderCreation, 1);
  EXPECT_EQ(theCS()->ShowErrorBoxes, 0);
}

TEST_F(ModuleTest, ActionTableAndDispatch) {
  TWebModule1 module;
  const auto& a = module.Actions();
  // ASSERT stops the test here, because the indexes below would run past the end of a shorter
  // table.
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[0].Name, "RootActionItem");
  EXPECT_EQ(a[0].Path, "");
  EXPECT_EQ(a[1].Name, "GetImage");
  EXPECT_EQ(a[1].Path, "/getimage");
  EXPECT_EQ(a[2].Name, "GetChartXML");
  // The entry is listed without a handler, and a request for /GetChartXML below is answered with
  // 404.
  EXPECT_FALSE(a[2].Handler);

  // An empty path and "/" both reach the root page. "/getimage/x" gives 404, so a path has to
  // match as a whole and not just by its beginning.
  struct Case {
    const char* path;
    int status;
    const char* type;
  } cases[] = {{"", 200, "text/html"},
               {"/", 200, "text/html"},
               {"/getimage", 200, "image/gif"},
               {"/GetChartXML", 404, "text/html"},
               {"/getimage/x", 404, "text/html"}};
  for (const auto& c : cases) {
    host::CgiRequest rq = MakeRequest(c.path, "width=100&height=100&ctype=7");
    host::CgiResponse rs = host::Dispatch(rq, a);
    EXPECT_EQ(rs.StatusCode, c.status) << c.path;
    EXPECT_EQ(rs.ContentType, c.type) << c.path;
  }
}

TEST_F(ModuleTest, TagAndTextHandlers) {
  TWebModule1 module;
  // The starting text shows what a tag that is not recognised does: the lower-case name leaves it
  // alone, so names are compared with regard to case.
  std::string text = "kept";
  module.RootHTMLTag("modulename", text);
  EXPECT_EQ(text, "kept");
  module.RootHTMLTag("MODULENAME", text);
  EXPECT_EQ(text, "test_web");

  host::CgiRequest rq = MakeRequest("", "");
  rq.Title = "T";
  rq.From = "me@example.org";
  // The text still holds "test_web" from the step before, and the expected result has no trace of
  // it: the handler replaces the text and does not append. The URL is the script name that
  // MakeRequest sets.
  module.BioLifeNotesGetText(rq, text);
  EXPECT_EQ(text,
            "<br>\nTitle: T<br>\nFrom: me@example.org<br>\nURL: /cgi-bin/orvana.cgi<br>\nField::firstname: "
            "<br>\n<br>\n");
}

TEST_F(ModuleTest, RootPageCarriesThePostedFields) {
  TWebModule1 module;
  // The form and the image link use different names: month1, minute1 and second1 become mon1, min1
  // and sec1, while geolon1, geolat1 and zone1 become lon1, lat1 and zon1.
  const std::string date = "&year1=1990&month1=6&day1=15&hour1=14&minute1=30&second1=5";
  const std::string place = "&town1=Warszawa&geolon1=21E00&geolat1=52N15&zone1=1&dst1=1";
  const std::string dateQ = "&year1=1990&mon1=6&day1=15&hour1=14&min1=30&sec1=5";
  const std::string placeQ = "&town1=Warszawa&lon1=21E00&lat1=52N15&zon1=1&dst1=1";
  // The kind decides what is copied: 1006 takes no fields, 1000 the date, 2000 the date and the
  // place. Fields that were not posted still appear, with empty values. Values are decoded and
  // encoded again, so "+" comes out as %20 and a plain "(" as %28, which keeps posted quotes and
  // brackets from ending the attribute.
  struct Case {
    std::string body, expected;
  } cases[] = {
      {"", "1005"},
      {"ctype=" + date + place, "1005"},  // empty kind keeps 1005
      {"ctype=1006" + date + place, "1006"},
      {"ctype=1000" + date + place, "1000" + dateQ},
      {"ctype=2000" + date + place, "2000" + dateQ + placeQ},
      {"ctype=2000", "2000&year1=&mon1=&day1=&hour1=&min1=&sec1=&town1=&lon1=&lat1=&zon1=&dst1="},
      {"ctype=7&debug=", "7&debug="},
      {"debug=1&DEBUG=2", "1005&debug=1"},
      {"ctype=1000&year1=%22%3E%3Cscript%3Ealert(1)%3C/script%3E",
       "1000&year1=%22%3E%3Cscript%3Ealert%281%29%3C%2Fscript%3E&mon1=&day1=&hour1=&min1=&sec1="},
      {"ctype=2000&town1=K%F3rnik+Nowy&geolon1=16E57", "2000&year1=&mon1=&day1=&hour1=&min1=&sec1="
                                                       "&town1=K%F3rnik%20Nowy&lon1=16E57&lat1=&zon1=&dst1="},
  };
  FdCapture out(1);
  for (const auto& c : cases)
    EXPECT_EQ(RootPage(module, c.body), kPageHead + c.expected + kPageTail) << c.body;
  EXPECT_EQ(out.Text(), "");
}

TEST_F(ModuleTest, RootPageReadsOnlyTheFormBody) {
  TWebModule1 module;
  // The query asks for kind 2000 and debug, yet the page keeps the default 1005.
  EXPECT_EQ(RootPage(module, "", "ctype=2000&debug=1"), kPageHead + std::string("1005") + kPageTail);
}

TEST_F(ModuleTest, RootPageBadKindGives77AndReportsOnStderr) {
  TWebModule1 module;
  // The three kinds fail differently: no digits, digits with a letter after them, and a number
  // beyond 32 bits. All give 77, unlike a missing or empty kind, which gives 1005.
  FdCapture out(1), err(2);
  for (const char* body : {"ctype=abc", "ctype=12x", "ctype=99999999999"})
    EXPECT_EQ(RootPage(module, body), kPageHead + std::string("77") + kPageTail) << body;
  EXPECT_EQ(out.Text(), "");
  const std::string line = "TWebModule1::WebModule1WebActionItem1Action() 1.010: unexpected error - field ctype = \"";
  // One line for each request, in the order sent; exact equality also rules out any other text on
  // stderr.
  EXPECT_EQ(err.Text(), line + "abc\": not a whole number\n" + line + "12x\": not a whole number\n" + line +
                            "99999999999\": not a whole number\n");
}

TEST_F(ModuleTest, RootPageMalformedBodyEscape) {
  TWebModule1 module;
  // One bad escape spoils the whole body, so even the valid ctype=1000 in front of it is lost.
  FdCapture err(2);
  // The body cannot be split: the kind falls back to 77 and no posted value is copied.
  EXPECT_EQ(RootPage(module, "ctype=1000&year1=%zz"), kPageHead + std::string("77") + kPageTail);
  EXPECT_NE(err.Text().find("1.010"), std::string::npos);
}

TEST_F(ModuleTest, RootPageShowsTheColourSchemeSwitch) {
  TWebModule1 module;
  // Set after the module is made, so the page has to read the setting when the request is handled.
  theCS()->WhiteBackground = false;
  const std::string page = RootPage(module, "");
  EXPECT_NE(page.find("property=\"v.0.2, , 0, \""), std::string::npos) << page;
}
