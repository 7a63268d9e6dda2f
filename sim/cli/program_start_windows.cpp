// velomark-sim.exe on Windows: the image that holds the game's fixed addresses
// (game_image_windows.cpp) and starts the program, velomark-sim-program.dll (main.cpp).
// The arguments in UTF-16, as Windows has them (linked with -municode, wmain is the entry).
extern "C" __declspec(dllimport) int VelomarkSimMain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) { return VelomarkSimMain(argc, argv); }
