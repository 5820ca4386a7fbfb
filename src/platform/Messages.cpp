#include "platform/Messages.h"

#include <cstdio>
#include <mutex>

namespace host {
namespace {

std::mutex g_mutex;
MessageSink g_sink;

}  // namespace

void Diagnostic(const std::string& text) {
  std::string line = text;
  if (line.empty() || line.back() != '\n') line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void ShowMessage(const std::string& caption, const std::string& text) {
  MessageSink sink;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    sink = g_sink;
  }
  if (sink) {
    sink(caption, text);
    return;
  }
  Diagnostic(caption.empty() ? text : caption + ": " + text);
}

void SetMessageSink(MessageSink sink) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sink = std::move(sink);
}

}  // namespace host
