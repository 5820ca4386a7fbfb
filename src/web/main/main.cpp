// The CGI program: one request from the environment, one response on stdout.
#include "platform/Cgi.h"
#include "web/CaelixModule.h"

int main() {
  return host::ServeCgi([](host::CgiRequest& request) {
    TWebModule1 module;
    WebModule1 = &module;
    host::CgiResponse response = host::Dispatch(request, module.Actions());
    WebModule1 = nullptr;
    return response;
  });
}
