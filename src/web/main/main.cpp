// The CGI program: one request from the environment, one response on stdout.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>

#include "platform/Cgi.h"
#include "platform/Messages.h"
#include "web/CaelixModule.h"

namespace {

// A generic error page; the details went to stderr.
host::CgiResponse InternalError() {
  host::CgiResponse response;
  response.StatusCode = 500;
  response.ReasonString = "Internal Server Error";
  response.SetContent("<html><body><h1>500 Internal Server Error</h1></body></html>\n");
  return response;
}

}  // namespace

int main() {
  host::CgiResponse response;
  try {
    host::CgiRequest request =
        host::CgiRequest::FromEnvironment([](const char* name) { return std::getenv(name); }, std::cin);
    TWebModule1 module;
    WebModule1 = &module;
    response = host::Dispatch(request, module.Actions());
    WebModule1 = nullptr;
  } catch (const std::exception& e) {
    host::Diagnostic(std::string("orvana.cgi: ") + e.what());
    response = InternalError();
  } catch (...) {
    host::Diagnostic("orvana.cgi: unknown exception");
    response = InternalError();
  }
  host::WriteResponse(STDOUT_FILENO, response);
  return 0;
}
