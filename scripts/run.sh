#!/usr/bin/env bash
# Builds Orva (Release, into build/) and opens the desktop shell on its private database under
# the data folder ($XDG_DATA_HOME/orva). Arguments are passed to the shell, e.g.
#   ./scripts/run.sh --demo            # loads the demo shop once and opens 仓库匹配 (menu 2027) on it
#   ./scripts/run.sh --open 2027
#   ./scripts/run.sh --db mysql://user:pass@host:3306/shop --operator 张三 --rights 5183=1
# Without a display the main window is rendered offscreen to a PNG instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
orva_ensure_packages

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVA_TESTS=OFF
cmake --build build -j "$(nproc)" --target orva orva-cfg basiccfg

# With --demo and no screen chosen, the shell opens warehouse matching on the demo data.
args=("$@")
demo=0
opens=0
for arg in "${args[@]}"; do
  case "$arg" in
    --demo) demo=1 ;;
    --open|--open=*) opens=1 ;;
  esac
done
if [ "$demo" = 1 ] && [ "$opens" = 0 ]; then
  args+=(--open 2027)
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  shot="${ORVA_SCREENSHOT:-$PWD/build/orva-screen.png}"
  echo "No display (DISPLAY and WAYLAND_DISPLAY are empty): rendering the shell offscreen."
  QT_QPA_PLATFORM=offscreen ./build/bin/orva --screenshot "$shot" "${args[@]}"
  echo "Screenshot: $shot"
  cat <<'TXT'
To use the shell interactively without a display, serve it over VNC on this machine only
(Qt's vnc platform plugin, package qt6-qpa-plugins):
  QT_QPA_PLATFORM=vnc:port=5900 ./build/bin/orva
then connect a VNC viewer to localhost:5900 (through an SSH tunnel from another machine:
  ssh -L 5900:localhost:5900 <this host>). The VNC server has no password: keep it on localhost.
TXT
  exit 0
fi
exec ./build/bin/orva "${args[@]}"
