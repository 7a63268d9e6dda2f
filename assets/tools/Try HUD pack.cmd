@echo off
rem Opens the layout editor in the web browser with the HUD pack (a .zip) dropped on this file
rem shown over the game's HUD; nothing is installed until you choose to in the page. The game
rem folder is the second argument, if given; else the one these tools were unzipped into; else
rem the window asks for it. The window stays open while the editor runs; on a failure it shows
rem the reason. The exit status is the tool's.
setlocal
chcp 65001 >nul
if "%~1"=="" goto usage
set "given=%~f2"
pushd "%~dp0program"
call "game folder.cmd"
popd
if not defined game goto usage
"%~dp0program\velomark-sim.exe" --edit --pack "%~f1" --game-dir "%game%\."
set status=%errorlevel%
if %status%==0 exit /b 0
echo.
pause
exit /b %status%

:usage
echo Drag a HUD pack (a .zip) onto this file. Unless these tools are in your game folder, drag
echo your game folder (the one that holds the SAMPFUNCS folder) into the window when it asks.
pause
exit /b 2
