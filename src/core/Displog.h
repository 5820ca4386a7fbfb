// The line log: components report failures as one line each through utl_AddLogLine and its
// kin, which write through the process-wide uLog and do nothing at all while it is null.
#pragma once
#include <deque>
#include <string>

#include "platform/Components.h"

// The log's text display. There is no window here: it keeps its lines in memory, so the
// display branch of the log still works (and can be read back).
class TDispLogDisplay {
 public:
  int Top = 0, Left = 0, Height = 0, Width = 0;
  host::TComponent* Form = nullptr;  // where it would sit; not owned
  std::string FontName = "Courier New";
  bool HorScrollBar = false, VerScrollBar = false;
  std::deque<std::string> Lines;
};

class TDispLog {
 public:
  TDispLog();
  ~TDispLog();
  TDispLog(const TDispLog&) = delete;
  TDispLog& operator=(const TDispLog&) = delete;

  static constexpr unsigned kMaxDTPos = 200;

  // Fields written directly.
  unsigned MaxDispLines = 200;
  bool DisplayTime = false, DisplayMSecs = false, DisplayDate = false;
  bool LogTime = false, LogMSecs = false, LogDate = false;
  std::string SepString = " ~ ";

  // Properties written through setters (the setters raise std::runtime_error where a change
  // is refused).
  const std::string& LogFilename() const { return logFilename_; }
  void SetLogFilename(const std::string& name);
  bool LogLine() const { return logLine_; }
  void SetLogLine(bool value);
  bool DisplayLine() const { return displayLine_; }
  void SetDisplayLine(bool value);
  bool AppendToLog() const { return appendToLog_; }
  void SetAppendToLog(bool value);
  unsigned DisplayDTPos() const { return displayDTPos_; }
  void SetDisplayDTPos(unsigned pos);
  unsigned LogDTPos() const { return logDTPos_; }
  void SetLogDTPos(unsigned pos);
  bool KeepLogOpen() const { return keepLogOpen_; }
  void SetKeepLogOpen(bool value);
  bool DispHorSBar() const { return dispHorSBar_; }
  void SetDispHorSBar(bool value);
  bool DispVerSBar() const { return dispVerSBar_; }
  void SetDispVerSBar(bool value);

  void InitDisplay(host::TComponent* form, int top, int left, int height, int width);
  void RemoveDisplay();
  void ClearDisplay();
  const TDispLogDisplay* Display() const { return display_; }

  // Writes one line to the display and/or the log file, as switched on.
  void AddLine(const std::string& text);
  // Writes text to the file as it is.
  void WriteToLog(const std::string& text);
  void OpenLogFile();
  void CloseLogFile();
  static std::string GetSystemErrorMessage();
  // Adds the date ("mm/dd/yyyy") and time ("hh:nn:ss", or with ".zzz") columns.
  void AddDateTime(std::string* line, bool date, bool time, bool msecs, unsigned pos);
  static void PadString(std::string* line, int pos);
  void SetScrollBars();

  int WrittenCount() const { return written_; }
  bool IsFileOpen() const { return file_ != -1; }

 private:
  TDispLogDisplay* display_ = nullptr;
  int written_ = 0;
  int file_ = -1;
  std::string logFilename_ = "Debug.Log";
  bool logLine_ = false;
  bool displayLine_ = false;
  bool appendToLog_ = true;
  unsigned displayDTPos_ = 0;
  unsigned logDTPos_ = 0;
  bool keepLogOpen_ = false;
  bool dispHorSBar_ = false;
  bool dispVerSBar_ = false;
};

// The process-wide log; null by default (nothing is logged). Not owned by anyone here.
extern TDispLog* uLog;

// Each does nothing while uLog is null and never lets an exception out.
void utl_AddLogLine(const std::string& text, bool showMessage = false);
void utl_AddErrLogLine(const std::string& text, bool showMessage = false);
void utl_AddLogLineErrMsg(const std::string& text);
// A settings file that exists but cannot be read, whose keys took their defaults: the error
// line "<who> --> cannot read '<file>': <why>; every key takes its default", written by the
// first reader that finds the file so as it stands now (with its message box when asked);
// its later readers add none.
void utl_AddUnreadableFileLogLine(const std::string& who, const std::string& fileName, const std::string& why,
                                  bool showMessage = false);
