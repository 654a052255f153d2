#!/usr/bin/env python3
"""A long drive, measured: the whole program fed a generated drive of several
satellite systems at 10 epochs a second through a paced pseudo-terminal, with
every screen cycling, alarms and route following on, the receiver unplugged
every few minutes and the Traks and Logs folders capped small so that pruning
runs. Every 30 s it samples the program's memory, descriptors, threads,
processor time and folder sizes into a CSV, and fails when any of them grows
past the value it settled at.

usage: bench/soak.py [--bin DRAVONA] [--hours H | --minutes M] [--out DIR]
                     [--speedup K] [--unplug-every S] [--unplug-for S]
                     [--sample S] [--caps-mb N] [--settle-minutes M] [--xvfb]

  --speedup K      feed K times faster than the receiver would (the drive's
                   own clock runs K times faster too). The program's timers
                   (the 200 ms tick, screen cycling, syncs every 4 s, the
                   reopen after an unplug) still run on the wall clock, so a
                   compressed run covers K times the fixes, drive points and
                   recorded bytes, but not K times the ticks.
  --settle-minutes after this long (default: a quarter of the run, at most
                   20 minutes) each figure's settled value is the highest it
                   reached in the settling time's second half; later samples
                   may not pass it by more than the tolerances below.
  --xvfb           draw on a virtual X server instead of Qt's offscreen one.

Standard library only. Exit status 0 when nothing grew, 1 when something did
or the program died, 2 for bad usage.
"""
import argparse
import csv
import math
import os
import pty
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import tty

# How far a figure may pass its settled value before the run fails. Memory
# gets room for the allocator's page-sized steps; descriptors and threads get
# none: each one more is a leak.
TOLERANCE = {
    "rss_kb": 768,
    "anon_kb": 512,
    "fds": 0,
    "threads": 0,
}

SYSTEMS = (  # talker, first satellite number, satellites, GSV signal id
    ("GP", 1, 10, None),
    ("GL", 65, 8, None),
    ("GA", 1, 8, "7"),
    ("GB", 1, 9, "1"),
)


def checksum(body):
    value = 0
    for c in body.encode("ascii"):
        value ^= c
    return "%02X" % value


def sentence(body):
    return ("$%s*%s\r\n" % (body, checksum(body))).encode("ascii")


def angle_text(value, degree_digits, positive, negative):
    letter = positive if value >= 0 else negative
    value = abs(value)
    degrees = int(value)
    minutes = (value - degrees) * 60.0
    return "%0*d%07.4f" % (degree_digits, degrees, minutes), letter


