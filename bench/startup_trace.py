#!/usr/bin/env python3
"""Where the start-up's milliseconds go: launches the program N times with its
start-up trace on (DRAVONA_TRACE), a receiver already paced into a
pseudo-terminal, and the pixels watched from the launch (framewatch), and
prints the median, min and max of every trace mark and of the first map, the
first painted frame and the first frame that shows a fix.

Not part of the test suite: the figures depend on the machine and its load.
Quote ratios of one run, not absolute times across runs.

usage: bench/startup_trace.py [--dravona build/release/dravona] [--tools DIR]
           [--runs 5] [--rate 1] [--watch 4] [--display :163] [--streaming] [--keep DIR]
  --tools  the folder holding feed_pty.py, nmea_gen.py and framewatch.c
           (default ../shared/peers beside the project)
  --rate   epochs a second, each epoch's 5 sentences spread evenly over it
  --streaming the receiver sends before the port opens, which it does at a
           random moment of an epoch (by default the feeder waits for the
           open and starts with an epoch's first sentence)
  --display a free display number, where an X server (Xvfb) of its own starts
Run as any user with Xvfb and a C compiler with libX11 and libXext.
"""
import argparse, os, random, re, shutil, statistics, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# The signal bars' green in the lower area of the first mapped window.
FIXSIG = "00FF00:200:0:0,220,240,100"


def start_x(display, scratch):
    # A display of its own: another program's windows would be counted too.
    if subprocess.run(["xdpyinfo", "-display", display], capture_output=True).returncode == 0:
        sys.exit("startup_trace: %s is taken; name a free one with --display" % display)
    x = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                         stdout=open(os.path.join(scratch, "xvfb.log"), "w"), stderr=subprocess.STDOUT)
    for _ in range(100):
        if subprocess.run(["xdpyinfo", "-display", display], capture_output=True).returncode == 0:
            return x
        time.sleep(0.05)
    x.kill()
    sys.exit("startup_trace: no X server on %s" % display)


