#!/usr/bin/env bash
# The host's import names follow the declarations in platform/, and the interface rules hold:
# the kept .def files match, and each change to a copy of platform/ below, which would bind the
# module to a host built with Microsoft's compiler wrongly, is refused with its reason.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
names=$repo/scripts/tools/host_import_names.py
work=$(mktemp -d "${TMPDIR:-/tmp}/velomark-names-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

if ! output=$("$names" 2>&1); then
  echo "$output"
  echo "FAIL: the kept .def files do not follow platform/" >&2
  failures=$((failures + 1))
fi

# file | sed expression | what the refusal must say
cases=(
  "host_framework.h|s/void DrawBox(int x, int y, int w, int h, uint32_t color);/void DrawBox(int x, int y, int w, int h, unsigned long color);/|_ZN8SFRender7DrawBoxEiiiim == ?DrawBox@SFRender@@QAEXHHHHK@Z"
  "host_framework.h|s/^class VELOMARK_HOST_API SFRender {/struct VELOMARK_HOST_API SFRender {/|?getRender@SAMPFUNCS@@QAEPAUSFRender@@XZ"
  "host_framework.h|s/^extern \"C\" VELOMARK_HOST_API CGame\\* GAME;/extern \"C\" CGame* GAME;/|-  GAME DATA"
  "host_framework.h|s/  bool CanDraw();/  bool CanDraw();\\n  bool CanDraw(int layer);/|CanDraw"
  "host_framework.h|s/  uint32_t BeginRender();/  long double BeginRender();/|VelomarkPortableMember(&SFRender::BeginRender)"
  "host_framework.h|s/  stChatInfo\\* getChat();/  stChatInfo getChat();/|VelomarkPortableMember(&SFSAMP::getChat)"
  "host_framework.h|s/enum eDirect3DDeviceMethods : int32_t {/enum eDirect3DDeviceMethods {/|D3DMETHOD_PRESENT"
  "game_objects.h|s/  ~CPlayerInfo() = default;/  virtual ~CPlayerInfo() = default;/|__has_virtual_destructor(CPlayerInfo)"
  "game_objects.h|s/  virtual float pedArmor() = 0;  \\/\\/ slot 10/  virtual float pedArmor() = 0;\\n  virtual float pedArmor(int32_t part) = 0;/|pedArmor"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file expression expected <<<"$entry"
  rm -rf "$work/tree" && mkdir -p "$work/tree" && cp -R "$repo/platform" "$work/tree/"
  sed -i "$expression" "$work/tree/platform/$file"
  if cmp -s "$repo/platform/$file" "$work/tree/platform/$file"; then
    echo "FAIL: the change '$expression' did not apply to $file" >&2
    failures=$((failures + 1))
    continue
  fi
  if output=$("$names" --source-root "$work/tree" --def-dir "$repo/platform/abi" 2>&1); then
    echo "FAIL: accepted $file changed by '$expression'" >&2
    failures=$((failures + 1))
  elif ! grep -qF -- "$expected" <<<"$output"; then
    echo "$output" >&2
    echo "FAIL: refused $file changed by '$expression' without naming '$expected'" >&2
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "host_names_test.sh: the .def files follow platform/; ${#cases[@]} wrong changes refused"
