// Windows only: the simulated host framework, SAMPFUNCS.dll, that the plug-in binds to. It bears
// the real framework's module name, and a game folder may hold the real one, so it is never
// looked up by that name: it is loaded by its full path from the program's own folder before any
// plug-in, and the plug-in's imports from SAMPFUNCS.dll then resolve to the module already loaded
// under that name, wherever the program was started from.
#pragma once

#if defined(_WIN32)
#  include <string>

// Loads it once per process. False, with the reason in error (UTF-8), when it cannot be loaded;
// no plug-in may be loaded then, as Windows would look for the framework by name.
bool LoadHostFrameworkDll(std::string& error);
#endif
