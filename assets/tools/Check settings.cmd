@echo off
rem Checks the Velomark settings of the game folder dropped on this file (or named as its
rem argument) and keeps the window open. The exit status is the check's: 0 when the settings
rem are OK, 1 when it found a problem, 2 when the folder or the tool could not be used.
setlocal
chcp 65001 >nul
if "%~1"=="" goto usage
rem "\." keeps a trailing backslash (a drive's root, D:\) from escaping the closing quote.
"%~dp0program\velomark-sim.exe" --check --game-dir "%~1\."
set status=%errorlevel%
echo.
pause
exit /b %status%

:usage
echo Drag your game folder (the one that holds the SAMPFUNCS folder) onto this file.
pause
exit /b 2
