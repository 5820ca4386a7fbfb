// A CGI program for the end-to-end tests: the program's own request and response handling,
// with routes that fail, so that its 500 page can be seen through each web server.
#include <stdexcept>
#include <vector>

#include "platform/Cgi.h"

int main() {
  return host::ServeCgi([](host::CgiRequest& request) {
    if (request.PathInfo == "/escape") throw std::runtime_error("the request escapes its handler");
    const std::vector<host::CgiAction> actions = {
        {"Throws", "/throws",
         [](host::CgiRequest&, host::CgiResponse&, bool&) { throw std::runtime_error("a failing action"); }},
        {"Silent", "/silent", [](host::CgiRequest&, host::CgiResponse&, bool&) {}},
    };
    return host::Dispatch(request, actions);
  });
}
