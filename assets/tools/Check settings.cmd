@echo off
rem Checks the Velomark settings of the game folder dropped on this file (or named as its
rem argument; with none, the game folder these tools were unzipped into; else the window asks for
rem it) and keeps the window open. The exit status is the check's: 0 when the settings are OK, 1
rem when it found a problem, 2 when the folder or the tool could not be used.
setlocal
chcp 65001 >nul
rem The folder as given: asking cmd for its full path stops it at paths over 260 characters.
set "given=%~1"
pushd "%~dp0program"
call "game folder.cmd"
popd
if not defined game goto usage
rem "\." keeps a trailing backslash (a drive's root, D:\) from escaping the closing quote.
"%~dp0program\velomark-sim.exe" --check --game-dir "%game%\."
set status=%errorlevel%
echo.
pause
exit /b %status%

:usage
echo Drag your game folder (the one that holds the SAMPFUNCS folder) onto this file, or open
echo this file from the folder "Velomark tools" unzipped into your game folder.
pause
exit /b 2
