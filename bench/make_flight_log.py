#!/usr/bin/env python3
"""Write a deterministic synthetic GPS-recorder flight log (semicolon-separated).

Usage:
    make_flight_log.py N_RECORDS OUTPUT [--seed S] [--crlf | --lf] [--telemetry]

    N_RECORDS  number of data records after the header line (0 or more)
    OUTPUT     path of the log to write ("-" writes to standard output)
    --seed S   integer seed (default 1); the same N, seed and line-end choice
               always give the same bytes
    --crlf     end every line with CR LF (default)
    --lf       end every line with LF alone
    --telemetry  the same flight as a radio transmitter's telemetry logs it:
               comma-separated, latitude and longitude in one GPS column
               ("50.061500 19.937500"), heights in GAlt and Alt(m):
               Date,Time,GPS,GAlt,Alt(m),Speed,Sats,Vbat

Header:
    Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL;Speed;Heading;VSpeed;Sats;HDOP;Vbat;Temp

One record per second of a smooth flight around 50.06 N 19.94 E: latitude and
longitude with 6 decimals, Alt_AGL 0.0-800.0 m with one decimal. About 1 % of
the records have no fix and carry 0.000000 as latitude and longitude: a block
at start-up (0.5 % of N) and short drop-outs scattered later. A typical record
is about 85-90 bytes; one million records take about 87 MB (CR LF).

Standard library only. Only +, -, *, / on floats and a sine table rounded to
integers are used, so the output does not depend on the platform's libm.
"""

import argparse
import math
import random
import sys

HEADER = ("Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL;Speed;Heading;"
          "VSpeed;Sats;HDOP;Vbat;Temp")
TELEMETRY_HEADER = "Date,Time,GPS,GAlt,Alt(m),Speed,Sats,Vbat"

CENTER_LAT = 50.0615     # degrees
CENTER_LON = 19.9375
M_PER_DEG_LAT = 111320.0
M_PER_DEG_LON = 71500.0  # about 111320 * cos(50.06 deg)
RADIUS_M = 12000.0       # the path stays roughly within this distance
TERRAIN_M = 219.0        # ground height near the start, for Alt_MSL

# Sine table in steps of 0.1 degree, rounded to integers (platform-independent).
_SIN = [int(round(math.sin(math.pi * k / 1800.0) * 1e9)) / 1e9 for k in range(3600)]


def _sin(tenths):
    return _SIN[tenths % 3600]


def _cos(tenths):
    return _SIN[(tenths + 900) % 3600]


def _days_to_date(days):
    """Civil date for a day count from 2024-06-15 (no leap-second business)."""
    # Month lengths for 2024 onwards are enough for any realistic N here.
    y, m, d = 2024, 6, 15 + days
    while True:
        leap = (y % 4 == 0 and y % 100 != 0) or y % 400 == 0
        mlen = [31, 29 if leap else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][m - 1]
        if d <= mlen:
            return "%04d-%02d-%02d" % (y, m, d)
        d -= mlen
        m += 1
        if m == 13:
            m, y = 1, y + 1


