/*
 * Serves one CGI request: variables and body bytes become a CgiRequest, a matching action fills a
 * CgiResponse, and the framed bytes go to standard output. ServeCgi drives this and calls the
 * supplied respond function between reading and writing; Dispatch is the routing step such a
 * function can use. Query and form text is held raw in FieldList and decoded at the first lookup,
 * so a malformed escape surfaces as a ConvertError inside the handler that asks for a field.
 * Exceptions end as a logged diagnostic and a 500 page, so the server still receives a complete
 * response.
 */
#include "platform/Cgi.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <istream>

#include "platform/Messages.h"

namespace host {
namespace {

// Gives -1 for a character that is no hex digit, which DecodeField tests before it combines two
// digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Folds only ASCII letters, independent of locale; bytes above 127 must match exactly. Field
// names, action paths and the media type are compared this way.
bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

const char* ReasonFor(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    default: return "Error";
  }
}

// An announced length: digits only, saturated far above any limit; -1 for anything else.
long long ParseLength(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  long long value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    // Stopping here keeps the next multiplication by ten far from overflow, however many digits
    // follow. The digits left unread were already checked above.
    if (value > (1LL << 48)) return 1LL << 48;
  }
  return value;
}

// Reads up to 'limit' bytes; the first 'keepLimit' of them are appended to 'keep'. Returns
// the number read (less than 'limit' only at the end of input).
long long ReadBody(const CgiRequest::BodyReader& read, long long limit, std::string& keep, long long keepLimit) {
  char buf[16 * 1024];
  long long done = 0;
  while (done < limit) {
    // Asking for no more than the remainder keeps the reader from waiting for bytes beyond the
    // limit. With a limit of 20000 the requests are at most 16384 and then, after a full first
    // read, 3616.
    const long long want = std::min<long long>(static_cast<long long>(sizeof buf), limit - done);
    const long long got = read(buf, want);
    if (got <= 0) break;
    // Room is measured from the size of 'keep', so text already in it counts. Once it is full,
    // reading goes on and the bytes are dropped, though they still count in the result.
    const long long room = keepLimit - static_cast<long long>(keep.size());
    if (room > 0) keep.append(buf, static_cast<size_t>(std::min(room, got)));
    done += got;
  }
  return done;
}

// The program's own page for an error status.
CgiResponse ErrorPage(int status) {
  CgiResponse r;
  r.StatusCode = status;
  r.ReasonString = ReasonFor(status);
  r.ContentType = "text/html";
  r.SetContent("<html><head><title>" + std::to_string(status) + " " + r.ReasonString +
               "</title></head><body><h1>" + std::to_string(status) + " " + r.ReasonString +
               "</h1></body></html>\n");
  return r;
}

}  // namespace

// Accepts an optional sign followed by decimal digits and nothing else: empty text, a lone sign,
// spaces and values outside int all throw ConvertError.
int StrToInt(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  auto bad = [&text] { return ConvertError("'" + text + "' is not a valid integer value", "not a whole number", text); };
  if (i == text.size()) throw bad();
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') throw bad();
    value = value * 10 + (text[i] - '0');
    // One more than INT_MAX is let through because the sign is applied later: "-2147483648" is
    // valid, while "2147483648" passes here and fails the range check after the loop.
    if (value > static_cast<long long>(INT_MAX) + 1) throw bad();
  }
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) throw bad();
  return static_cast<int>(value);
}

// Decodes form text byte by byte: '+' gives a space, "%%" gives one percent sign, and "%41" gives
// 4 * 16 + 1 = 65, the letter A. A percent sign followed by anything else, or cut off by the end
// of the text, throws.
std::string DecodeField(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      if (i + 1 < text.size() && text[i + 1] == '%') {
        out += '%';
        ++i;
      } else if (i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
        out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
        i += 2;
      } else {
        throw ConvertError("Invalid URL encoded character (" + text.substr(i, 3) + ")", "malformed escape", text);
      }
    } else {
      out += c;
    }
  }
  return out;
}

