// Message boxes of the original host become lines to a process-wide, non-blocking sink.
// Nothing here ever writes to stdout: stdout carries the HTTP response.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace host {

using MessageSink = std::function<void(const std::string& caption, const std::string& text)>;

// Shows a message: by default one line "caption: text" on stderr. Never blocks.
void ShowMessage(const std::string& caption, const std::string& text);

// Installs a sink (tests capture messages); null restores the stderr sink.
void SetMessageSink(MessageSink sink);

// Writes one diagnostic line to stderr (a line end is added when the text has none).
void Diagnostic(const std::string& text);

// Outside text (a request's field, say) made fit for a log line: the bytes 0x20 to 0x7E as they
// are, except the double quote and the backslash, every other byte as \xNN; at most `limit`
// bytes of the text, then "..." and its length.
std::string LogText(const std::string& text, std::size_t limit = 64);

}  // namespace host
