@echo off
rem Updates the plug-in in the game folder to the new Velomark.zip dropped on this file, keeping
rem the player's settings and the textures they changed; the HUD as it was is kept as a backup
rem ("Undo last install.cmd" brings it back). The game folder is the second argument, if
rem given; else the one these tools were unzipped into; else the window asks for it. The window
rem stays open with what it did. The exit status is the tool's.
setlocal
chcp 65001 >nul
if "%~1"=="" goto usage
set "given=%~f2"
pushd "%~dp0program"
call "game folder.cmd"
popd
if not defined game goto usage
rem --from-tools: its words name the tools ("Undo last install.cmd"), not the options.
"%~dp0program\velomark-sim.exe" --install-release "%~f1" --from-tools --game-dir "%game%\."
set status=%errorlevel%
echo.
pause
exit /b %status%

:usage
echo Drag the new Velomark.zip onto this file. Unless these tools are in your game folder, drag
echo your game folder (the one that holds the SAMPFUNCS folder) into the window when it asks.
pause
exit /b 2
