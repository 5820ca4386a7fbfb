/*
 * Follows a CGI request from raw text to framed answer: converting numbers and fields, looking
 * fields up, reading variables and body, choosing an action, writing the response. RequestFrom
 * feeds a map and a string to CgiRequest::FromEnvironment; the tests that watch how much input is
 * taken call that function directly with their own reader or stream. The resulting request goes to
 * host::Dispatch, whose status code shows which rule answered. Failed conversions surface as
 * ConvertError, and the tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include "platform/Cgi.h"

using host::CgiAction;
using host::CgiRequest;
using host::CgiResponse;
using host::ConvertError;
using host::FieldList;

// An optional sign and decimal digits must fill the whole text and fit a 32-bit int. 2147483647
// passes, while 2147483648 throws instead of wrapping round; blanks, hex prefixes and trailing
// letters throw too.
TEST(Cgi, StrToIntAcceptsOnlyWholeNumbers) {
  struct Case {
    const char* text;
    bool ok;
    // Compared only where ok is true; the zeros in the rejected rows are fillers.
    int value;
  } cases[] = {
      {"0", true, 0},           {"480", true, 480},       {"-5", true, -5},
      {"+7", true, 7},          {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0}, {"99999999999999999999", false, 0},
      {"", false, 0},           {"-", false, 0},          {"abc", false, 0},
      {"12a", false, 0},        {" 12", false, 0},        {"1.5", false, 0},
      {"0x10", false, 0},       {"$10", false, 0},
  };
  for (const auto& c : cases) {
    if (c.ok) {
      EXPECT_EQ(host::StrToInt(c.text), c.value) << c.text;
    } else {
      EXPECT_THROW(host::StrToInt(c.text), ConvertError) << c.text;
    }
  }
}

// A plus sign becomes a blank, a doubled percent sign one percent sign, and a percent sign with
// two hex digits the byte they name, so %41%62 gives Ab. Text without these marks passes
// unchanged.
TEST(Cgi, DecodeField) {
  struct Case {
    const char* in;
    const char* out;
  } ok[] = {{"a+b", "a b"}, {"100%%", "100%"}, {"%41%62", "Ab"}, {"%e9", "\xe9"},
            {"21E00", "21E00"}, {"%22%3E%3Cscript%3E", "\"><script>"}, {"", ""}};
  for (const auto& c : ok) EXPECT_EQ(host::DecodeField(c.in), c.out) << c.in;
  // A percent sign is refused when the text ends too soon after it or when what follows is not two
  // hex digits.
  for (const char* bad : {"%", "%4", "%zz", "a%g1", "50%"}) EXPECT_THROW(host::DecodeField(bad), ConvertError) << bad;
}

TEST(Cgi, EncodeFieldKeepsUnreserved) {
  EXPECT_EQ(host::EncodeField("1990"), "1990");
  EXPECT_EQ(host::EncodeField("21E00"), "21E00");
  EXPECT_EQ(host::EncodeField("a-b_c.d~e"), "a-b_c.d~e");
  EXPECT_EQ(host::EncodeField("\"><script>"), "%22%3E%3Cscript%3E");
  // A blank is written as %20 and not as a plus sign, although the decoder accepts both. Escaping
  // & and = keeps a value in one piece when it is placed in a query.
  EXPECT_EQ(host::EncodeField("a b&c=d"), "a%20b%26c%3Dd");
}

TEST(Cgi, FieldListLookup) {
  FieldList f("Width=600&width=700&empty=&flag&x=a%3Db&&year1=1990");
  // Both spellings of width count, and so does flag without an equals sign; the empty piece
  // between the two ampersands does not. That leaves Width, width, empty, flag, x and year1.
  EXPECT_EQ(f.Count(), 6);
  EXPECT_EQ(f.Value("WIDTH"), "600");  // first match, case ignored
  EXPECT_TRUE(f.Present("empty"));
  EXPECT_EQ(f.Value("empty"), "");
  EXPECT_TRUE(f.Present("flag"));
  EXPECT_FALSE(f.Present("height"));
  // A missing field and an empty one both read as empty text, so only Present tells them apart.
  EXPECT_EQ(f.Value("height"), "");
  // Pairs are split before they are decoded, so the escaped equals sign stays inside the value.
  EXPECT_EQ(f.Value("x"), "a=b");
  EXPECT_EQ(f.Value("year1"), "1990");
  // Building the list does not throw. The later lookup of a fails because of b, even though a is
  // well formed and comes first.
  FieldList bad("a=1&b=%zz");
  EXPECT_THROW(bad.Value("a"), ConvertError);  // raised when the fields are read
}

// A conversion error says which field and value stopped the reading: the name the program asked
// for with the decoded value, or the pair that cannot be decoded as it stands.
TEST(Cgi, ConversionErrorsNameTheField) {
  struct Case {
    std::string query, asked, field, value, reason;
  } const cases[] = {
      {"ZON1=5.5", "zon1", "zon1", "5.5", "not a whole number"},
      {"year1=19+90", "year1", "year1", "19 90", "not a whole number"},
      {"a=", "a", "a", "", "not a whole number"},
      {"a=1&b=%4&c=2", "a", "b", "%4", "malformed escape"},
      {"a=1&%zz=2", "a", "%zz", "2", "malformed escape"},
  };
  for (const Case& c : cases) {
    try {
      // For a failed number the error carries the asked spelling (zon1, not ZON1) and the decoded
      // value, so 19+90 is reported as 19 90. For a broken escape it carries the raw pair, which
      // need not be the field asked for.
      FieldList(c.query).IntValue(c.asked);
      // Without this, a row that raised nothing would pass unnoticed.
      ADD_FAILURE() << c.query << ": no error";
    } catch (const ConvertError& e) {
      EXPECT_EQ(e.Field, c.field) << c.query;
      EXPECT_EQ(e.Value, c.value) << c.query;
      EXPECT_EQ(e.Reason, c.reason) << c.query;
    }
  }
  EXPECT_EQ(FieldList("a=-12").IntValue("a"), -12);
}

namespace {

// Builds a request from variables and a body. A name absent from the map yields a null pointer, as
// getenv does, which keeps unset apart from set but empty. The lookup holds its own copy of the
// map, so the pointers it returns stay valid as long as it lives.
CgiRequest RequestFrom(std::map<std::string, std::string> env, const std::string& body = "") {
  std::istringstream in(body);
  return CgiRequest::FromEnvironment(
      [env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
      },
      in);
}

}  // namespace

TEST(Cgi, RequestFromEnvironment) {
  CgiRequest r = RequestFrom({{"REQUEST_METHOD", "POST"},
                              {"SCRIPT_NAME", "/cgi-bin/orvana.cgi"},
                              {"HTTP_HOST", "127.0.0.1:8080"},
                              {"QUERY_STRING", "a=1"},
                              {"PATH_INFO", "/getimage"},
                              {"SERVER_PROTOCOL", "HTTP/1.1"},
                              {"CONTENT_TYPE", "application/x-www-form-urlencoded"},
                              {"CONTENT_LENGTH", "12"}},
                             "ctype=1000&rest-is-not-read");
  EXPECT_EQ(r.Method, "POST");
  EXPECT_EQ(r.URL, "/cgi-bin/orvana.cgi");
  EXPECT_EQ(r.Host, "127.0.0.1:8080");
  EXPECT_EQ(r.PathInfo, "/getimage");
  // The announced length of 12 cuts the body: ctype=1000 takes ten bytes, then & and r.
  EXPECT_EQ(r.Content, "ctype=1000&r");
  EXPECT_EQ(r.ContentFields.Value("ctype"), "1000");
  EXPECT_EQ(r.QueryFields.Value("a"), "1");
}

// CGI hands client headers over as variables with an HTTP_ prefix, so these two come from the
// client and must not choose the route or the query.
TEST(Cgi, ClientHeaderNeverStandsInForMetaVariable) {
  CgiRequest r = RequestFrom({{"HTTP_PATH_INFO", "/getimage"}, {"HTTP_QUERY_STRING", "a=1"}});
  EXPECT_EQ(r.PathInfo, "");
  EXPECT_EQ(r.Query, "");
}

TEST(Cgi, BodyLimit) {
  CgiRequest big = RequestFrom({{"CONTENT_LENGTH", "70000"}}, std::string(70000, 'a'));
  EXPECT_TRUE(big.BodyTooLarge);
  // With no actions an ordinary request gets 404, so 413 shows that the size check comes before
  // the search for a route.
  EXPECT_EQ(host::Dispatch(big, {}).StatusCode, 413);
  CgiRequest shortBody = RequestFrom({{"CONTENT_LENGTH", "100"}}, "x=1");  // body shorter than said
  EXPECT_EQ(shortBody.Content, "x=1");
  // A negative length counts as no body; nothing is read.
  CgiRequest junk = RequestFrom({{"CONTENT_LENGTH", "-5"}}, "x=1");
  EXPECT_EQ(junk.Content, "");
  // The limit itself is accepted; a length past the 32-bit range is still far too large.
  for (const auto& [length, tooLarge] : std::map<std::string, bool>{
           {"65536", false}, {"65537", true}, {"2147483648", true}, {"99999999999999999999", true}}) {
    // The body is three bytes in each round, so the flag must follow the announced length and not
    // the bytes received.
    CgiRequest r = RequestFrom({{"CONTENT_LENGTH", length}}, "x=1");
    EXPECT_EQ(r.BodyTooLarge, tooLarge) << length;
    EXPECT_EQ(host::Dispatch(r, {}).StatusCode, tooLarge ? 413 : 404) << length;
  }
}

// Whatever the program answers, the body has been taken off the input first (up to a bound),
// so no server is left writing into a closed pipe: a length over the limit is drained, and a
// body without a length is read to its end when the request says one follows.
// The input of a CGI program is a pipe: a read may give fewer bytes than asked for, and an
// error ends the body.
TEST(Cgi, BodyFromAReaderOfShortReads) {
  const std::string body = "x=1&y=2&z=3";
  const std::map<std::string, std::string> env = {{"CONTENT_LENGTH", "9"}, {"REQUEST_METHOD", "POST"},
                                                  {"CONTENT_TYPE", "application/x-www-form-urlencoded"}};
  auto getenv = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  size_t at = 0;
  CgiRequest r = CgiRequest::FromEnvironment(getenv, [&](char* buf, long long size) -> long long {
    // Gives at most two bytes a call, never more than asked for or left, so nine bytes take at
    // least five reads.
    const size_t n = std::min({static_cast<size_t>(size), size_t{2}, body.size() - at});
    body.copy(buf, n, at);
    at += n;
    return static_cast<long long>(n);
  });
  EXPECT_EQ(r.Content, "x=1&y=2&z");
  // Four reads give eight bytes and the fifth must ask for just one; asking for more would bring
  // this to 10.
  EXPECT_EQ(at, 9u);
  EXPECT_EQ(r.ContentFields.Value("y"), "2");
  int calls = 0;
  // Gives one byte and then an error. The byte already read is kept, and the count of two calls
  // shows that reading is not tried again.
  r = CgiRequest::FromEnvironment(getenv, [&](char* buf, long long) -> long long {
    if (++calls > 1) return -1;
    buf[0] = 'x';
    return 1;
  });
  EXPECT_EQ(r.Content, "x");
  EXPECT_EQ(calls, 2);
}

TEST(Cgi, BodyIsTakenOffTheInputBeforeAnswering) {
  const std::string big(100 * 1024, 'a'), huge(2 * 1024 * 1024, 'b');
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    // A reference, so the large bodies are not copied into the rows; the strings must be declared
    // before the table and outlive it.
    const std::string& body;
    // Bytes taken off the stream, which can exceed what is kept: the 2097152-byte body is drained
    // for 1048576 bytes while Content stays empty.
    long long consumed;
    bool tooLarge;
    std::string content;
  };
  const std::string small = "x=1&y=2";
  const Case cases[] = {
      {"over the limit", {{"CONTENT_LENGTH", "102400"}, {"REQUEST_METHOD", "POST"}}, big, 102400, true, ""},
      {"drained up to the bound", {{"CONTENT_LENGTH", "2097152"}}, huge, 1024 * 1024, true, ""},
      {"length past 64 bits", {{"CONTENT_LENGTH", "99999999999999999999999"}}, big, 102400, true, ""},
      {"no more than announced", {{"CONTENT_LENGTH", "3"}, {"REQUEST_METHOD", "POST"}}, small, 3, false, "x=1"},
      {"POST without a length", {{"REQUEST_METHOD", "POST"}}, small, 7, false, small},
      {"empty length", {{"REQUEST_METHOD", "PUT"}, {"CONTENT_LENGTH", ""}}, small, 7, false, small},
      {"chunked without a length", {{"REQUEST_METHOD", "POST"}, {"HTTP_TRANSFER_ENCODING", "chunked"}}, big,
       102400, true, ""},
      {"chunked GET", {{"REQUEST_METHOD", "GET"}, {"HTTP_TRANSFER_ENCODING", "chunked"}}, small, 7, false, small},
      {"GET says no body", {{"REQUEST_METHOD", "GET"}}, small, 0, false, ""},
      {"no method says no body", {}, small, 0, false, ""},
      {"junk length", {{"CONTENT_LENGTH", "12abc"}, {"REQUEST_METHOD", "POST"}}, small, 0, false, ""},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.body);
    CgiRequest r = CgiRequest::FromEnvironment(
        [&](const char* name) -> const char* {
          auto it = c.env.find(name);
          return it == c.env.end() ? nullptr : it->second.c_str();
        },
        in);
    // Reading to the end leaves the stream in a failed or end state, in which tellg returns -1 and
    // the consumed count would come out as -1. Clearing the state first makes the position usable.
    in.clear();
    const long long left = static_cast<long long>(c.body.size()) - static_cast<long long>(in.tellg());
    EXPECT_EQ(static_cast<long long>(c.body.size()) - left, c.consumed) << c.what;
    EXPECT_EQ(r.BodyTooLarge, c.tooLarge) << c.what;
    EXPECT_EQ(r.Content, c.content) << c.what;
    // The limit answers before any route: the root page, the image and an unknown path alike.
    if (!c.tooLarge) continue;
    for (const char* path : {"", "/getimage", "/nothing"}) {
      // The request is reused with another path, since the too-large flag was set when it was read
      // and does not depend on the route.
      r.PathInfo = path;
      EXPECT_EQ(host::Dispatch(r, {}).StatusCode, 413) << c.what << " " << path;
    }
  }
}

// The first action with a matching path wins, so Second never runs. An action that sets no content
// or throws gives 500, and an unknown path gives 404.
TEST(Cgi, DispatchRules) {
  int rootCalls = 0;
  std::vector<CgiAction> actions = {
      {"Root", "", [&](CgiRequest&, CgiResponse& r, bool&) { ++rootCalls; r.SetContent("root"); }},
      {"Image", "/getimage", [](CgiRequest&, CgiResponse&, bool&) {}},  // sends nothing
      {"Throws", "/boom", [](CgiRequest&, CgiResponse&, bool&) { throw std::runtime_error("secret detail"); }},
      {"Second", "", [](CgiRequest&, CgiResponse& r, bool&) { r.SetContent("never"); }},
  };
  struct Case {
    const char* path;
    int status;
  } cases[] = {{"", 200}, {"/", 200}, {"/getimage", 500}, {"/boom", 500}, {"/other", 404}};
  for (const auto& c : cases) {
    CgiRequest r = RequestFrom({{"PATH_INFO", c.path}});
    CgiResponse resp = host::Dispatch(r, actions);
    EXPECT_EQ(resp.StatusCode, c.status) << c.path;
    // The exception's text must not reach the client.
    EXPECT_EQ(resp.Content.find("secret detail"), std::string::npos);
  }
  // An empty path and a lone slash both lead to the root action, once each.
  EXPECT_EQ(rootCalls, 2);
}

TEST(Cgi, FrameIsExact) {
  CgiResponse r;
  r.ContentType = "image/gif";
  // The explicit length keeps the zero byte and the one after it; built from the bare literal, the
  // string would end after six bytes instead of eight.
  r.SetContent(std::string("GIF89a\0\x01", 8));
  const std::string head = "Status: 200 OK\r\nContent-Type: image/gif\r\nContent-Length: 8\r\nContent:\r\n\r\n";
  EXPECT_EQ(r.Frame(), head + std::string("GIF89a\0\x01", 8));
}

// Seeded random input through the decoder: either a clean result or ConvertError, never
// more; and every byte string survives encoding and decoding unchanged.
TEST(Cgi, DecoderFuzz) {
  // The fixed seed makes a failing input come up again on the next run.
  std::mt19937 rng(12345);
  static const char kAlphabet[] = "%+=&aZ09\x00\xff xG;";
  // The alphabet contains a zero byte, so its length comes from the array size, less the closing
  // terminator.
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  for (int n = 0; n < 20000; ++n) {
    std::string s(rng() % 24, ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    try {
      FieldList f(s);
      int count = f.Count();
      // Looks each field up by its decoded name, which drives splitting, decoding and lookup
      // together. An exception other than ConvertError is not caught and fails the test.
      for (int i = 0; i < count; ++i) (void)f.Value(f.At(i).first);
    } catch (const ConvertError&) {
    }
    std::string bytes(rng() % 16, ' ');
    for (char& c : bytes) c = static_cast<char>(rng() % 256);
    const std::string encoded = host::EncodeField(bytes);
    ASSERT_EQ(host::DecodeField(encoded), bytes);
    // The same bytes must also survive inside a pair, which fails if the encoder lets an ampersand
    // through.
    ASSERT_EQ(FieldList("k=" + encoded).Value("k"), bytes);
  }
}
