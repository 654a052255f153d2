#!/usr/bin/env python3
"""Makes a folder of kept drives for timing `dravona trips`: N drives of P
points each, newest point first as the program writes them, one a day.

usage: bench/trips_folder.py FOLDER [--drives N] [--points P]
"""
import argparse
import math
import os


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--drives", type=int, default=1000)
    parser.add_argument("--points", type=int, default=5000)
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    for d in range(args.drives):
        year, day = 2020 + d // 336, d % 336
        month, mday = day // 28 + 1, day % 28 + 1
        date = "%02d/%02d/%02d" % (mday, month, year % 100)
        lines = []
        for t in range(args.points):
            s = 8 * 3600 + t
            hhmmss = (s // 3600) * 10000 + (s // 60 % 60) * 100 + s % 60
            speed = 15.0 + 5.0 * math.sin(t / 60.0)
            lat = 0.84 + 15.0 * t / 6371008.8
            lines.append("%11.4f %s %f %f %f %f %f\n" % (hhmmss, date, lat, 0.2, speed, 0.0, 100.0 + t % 50))
        lines.reverse()
        name = "20%02d-%02d-%02d_080000.trk" % (year % 100, month, mday)
        with open(os.path.join(args.folder, name), "w") as f:
            f.writelines(lines)


if __name__ == "__main__":
    main()
