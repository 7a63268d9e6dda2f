@echo off
rem Packs the HUD of the game folder dropped on this file (or named as its argument; with none,
rem the game folder these tools were unzipped into) as a HUD pack to share: a .zip with the
rem settings, the textures and a preview picture, beside the game folder, named after it
rem ("My game HUD.zip"; "My game HUD 2.zip" and so on when that name is taken, so that no file is
rem ever replaced). The window stays open with what it did. The exit status is the tool's.
setlocal
chcp 65001 >nul
set "given=%~f1"
pushd "%~dp0program"
call "game folder.cmd"
popd
if not defined game goto usage
rem A drive's root (D:\) has no name and nothing beside it: its pack goes into it.
for %%F in ("%game%\.") do set "base=%%~fF HUD"
for %%F in ("%game%\.") do if "%%~nxF"=="" set "base=%%~dF\Velomark HUD"
set "pack=%base%.zip"
set number=1
:free_name
if not exist "%pack%" goto share
set /a number+=1
set "pack=%base% %number%.zip"
goto free_name

:share
"%~dp0program\velomark-sim.exe" --export-pack "%pack%" --game-dir "%game%\."
set status=%errorlevel%
echo.
pause
exit /b %status%

:usage
echo Drag your game folder (the one that holds the SAMPFUNCS folder) onto this file.
pause
exit /b 2
