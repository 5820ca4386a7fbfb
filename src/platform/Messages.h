// Message boxes of the original host become lines to a process-wide, non-blocking sink.
// Nothing here ever writes to stdout: stdout carries the HTTP response.
#pragma once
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

}  // namespace host
