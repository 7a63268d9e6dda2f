@echo off
rem Called by the tools that are given a file (a pack, a new Velomark.zip) to find the game folder
rem they work on. Sets "game" to: the folder given as the argument, if any; else the folder these
rem tools were unzipped into (GAME\Velomark tools\program\ is this file's folder), when it holds
rem the SAMPFUNCS folder; else the folder the player drags into the window (or types), confirmed
rem with Enter. Exit status 1, "game" empty, when there is none.
set "game=%~f1"
if defined game exit /b 0
for %%F in ("%~dp0..\..") do set "game=%%~fF"
if exist "%game%\SAMPFUNCS\" exit /b 0
set "game="
echo Drag your game folder (the one that holds the SAMPFUNCS folder) into this window, then press
echo Enter.
set /p "game=Game folder: "
if not defined game exit /b 1
rem A dragged folder comes in quotes when its path holds a space.
set "game=%game:"=%"
if not defined game exit /b 1
exit /b 0