// Works on bytes, so a multi-byte character becomes several escapes. A space becomes "%20" and not
// '+'; DecodeField reads both as a space.
std::string EncodeField(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char would give a negative index into the hex table
  // below.
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Runs once, on first access. The pairs are built in a local list and stored only when all have
// decoded, so after a failure split_ stays false and the next access throws again.
void FieldList::Split() const {
  if (split_) return;
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  while (start <= raw_.size() && !raw_.empty()) {
    size_t amp = raw_.find('&', start);
    std::string part = raw_.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    // Empty parts are skipped, so "a=1&&b&" gives two fields: a with the value 1, and b with an
    // empty value.
    if (!part.empty()) {
      // Splitting happens before decoding, and only at the first '=', so an escaped separator or a
      // later '=' remains part of the value.
      const size_t eq = part.find('=');
      const std::string name = part.substr(0, eq);
      const std::string value = eq == std::string::npos ? std::string() : part.substr(eq + 1);
      try {
        fields.emplace_back(DecodeField(name), DecodeField(value));
      } catch (ConvertError& e) {
        // The error carries the raw name and value, since decoding one of them is what failed.
        e.Field = name;
        e.Value = value;
        throw;
      }
    }
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  fields_ = std::move(fields);
  split_ = true;
}

int FieldList::Count() const {
  Split();
  return static_cast<int>(fields_.size());
}

// With duplicate names the first field wins; the later ones are reachable only through At.
int FieldList::IndexOfName(const std::string& name) const {
  Split();
  for (size_t i = 0; i < fields_.size(); ++i)
    if (EqualsNoCase(fields_[i].first, name)) return static_cast<int>(i);
  return -1;
}

// A missing field and an empty one both give an empty string; IndexOfName tells them apart.
std::string FieldList::Value(const std::string& name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::string() : fields_[static_cast<size_t>(i)].second;
}

// A missing or empty field throws, as StrToInt rejects empty text. The field name is added here
// because StrToInt does not know it.
int FieldList::IntValue(const std::string& name) const {
  const std::string value = Value(name);
  try {
    return StrToInt(value);
  } catch (ConvertError& e) {
    e.Field = name;
    throw;
  }
}

const std::pair<std::string, std::string>& FieldList::At(int index) const {
  Split();
  // The checked access throws std::out_of_range for a bad index; a negative one turns into a huge
  // unsigned value and is caught too.
  return fields_.at(static_cast<size_t>(index));
}

CgiRequest CgiRequest::FromEnvironment(const std::function<const char*(const char*)>& getenv,
                                       std::istream& body) {
  return FromEnvironment(getenv, [&body](char* buf, long long size) -> long long {
    if (!body) return 0;
    body.read(buf, size);
    // The count, not the stream state, reports a short last chunk. The failed state it leaves
    // makes the following call return 0.
    return body.gcount();
  });
}

CgiRequest CgiRequest::FromEnvironment(const std::function<const char*(const char*)>& getenv,
                                       const BodyReader& body) {
  auto var = [&](const char* name) {
    const char* v = getenv(name);
    return std::string(v ? v : "");
  };
  CgiRequest r;
  r.Method = var("REQUEST_METHOD");
  r.ScriptName = var("SCRIPT_NAME");
  r.URL = r.ScriptName;
  r.Host = var("HTTP_HOST");  // the Host header is the host's own source
  if (r.Host.empty()) r.Host = var("SERVER_NAME");
  r.Query = var("QUERY_STRING");
  r.PathInfo = var("PATH_INFO");
  r.Protocol = var("SERVER_PROTOCOL");
  r.ContentType = var("CONTENT_TYPE");
  r.From = var("HTTP_FROM");
  r.Title = var("HTTP_TITLE");
  r.Env = getenv;
  // The whole body is taken off the input before anything is answered: a server that is
  // still delivering it when the program ends answers with an error of its own.
  const std::string length = var("CONTENT_LENGTH");
  if (!length.empty()) {
    // A length that is no number announces nothing.
    r.ContentLength = std::max(ParseLength(length), 0LL);
    // An oversized body is read and discarded, up to kMaxDrain bytes. Content stays empty while
    // ContentLength keeps the announced size, and Dispatch answers 413 from the flag.
    if (r.ContentLength > kMaxBody) {
      r.BodyTooLarge = true;
      std::string none;
      ReadBody(body, std::min(r.ContentLength, kMaxDrain), none, 0);
    } else {
      // If the input ends early, Content is shorter than ContentLength.
      ReadBody(body, r.ContentLength, r.Content, kMaxBody);
    }
  } else {
    const bool followsBody = !var("HTTP_TRANSFER_ENCODING").empty() || r.Method == "POST" ||
                             r.Method == "PUT" || r.Method == "PATCH";
    if (followsBody) {
      // Without an announced length the input is read to its end or to kMaxDrain, and
      // ContentLength becomes the number of bytes read.
      r.ContentLength = ReadBody(body, kMaxDrain, r.Content, kMaxBody + 1);
      if (r.ContentLength > kMaxBody) {
        r.BodyTooLarge = true;
        r.Content.clear();
      }
    }
  }
  r.QueryFields = FieldList(r.Query);
  // Parameters after ';' are cut off, so a form type with a charset still matches. A missing type
  // is treated as a form; for other types the body is available only as Content.
  std::string type = r.ContentType.substr(0, r.ContentType.find(';'));
  if (type.empty() || EqualsNoCase(type, "application/x-www-form-urlencoded"))
    r.ContentFields = FieldList(r.Content);
  return r;
}

// Maps the header name to its CGI variable: "Accept-Language" is looked up as
// HTTP_ACCEPT_LANGUAGE. An absent header and an empty one look the same.
std::string CgiRequest::HeaderField(const std::string& name) const {
  if (!Env) return std::string();
  std::string var = "HTTP_";
  for (unsigned char c : name) {
    if (c == '-') c = '_';
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    var += static_cast<char>(c);
  }
  const char* v = Env(var.c_str());
  return v ? v : "";
}

std::string CgiResponse::Frame() const {
  std::string out = "Status: " + std::to_string(StatusCode) + " " + ReasonString + "\r\n";
  out += "Content-Type: " + ContentType + "\r\n";
  // Counts bytes of the body, not characters, and must match exactly what is appended after the
  // empty line.
  out += "Content-Length: " + std::to_string(Content.size()) + "\r\n";
  out += "Content:\r\n\r\n";
  out += Content;
  return out;
}

// An empty path and "/" are the same action. The first entry that matches and has a handler
// decides the answer; a matching entry without one is passed over.
CgiResponse Dispatch(CgiRequest& request, const std::vector<CgiAction>& actions) {
  if (request.BodyTooLarge) return ErrorPage(413);
  std::string path = request.PathInfo == "/" ? std::string() : request.PathInfo;
  for (const auto& action : actions) {
    if (!EqualsNoCase(action.Path, path)) continue;
    if (!action.Handler) continue;
    CgiResponse response;
    bool handled = true;
    try {
      action.Handler(request, response, handled);
    } catch (const std::exception& e) {
      Diagnostic(std::string("request failed: ") + e.what());
      // Whatever the handler had put into its response is dropped in favour of the error page.
      return ErrorPage(500);
    } catch (...) {
      Diagnostic("request failed: unknown exception");
      return ErrorPage(500);
    }
    // A handler that returns normally must have set content, otherwise the client gets a 500.
    if (!response.ContentSet) {
      Diagnostic("request produced no response: " + path);
      return ErrorPage(500);
    }
    return response;
  }
  return ErrorPage(404);
}

bool WriteResponse(int fd, const CgiResponse& response) {
  const std::string bytes = response.Frame();
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, for instance on a pipe, so the loop continues from
    // where it stopped. An interrupted call is repeated.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

int ServeCgi(const std::function<CgiResponse(CgiRequest&)>& respond) {
  CgiResponse response;
  try {
    // The body straight from the input: the program needs no standard streams.
    auto readInput = [](char* buf, long long size) -> long long {
      for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buf, static_cast<size_t>(size));
        // Zero is the end of input and a negative result a read error; ReadBody stops on either.
        if (n >= 0 || errno != EINTR) return n;
      }
    };
    CgiRequest request = CgiRequest::FromEnvironment([](const char* name) { return std::getenv(name); }, readInput);
    response = respond(request);
  } catch (const std::exception& e) {
    Diagnostic(std::string("request failed: ") + e.what());
    response = ErrorPage(500);
  } catch (...) {
    Diagnostic("request failed: unknown exception");
    response = ErrorPage(500);
  }
  WriteResponse(STDOUT_FILENO, response);
  // The exit value is 0 even when an error page was sent: the outcome travels in the Status line.
  return 0;
}

}  // namespace host