class Drive:
    """A drive round a loop of about 9 km with a stop every lap: speeds from
    standing to 30 m/s, the heading turning as the loop bends, the altitude
    rising and falling."""

    CENTRE = (48.1173, 11.5167)
    RADIUS_M = 1400.0

    def __init__(self, start):
        self.t = start
        self.along = 0.0  # metres round the loop

    def speed(self):
        lap = self.RADIUS_M * 2 * math.pi
        phase = (self.along % lap) / lap
        if phase < 0.02:
            return 0.0 if int(self.t) % 120 < 20 else 3.0
        return 12.0 + 18.0 * abs(math.sin(phase * 3 * math.pi))

    def epoch(self, step):
        speed = self.speed()
        self.along += speed * step
        angle = self.along / self.RADIUS_M
        lat = self.CENTRE[0] + (self.RADIUS_M * math.sin(angle)) / 111320.0
        lon = self.CENTRE[1] + (self.RADIUS_M * (1 - math.cos(angle))) / (
            111320.0 * math.cos(math.radians(self.CENTRE[0])))
        course = (90.0 - math.degrees(angle)) % 360.0
        altitude = 520.0 + 35.0 * math.sin(angle * 2)
        moment = time.gmtime(self.t)
        hundredths = int(round((self.t - int(self.t)) * 100)) % 100
        hms = "%02d%02d%02d.%02d" % (moment.tm_hour, moment.tm_min, moment.tm_sec, hundredths)
        dmy = "%02d%02d%02d" % (moment.tm_mday, moment.tm_mon, moment.tm_year % 100)
        lat_text, ns = angle_text(lat, 2, "N", "S")
        lon_text, ew = angle_text(lon, 3, "E", "W")
        out = [sentence("GNRMC,%s,A,%s,%s,%s,%s,%.2f,%.1f,%s,,,A" % (
            hms, lat_text, ns, lon_text, ew, speed / 0.514444, course, dmy))]
        out.append(sentence("GNGGA,%s,%s,%s,%s,%s,1,14,0.8,%.1f,M,47.0,M,," % (
            hms, lat_text, ns, lon_text, ew, altitude)))
        for talker, first, count, signal_id in SYSTEMS:
            groups = (count + 3) // 4
            for group in range(groups):
                fields = [talker + "GSV", str(groups), str(group + 1), "%02d" % count]
                for i in range(group * 4, min(count, group * 4 + 4)):
                    drift = self.t / 600.0 + i
                    fields += ["%02d" % (first + i), "%d" % (10 + (i * 7 + int(drift)) % 75),
                               "%03d" % ((i * 37 + int(drift * 3)) % 360),
                               "" if (i + int(self.t / 30)) % 9 == 0 else "%d" % (20 + (i * 5) % 28)]
                if signal_id is not None:
                    fields.append(signal_id)
                out.append(sentence(",".join(fields)))
        self.t += step
        return b"".join(out)


class Receiver:
    """A pseudo-terminal behind a symbolic link that the program's port names;
    an unplug closes it and takes the link away, a replug makes a new one."""

    def __init__(self, link):
        self.link = link
        self.master = None
        self.slave = None
        self.dropped = 0

    def plug(self):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)
        os.set_blocking(self.master, False)
        name = os.ttyname(self.slave)
        tmp = self.link + ".new"
        if os.path.lexists(tmp):
            os.unlink(tmp)
        os.symlink(name, tmp)
        os.replace(tmp, self.link)
        # The feeder's own slave descriptor keeps the master writable while
        # the program has not opened the port yet; bytes then wait in the
        # terminal's buffer as they would in a receiver's.
        termios.tcflush(self.slave, termios.TCIOFLUSH)

    def unplug(self):
        if os.path.lexists(self.link):
            os.unlink(self.link)
        for fd in (self.master, self.slave):
            if fd is not None:
                os.close(fd)
        self.master = self.slave = None

    def send(self, data):
        if self.master is None:
            self.dropped += len(data)
            return
        try:
            written = os.write(self.master, data)
            self.dropped += len(data) - written
        except BlockingIOError:
            self.dropped += len(data)
        except OSError:
            self.dropped += len(data)


def folder_bytes(path, skip_suffix=None):
    total = 0
    count = 0
    try:
        with os.scandir(path) as entries:
            for entry in entries:
                if skip_suffix is not None and entry.name.endswith(skip_suffix):
                    continue
                if entry.is_file(follow_symlinks=False):
                    total += entry.stat(follow_symlinks=False).st_size
                    count += 1
    except FileNotFoundError:
        pass
    return total, count


def status_fields(pid):
    fields = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            name, _, value = line.partition(":")
            fields[name] = value.split()
    return fields


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        stat = f.read()
    rest = stat[stat.rindex(")") + 2:].split()
    return (int(rest[11]) + int(rest[12])) / os.sysconf("SC_CLK_TCK")


