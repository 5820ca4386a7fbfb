// The CGI side of the host layer: the request from the CGI environment (RFC 3875), its
// decoded fields, the response framing and the dispatch of one request to one action.
#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host {

// A text that is not a whole number, or a malformed field escape. Reason says which rule the
// text broke, Value holds the text and Field, when it came from a query or form field, the
// field's name (as the program asked for it, or as it stands in a pair that cannot be decoded).
class ConvertError : public std::runtime_error {
 public:
  ConvertError(const std::string& what, std::string reason, std::string value)
      : std::runtime_error(what), Reason(std::move(reason)), Value(std::move(value)) {}
  std::string Reason, Value, Field;
};

// Whole-number conversion: optional sign, digits only, 32-bit range; else ConvertError.
int StrToInt(const std::string& text);

// Decodes one side of a name=value pair: '+' a blank, "%%" a percent sign, "%XY" a byte;
// any other '%' raises ConvertError.
std::string DecodeField(const std::string& text);

// Percent-encodes every byte outside RFC 3986's unreserved characters.
std::string EncodeField(const std::string& text);

// Name=value pairs of a query or a form body. Split when first read, so a malformed escape
// is raised by the first read, as the original library did; its ConvertError holds the pair's
// name and value as they stand.
class FieldList {
 public:
  FieldList() = default;
  explicit FieldList(std::string raw) : raw_(std::move(raw)) {}

  int Count() const;
  // Index of the first field with this name (ASCII case ignored), or -1.
  int IndexOfName(const std::string& name) const;
  bool Present(const std::string& name) const { return IndexOfName(name) >= 0; }
  // The first value of this name, or "" when there is none.
  std::string Value(const std::string& name) const;
  // The same as a whole number (StrToInt); a ConvertError names the field.
  int IntValue(const std::string& name) const;
  const std::pair<std::string, std::string>& At(int index) const;

 private:
  void Split() const;
  std::string raw_;
  mutable bool split_ = false;
  mutable std::vector<std::pair<std::string, std::string>> fields_;
};

struct CgiRequest {
  std::string Method, ScriptName, Host, Query, PathInfo, Protocol, ContentType;
  std::string URL;       // the script's address
  std::string From, Title;
  long long ContentLength = 0;  // as announced (saturated), or the bytes read without a length
  std::string Content;   // the body, at most kMaxBody bytes
  bool BodyTooLarge = false;
  FieldList QueryFields;
  FieldList ContentFields;  // form fields of an urlencoded body

  static constexpr long long kMaxBody = 64 * 1024;
  // A body over kMaxBody is still read and discarded up to this many bytes, so that the
  // server has delivered it before the answer comes; past it the rest is left unread.
  static constexpr long long kMaxDrain = 1024 * 1024;

  // A request header by its name ("firstname" reads HTTP_FIRSTNAME), or "".
  std::string HeaderField(const std::string& name) const;
  std::function<const char*(const char*)> Env;

  // Reads up to 'size' bytes of the body into 'buf': the number read, 0 at the end of
  // input, below 0 on an error (which ends the body too).
  using BodyReader = std::function<long long(char* buf, long long size)>;

  // Reads the meta-variables through 'getenv' and the body through 'read': CONTENT_LENGTH
  // bytes, or, without a length, to the end of input when the request says a body follows
  // (a Transfer-Encoding header, or a POST, PUT or PATCH).
  static CgiRequest FromEnvironment(const std::function<const char*(const char*)>& getenv,
                                    const BodyReader& read);
  // The same with the body from a stream.
  static CgiRequest FromEnvironment(const std::function<const char*(const char*)>& getenv,
                                    std::istream& body);
};

struct CgiResponse {
  int StatusCode = 200;
  std::string ReasonString = "OK";
  std::string ContentType = "text/html";
  std::string Content;  // body bytes (text or image)
  bool Sent = false;
  bool ContentSet = false;

  void SetContent(std::string bytes) {
    Content = std::move(bytes);
    ContentSet = true;
  }
  // Frames the response: Status, Content-Type, exact Content-Length, the Content line,
  // an empty line, the body.
  std::string Frame() const;
};

using CgiHandler = std::function<void(CgiRequest&, CgiResponse&, bool& handled)>;

struct CgiAction {
  std::string Name;
  std::string Path;  // "" answers a request without path (and "/")
  CgiHandler Handler;
};

// Dispatches one request to the first action whose path matches: answers 404 for an
// unknown path, 413 for a body over the limit, 500 when the handler produced nothing or
// an exception escaped (details to stderr, a generic page to the client).
CgiResponse Dispatch(CgiRequest& request, const std::vector<CgiAction>& actions);

// Writes the framed response to a file descriptor in one write; true on success.
bool WriteResponse(int fd, const CgiResponse& response);

// One CGI process: the request from the environment and standard input (its body read or
// discarded before anything is answered), the response from 'respond' or the 500 page when
// anything escapes, written to standard output. Returns the process's exit code.
int ServeCgi(const std::function<CgiResponse(CgiRequest&)>& respond);

}  // namespace host
