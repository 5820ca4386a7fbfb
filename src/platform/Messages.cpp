/*
 * Hands messages to the installed sink or, without one, to stderr as a line, and escapes outside
 * text for logs. The mutex guards the sink variable alone, not the calls made through it.
 */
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

std::string LogText(const std::string& text, std::size_t limit) {
  static const char* const hex = "0123456789abcdef";
  std::string out;
  const std::size_t shown = text.size() > limit ? limit : text.size();
  for (std::size_t i = 0; i < shown; ++i) {
    // Unsigned, so that the shift below gives an index from 0 to 15 for high bytes too; a line
    // feed becomes \x0a.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c <= 0x7E && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

void ShowMessage(const std::string& caption, const std::string& text) {
  // Called from a copy after the lock is released, so a sink may itself call SetMessageSink
  // without deadlock.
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
