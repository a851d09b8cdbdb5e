#!/usr/bin/python3
"""A scripted desktop notification service for the labs: owns org.freedesktop.Notifications on the session bus of
DBUS_SESSION_BUS_ADDRESS, appends each notice it receives to a file as one JSON line, and says "ready" on standard
output once it owns the name.

    notification_service.py NOTICES_FILE [CAPABILITY...]
"""

import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, notices, capabilities):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.notices = notices
        self.capabilities = capabilities
        self.next_id = 0

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        self.next_id += 1
        with open(self.notices, "a", encoding="utf-8") as file:
            file.write(json.dumps({"app_name": str(app_name), "replaces_id": int(replaces_id),
                                   "summary": str(summary), "body": str(body),
                                   "actions": [str(action) for action in actions],
                                   "hints": {str(key): str(value) for key, value in hints.items()},
                                   "expire_timeout": int(expire_timeout)}, ensure_ascii=False) + "\n")
        return self.next_id

    @dbus.service.method(INTERFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return self.capabilities

    @dbus.service.method(INTERFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ["lab", "vindra-lab", "1", "1.2"]


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(INTERFACE, bus, do_not_queue=True)  # noqa: F841 (held while the loop runs)
    Notifications(bus, sys.argv[1], sys.argv[2:])
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
