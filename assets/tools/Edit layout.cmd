@echo off
rem Opens the layout editor for the game folder dropped on this file (or named as its argument;
rem with none, the game folder these tools were unzipped into; else the window asks for it) in the
rem web browser. The window stays open while the editor runs; on a failure it shows the reason.
rem The exit status is the tool's.
setlocal
chcp 65001 >nul
rem The folder as given: asking cmd for its full path stops it at paths over 260 characters.
set "given=%~1"
pushd "%~dp0program"
call "game folder.cmd"
popd
if not defined game goto usage
rem "\." keeps a trailing backslash (a drive's root, D:\) from escaping the closing quote.
"%~dp0program\velomark-sim.exe" --edit --game-dir "%game%\."
set status=%errorlevel%
if %status%==0 exit /b 0
echo.
pause
exit /b %status%

:usage
echo Drag your game folder (the one that holds the SAMPFUNCS folder) onto this file, or open
echo this file from the folder "Velomark tools" unzipped into your game folder.
pause
exit /b 2
