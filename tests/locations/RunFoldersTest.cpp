// Where a run reads its four files and writes its pictures: the working folder, the data
// folder beside the executable, the build-time image folder and the XDG data folders, in order.
#include "RunFolders.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A data folder counts only when it holds all four of these; the "passed over" case fills folders
// with only parts of this list.
const std::vector<std::string> kAll = {"map1.dat", "map2.dat", "sky.raw", "stone3.raw"};

// Creates the folder with its parents, then writes each named file holding the single byte "x";
// only the names matter to the cases.
void fill(const fs::path& folder, const std::vector<std::string>& files) {
    fs::create_directories(folder);
    for (const std::string& file : files)
        std::ofstream(folder / file) << "x";
}

// Each case fills some candidate folders in a fresh scratch tree and checks the choice. Map files
// in the working folder keep the maps there (one map file is enough). Otherwise the first of
// beside, XDG data home, and XDG data dirs holding all four files is used. The build-time folder
// is only ever chosen for images, which is why the build-tree case finds no maps.
TEST(RunFolders, WorkingFolderThenBesideTheExecutableThenBuildTimeThenXdg) {
    // The folders a case fills, by name; "work" is always the working folder.
    const std::string kBeside = "prefix/share/water-demo";
    // Lies under "data-home", which search.dataHome names only when the case sets dataHomeSet.
    const std::string kDataHome = "data-home/water-demo";
    // Matches the ~/.local/share default under search.home, which is searched when no data home is
    // given.
    const std::string kHomeShare = "home/.local/share/water-demo";
    // xdg1 and xdg2 are the two absolute entries of search.dataDirs, searched in that order.
    const std::string kXdg1 = "xdg1/water-demo";
    const std::string kXdg2 = "xdg2/water-demo";
    // Passed as places.buildTimeImageFolder.
    const std::string kBuild = "build-data";
    // A folder relative to the scratch root and the files to put in it.
    struct Filled {
        std::string folder;
        std::vector<std::string> files;
    };
    const struct {
        const char* name;
        std::vector<Filled> filled;
        bool dataHomeSet;
        // Sets places.imageFolderFromEnvironment; when true, the expected imageFolder is ""
        // because the images stay with the environment's choice.
        bool imagesFromEnvironment;
        std::string mapFolder;   // relative to the scratch folder; "" stays
        std::string imageFolder; // relative to the scratch folder; "" leaves the choice
    } cases[] = {
        {"maps in the working folder stay there; images beside the executable",
         {{"work", {"map1.dat", "map2.dat"}}, {kBeside, kAll}, {kBuild, kAll}},
         true,
         false,
         "",
         kBeside},
        {"one map file in the working folder is the user's choice, as before",
         {{"work", {"map2.dat"}}, {kBeside, kAll}},
         true,
         false,
         "",
         kBeside},
        {"an installed program from an unrelated folder",
         {{kBeside, kAll}, {kDataHome, kAll}, {kXdg1, kAll}},
         true,
         false,
         kBeside,
         kBeside},
        {"a build tree: maps not found, images from the build-time folder",
         {{kBuild, kAll}},
         true,
         false,
         "",
         kBuild},
        {"the build-time folder before the XDG data folders, for images only",
         {{kBuild, kAll}, {kXdg2, kAll}},
         true,
         false,
         kXdg2,
         kBuild},
        {"XDG_DATA_HOME before XDG_DATA_DIRS",
         {{kDataHome, kAll}, {kXdg1, kAll}},
         true,
         false,
         kDataHome,
         kDataHome},
        {"without XDG_DATA_HOME, ~/.local/share",
         {{kHomeShare, kAll}, {kXdg1, kAll}},
         false,
         false,
         kHomeShare,
         kHomeShare},
        {"a folder missing a file is passed over",
         {{kBeside, {"map1.dat", "sky.raw"}}, {kXdg1, {"map2.dat", "stone3.raw"}}, {kXdg2, kAll}},
         true,
         false,
         kXdg2,
         kXdg2},
        {"WATER_IMAGE_DIR set: the images stay its choice",
         {{kBeside, kAll}},
         true,
         true,
         kBeside,
         ""},
        {"nothing anywhere: stay, and leave the images' choice", {}, true, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh root for each case keeps files from one case from satisfying the next; it is
        // removed at the end of the iteration.
        const fs::path root = makeScratchFolder("RunFolders");
        fs::create_directories(root / "work");
        for (const Filled& f : c.filled)
            fill(root / f.folder, f.files);
        DataSearch search;
        // With the executable in prefix/bin, the folder beside it is prefix/share/water-demo,
        // which is kBeside.
        search.executable = (root / "prefix/bin/water-demo").string();
        search.dataHome = c.dataHomeSet ? (root / "data-home").string() : "";
        // A relative entry is ignored even when it would hold the data.
        search.dataDirs = "xdg1:" + (root / "xdg1").string() + ":" + (root / "xdg2").string();
        search.home = (root / "home").string();
        RunPlaces places;
        places.workingFolder = (root / "work").string();
        // Always writable here, so the pictures expectation depends only on whether the maps left
        // the working folder.
        places.workingFolderWritable = true;
        places.imageFolderFromEnvironment = c.imagesFromEnvironment;
        places.buildTimeImageFolder = (root / kBuild).string();

        // The callback returns a fixed pictures folder; this test never expects it, since every
        // working folder here is usable.
        const RunFolders run = chooseRunFolders(search, places, [] { return "/pictures"; });
        // Turns a scratch-relative name into its absolute path but keeps "" as "", so an empty
        // expectation compares against an empty result.
        const auto at = [&](const std::string& folder) {
            return folder.empty() ? "" : (root / folder).string();
        };
        EXPECT_EQ(run.mapFolder, at(c.mapFolder));
        EXPECT_EQ(run.imageFolder, at(c.imageFolder));
        // The start folder is the working folder whichever folder the data came from.
        EXPECT_EQ(run.start, places.workingFolder);
        // Pictures stay where the user started, named in full once the program moved away.
        EXPECT_EQ(run.pictures, c.mapFolder.empty() ? "." : places.workingFolder);
        fs::remove_all(root);
    }
}

// The pictures go to the callback's folder when the working folder is "/", cannot be written, or
// is empty; only a writable folder other than "/" keeps them.
TEST(RunFolders, WithoutAUsableWorkingFolderPicturesGoToThePicturesFolder) {
    const fs::path root = makeScratchFolder("RunFoldersPictures");
    fill(root / "prefix/share/water-demo", kAll);
    const struct {
        const char* name;
        std::string working;
        bool writable;
        std::string pictures;
    } cases[] = {
        {"a desktop menu's start in /", "/", true, "/pictures"},
        {"a folder it cannot write", (root / "work").string(), false, "/pictures"},
        {"a working folder that no longer exists", "", false, "/pictures"},
        {"a writable folder", (root / "work").string(), true, (root / "work").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataSearch search;
        search.executable = (root / "prefix/bin/water-demo").string();
        // Names a folder that is never created, and home is left empty, so only the folder beside
        // the executable holds the data and every row expects the maps there.
        search.dataDirs = (root / "none").string();
        RunPlaces places;
        places.workingFolder = c.working;
        places.workingFolderWritable = c.writable;
        const RunFolders run = chooseRunFolders(search, places, [] { return "/pictures"; });
        EXPECT_EQ(run.pictures, c.pictures);
        // The maps come from beside the executable, so in the writable row the pictures path is
        // the working folder named in full.
        EXPECT_EQ(run.mapFolder, (root / "prefix/share/water-demo").string());
    }
    fs::remove_all(root);
}

TEST(RunFolders, XdgDataFoldersDefaultAsTheBaseDirectoryRulesSay) {
    DataSearch search;
    search.home = "/home/u";
    // With only home set, the data home defaults to home/.local/share, and the data dirs default
    // to /usr/local/share and then /usr/share, each with water-demo appended.
    EXPECT_EQ(xdgDataFolders(search),
              (std::vector<std::string>{"/home/u/.local/share/water-demo",
                                        "/usr/local/share/water-demo", "/usr/share/water-demo"}));
    search.home.clear(); // env -i: no home, no data home
    // The empty entry between "::" is dropped, and the trailing slash of "/srv/" is not doubled,
    // giving "/srv/water-demo".
    search.dataDirs = "/opt/share::/srv/";
    EXPECT_EQ(xdgDataFolders(search),
              (std::vector<std::string>{"/opt/share/water-demo", "/srv/water-demo"}));
    search.executable = "/opt/water/bin/water-capture";
    // The executable's name does not matter: the data folder is share/water-demo beside its bin
    // folder.
    EXPECT_EQ(folderBesideExecutable(search), "/opt/water/share/water-demo");
}

TEST(RunFolders, OutputPatternsAreAnchoredInTheStartFolderWithItsPercentSignsKept) {
    const struct {
        std::string pattern, folder, expected;
    } cases[] = {
        {"frame-%04d.png", "/home/u/shots", "/home/u/shots/frame-%04d.png"},
        {"out/f-%d.png", "/home/u", "/home/u/out/f-%d.png"},
        {"/tmp/f-%d.png", "/home/u", "/tmp/f-%d.png"},
        {"f-%d.png", "/home/u/100%done", "/home/u/100%%done/f-%d.png"},
        {"f-%d.png", "", "f-%d.png"},
    };
    // Relative patterns are joined to the folder, absolute ones and an empty folder leave the
    // pattern as it is, and a '%' in the folder is doubled. For example, "f-%d.png" in
    // "/home/u/100%done" becomes "/home/u/100%%done/f-%d.png", so formatting the result turns %%
    // back into the folder's single '%' and only %d takes the number.
    for (const auto& c : cases)
        EXPECT_EQ(patternInFolder(c.pattern, c.folder), c.expected)
            << c.pattern << " in " << c.folder;
}

} // namespace