def generate(n, out, seed, eol, telemetry=False):
    rnd = random.Random(seed).random
    write = out.write
    write((TELEMETRY_HEADER if telemetry else HEADER) + eol)

    startup = n // 200                   # 0.5 % no-fix block at start-up
    dropout_p = 0.005 / 17.5             # bursts of 5..30 records, ~0.5 % overall
    dropout_left = 0

    x = y = 0.0                          # metres east / north of the centre
    heading = 900                        # tenths of a degree, 0 = north
    turn = 0.0                           # tenths of a degree per second
    speed = 0.0                          # m/s
    agl = 0.0                            # metres above ground
    vs = 0.0                             # m/s
    target_agl = 450.0
    vbat = 12.60
    temp = 21.0
    t0 = 10 * 3600 + 23 * 60 + 45        # 10:23:45
    date_day = -1
    date = ""
    chunk = []

    for i in range(n):
        t = t0 + i
        day = t // 86400
        if day != date_day:
            date_day = day
            date = _days_to_date(day)
        s = t % 86400
        clock = "%02d:%02d:%02d" % (s // 3600, s // 60 % 60, s % 60)

        nofix = i < startup
        if not nofix:
            if dropout_left == 0 and rnd() < dropout_p:
                dropout_left = 5 + int(rnd() * 26)
            if dropout_left:
                dropout_left -= 1
                nofix = True

        # Flight dynamics (also run during drop-outs, so the path continues).
        if i >= startup:
            speed += (20.0 - speed) * 0.02 + (rnd() - 0.5) * 0.6
            if speed < 8.0:
                speed = 8.0
            turn += (rnd() - 0.5) * 4.0 - turn * 0.03
            if rnd() < 0.0005:           # start or stop a thermal circle
                turn = 100.0 if turn < 50.0 else 0.0
            # Turn back toward the centre when far out and heading outward.
            hx, hy = _sin(heading), _cos(heading)
            if x * x + y * y > RADIUS_M * RADIUS_M and x * hx + y * hy > 0.0:
                turn += 3.0 if (hx * y - hy * x) > 0.0 else -3.0
            if turn > 120.0:
                turn = 120.0
            elif turn < -120.0:
                turn = -120.0
            heading = (heading + int(turn)) % 3600
            x += speed * _sin(heading)
            y += speed * _cos(heading)
            if rnd() < 0.001:
                target_agl = 100.0 + rnd() * 650.0
            vs += ((target_agl - agl) * 0.01 - vs) * 0.05 + (rnd() - 0.5) * 0.4
            agl += vs
            if agl < 0.0:
                agl, vs = 0.0, 0.0
            elif agl > 800.0:
                agl, vs = 800.0, 0.0
            vbat -= 0.0000005
            temp += (21.0 - 0.0065 * agl - temp) * 0.01 + (rnd() - 0.5) * 0.05

        if telemetry:
            lat = CENTER_LAT + y / M_PER_DEG_LAT
            lon = CENTER_LON + x / M_PER_DEG_LON
            fix = not nofix
            chunk.append("%s,%s,%.6f %.6f,%.1f,%.1f,%.1f,%d,%.2f%s"
                         % (date, clock, lat if fix else 0.0, lon if fix else 0.0,
                            agl if fix else 0.0, agl + TERRAIN_M if fix else 0.0,
                            speed * 3.6 if fix else 0.0, 7 + int(rnd() * 8) if fix else int(rnd() * 4),
                            vbat, eol))
        elif nofix:
            sats = int(rnd() * 4)
            chunk.append("%s;%s;0.000000;0.000000;0.0;0.0;0.0;0.0;0.00;%d;99.9;%.2f;%.1f%s"
                         % (date, clock, sats, vbat, temp, eol))
        else:
            lat = CENTER_LAT + y / M_PER_DEG_LAT
            lon = CENTER_LON + x / M_PER_DEG_LON
            sats = 7 + int(rnd() * 8)
            hdop = 0.6 + rnd() * 1.4
            chunk.append("%s;%s;%.6f;%.6f;%.1f;%.1f;%.1f;%.1f;%.2f;%d;%.1f;%.2f;%.1f%s"
                         % (date, clock, lat, lon, agl, agl + TERRAIN_M,
                            speed * 3.6, heading / 10.0, vs, sats, hdop,
                            vbat, temp, eol))
        if len(chunk) >= 8192:
            write("".join(chunk))
            chunk.clear()
    write("".join(chunk))


def main(argv=None):
    p = argparse.ArgumentParser(description="Write a synthetic GPS flight log.")
    p.add_argument("records", type=int, help="number of data records")
    p.add_argument("output", help='output path, or "-" for standard output')
    p.add_argument("--seed", type=int, default=1)
    g = p.add_mutually_exclusive_group()
    g.add_argument("--crlf", dest="eol", action="store_const", const="\r\n")
    g.add_argument("--lf", dest="eol", action="store_const", const="\n")
    p.add_argument("--telemetry", action="store_true",
                   help="comma-separated, with one GPS column, as telemetry logs are")
    p.set_defaults(eol="\r\n")
    a = p.parse_args(argv)
    if a.records < 0:
        p.error("number of records must be 0 or more")
    if a.output == "-":
        out = open(sys.stdout.fileno(), "w", encoding="ascii", newline="",
                   buffering=1 << 20, closefd=False)
    else:
        out = open(a.output, "w", encoding="ascii", newline="", buffering=1 << 20)
    with out:
        generate(a.records, out, a.seed, a.eol, a.telemetry)


if __name__ == "__main__":
    main()
