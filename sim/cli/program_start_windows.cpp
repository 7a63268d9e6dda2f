// velomark-sim.exe on Windows: the image that holds the game's fixed addresses
// (game_image_windows.cpp) and starts the program, velomark-sim-program.dll (main.cpp).
extern "C" __declspec(dllimport) int VelomarkSimMain(int argc, char** argv);

int main(int argc, char** argv) { return VelomarkSimMain(argc, argv); }
