#!/usr/bin/python3
"""The desktop's keyring prompter as a user who declines every prompt: owns the system
prompter's name on the session bus the fixture gives it, and answers each prompt "no", as a
Cancel in the unlock dialog would. With --never-answers it shows the prompt and leaves it
open, as a user who walked away. Prints READY once it owns the name."""
import sys

from gi.repository import Gio, GLib

NAME = "org.gnome.keyring.SystemPrompter"
PATH = "/org/gnome/keyring/Prompter"
INTERFACE = "org.gnome.keyring.internal.Prompter"
CALLBACK = "org.gnome.keyring.internal.Prompter.Callback"
XML = """<node><interface name="%s">
<method name="BeginPrompting"><arg type="o" direction="in"/></method>
<method name="PerformPrompt"><arg type="o" direction="in"/><arg type="s" direction="in"/>
<arg type="a{sv}" direction="in"/><arg type="s" direction="in"/></method>
<method name="StopPrompting"><arg type="o" direction="in"/></method>
</interface></node>""" % INTERFACE


def ready(bus, sender, callback, reply, exchange):
    bus.call(sender, callback, CALLBACK, "PromptReady",
             GLib.Variant("(sa{sv}s)", (reply, {}, exchange)), None,
             Gio.DBusCallFlags.NONE, -1, None, None)


def on_call(bus, sender, path, interface, method, params, invocation):
    invocation.return_value(None)
    if method == "BeginPrompting":
        ready(bus, sender, params[0], "", "")
    elif method == "PerformPrompt":
        if "--never-answers" not in sys.argv:
            ready(bus, sender, params[0], "no", params[3])
    elif method == "StopPrompting":
        bus.call(sender, params[0], CALLBACK, "PromptDone", None, None,
                 Gio.DBusCallFlags.NONE, -1, None, None)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    bus.register_object(PATH, info, on_call, None, None)
    loop = GLib.MainLoop()

    def acquired(*_):
        print("READY", flush=True)

    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE, acquired,
                                   lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    sys.exit(main())
