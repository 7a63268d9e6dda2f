@echo off
rem Opens the layout editor for the game folder dropped on this file (or named as its argument)
rem in the web browser. The window stays open while the editor runs; on a failure it shows the
rem reason. The exit status is the tool's.
setlocal
chcp 65001 >nul
if "%~1"=="" goto usage
rem "\." keeps a trailing backslash (a drive's root, D:\) from escaping the closing quote.
"%~dp0program\velomark-sim.exe" --edit --game-dir "%~1\."
set status=%errorlevel%
if %status%==0 exit /b 0
echo.
pause
exit /b %status%

:usage
echo Drag your game folder (the one that holds the SAMPFUNCS folder) onto this file.
pause
exit /b 2