def sample(pid, install_dir):
    status = status_fields(pid)
    # The drive under way is never pruned: its journal is counted apart.
    traks, trak_files = folder_bytes(os.path.join(install_dir, "Traks"), ".journal")
    journal, _ = folder_bytes(os.path.join(install_dir, "Traks"))
    journal -= traks
    logs, log_files = folder_bytes(os.path.join(install_dir, "Logs"))
    return {
        "rss_kb": int(status["VmRSS"][0]),
        "anon_kb": int(status["RssAnon"][0]),
        "hwm_kb": int(status["VmHWM"][0]),
        "fds": len(os.listdir("/proc/%d/fd" % pid)),
        "threads": int(status["Threads"][0]),
        "cpu_s": cpu_seconds(pid),
        "traks_bytes": traks,
        "journal_bytes": journal,
        "trak_files": trak_files,
        "logs_bytes": logs,
        "log_files": log_files,
    }


def set_up_home(args, home, port_link):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", DRAVONA_UI="stderr",
               DRAVONA_REGISTRY=os.path.join(home, "registry"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    subprocess.run([args.bin, "--register"], env=env, check=True, stdout=subprocess.DEVNULL)
    install_dir = os.path.join(home, "data", "dravona")
    caps = args.caps_mb
    with open(env["DRAVONA_REGISTRY"]) as f:
        lines = f.read().splitlines()
    out = []
    for line in lines:
        out.append(line)
        if line.startswith("key\tuser\tSoftware\\Kelmora\\Dravona") and not line.endswith("Ports"):
            out += ["text\tPort\tCOM1", "number\tBaud\t4800", "number\tKeepDrives\t1",
                    "number\tRecordReceiver\t1", "number\tTraksCapMB\t%d" % caps,
                    "number\tLogsCapMB\t%d" % caps]
    out += ["key\tuser\tSoftware\\Kelmora\\Dravona\\Ports", "text\tCOM1\t%s" % port_link]
    with open(env["DRAVONA_REGISTRY"], "w") as f:
        f.write("\n".join(out) + "\n")

    # The configuration: every screen, cycling every second, with an alarm
    # file and a route that the program loads at start.
    data = os.path.join(install_dir, "Data")
    os.makedirs(data, exist_ok=True)
    alarms = os.path.join(data, "soak.alm")
    with open(alarms, "w") as f:
        # A speed alarm at 25 m/s and a position alarm on the loop.
        f.write("2 00:00 0.000000 0.000000 0.000000 25.000000\n/nonexistent.wav\n")
        f.write("1 00:00 %.6f %.6f 300.000000 0.000000\n/nonexistent.wav\n" % (
            math.radians(Drive.CENTRE[0]), math.radians(Drive.CENTRE[1])))
    gpx = os.path.join(home, "route.gpx")
    with open(gpx, "w") as f:
        f.write('<?xml version="1.0"?>\n<gpx version="1.1" creator="soak" '
                'xmlns="http://www.topografix.com/GPX/1/1"><rte><name>Loop</name>\n')
        for k in range(8):
            angle = k * math.pi / 4
            lat = Drive.CENTRE[0] + Drive.RADIUS_M * math.sin(angle) / 111320.0
            lon = Drive.CENTRE[1] + Drive.RADIUS_M * (1 - math.cos(angle)) / (
                111320.0 * math.cos(math.radians(Drive.CENTRE[0])))
            f.write('<rtept lat="%.6f" lon="%.6f"><name>P%d</name></rtept>\n' % (lat, lon, k))
        f.write("</rte></gpx>\n")
    route = os.path.join(data, "soak.rte")
    subprocess.run([args.bin, "gpx", "import", gpx, "--rte", route], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    # One short start writes the configuration as the program writes it; its
    # fourth line then gets every screen and cycling every second, and the
    # remembered alarm and route files are set.
    subprocess.run([args.bin, "--quit-after", "0.3"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    conf = os.path.join(data, "Dravona.conf")
    with open(conf) as f:
        lines = f.read().split("\n")
    fields = lines[3].split()
    if len(fields) < 17:
        raise SystemExit("soak: unexpected configuration line: %r" % lines[3])
    lines[3] = " ".join(["1"] * 11 + ["1"] + fields[12:])
    lines[6] = alarms  # the paths: colour, car setup, alarms, waypoints, trak, route
    lines[9] = route
    with open(conf, "w") as f:
        f.write("\n".join(lines))
    return env, install_dir


def settled(rows, key, begin, end):
    values = [r[key] for r in rows if begin <= r["elapsed_s"] <= end]
    return max(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--bin", default=os.path.join(here, "build", "release", "dravona"))
    parser.add_argument("--hours", type=float)
    parser.add_argument("--minutes", type=float)
    parser.add_argument("--out", default=None)
    parser.add_argument("--rate", type=float, default=10.0, help="epochs a second of the drive")
    parser.add_argument("--speedup", type=float, default=1.0)
    parser.add_argument("--unplug-every", type=float, default=240.0)
    parser.add_argument("--unplug-for", type=float, default=3.0)
    parser.add_argument("--sample", type=float, default=30.0)
    parser.add_argument("--caps-mb", type=int, default=4)
    parser.add_argument("--settle-minutes", type=float)
    parser.add_argument("--xvfb", action="store_true")
    args = parser.parse_args()
    if args.hours is None and args.minutes is None:
        args.hours = 2.0
    seconds = args.hours * 3600 if args.hours is not None else args.minutes * 60
    if seconds <= 0 or args.rate <= 0 or args.speedup <= 0 or args.sample <= 0:
        parser.error("times and rates must be positive")
    settle = args.settle_minutes * 60 if args.settle_minutes is not None else min(seconds / 4, 1200)
    if not os.access(args.bin, os.X_OK):
        parser.error("%s is not an executable (build it first)" % args.bin)

    out = args.out or tempfile.mkdtemp(prefix="dravona-soak.")
    os.makedirs(out, exist_ok=True)
    home = os.path.join(out, "home")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    port_link = os.path.join(home, "receiver")
    env, install_dir = set_up_home(args, home, port_link)

    receiver = Receiver(port_link)
    receiver.plug()
    command = [args.bin, "--main-screens"]
    if args.xvfb:
        env["QT_QPA_PLATFORM"] = "xcb"
        command = ["xvfb-run", "-a", "-s", "-screen 0 640x480x24 -nolisten tcp"] + command
    log = open(os.path.join(out, "program.log"), "wb")
    program = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT,
                               start_new_session=True)
    pid = program.pid
    if args.xvfb:
        # xvfb-run's child is the program; find it.
        deadline = time.monotonic() + 20
        pid = None
        while pid is None and time.monotonic() < deadline:
            time.sleep(0.2)
            found = subprocess.run(["pgrep", "-n", "-f", "^" + args.bin], capture_output=True, text=True)
            pid = int(found.stdout.split()[0]) if found.stdout.split() else None
        if pid is None:
            print("soak: the program did not start", file=sys.stderr)
            return 1

    drive = Drive(time.time())
    step = 1.0 / args.rate
    period = step / args.speedup
    start = time.monotonic()
    next_epoch = start
    next_sample = start + args.sample
    next_unplug = start + args.unplug_every
    replug_at = None
    unplugs = 0
    epochs = 0
    rows = []
    csv_path = os.path.join(out, "soak.csv")
    columns = ["elapsed_s", "epochs", "unplugs", "rss_kb", "anon_kb", "hwm_kb", "fds", "threads",
               "cpu_s", "cpu_ms_per_s", "traks_bytes", "trak_files", "journal_bytes", "logs_bytes",
               "log_files"]
    died = False
    with open(csv_path, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=columns)
        writer.writeheader()
        last_cpu = None
        while True:
            now = time.monotonic()
            if program.poll() is not None:
                died = True
                break
            if now - start >= seconds:
                break
            if replug_at is None and now >= next_unplug:
                receiver.unplug()
                unplugs += 1
                replug_at = now + args.unplug_for
            if replug_at is not None and now >= replug_at:
                receiver.plug()
                replug_at = None
                next_unplug = now + args.unplug_every
            if now >= next_epoch:
                receiver.send(drive.epoch(step))
                epochs += 1
                next_epoch += period
                if next_epoch < now - 1.0:
                    next_epoch = now  # the feeder itself was held up: no burst to catch up
            if now >= next_sample:
                try:
                    row = sample(pid, install_dir)
                except (FileNotFoundError, ProcessLookupError):
                    died = True
                    break
                row["elapsed_s"] = round(now - start, 1)
                row["epochs"] = epochs
                row["unplugs"] = unplugs
                row["cpu_ms_per_s"] = (round((row["cpu_s"] - last_cpu) * 1000 / args.sample, 2)
                                       if last_cpu is not None else "")
                last_cpu = row["cpu_s"]
                rows.append(row)
                writer.writerow(row)
                f.flush()
                next_sample += args.sample
            time.sleep(max(0.0, min(next_epoch, next_sample) - time.monotonic()))

    if not died:
        os.killpg(program.pid, signal.SIGTERM)
        try:
            program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(program.pid, signal.SIGKILL)
            program.wait()
    receiver.unplug()
    log.close()

    failures = []
    if died:
        failures.append("the program ended by itself after %.0f s (see %s)" % (
            time.monotonic() - start, os.path.join(out, "program.log")))
    later = [r for r in rows if r["elapsed_s"] > settle]
    if not later:
        failures.append("the run is too short to judge: no sample after the %.0f s of settling" % settle)
    for key, room in TOLERANCE.items():
        base = settled(rows, key, settle / 2, settle)
        if base is None or not later:
            continue
        top = max(later, key=lambda r: r[key])
        if top[key] > base + room:
            failures.append("%s grew from %d (settled) to %d at %.0f s" % (key, base, top[key], top["elapsed_s"]))
    cap = args.caps_mb << 20
    for key in ("traks_bytes", "logs_bytes"):
        # A folder may pass its cap by the file being written (a recording
        # of up to a tenth of the cap) before pruning.
        over = [r for r in rows if r[key] > cap * 1.5]
        if over:
            failures.append("%s passed its cap of %d MB: %d at %.0f s" % (
                key, args.caps_mb, over[0][key], over[0]["elapsed_s"]))
    rates = [r["cpu_ms_per_s"] for r in later if r["cpu_ms_per_s"] != ""]
    settling_rates = [r["cpu_ms_per_s"] for r in rows
                      if settle / 2 <= r["elapsed_s"] <= settle and r["cpu_ms_per_s"] != ""]
    summary = {
        "seconds": round(seconds),
        "speedup": args.speedup,
        "epochs": epochs,
        "unplugs": unplugs,
        "bytes_dropped_by_feeder": receiver.dropped,
        "samples": len(rows),
    }
    for key in ("rss_kb", "anon_kb", "hwm_kb", "fds", "threads", "traks_bytes", "journal_bytes", "logs_bytes"):
        if rows:
            summary[key] = "first %d, settled %s, last %d, max %d" % (
                rows[0][key], settled(rows, key, settle / 2, settle), rows[-1][key], max(r[key] for r in rows))
    if settling_rates and rates:
        summary["cpu_ms_per_s"] = "settling median %.2f, later median %.2f" % (
            sorted(settling_rates)[len(settling_rates) // 2], sorted(rates)[len(rates) // 2])
    with open(os.path.join(out, "summary.txt"), "w") as f:
        for key, value in summary.items():
            f.write("%s: %s\n" % (key, value))
        for failure in failures:
            f.write("FAIL: %s\n" % failure)
    for key, value in summary.items():
        print("%s: %s" % (key, value))
    print("csv: %s" % csv_path)
    for failure in failures:
        print("FAIL: %s" % failure)
    print("soak: %s" % ("failed" if failures else "nothing grew"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
