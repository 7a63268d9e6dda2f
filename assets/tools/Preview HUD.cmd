@echo off
rem Draws the HUD of the game folder dropped on this file (or named as its argument; with none,
rem the game folder these tools were unzipped into; else the window asks for it), with the plug-in
rem installed there, into the folder "Velomark preview" in it (or in the player's pictures folder,
rem when the game folder is not theirs to write), and opens that folder.
rem On a failure the window stays open with the reason. The exit status is the tool's.
setlocal
chcp 65001 >nul
rem The folder as given: asking cmd for its full path stops it at paths over 260 characters.
set "given=%~1"
pushd "%~dp0program"
call "game folder.cmd"
popd
if not defined game goto usage
rem "\." keeps a trailing backslash (a drive's root, D:\) from escaping the closing quote.
"%~dp0program\velomark-sim.exe" --preview --game-dir "%game%\."
set status=%errorlevel%
if not %status%==0 goto failed
rem A game folder this program may not write has its preview in the player's pictures folder.
if exist "%game%\Velomark preview\velomark-preview-files.txt" (
  start "" explorer "%game%\Velomark preview"
) else (
  start "" explorer "shell:My Pictures\Velomark preview"
)
exit /b 0

:failed
echo.
pause
exit /b %status%

:usage
echo Drag your game folder (the one that holds the SAMPFUNCS folder) onto this file, or open
echo this file from the folder "Velomark tools" unzipped into your game folder.
pause
exit /b 2
