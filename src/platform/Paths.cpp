/*
 * Finds the program's folder and name and resolves, creates or tests paths, turning backslashes in
 * the paths it is given into slashes. ExeFile builds on ExeDir, which prefers the override set by
 * SetExeDirOverride.
 */
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <filesystem>

namespace host {
namespace {

std::mutex g_mutex;
std::string g_override;

std::string ReadExePath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string();
  return p.string();
}

}  // namespace

std::string NormalizeSlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

void SetExeDirOverride(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_override = NormalizeSlashes(dir);
  // ExeFile appends to the folder directly, so it must end in a slash.
  if (!g_override.empty() && g_override.back() != '/') g_override += '/';
}

std::string ExeDir() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_override.empty()) return g_override;
  }
  // The link is read once, on the first call without an override; an override set later still
  // wins, as it is checked first.
  static const std::string dir = [] {
    std::string exe = ReadExePath();
    auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
  }();
  return dir;
}

std::string ExeName() {
  std::string exe = ReadExePath();
  auto slash = exe.rfind('/');
  return slash == std::string::npos ? exe : exe.substr(slash + 1);
}

std::string ExeFile(const std::string& relative) {
  std::string rel = NormalizeSlashes(relative);
  while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
  return ExeDir() + rel;
}

bool MakeDirs(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(NormalizeSlashes(dir), ec);
  // Asked separately because create_directories also returns false for a folder that already
  // exists.
  return std::filesystem::is_directory(NormalizeSlashes(dir), ec);
}

// True for folders too; a link counts only if its target exists.
bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(NormalizeSlashes(path).c_str(), &st) == 0;
}

}  // namespace host
