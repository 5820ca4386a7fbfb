/*
 * Implements the temporary folder, the scope guards over the host layer's globals, and the shell
 * and environment lookups that tests rely on. Each guard installs its override when built and
 * clears it when destroyed, without bringing back an earlier one, so two guards of one kind should
 * not overlap. ProgramInstalled goes through RunCommand, where a command that cannot start and one
 * that prints nothing both give an empty text.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Paths.h"

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "orvana-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = std::string(buf.data()) + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports a failed removal without throwing, which in a destructor would end
  // the program.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  // Lets the name contain subfolders, such as "a/b.txt".
  std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::TakesUnnamedFiles() const {
  const int fd = ::open(path_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string probe = file(".unnamed-probe");
  // The open file has no name, so it is linked through its /proc entry; AT_SYMLINK_FOLLOW makes
  // the link lead to the file and not to that entry.
  const bool linked =
      ::linkat(AT_FDCWD, ("/proc/thread-self/fd/" + std::to_string(fd)).c_str(), AT_FDCWD, probe.c_str(),
               AT_SYMLINK_FOLLOW) == 0;
  ::close(fd);
  ::unlink(probe.c_str());
  return linked;
}

ExeDirScope::ExeDirScope(const std::string& dir) { host::SetExeDirOverride(dir); }
ExeDirScope::~ExeDirScope() { host::SetExeDirOverride(""); }

MessageCapture::MessageCapture()
    : messages_(std::make_shared<std::vector<std::pair<std::string, std::string>>>()) {
  // The sink holds its own reference to the list, so it does not depend on this object's address.
  auto store = messages_;
  host::SetMessageSink([store](const std::string& caption, const std::string& text) {
    store->emplace_back(caption, text);
  });
}

MessageCapture::~MessageCapture() { host::SetMessageSink(nullptr); }

ClockScope::ClockScope(const host::LocalNow& now) : clock_(std::make_shared<host::FixedClock>(now)) {
  host::SetClock(clock_);
}

ClockScope::~ClockScope() { host::SetClock(nullptr); }

host::LocalNow MakeNow(int year, int month, int day, int hour, int minute, int second,
                       int zoneHoursEast, bool summer, const std::string& zoneName) {
  host::LocalNow n;
  n.year = year;
  n.month = month;
  n.day = day;
  n.hour = hour;
  n.minute = minute;
  n.second = second;
  // One hour east gives -60 minutes and -3600 seconds, as both fields count westward.
  n.biasMinutesWest = -zoneHoursEast * 60;
  n.secondsWest = -zoneHoursEast * 3600L;
  n.zoneName = zoneName;
  n.summerTimeNow = summer;
  n.zoneHasSummerRules = true;
  return n;
}

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

bool ProgramInstalled(const std::string& name) {
  // A quote in the name would end the quoting in the command below.
  if (name.empty() || name.find('\'') != std::string::npos) return false;
  return !RunCommand("command -v '" + name + "'").empty();
}

bool ToolsRequired() {
  const char* env = std::getenv("ORVANA_REQUIRE_TOOLS");
  return env && *env && std::string(env) != "0";
}

std::string BinaryDir() {
  const char* env = std::getenv("ORVANA_BINARY_DIR");
  std::string dir = env && *env ? env : ORVANA_BINARY_DIR;
  if (dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace testing_support
