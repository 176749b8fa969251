/*
 * Gathers the executable's path and the XDG and HOME environment values into a DataSearch, then
 * turns it into candidate data folders by appending water-demo to each base. firstFolderHolding
 * picks from any such list. The search holds plain strings, so a test can build one by hand
 * without touching the process.
 */
#include "DataFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataSubfolder = "water-demo";

// An unset variable and one set to the empty string both come back empty, so callers treat them
// alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

DataSearch thisProcessDataSearch() {
    DataSearch search;
    std::error_code error;
    // The error_code overload does not throw; when the link cannot be read, executable stays empty
    // and folderBesideExecutable then yields nothing.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) search.executable = executable.string();
    search.dataHome = environment("XDG_DATA_HOME");
    search.dataDirs = environment("XDG_DATA_DIRS");
    search.home = environment("HOME");
    return search;
}

std::string folderBesideExecutable(const DataSearch& search) {
    if (search.executable.empty()) return "";
    const fs::path bin = fs::path(search.executable).parent_path();
    // For /opt/water/bin/water-demo this gives /opt/water/share/water-demo.
    return (bin.parent_path() / "share" / kDataSubfolder).string();
}

std::vector<std::string> xdgDataFolders(const DataSearch& search) {
    std::vector<std::string> folders;
    const auto add = [&](const std::string& base) {
        if (!base.empty() && base.front() == '/')
            folders.push_back((fs::path(base) / kDataSubfolder).string());
    };
    if (!search.dataHome.empty())
        add(search.dataHome);
    else if (!search.home.empty())
        add(search.home + "/.local/share");
    const std::string dirs =
        search.dataDirs.empty() ? std::string("/usr/local/share/:/usr/share/") : search.dataDirs;
    // The <= bound also visits the piece after the last colon; "a::b" gives "a", "" and "b", and
    // add drops the empty one.
    for (size_t start = 0; start <= dirs.size();) {
        size_t colon = dirs.find(':', start);
        if (colon == std::string::npos) colon = dirs.size();
        add(dirs.substr(start, colon - start));
        start = colon + 1;
    }
    return folders;
}

std::string firstFolderHolding(const std::vector<std::string>& folders,
                               const std::vector<std::string>& files) {
    for (const std::string& folder : folders) {
        // An empty folder name, as folderBesideExecutable may return, never matches; with
        // error_code a path that cannot be examined counts as missing.
        bool all = !folder.empty();
        for (const std::string& file : files) {
            std::error_code error;
            all = all && fs::is_regular_file(fs::path(folder) / file, error);
        }
        if (all) return folder;
    }
    return "";
}
