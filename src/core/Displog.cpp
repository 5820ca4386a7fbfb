/*
 * Sends lines of text to an in-memory display, a log file or both. The free functions pass their
 * text through uLog to AddLine, which stamps a separate copy for each target; WriteToLog then
 * opens the file if needed, writes, and closes it again unless it is to be kept open. The count of
 * writes decides whether an open may still empty the file. Append and keep-open modes must be
 * chosen before line logging is switched on, and InitDisplay must precede SetDisplayLine(true).
 * The class throws on refused settings and failed opens, while the free logging functions swallow
 * those exceptions.
 */
#include "core/Displog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/HostClock.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

TDispLog* uLog = nullptr;

namespace {

// The host's date and time separators.
constexpr char kDateSeparator = '/';
constexpr char kTimeSeparator = ':';

// errno of the last failed file call of the log.
int g_lastError = 0;

// The precision pads with a zero: 7 becomes "07", while 123 stays "123".
std::string Fmt2(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2.2d", v);
  return buf;
}

}  // namespace

TDispLog::TDispLog() = default;

TDispLog::~TDispLog() {
  if (file_ != -1) {
    ::close(file_);
    file_ = -1;
  }
  delete display_;
  display_ = nullptr;
}

void TDispLog::SetLogFilename(const std::string& name) {
  logFilename_ = name;
  // A file held open must be swapped at once, or lines would keep going to the old one. Otherwise
  // the next write opens the new name. The write count is not reset, so after the first write a
  // newly named file is extended, not emptied.
  if (logLine_ && keepLogOpen_) {
    CloseLogFile();
    OpenLogFile();
  }
}

void TDispLog::SetLogLine(bool value) {
  // Without this return, switching on twice would close and reopen a held file, and could empty it
  // if nothing had been written yet.
  if (value == logLine_) return;
  logLine_ = value;
  if (keepLogOpen_) {
    if (value)
      OpenLogFile();
    else
      CloseLogFile();
  }
}

void TDispLog::SetDisplayLine(bool value) {
  if (value && display_ == nullptr)
    throw std::runtime_error("Must call InitDisplay() before setting DisplayLine = true!");
  displayLine_ = value;
}

void TDispLog::SetAppendToLog(bool value) {
  // The flag matters only for opens before the first write, so a later change could not take
  // effect. The call is refused then even if the value is the same.
  if (logLine_ || written_ > 0)
    throw std::runtime_error("AppendToLog must be set before writing to log file!");
  appendToLog_ = value;
}

void TDispLog::SetDisplayDTPos(unsigned pos) {
  if (pos > kMaxDTPos)
    throw std::runtime_error("Maximum DisplayDTPos is " + std::to_string(kMaxDTPos) + "!");
  displayDTPos_ = pos;
}

void TDispLog::SetLogDTPos(unsigned pos) {
  if (pos > kMaxDTPos)
    throw std::runtime_error("Maximum LogDTPos is " + std::to_string(kMaxDTPos) + "!");
  logDTPos_ = pos;
}

void TDispLog::SetKeepLogOpen(bool value) {
  // SetLogLine opens or closes the held file according to this flag, so it may change only while
  // line logging is off.
  if (logLine_) throw std::runtime_error("LogLine must be false before setting KeepLogOpen!");
  keepLogOpen_ = value;
}

void TDispLog::SetDispHorSBar(bool value) {
  dispHorSBar_ = value;
  SetScrollBars();
}

void TDispLog::SetDispVerSBar(bool value) {
  dispVerSBar_ = value;
  SetScrollBars();
}

void TDispLog::InitDisplay(host::TComponent* form, int top, int left, int height, int width) {
  delete display_;
  display_ = new TDispLogDisplay;
  display_->Form = form;
  display_->Top = top;
  display_->Left = left;
  display_->Height = height;
  display_->Width = width;
  // The scroll bar flags live in the log and may have been set before a display existed, so they
  // are copied to the new one here.
  SetScrollBars();
}

void TDispLog::RemoveDisplay() {
  // displayLine_ keeps its value, which is why AddLine tests the pointer as well as the flag.
  delete display_;
  display_ = nullptr;
}

void TDispLog::ClearDisplay() {
  if (display_) display_->Lines.clear();
}

void TDispLog::SetScrollBars() {
  if (!display_) return;
  display_->HorScrollBar = dispHorSBar_;
  display_->VerScrollBar = dispVerSBar_;
}

void TDispLog::AddLine(const std::string& text) {
  if (displayLine_ && display_) {
    std::string line = text;
    if (DisplayTime || DisplayDate)
      AddDateTime(&line, DisplayDate, DisplayTime, DisplayMSecs, displayDTPos_);
    if (display_->Lines.size() > MaxDispLines) display_->Lines.pop_front();
    display_->Lines.push_back(line);
  }
  if (logLine_) {
    // Starts again from the original text, so the display's stamp never reaches the file.
    std::string line = text;
    if (LogTime || LogDate) AddDateTime(&line, LogDate, LogTime, LogMSecs, logDTPos_);
    WriteToLog(line + "\n");
  }
}

