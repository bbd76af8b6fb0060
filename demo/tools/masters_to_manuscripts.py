#!/usr/bin/env python3
"""Turns the public fee-schedule masters of June 2024 into the sources the
table maintenance reads: yak.csv (drugs and procedures: name,unit,value,code),
bb.csv and zz.csv (disease names and modifiers: name,code) and three
manuscripts in the comma form (drugs.txt, procs.txt, exams.txt).

Usage: masters_to_manuscripts.py MASTERS_FOLDER OUT_FOLDER [CLINIC_FOLDER]

With CLINIC_FOLDER (the demo clinic) the manuscripts hold the items whose
claim codes its peros.yak, treat.yak and inspect.yak carry, and bb.csv and
zz.csv the names its diag.ref codes, and yak.csv only the items of the
manuscripts (a small extract for the tests); without it every item and name of the
masters is written. The masters are read, never copied: only the fields the
program keeps are written out. The output is the same bytes on every run."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_tables import half_width, master_rows  # noqa: E402

LINE_LIMIT = 127


def sj(text):
    return text.encode('cp932', errors='replace')


def table_codes(path):
    """The claim codes in columns 41-49 of an item table."""
    codes = []
    with open(path, 'rb') as f:
        for line in f.read().split(b'\r\n')[1:]:
            code = line[41:50].strip()
            if code.isdigit():
                codes.append(code.decode())
    return codes


def diag_codes(path):
    codes = set()
    with open(path, 'rb') as f:
        for line in f.read().split(b'\r\n'):
            code = line[33:].strip()
            if code.isdigit():
                codes.add(code.decode())
    return codes


def points(value):
    return '%d' % round(float(value))


PRICE_LIMIT = 8


def price(value):
    """A price as the master reader keeps it: at most 8 characters, trailing
    zeros of the decimals dropped where it is longer ("906362.00" gives
    "906362.0"); None when even that does not fit."""
    while len(value) > PRICE_LIMIT and value.endswith('0') and not value.endswith('.0'):
        value = value[:-1]
    return value if len(value) <= PRICE_LIMIT else None


def write(path, lines):
    with open(path, 'wb') as f:
        f.write(b''.join(line + b'\r\n' for line in lines))


def unit_that_fits(unit, limit):
    """The unit as the table keeps it, or nothing when it would reach the
    value's columns."""
    half = sj(half_width(unit))
    return unit if len(half) <= limit else ''


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    masters, out = sys.argv[1], sys.argv[2]
    clinic = sys.argv[3] if len(sys.argv) > 3 else None
    os.makedirs(out, exist_ok=True)
    y = master_rows(masters, 'y_')
    s = master_rows(masters, 's_')
    b = master_rows(masters, 'b_')
    z = master_rows(masters, 'z_')

    drugs = {r[2]: (r[4], r[9], r[11]) for r in y}
    procedures = {r[2]: (r[4], r[9], points(r[11])) for r in s}

    if clinic:
        chosen = set(table_codes(os.path.join(clinic, 'peros.yak')) + table_codes(os.path.join(clinic, 'treat.yak'))
                     + table_codes(os.path.join(clinic, 'inspect.yak')))
    master, left_out = [], 0
    for code, (name, unit, value) in list(drugs.items()) + list(procedures.items()):
        if clinic and code not in chosen:
            continue
        if '.' in value:
            value = price(value)
        line = sj('%s,%s,%s,%s' % (name, unit, value, code)) if value else b''
        if not line or len(line) > LINE_LIMIT:
            left_out += 1
            continue
        master.append(line)
    write(os.path.join(out, 'yak.csv'), master)
    if left_out:
        print('yak.csv: %d items longer than %d characters or priced beyond 8 characters left out' % (left_out, LINE_LIMIT), file=sys.stderr)

    def manuscript(name, items, codes, unit_limit):
        lines = []
        for code in codes:
            if code in items:
                item_name, unit, value = items[code]
                lines.append(sj('%s,%s,%s,%s' % (item_name, unit_that_fits(unit, unit_limit), value, code)))
        write(os.path.join(out, name), lines)

    if clinic:
        manuscript('drugs.txt', drugs, table_codes(os.path.join(clinic, 'peros.yak')), 2)
        manuscript('procs.txt', procedures, table_codes(os.path.join(clinic, 'treat.yak')), 3)
        manuscript('exams.txt', procedures, table_codes(os.path.join(clinic, 'inspect.yak')), 3)
        wanted = diag_codes(os.path.join(clinic, 'diag.ref'))
    else:
        manuscript('drugs.txt', drugs, list(drugs), 2)
        manuscript('procs.txt', procedures, [c for c in procedures if re.match(r'1[1-5]', c)], 3)
        manuscript('exams.txt', procedures, [c for c in procedures if c.startswith('16')], 3)
        wanted = None

    # Disease names: code in column 3, name in column 6; modifiers: code in
    # column 3, name in column 7.
    write(os.path.join(out, 'bb.csv'),
          [sj('%s,%s' % (r[5], r[2])) for r in b if wanted is None or r[2] in wanted])
    write(os.path.join(out, 'zz.csv'),
          [sj('%s,%s' % (r[6], r[2])) for r in z if wanted is None or r[2] in wanted])


if __name__ == '__main__':
    main()