def launch(args, tools, bin_dir, log, run_dir):
    os.makedirs(run_dir)
    for sub in ("home", "cfg", "data", "xdg"):
        os.makedirs(os.path.join(run_dir, sub))
    os.chmod(os.path.join(run_dir, "xdg"), 0o700)
    env = dict(os.environ, HOME=run_dir + "/home", XDG_CONFIG_HOME=run_dir + "/cfg",
               XDG_DATA_HOME=run_dir + "/data", XDG_RUNTIME_DIR=run_dir + "/xdg",
               DRAVONA_REGISTRY=run_dir + "/registry", DRAVONA_UI="stderr", QT_QPA_PLATFORM="xcb",
               DISPLAY=args.display, NO_AT_BRIDGE="1")
    env.pop("DRAVONA_TRACE", None)
    subprocess.run([args.dravona, "--register"], env=env, check=True, capture_output=True)
    # By default the feeder starts with an epoch's first sentence once the
    # port is opened; streaming, it sends from its own start (what nobody
    # reads is dropped) and the program opens the port at a random moment
    # of an epoch, as with a receiver that was on before it.
    feed = [sys.executable, os.path.join(tools, "feed_pty.py"), "--group", "line",
            "--rate", "%.4f" % (5 * args.rate), "--loop"] + (["--no-wait"] if args.streaming else []) + [log]
    feeder = subprocess.Popen(feed, stdout=subprocess.PIPE, stderr=open(run_dir + "/feed.err", "w"), text=True)
    pty = feeder.stdout.readline().strip()
    if args.streaming:
        time.sleep(0.5 + random.random() / args.rate)
    with open(run_dir + "/registry", "a") as f:
        f.write("key\tuser\tSoftware\\Kelmora\\Dravona\nnumber\tBaud\t4800\ntext\tPort\tCOM1\n"
                "key\tuser\tSoftware\\Kelmora\\Dravona\\Ports\ntext\tCOM1\t%s\n" % pty)
    env["DRAVONA_TRACE"] = run_dir + "/trace.txt"
    err = open(run_dir + "/client.err", "w+")
    watch = subprocess.Popen([bin_dir + "/framewatch", "-t", "30", "-w", str(args.watch), "-f", FIXSIG, "--",
                              args.dravona, "--main-screens"], env=env, stdout=subprocess.PIPE, stderr=err,
                             text=True)
    # framewatch watches for the given time, says "done" and then waits for
    # the program, which is told to end as the user's system would.
    out = ""
    for line in watch.stdout:
        out += line
        if line.startswith("done") or "map_ms=-1" in line:
            break
    pid = re.search(r"pid=(\d+)", out)
    if pid:
        try:
            os.kill(int(pid.group(1)), 15)
        except ProcessLookupError:
            pass
    watch.wait(timeout=30)
    with open(run_dir + "/start.txt", "w") as f:
        f.write(out)
    feeder.terminate()
    feeder.wait()
    err.seek(0)
    stderr = err.read()
    marks = {}
    for key in ("map_ms", "paint_ms", "fix_ms"):
        m = re.search(r"\b%s=([-0-9.]+)" % key, out)
        if m and float(m.group(1)) >= 0:
            marks["framewatch: " + key] = float(m.group(1))
    order = list(marks)
    try:
        for line in open(run_dir + "/trace.txt"):
            m = re.match(r"dravona-trace\s+([-0-9.]+) ms\s+\[\d+\] (.*)", line)
            if m and m.group(2) not in marks:
                marks[m.group(2)] = float(m.group(1))
                order.append(m.group(2))
    except FileNotFoundError:
        pass
    lost = "Data Lost" in stderr or "Unable to find" in stderr
    return marks, order, lost


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--dravona", default=os.path.join(ROOT, "build/release/dravona"))
    ap.add_argument("--tools", default=os.path.join(os.path.dirname(ROOT), "shared/peers"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--rate", type=float, default=1.0)
    ap.add_argument("--watch", type=float, default=4.0)
    ap.add_argument("--display", default=":163")
    ap.add_argument("--streaming", action="store_true", help="the receiver streams before the port opens")
    ap.add_argument("--seed", type=int, default=1, help="of the streaming launches' random moments")
    ap.add_argument("--keep", help="keep the runs' folders here")
    args = ap.parse_args()
    args.dravona = os.path.abspath(args.dravona)
    random.seed(args.seed)
    scratch = tempfile.mkdtemp(prefix="dravona-startup-")
    xserver = None
    try:
        bin_dir = scratch + "/bin"
        os.makedirs(bin_dir)
        subprocess.run(["cc", "-O2", "-o", bin_dir + "/framewatch", os.path.join(args.tools, "framewatch.c"),
                        "-lXext", "-lX11"], check=True)
        log = scratch + "/synth.nmea"
        subprocess.run([sys.executable, os.path.join(args.tools, "nmea_gen.py"), "--epochs", "600", "-o", log],
                       check=True, capture_output=True)
        xserver = start_x(args.display, scratch)
        runs, order, lost, i = [], [], 0, 0
        # The first launch warms the caches and is left out. A launch that lost
        # its data is run again: on a shared machine a stale program of someone
        # else's may reopen a recycled pseudo-terminal number and take the bytes
        # (root is not refused by the exclusive open).
        while len(runs) < args.runs and i < 3 * args.runs + 1:
            marks, names, was_lost = launch(args, args.tools, bin_dir, log, "%s/run-%d" % (scratch, i))
            i += 1
            if i == 1:
                continue
            if was_lost:
                lost += 1
                continue
            runs.append(marks)
            for n in names:
                if n not in order:
                    order.append(n)
            time.sleep(0.3)
        try:
            load = open("/proc/loadavg").read().split()[:3]
        except OSError:
            load = ["?"]
        print("# start-up trace: %s, %d launches, %g epoch(s)/s%s, load %s" %
              (args.dravona, len(runs), args.rate, ", streaming before the open" if args.streaming else "",
               " ".join(load)))
        print()
        print("| mark | median ms | min-max | launches |")
        print("|---|---:|---:|---:|")
        rows = [(statistics.median([r[n] for r in runs if n in r]), n) for n in order]
        for med, n in sorted(rows):
            vals = [r[n] for r in runs if n in r]
            print("| %s | %.1f | %.1f-%.1f | %d |" % (n, med, min(vals), max(vals), len(vals)))
        if lost:
            print("\n%d launch(es) lost their data and were run again" % lost)
    finally:
        if xserver is not None:
            xserver.terminate()
            xserver.wait()
        if args.keep:
            shutil.copytree(scratch, args.keep, dirs_exist_ok=True)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
