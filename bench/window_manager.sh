# Sourced by the benchmark scripts: starts openbox on the display unless a
# window manager already runs there. Its pid joins the caller's `children`,
# which the caller kills on exit.
ensure_window_manager() {
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    openbox --sm-disable >/dev/null 2>&1 &
    children+=($!)
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.05; done
  fi
}