void TDispLog::WriteToLog(const std::string& text) {
  if (!keepLogOpen_ || file_ == -1) OpenLogFile();
  // Counted after the open, which throws on failure, so a failed open does not use up the chance
  // to empty the file.
  ++written_;
  size_t done = 0;
  // write may take only part of the text. If 6 of 10 bytes are taken, the next pass sends 4 from
  // offset 6; an interrupted call is simply repeated.
  while (done < text.size()) {
    const ssize_t n = ::write(file_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      g_lastError = errno;
      break;  // a failed write is not reported
    }
    done += static_cast<size_t>(n);
  }
  if (!keepLogOpen_) CloseLogFile();
}

void TDispLog::OpenLogFile() {
  if (file_ != -1) CloseLogFile();
  const std::string path = host::NormalizeSlashes(logFilename_);
  int fd;
  // After the first line the file is only ever appended to; it is created again when it
  // went missing (another name, or removed meanwhile) rather than losing every later line.
  if (written_ > 0 || appendToLog_)
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  else
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The file is not opened in append mode, so this seek is what keeps new lines from overwriting
  // the start. A target that cannot seek, such as a pipe, counts as a failed open. The error is
  // saved before close, which could change errno.
  if (fd >= 0 && ::lseek(fd, 0, SEEK_END) < 0) {
    g_lastError = errno;
    ::close(fd);
    fd = -1;
  } else if (fd < 0) {
    g_lastError = errno;
  }
  if (fd < 0) throw std::runtime_error("File I/O error:" + GetSystemErrorMessage());
  file_ = fd;
}

void TDispLog::CloseLogFile() {
  if (file_ != -1) {
    ::close(file_);
    file_ = -1;
  }
}

// Describes the last failure recorded by any TDispLog object, since g_lastError is shared and a
// later success does not clear it.
std::string TDispLog::GetSystemErrorMessage() {
  char buf[256];
  // GNU strerror_r answers a pointer that may or may not be buf.
  const char* msg = strerror_r(g_lastError, buf, sizeof buf);
  return msg ? msg : "";
}

void TDispLog::AddDateTime(std::string* line, bool date, bool time, bool msecs, unsigned pos) {
  if (!date && !time) return;
  // Read once, so date and time come from the same moment even around midnight.
  const host::LocalNow now = host::TheClock().Now();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d%c%02d%c%04d", now.month, kDateSeparator, now.day,
                kDateSeparator, now.year);
  const std::string dateText = buf;
  std::string timeText = Fmt2(now.hour) + kTimeSeparator + Fmt2(now.minute) + kTimeSeparator +
                         Fmt2(now.second);
  // The host clock has whole seconds.
  if (msecs) timeText += ".000";

  // Position 0 puts the stamp in front: "boot" becomes "07:04:02 ~ boot". Position 10 pads "boot"
  // to 9 characters and then adds the separator and the time.
  if (pos > 0) {
    PadString(line, static_cast<int>(pos));
    *line += SepString;
    if (date) *line += dateText;
    if (time) {
      if (date) *line += SepString;
      *line += timeText;
    }
  } else {
    std::string front;
    if (date) front += dateText + SepString;
    if (time) front += timeText + SepString;
    *line = front + *line;
  }
}

void TDispLog::PadString(std::string* line, int pos) {
  // Text already longer than pos - 1 is left whole and the stamp simply follows it. The size is
  // cast to int so that a pos of 0 compares as -1 instead of a huge unsigned value.
  if (pos - 1 > static_cast<int>(line->size()))
    line->append(static_cast<size_t>(pos - 1) - line->size(), ' ');
}

// ---- Free log functions ----------------------------------------------------------------------

void utl_AddLogLine(const std::string& text, bool showMessage) {
  // With no log there is no message box either, even when showMessage is true.
  if (uLog == nullptr) return;
  try {
    if (!showMessage) {
      uLog->AddLine(text);
    } else {
      uLog->AddLine(text + " [msg showed]");
      host::ShowMessage("Unexpected error!", text);
    }
  } catch (...) {
  }
}

void utl_AddErrLogLine(const std::string& text, bool showMessage) {
  if (uLog == nullptr) return;
  try {
    if (!showMessage) {
      uLog->AddLine("ERR: " + text);
    } else {
      uLog->AddLine("ERR: " + text + " [msg showed]");
      host::ShowMessage("Unexpected ERROR!", text);
    }
  } catch (...) {
  }
}

void utl_AddUnreadableFileLogLine(const std::string& who, const std::string& fileName, const std::string& why,
                                  bool showMessage) {
  // FirstToTell gates the line by file, reason and the "log" tag. The line then goes through
  // utl_AddErrLogLine, which adds the "ERR: " prefix.
  if (host::TCustomIniFile::FirstToTell(fileName, why, "log"))
    utl_AddErrLogLine(who + " --> cannot read '" + fileName + "': " + why + "; every key takes its default",
                      showMessage);
}

void utl_AddLogLineErrMsg(const std::string& text) {
  if (uLog == nullptr) return;
  try {
    uLog->AddLine("ERR detail: " + text);
  } catch (...) {
  }
}
