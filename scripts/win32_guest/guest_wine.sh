# Sourced in the guest by every job: the one 32-bit wine prefix and how wine runs there.
# The prefix is made once, when the guest images are built (scripts/win32_guest/images.sh), so
# that no run waits the three minutes its making takes under emulation.
#
# No display: nothing may open a window. winedbg is disabled, so that a crashing program ends
# with its own exit status instead of a debugger's; mono and gecko are not installed and are not
# to be asked for.
export WINEPREFIX=/root/.wine32 WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml=;winemenubuilder.exe=d"

# Uptime in hundredths of a second, and the seconds since such a time: for the TIME lines.
uptime_cs() { sed 's/ .*//; s/\.//' /proc/uptime; }
seconds_since() {
  since=$(( $(uptime_cs) - $1 ))
  printf '%d.%02d' $((since / 100)) $((since % 100))
}

make_prefix() {
  wine wineboot --init && wineserver -w && [ -f "$WINEPREFIX/system.reg" ]
}
