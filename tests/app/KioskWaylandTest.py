#!/usr/bin/env python3
"""The program as a kiosk under cage: full screen on the compositor's output,
a tap on the main screens' home zone brings the home screen, a key on it goes
back, and a tap on its Exit ends program and compositor.

cage's headless backend takes no injected input in the version Debian ships
(no virtual-pointer protocol, no headless input devices), so cage runs on its
X11 backend inside Xvfb, which is headless too: xdotool's XTEST clicks and
keys reach cage as a real pointer and keyboard would, and cage hands them to
the program over Wayland. The window trace (DRAVONA_TRACE_WINDOWS=1) reports
what the program mapped and where each press landed.

Usage: KioskWaylandTest.py DRAVONA_BINARY. Exit 77 (skipped) only when a tool
is missing; cage refuses to run as root, so a root run drops to 'nobody'.
"""
import os
import pwd
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
from functools import reduce

SKIP = 77
OUTPUT = (1024, 600)  # a panel the program runs on
# How long any one step may take before the test gives up on it; the steps
# wait for the program's own reports, this only bounds a hang.
STEP_LIMIT = 60


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(SKIP)


def nmea(body):
    return "$%s*%02X\r\n" % (body, reduce(lambda a, b: a ^ b, body.encode(), 0))


def drive_log(path):
    with open(path, "w") as f:
        for i in range(3600):
            t = "%02d%02d%02d" % (8 + i // 3600, (i // 60) % 60, i % 60)
            f.write(nmea("GPRMC,%s,A,5212.3000,N,00007.5000,W,0.0,0.0,150626,," % t))
            f.write(nmea("GPGGA,%s,5212.3000,N,00007.5000,W,1,08,1.0,10.0,M,47.0,M,," % t))


class Lines:
    """The compositor's and the program's standard error, read as it comes."""

    def __init__(self, stream):
        self.stream = stream
        self.buffer = b""

    def wait_for(self, pattern, what):
        """The first line from here on that matches; the lines before it are passed."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + STEP_LIMIT
        while True:
            while b"\n" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\n", 1)
                line = raw.decode(errors="replace")
                print("  | " + line)
                match = regex.search(line)
                if match:
                    return match
            left = deadline - time.monotonic()
            ready, _, _ = select.select([self.stream], [], [], max(left, 0))
            if not ready:
                break
            chunk = os.read(self.stream.fileno(), 65536)
            if not chunk:
                break
            self.buffer += chunk
        raise AssertionError("never saw " + what + " (/" + pattern + "/)")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for tool in ("cage", "Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            skip(tool + " is not installed (make deps installs it)")
    plugin = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"
    if not any(os.path.exists(p) for p in (plugin, plugin.replace("x86_64-linux-gnu", "aarch64-linux-gnu"))):
        skip("Qt's Wayland platform plugin (qt6-wayland) is not installed")

    scratch = tempfile.mkdtemp(prefix="dravona-kiosk-")
    run_as = []
    if os.geteuid() == 0:
        user = pwd.getpwnam("nobody")
        run_as = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid, "--clear-groups"]
    # The program is copied where the other user may run it.
    program = os.path.join(scratch, "dravona")
    shutil.copy2(sys.argv[1], program)
    runtime = os.path.join(scratch, "runtime")
    os.mkdir(runtime, 0o700)
    log = os.path.join(scratch, "drive.nmea")
    drive_log(log)
    if run_as:
        for root, dirs, files in os.walk(scratch):
            for name in [root] + [os.path.join(root, n) for n in dirs + files]:
                os.chown(name, user.pw_uid, user.pw_gid)

    env = {k: v for k, v in os.environ.items() if not k.startswith(("WAYLAND", "QT_", "DISPLAY", "XDG_", "WLR_"))}
    env.update(HOME=scratch, XDG_RUNTIME_DIR=runtime, DRAVONA_REGISTRY=os.path.join(scratch, "registry"),
               XDG_DATA_HOME=os.path.join(scratch, "data"), XDG_CONFIG_HOME=os.path.join(scratch, "config"))
    children = []
    try:
        registered = subprocess.run(run_as + [program, "--register"], env=dict(env, QT_QPA_PLATFORM="offscreen"),
                                    capture_output=True, text=True, timeout=STEP_LIMIT)
        assert registered.returncode == 0, registered.stdout + registered.stderr

        # Xvfb names its display through a pipe once it listens.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(run_as + ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0",
                                          "%dx%dx24" % OUTPUT], pass_fds=(write_end,), env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        children.append(xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as names:
            number = names.readline().strip()
        assert number, "Xvfb did not start"
        env["DISPLAY"] = ":" + number

        kiosk_env = dict(env, WLR_BACKENDS="x11", WLR_RENDERER="pixman", WLR_X11_OUTPUTS="1",
                         QT_QPA_PLATFORM="wayland", DRAVONA_UI="stderr",
                         DRAVONA_TRACE_WINDOWS="1")
        # Under the address sanitizer, Qt's Wayland plugins leave allocations
        # behind in modules unloaded before the leak check, which no
        # suppression can name; the program's own leaks are checked by the
        # offscreen end-to-end tests.
        kiosk_env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        # The command the README gives for a kiosk, with a replayed receiver;
        # cage ends with 0 whatever its client did, so a shell reports how the
        # program ended.
        cage = subprocess.Popen(run_as + ["cage", "-d", "--", "/bin/sh", "-c", '"$@"; echo "dravona: exited $?"', "sh",
                                          program, "--fullscreen", "--main-screens", "--replay", log, "--rate", "5"],
                                env=kiosk_env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        children.append(cage)
        lines = Lines(cage.stdout)

        lines.wait_for(r"dravona: trace pid \d+ platform wayland", "the program on Wayland")
        # cage's output is an X window; sized to the panel, its size is the output's.
        # It has no title to be found by; it is the one window under the
        # pointer, which starts in the middle of the screen.
        where = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=env, capture_output=True, text=True,
                               timeout=STEP_LIMIT).stdout
        window = re.search(r"WINDOW=(\d+)", where)
        assert window, "no output window of cage: " + where
        subprocess.run(["xdotool", "windowsize", window.group(1), str(OUTPUT[0]), str(OUTPUT[1])], env=env,
                       check=True, timeout=STEP_LIMIT)

        size = "%dx%d" % OUTPUT
        lines.wait_for(r"dravona: window CMainDisplayDlg %s screen %s full" % (size, size),
                       "the main screens filling the %s output" % size)

        # The home zone is the upper screen's top right button (220, 20 in
        # its logical pixels). On a landscape output the upper screen sits
        # on the left, the band and lower screen on its right, 480 x 180
        # logical pixels in all at one scale, in the middle of the output.
        scale = min(OUTPUT[0] / 480.0, OUTPUT[1] / 180.0)
        upper_x = (OUTPUT[0] - 480.0 * scale) / 2
        upper_y = (OUTPUT[1] - 180.0 * scale) / 2
        home_zone = (int(upper_x + 220 * scale), int(upper_y + 20 * scale))
        # The home screen keeps its 240 x 320 in the middle of the output.
        left, top = (OUTPUT[0] - 240) // 2, (OUTPUT[1] - 320) // 2

        def tap(x, y):
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True,
                           timeout=STEP_LIMIT)

        tap(*home_zone)
        lines.wait_for(r"dravona: press CMainDisplayDlg at %d,%d on CMainDisplayDlg$" % home_zone,
                       "the tap landing at %d,%d" % home_zone)
        lines.wait_for(r"dravona: window CHomeDlg 240x320 ", "the home screen after a tap on the home zone")

        # Return is the home screen's default button, "Main Screens".
        subprocess.run(["xdotool", "key", "Return"], env=env, check=True, timeout=STEP_LIMIT)
        lines.wait_for(r"dravona: window CMainDisplayDlg %s screen %s full" % (size, size),
                       "the main screens again after Return")

        # Back home, and a tap on Exit there: cage centres the 240 x 320
        # home screen on its output, and the button lies at (123, 193) in
        # it, 105 x 66. With a title bar drawn on it (cage without -d) the
        # tap would land elsewhere: nothing may be added around a window
        # that is to fit a 240 x 320 panel.
        # Two taps on one spot within Qt's double-click time are a double
        # tap, which the main screens take as one: a tap on the black margin
        # first, which does nothing.
        tap(10, 10)
        lines.wait_for(r"dravona: press CMainDisplayDlg at 10,10 on CMainDisplayDlg$", "the tap on the margin")
        tap(*home_zone)
        lines.wait_for(r"dravona: press CMainDisplayDlg at %d,%d on CMainDisplayDlg$" % home_zone,
                       "the second tap on the home zone")
        lines.wait_for(r"dravona: window CHomeDlg 240x320 ", "the home screen after a second tap")
        tap(left + 123 + 52, top + 193 + 33)
        lines.wait_for(r"dravona: press CHomeDlg at 175,226 on CHomeButton 'Exit'", "the tap on Exit")
        status = lines.wait_for(r"dravona: exited (\d+)", "the program's end after Exit").group(1)
        assert status == "0", "the program ended with status " + status
        assert cage.wait(timeout=STEP_LIMIT) == 0, "cage ended with %s" % cage.returncode
        print("the kiosk under cage: full screen, tap and key reached the program, stopped cleanly")
        return 0
    finally:
        for child in reversed(children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as failure:
        print("FAILED: %s" % failure)
        sys.exit(1)
