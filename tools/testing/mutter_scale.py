#!/usr/bin/python3
"""Sets the scale of mutter's only monitor, as GNOME's display settings do,
through mutter's display configuration on the session bus.

    mutter_scale.py FACTOR

Fails, naming the scales mutter offers, when FACTOR is not among them."""

import sys

from gi.repository import Gio, GLib

NAME = "org.gnome.Mutter.DisplayConfig"
PATH = "/org/gnome/Mutter/DisplayConfig"
TEMPORARY = 1  # applied now, not saved


def main():
    if sys.argv[1:] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    factor = float(sys.argv[1])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)

    def call(method, parameters, reply_type):
        return bus.call_sync(NAME, PATH, NAME, method, parameters,
                             GLib.VariantType(reply_type), Gio.DBusCallFlags.NONE, 10_000,
                             None).unpack()

    serial, monitors, _, _ = call("GetCurrentState", None, "(ua((ssss)a(siiddada{sv})a{sv})"
                                  "a(iiduba(ssss)a{sv})a{sv})")
    if len(monitors) != 1:
        sys.exit(f"mutter_scale: {len(monitors)} monitors, expected one")
    (connector, _, _, _), modes, _ = monitors[0]
    mode = next((m for m in modes if m[6].get("is-current")), None)
    if mode is None:
        sys.exit("mutter_scale: the monitor has no current mode")
    mode_id, scales = mode[0], mode[5]
    if not any(abs(s - factor) < 1e-3 for s in scales):
        sys.exit(f"mutter_scale: mutter offers the scales {scales}, not {factor}")
    scale = next(s for s in scales if abs(s - factor) < 1e-3)
    logical_monitor = (0, 0, scale, 0, True, [(connector, mode_id, {})])
    call("ApplyMonitorsConfig",
         GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, TEMPORARY, [logical_monitor], {})),
         "()")


if __name__ == "__main__":
    main()
