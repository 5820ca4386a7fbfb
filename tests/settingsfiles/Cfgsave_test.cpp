// Saves of the configuration file beside other processes and on file systems that refuse
// them, a file that cannot be read, and a file reached through a symbolic link.
#include <sys/resource.h>
#include <sys/stat.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "AstroGraph/multiwheel/Multiwheel.h"
#include "EveryKey.h"
#include "calc/Aspects.h"
#include "calc/Virtobjs.h"
#include "settingsfiles/Settingsfiles.h"
#include "support/LogScope.h"
#include "support/Processes.h"

using namespace settingstest;
using host::TIniFile;
using testing_support::ChildProcess;

namespace {

namespace fs = std::filesystem;

class SaveTest : public SettingsTest {
 protected:
  // What this process sees of the configuration file: the log lines and boxes of the whole
  // start-up load sequence, of a save, of the sequence run again, and of a load after the
  // file changed (a byte more, still unreadable); the values two keys loaded, and whether the
  // save left the file as it was.
  std::string LoadAndSaveSeen() {
    testing_support::LogScope log;
    size_t lines = 0, boxes = Messages().count();
    std::string seen;
    auto said = [&](const std::string& step) {
      seen += "- " + step + "\n";
      for (; lines < log.lines().size(); ++lines) seen += "log: " + log.lines()[lines] + "\n";
      for (; boxes < Messages().count(); ++boxes)
        seen += "box: " + Messages().messages()[boxes].first + " " + Messages().messages()[boxes].second + "\n";
    };
    auto startUp = [&] {
      CS().LoadFromIniFile();
      CS().GetProgramSettings();
      CS().GetStartActiveObjects();
      CS().ReadObjectWeightsFromRegistry();
      CS().GetStartActiveAspects();
      CS().GetNatalAspectsOrbs();
      CS().GetCompareAspectsOrbs();
      CS().GetTransitAspectsOrbs();
      CS().GetDataFromIniFile();
    };
    startUp();
    said("start-up");
    seen += "MainWindowHeight=" + std::to_string(CS().MainWindowHeight) +
            " CustomInfoFontSize=" + std::to_string(CS().CustomInfoFontSize) + "\n";
    const std::string before = ReadCfg();
    CS().WriteProgramSettings();
    said("save");
    seen += ReadCfg() == before ? "file kept\n" : "file saved\n";
    startUp();
    said("start-up again");
    {
      std::ofstream(CfgPath(), std::ios::binary | std::ios::app) << "\n";
    }
    CS().LoadFromIniFile();
    said("load after a change");
    return seen;
  }
};

// A settings save beside an aspect save, each in its own process, many rounds: before each
// of its saves a saver finds its previous save still in the file, and both last saves are
// there at the end.
TEST_F(SaveTest, ASettingsSaveBesideAnAspectSaveKeepsBoth) {
  WriteCfg(FileOf(EveryKey()));
  constexpr int kRounds = 40;
  const auto round = [](int r) { return "round " + std::to_string(r); };
  const auto orb = [](int r) { return 1 + r / 100.0; };
  ChildProcess settings([&](ChildProcess&) {
    int lost = 0;
    for (int r = 0; r < kRounds; ++r) {
      if (r > 0) lost += Cfg().ReadString("User", "UserString3", "") != round(r - 1);
      CS().UserString3 = round(r);
      CS().WriteProgramSettings();
    }
    return Messages().count() > 0 ? 100 : lost;
  });
  ChildProcess aspects([&](ChildProcess&) {
    int lost = 0;
    for (int r = 0; r < kRounds; ++r) {
      if (r > 0) {
        lost += Cfg().ReadString("NatalAspectOrbs", "Orb_0_deg", "") != host::FloatToStr(orb(r - 1));
        lost += Cfg().ReadInteger("ActiveAspects", "45degrees", -1) != (r - 1) % 2;
      }
      TChartAspects::singleorb[1] = orb(r);
      TChartAspects::global_active_aspect[8] = r % 2 != 0;
      CS().SaveGlobalAspects();
      CS().SaveGlobalNatalAspectsOrbsE();
    }
    return Messages().count() > 0 ? 100 : lost;
  });
  EXPECT_EQ(settings.Wait(), 0) << "settings saves lost (100: a save failed)";
  EXPECT_EQ(aspects.Wait(), 0) << "aspect saves lost (100: a save failed)";
  EXPECT_EQ(Cfg().ReadString("User", "UserString3", ""), round(kRounds - 1));
  EXPECT_EQ(Cfg().ReadString("NatalAspectOrbs", "Orb_0_deg", ""), host::FloatToStr(orb(kRounds - 1)));
  EXPECT_EQ(Cfg().ReadInteger("ActiveAspects", "45degrees", -1), 1);
}

// Program starts racing a sequence of saves of the timer interval, each start a process of its
// own loading again and again until the saves are done. The saver writes its values with a
// leading zero, which a start that reads one stores back in its plain form, so the starts do
// save; with the saver's renames slowed, starts that read the older file wait for the lock
// while the saver holds it. Each start looks, under the lock, at every replacement it makes:
// none sets back a value that the file holds by then (the values only grow), and the file
// ends with the last save.
TEST_F(SaveTest, StartsRacingSavesUndoNone) {
  struct Case {
    const char* what;
    int starts, saves, renameDelayMs;
  };
  const Case cases[] = {{"starts beside saves", 3, 120, 0}, {"starts beside saves with slow renames", 2, 12, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteCfg("[Startup]\nMainWindowHeight=701\n[Clock settings]\nTimerInterval=0\n");
    const std::string stop = dir_.file("stop");
    fs::remove(stop);
    std::vector<std::unique_ptr<ChildProcess>> starts;
    for (int s = 0; s < c.starts; ++s)
      starts.push_back(std::make_unique<ChildProcess>([&](ChildProcess& self) {
        long loads = 0, saves = 0, reverted = 0;
        TIniFile::SetBeforeReplaceHook([&](const std::string& temp) {
          ++saves;
          const auto interval = [](const std::string& file) {
            return host::TMemIniFile(file).ReadInteger("Clock settings", "TimerInterval", -1);
          };
          reverted += interval(temp) < interval(CfgPath());
        });
        // The last load begins after the saves ended: it stores back the last value.
        for (bool last = false; !last; ++loads) {
          last = fs::exists(stop);
          CS().LoadFromIniFile();
          if (CS().MainWindowHeight != 701) return 1;
        }
        self.Send(std::to_string(loads) + " " + std::to_string(saves) + " " + std::to_string(reverted));
        return 0;
      }));
    ChildProcess saver([&](ChildProcess&) {
      if (c.renameDelayMs > 0)
        TIniFile::SetBeforeReplaceHook(
            [&](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(c.renameDelayMs)); });
      for (int i = 1; i <= c.saves; ++i) Cfg().WriteString("Clock settings", "TimerInterval", "0" + std::to_string(i));
      return 0;
    });
    ASSERT_EQ(saver.Wait(), 0) << "a save failed";
    std::ofstream{stop};
    long loads = 0, startSaves = 0, reverted = 0;
    for (auto& start : starts) {
      ASSERT_EQ(start->Wait(), 0);
      long l = 0, s = 0, r = 0;
      std::sscanf(start->Received().c_str(), "%ld %ld %ld", &l, &s, &r);
      loads += l;
      startSaves += s;
      reverted += r;
    }
    EXPECT_EQ(reverted, 0) << "saves undone, of " << c.saves << ", by " << startSaves << " saves of " << loads
                           << " starts";
    EXPECT_EQ(Cfg().ReadInteger("Clock settings", "TimerInterval", -1), c.saves);
    EXPECT_GT(startSaves, 0) << "no start stored anything back";
  }
}

// A start that finds every key it stores back as it would store it writes nothing and takes
// no lock: the file keeps its identity and no lock file appears. A key it must store back is
// written alone, every other byte kept.
TEST_F(SaveTest, AStartThatWouldChangeNothingWritesNothing) {
  const std::string complete =
      "[Startup]\r\nMainWindowHeight=701\r\n[Clock settings]\r\nTimerInterval = 20\r\n[Birthday mode]\r\n"
      "ShowBirthdayOnlyIfPersonBirthChart=0\r\n[CofirmationOnClose]\r\nCloseApplication=1\r\n"
      "CloseTransitList=0\r\nDBSearchDialog=1\r\nWndTranSrchAdv=1\r\n";
  WriteCfg(complete);
  struct stat before {};
  ::stat(CfgPath().c_str(), &before);
  CS().LoadFromIniFile();
  CS().LoadFromIniFile();
  struct stat after {};
  ::stat(CfgPath().c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadCfg(), complete);
  EXPECT_FALSE(fs::exists(dir_.file(".Orvana.cfg.lock")));
  EXPECT_EQ(CS().TimerInterval, 20.0);

  std::string stale = complete;
  stale.replace(stale.find("TimerInterval = 20"), 18, "TimerInterval=020");
  stale.erase(stale.find("WndTranSrchAdv=1\r\n"));
  WriteCfg(stale);
  CS().LoadFromIniFile();
  std::string expected = complete;
  expected.replace(expected.find("TimerInterval = 20"), 18, "TimerInterval=20");
  EXPECT_EQ(ReadCfg(), expected);
  EXPECT_EQ(Messages().count(), 0u);
}

// A file that begins with a UTF-8 byte-order mark loads its first section, and a save keeps
// the mark and that section, once.
TEST_F(SaveTest, AByteOrderMarkHidesNoSectionAndIsKept) {
  const std::string mark = "\xEF\xBB\xBF";
  WriteCfg(mark + "[Startup]\nMainWindowHeight=777\n");
  CS().LoadFromIniFile();
  EXPECT_EQ(CS().MainWindowHeight, 777);
  CS().MainWindowWidth = 999;
  CS().WriteProgramSettings();
  const std::string saved = ReadCfg();
  EXPECT_TRUE(saved.starts_with(mark + "[Startup]\nMainWindowHeight=777\n")) << saved.substr(0, 60);
  EXPECT_EQ(saved.find(mark, 1), std::string::npos);
  EXPECT_EQ(saved.find("[Startup]", mark.size() + 1), std::string::npos);
  EXPECT_EQ(Cfg().ReadInteger("Startup", "MainWindowWidth", 0), 999);
  EXPECT_EQ(Messages().count(), 0u);
}

// Writers of many keys save each file they write in one step, however many keys they write:
// one replacement per file. A writer killed just before its last replacement leaves that file
// as it was, whole, and the files it replaced before it whole and new.
TEST_F(SaveTest, WritersOfManyKeysReplaceEachFileOnce) {
  struct Case {
    const char* what;
    std::function<void(TChartSettings&)> write;
    std::vector<std::string> files;  // in the order the writer saves them
  };
  const Case cases[] = {
      {"the colour palette", [](TChartSettings&) { theWhiteBcg()->SaveToFile(false, true, "Mine"); },
       {"Forms/Mine.c", "Forms/Mine.cw"}},
      {"the glyph characters", [](TChartSettings& cs) { cs.SaveGlyphSymbols(); }, {"OrvanumOriginal.cff"}},
      {"the bodies' switches",
       [](TChartSettings&) { theVirtObjRecs()->SaveDefsActiveState(host::ExeFile("VirtObjs.odf")); },
       {"VirtObjs.odf"}},
      {"a wheel design",
       [](TChartSettings&) {
         TMultiWheel w(nullptr);
         w.SetNumberOfWheels(2);
         w.SaveActualDesign("Mine");
       },
       {"Forms/Mine.w2"}},
      {"the settings", [](TChartSettings& cs) { cs.WriteProgramSettings(); }, {"Orvana.cfg"}},
      {"the objects' weights", [](TChartSettings& cs) { cs.SaveObjectWeightsToRegistry(); }, {"Orvana.cfg"}},
  };
  fs::create_directories(dir_.file("Forms"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAll();
    dir_.write("VirtObjs.odf", "[Virtual body No 1]\nName=A\nObjectType=3\nIndex=15\nActive=0\n"
                               "[Virtual body No 2]\nName=B\nObjectType=3\nIndex=16\nActive=0\n");
    theVirtObjRecs()->LoadDefs(24, dir_.file("VirtObjs.odf"));
    theVirtObjRecs()->Rec(0)->ActiveState = true;
    // The older files: the body definitions the writer reads, or a section of their own.
    std::vector<std::string> older;
    for (const std::string& f : c.files) {
      if (!fs::exists(dir_.file(f))) dir_.write(f, "; older\n[Older]\nk=1\n");
      older.push_back(dir_.read(f));
    }
    // Replacements by file, the file named from its temporary's name.
    std::map<std::string, int> replaced, once;
    TIniFile::SetBeforeReplaceHook([&](const std::string& temp) {
      const std::string folder = fs::relative(fs::path(temp).parent_path(), dir_.path()).string();
      const std::string name = fs::path(temp).filename().string();
      ++replaced[(folder == "." ? "" : folder + "/") + name.substr(1, name.rfind(".tmp") - 1)];
    });
    c.write(CS());
    TIniFile::SetBeforeReplaceHook(nullptr);
    for (const std::string& f : c.files) once[f] = 1;
    EXPECT_EQ(replaced, once);
    EXPECT_EQ(Messages().count(), 0u);

    // Killed before the last replacement.
    std::vector<std::string> saved;
    for (size_t f = 0; f < c.files.size(); ++f) {
      saved.push_back(dir_.read(c.files[f]));
      EXPECT_NE(saved[f], older[f]) << c.files[f];
      dir_.write(c.files[f], older[f]);
    }
    ChildProcess writer([&](ChildProcess& self) {
      size_t replacements = 0;
      TIniFile::SetBeforeReplaceHook([&](const std::string&) {
        if (++replacements < c.files.size()) return;
        self.Signal();
        for (;;) ::pause();
      });
      c.write(CS());
      return 0;
    });
    ASSERT_TRUE(writer.AwaitSignal());
    writer.Kill();
    for (size_t f = 0; f + 1 < c.files.size(); ++f) EXPECT_EQ(dir_.read(c.files[f]), saved[f]) << c.files[f];
    EXPECT_EQ(dir_.read(c.files.back()), older.back());
  }
}

// A file that exists but cannot be read loads the defaults and is said once, not by each
// loader: one log line (of the first loader) and one box (of the first loader that shows one)
// naming the file and the reason, and again only once the file has changed; a save refuses to
// overwrite it and says why. A missing file stays silent and is created by the save.
TEST_F(SaveTest, AnUnreadableFileIsSaidAndNeverOverwritten) {
  fs::permissions(dir_.path(), fs::perms::all);  // the unprivileged process below may lock here
  std::string big = "[Startup]\nMainWindowHeight=701\n[ProgramSettings]\nCustomInfoFontSize=3\n";
  big += "[Filler]\nx=" + std::string(host::TCustomIniFile::kMaxFileSize, 'x') + "\n";
  struct Case {
    const char* what;
    std::string file;  // empty: none
    std::string reason;
    bool unprivileged;
  };
  const Case cases[] = {
      {"missing", "", "", false},
      {"larger than the limit", big, "it is larger than 16 MiB", false},
      {"not readable", "[Startup]\nMainWindowHeight=701\n", std::strerror(EACCES), true},
  };
  for (const Case& c : cases) {
    ResetAll();
    fs::remove(CfgPath());
    if (!c.file.empty()) WriteCfg(c.file);
    if (c.unprivileged) ::chmod(CfgPath().c_str(), 0222);  // writable by all, readable by none
    std::string seen;
    if (c.unprivileged) {
      ChildProcess child([&](ChildProcess& self) {
        if (!testing_support::DropRootPrivileges()) return 1;
        self.Send(LoadAndSaveSeen());
        return 0;
      });
      const int status = child.Wait();
      if (status == 1) GTEST_SKIP() << "root cannot become another user here: the unreadable file is not tried";
      ASSERT_EQ(status, 0);
      seen = child.Received();
    } else {
      seen = LoadAndSaveSeen();
    }
    if (c.reason.empty()) {
      EXPECT_EQ(seen,
                "- start-up\nMainWindowHeight=620 CustomInfoFontSize=1\n- save\nfile saved\n- start-up again\n"
                "- load after a change\n")
          << c.what;
      continue;
    }
    const std::string cannot = "cannot read '" + CfgPath() + "': " + c.reason;
    EXPECT_EQ(seen,
              "- start-up\n"
              "log: ERR: TChartSettings::LoadFromIniFile() --> " + cannot + "; every key takes its default\n"
              "box: Error: TChartSettings::GetProgramSettings() - unexpected error! \n" + cannot + "\n"
              "MainWindowHeight=620 CustomInfoFontSize=1\n"
              "- save\n"
              "box: Error: TChartSettings::WriteProgramSettings() - unexpected error!\n" + cannot +
                  "; it is not replaced\n"
              "file kept\n"
              "- start-up again\n"
              "- load after a change\n"
              "log: ERR: TChartSettings::LoadFromIniFile() --> " + cannot + "; every key takes its default\n")
        << c.what;
  }
}

// A save on a file system that is full, or read-only, fails with the reason the system gave
// in its box, and leaves the file as it was. Each condition is built in a child process with
// a small tmpfs of its own; where the process may not mount one, the nearest condition a
// process can build stands in: a file size limit (the system says "File too large") and a
// folder without write permission ("Permission denied").
TEST_F(SaveTest, ASaveOnAFullOrReadOnlyFileSystemSaysWhy) {
  fs::create_directory(dir_.file("fs"));
  fs::permissions(dir_.path(), fs::perms::all);  // reached by the unprivileged stand-in
  const std::string folder = dir_.file("fs");
  const std::string cfg = FileOf(EveryKey());
  for (const bool full : {true, false}) {
    ChildProcess child([&](ChildProcess& self) {
      const bool mounted = testing_support::MountPrivateTmpfs(folder, 64 << 10);
      testing_support::ExeDirScope exe(folder + "/");
      {
        std::ofstream(folder + "/Orvana.cfg", std::ios::binary) << cfg;
      }
      std::string expected;
      if (full && mounted) {
        std::ofstream filler(folder + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
        expected = std::strerror(ENOSPC);
      } else if (full) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{cfg.size() / 2, cfg.size() / 2};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
        expected = std::strerror(EFBIG);
      } else if (mounted) {
        if (!testing_support::RemountReadOnly(folder)) return 2;
        expected = std::strerror(EROFS);
      } else {
        if (::chmod(folder.c_str(), 0555) != 0 || !testing_support::DropRootPrivileges()) return 3;
        expected = std::strerror(EACCES);
      }
      const size_t boxes = Messages().count();
      CS().WriteProgramSettings();
      std::ifstream in(folder + "/Orvana.cfg", std::ios::binary);
      const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      self.Send(std::string(mounted ? "tmpfs" : "stand-in") + "|" + expected + "|" +
                (Messages().count() == boxes + 1 ? Messages().messages().back().second : "no box") + "|" +
                (after == cfg ? "kept" : "changed"));
      return 0;
    });
    if (const int status = child.Wait(); status >= 1 && status <= 3)
      GTEST_SKIP() << (full ? "full" : "read-only") << " file system: neither a tmpfs nor the stand-in can be built here";
    else
      ASSERT_EQ(status, 0) << (full ? "full" : "read-only");
    const std::string seen = child.Received();
    const size_t bar1 = seen.find('|'), bar2 = seen.find('|', bar1 + 1), bar3 = seen.rfind('|');
    const std::string how = seen.substr(0, bar1), reason = seen.substr(bar1 + 1, bar2 - bar1 - 1);
    const std::string box = seen.substr(bar2 + 1, bar3 - bar2 - 1);
    SCOPED_TRACE(std::string(full ? "full" : "read-only") + " file system (" + how + ")");
    EXPECT_TRUE(box.starts_with("TChartSettings::WriteProgramSettings() - unexpected error!\n")) << box;
    EXPECT_TRUE(box.ends_with(": " + reason)) << box;
    EXPECT_NE(box.find(folder), std::string::npos) << box;
    EXPECT_EQ(seen.substr(bar3 + 1), "kept");
  }
}

// A configuration file that is a symbolic link: the loader's write-back and a save land in
// the file the link leads to, and the link stays.
TEST_F(SaveTest, ALinkedFileIsSavedWhereTheLinkLeads) {
  fs::create_directory(dir_.file("real"));
  dir_.write("real/Orvana.cfg", "[Startup]\nMainWindowHeight=701\n");
  fs::create_symlink("real/Orvana.cfg", CfgPath());
  CS().LoadFromIniFile();
  EXPECT_EQ(CS().MainWindowHeight, 701);
  CS().MainWindowWidth = 999;
  CS().WriteProgramSettings();
  EXPECT_EQ(Messages().count(), 0u);
  EXPECT_TRUE(fs::is_symlink(CfgPath()));
  EXPECT_EQ(fs::read_symlink(CfgPath()), "real/Orvana.cfg");
  const host::TIniFile target(dir_.file("real/Orvana.cfg"));
  EXPECT_EQ(target.ReadInteger("Startup", "MainWindowHeight", 0), 701);
  EXPECT_EQ(target.ReadInteger("Startup", "MainWindowWidth", 0), 999);
  EXPECT_EQ(target.ReadInteger("Clock settings", "TimerInterval", 0), 15);  // the loader's write-back
  EXPECT_TRUE(fs::exists(dir_.file("real/.Orvana.cfg.lock")));
  EXPECT_FALSE(fs::exists(dir_.file(".Orvana.cfg.lock")));
}

}  // namespace
