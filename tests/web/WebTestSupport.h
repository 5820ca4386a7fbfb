// Shared set-up of the web module tests: a clean process state, requests built in memory,
// captured stdout and stderr, and a look into GIF headers.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "calc/Activeobjs.h"
#include "calc/Classephe.h"
#include "calc/Cobjects.h"
#include "calc/Virtobjs.h"
#include "platform/Cgi.h"
#include "support/ResetState.h"
#include "support/TestSupport.h"
#include "web/CaelixModule.h"

namespace webtest {

// Puts the process globals back to a known start, feeds requests to the web module without a
// server, and catches or decodes what comes out. A test normally resets first, then makes its
// module, since the module's constructor fills globals that the reset empties. Requests come from
// a made-up CGI environment, and output is caught at descriptor level, so both C and C++ streams
// are covered.
inline void ResetWebState() {
  // The Swiss Ephemeris library lets this variable override the path set by the program, so a
  // value from the developer's shell could change results.
  unsetenv("SE_EPHE_PATH");
  testing_support::ResetCoreState();
  ResetSwissEphemerisForTests();
  closeTheVirtObjRecs();
  TQorActiveObjects::ResetGlobalTables();
  TChartObjects::AstroSwissEphemPath.clear();
  TChartObjects::UseGlobalSwissEphemObject = true;
  ModuleName.clear();
  // Only the pointer is forgotten; the module itself belongs to the test that made it.
  WebModule1 = nullptr;
}

// Redirects one file descriptor (1 or 2) into a temporary file for the scope.
class FdCapture {
 public:
  explicit FdCapture(int fd) : fd_(fd) {
    // Text still buffered from before must reach the old target, or it would turn up in the
    // capture.
    Flush();
    // A writable array is needed, because mkstemp puts the final name into it.
    char name[] = "/tmp/orvana-fd-XXXXXX";
    tmp_ = mkstemp(name);
    path_ = name;
    saved_ = dup(fd_);
    dup2(tmp_, fd_);
  }
  ~FdCapture() {
    // Does nothing if Text() has already ended the capture; the temporary file is removed either
    // way.
    Restore();
    unlink(path_.c_str());
  }
  FdCapture(const FdCapture&) = delete;
  FdCapture& operator=(const FdCapture&) = delete;

  // Everything written so far; ends the capture.
  std::string Text() {
    // Restoring first also flushes, so buffered output is in the file before it is read.
    Restore();
    std::string out;
    if (FILE* f = std::fopen(path_.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
      std::fclose(f);
    }
    return out;
  }

 private:
  static void Flush() {
    // The C++ streams go first, as they may pass their text on to the C buffers that
    // fflush(nullptr) then empties.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
  }
  void Restore() {
    // A negative saved_ marks a capture that has ended, so a second call cannot close the
    // descriptors twice.
    if (saved_ < 0) return;
    // Has to precede dup2, or the captured text still in buffers would go to the original target.
    Flush();
    dup2(saved_, fd_);
    close(saved_);
    close(tmp_);
    saved_ = -1;
  }
  int fd_;
  int tmp_ = -1;
  int saved_ = -1;
  std::string path_;
};

// A request as the server would hand it over.
inline host::CgiRequest MakeRequest(const std::string& path, const std::string& query,
                                    const std::string& body = std::string(),
                                    const std::string& method = "GET") {
  std::map<std::string, std::string> env = {{"REQUEST_METHOD", method},
                                            {"SCRIPT_NAME", "/cgi-bin/orvana.cgi"},
                                            {"HTTP_HOST", "127.0.0.1"},
                                            {"PATH_INFO", path},
                                            {"QUERY_STRING", query},
                                            {"SERVER_PROTOCOL", "HTTP/1.1"},
                                            {"CONTENT_LENGTH", std::to_string(body.size())},
                                            {"CONTENT_TYPE", "application/x-www-form-urlencoded"}};
  // The lookup function returns pointers into this map, so it shares ownership and keeps them
  // valid for as long as any copy of it lives.
  auto shared = std::make_shared<std::map<std::string, std::string>>(env);
  std::istringstream in(body);
  return host::CgiRequest::FromEnvironment(
      [shared](const char* name) -> const char* {
        auto it = shared->find(name);
        // An unknown name gives null, as getenv does.
        return it == shared->end() ? nullptr : it->second.c_str();
      },
      in);
}

struct GifInfo {
  int width = 0, height = 0;
  bool transparent = false;
  int transparentIndex = -1;
};

// Reads the screen size and the transparency of the Graphic Control Extension.
inline GifInfo ReadGif(const std::string& gif) {
  GifInfo g;
  // 13 bytes of signature and screen descriptor plus a full colour table of 256 * 3 = 768 bytes.
  // Shorter data or another signature returns the defaults, a size of 0 by 0.
  if (gif.size() < 13 + 768 || gif.compare(0, 6, "GIF89a") != 0) return g;
  // The cast matters where char is signed: 0xF9 would otherwise read as -7 and never match.
  auto u = [&](size_t i) { return static_cast<unsigned char>(gif[i]); };
  // Sizes are stored low byte first: 480 is 0xE0, 0x01, that is 224 + 256.
  g.width = u(6) | (u(7) << 8);
  g.height = u(8) | (u(9) << 8);
  const size_t ext = 13 + 768;
  // The extension is looked for only directly after the colour table. Bit 0 of its flags byte says
  // whether the index three bytes further on is in use.
  if (u(ext) == 0x21 && u(ext + 1) == 0xF9 && (u(ext + 3) & 1)) {
    g.transparent = true;
    g.transparentIndex = u(ext + 6);
  }
  return g;
}

}  // namespace webtest
