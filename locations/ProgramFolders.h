// The run's folders settled for this process, before the application launches.
#pragma once

#include "RunFolders.h"

// Chooses the folders (see RunFolders.h), points the scene at the image folder and changes
// into the map folder. When that folder cannot be entered it says so in one line starting with
// `program` and stays. Returns the choice; the program writes its pictures in `pictures`.
RunFolders settleRunFolders(const char* program);
