// In a web page the files are preloaded where the page's build put them: nothing to choose.
#include "ProgramFolders.h"

RunFolders settleRunFolders(const char*) {
    RunFolders run;
    run.pictures = ".";
    return run;
}
