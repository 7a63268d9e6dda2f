@echo off
rem Called by the tools to find the game folder they work on. Sets "game" to: the folder in
rem "given" (its full path), if any; else the folder these tools were unzipped into
rem (GAME\Velomark tools\program\ is this file's folder), when it holds the SAMPFUNCS folder;
rem else the folder the player drags into the window (or types), confirmed with Enter. "game" is
rem left empty when there is none. The caller passes nothing as an argument and calls this from
rem its own folder: "call" would expand a path's percent signs and double its carets again.
set "game=%given%"
if defined game exit /b 0
for %%F in ("%~dp0..\..") do set "game=%%~fF"
if exist "%game%\SAMPFUNCS\" exit /b 0
set "game="
echo Drag your game folder (the one that holds the SAMPFUNCS folder) into this window, then press
echo Enter.
set /p "game=Game folder: "
if not defined game exit /b 0
rem A dragged folder comes in quotes when its path holds a space.
set "game=%game:"=%"
exit /b 0
