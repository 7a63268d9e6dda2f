@echo off
rem Installs the HUD Velomark comes with (its settings file and pictures) into the game folder
rem dropped on this file (or named as its argument; with none, the game folder these tools were
rem unzipped into; else the window asks for it), after keeping the HUD as it is in
rem SAMPFUNCS\Velomark\backups, from where "Undo last install.cmd" brings it back. The window
rem stays open with what it did. The exit status is the tool's.
setlocal
chcp 65001 >nul
rem The folder as given: asking cmd for its full path stops it at paths over 260 characters.
set "given=%~1"
pushd "%~dp0program"
call "game folder.cmd"
popd
if not defined game goto usage
rem --from-tools: its words name the tools ("Undo last install.cmd"), not the options.
"%~dp0program\velomark-sim.exe" --install-bundled --from-tools --game-dir "%game%\."
set status=%errorlevel%
echo.
pause
exit /b %status%

:usage
echo Drag your game folder (the one that holds the SAMPFUNCS folder) onto this file, or open
echo this file from the folder "Velomark tools" unzipped into your game folder.
pause
exit /b 2
