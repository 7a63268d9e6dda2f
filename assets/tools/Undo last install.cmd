@echo off
rem Puts the HUD of the game folder dropped on this file (or named as its argument; with none, the
rem game folder these tools were unzipped into; else the window asks for it) back as it was before
rem the last install of a HUD pack, update or return to the bundled HUD, byte for byte, from the
rem newest backup in SAMPFUNCS\Velomark\backups (which then goes: the next undo goes one install
rem further back). The window stays open with what it did. The exit status is the tool's.
setlocal
chcp 65001 >nul
rem The folder as given: asking cmd for its full path stops it at paths over 260 characters.
set "given=%~1"
pushd "%~dp0program"
call "game folder.cmd"
popd
if not defined game goto usage
"%~dp0program\velomark-sim.exe" --undo-install --game-dir "%game%\."
set status=%errorlevel%
echo.
pause
exit /b %status%

:usage
echo Drag your game folder (the one that holds the SAMPFUNCS folder) onto this file, or open
echo this file from the folder "Velomark tools" unzipped into your game folder.
pause
exit /b 2
