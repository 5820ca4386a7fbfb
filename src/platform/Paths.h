// Where the program's files live: the executable's folder, overridable for tests.
#pragma once
#include <string>

namespace host {

// Folder of the running executable, ending in '/'. Resolved once from /proc/self/exe
// unless an override is set.
std::string ExeDir();

// Tests point the program folder at a temporary folder; an empty text clears the override.
void SetExeDirOverride(const std::string& dir);

// Full path of a file kept beside the executable. Stored names may use '\' as the
// separator ("Ephe\", "Forms\\Std.c"); they become '/'.
std::string ExeFile(const std::string& relative);

// Turns every '\' into '/'.
std::string NormalizeSlashes(std::string path);

// The file name of the running executable, without its folder ("orvana.cgi").
std::string ExeName();

// Creates a folder and its parents; true when it exists afterwards.
bool MakeDirs(const std::string& dir);

bool FileExists(const std::string& path);

}  // namespace host
