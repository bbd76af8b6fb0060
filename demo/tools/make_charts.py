#!/usr/bin/env python3
"""Writes the demo clinic's patient charts (one month, December 2026) and
raises the category counters of chart.hed to match. Usage:
make_charts.py [DEMO_FOLDER]

Every drug price, examination and fee point is read from the demo tables
(peros.yak, inject.yak, inspect.yak, guide.yak, const.cst), and the items the
fee computation adds to a visit (consultation, judgement and collection fees,
specific-disease guidance, prescription fee, co-payment) are worked out here
the way the program works them out for a plain weekday visit within the
consultation hours. The charts are Shift-JIS with CR LF line ends; the files
written are committed, so nothing needs this script at build or test time.
The claim charts b2 and b3 are stored through the program itself afterwards:
run make_claim_charts.sh after this script (it raises the counter of b)."""
import datetime
import os
import re
import sys

YEAR, MONTH = 2026, 12

# --- the tables ---------------------------------------------------------------


def read_records(folder, name):
    with open(os.path.join(folder, name), 'rb') as f:
        data = f.read()
    lines = data.rstrip(b'\x1a').split(b'\r\n')
    return [l for l in lines[1:] if l]


def record_name(record):
    # The table reader ends a record's text at its first blank after column 0.
    blank = record.find(b' ', 1)
    return record if blank < 0 else record[:blank]


class Tables:
    def __init__(self, folder):
        self.drugs = {}
        for table in ('peros.yak', 'inject.yak'):
            for r in read_records(folder, table):
                self.drugs.setdefault(record_name(r), r)
        self.exams = {record_name(r): r for r in read_records(folder, 'inspect.yak')}
        self.guidance = {record_name(r): r for r in read_records(folder, 'guide.yak')}
        self.const = {}
        for r in read_records(folder, 'const.cst'):
            code = r[:6].strip()
            if r[:1] == b'J' and r[35:40].strip():
                self.const[code.decode()] = int(r[35:40])
        self.diseases = set()
        with open(os.path.join(folder, 'diag.ref'), 'rb') as f:
            for line in f.read().split(b'\r\n'):
                if line and not line.startswith(b'%'):
                    self.diseases.add(line[:33].rstrip())

    def drug(self, name):
        r = self.drugs.get(sj(name))
        if r is None:
            sys.exit('%s is in no drug table' % name)
        return r

    def exam(self, name):
        r = self.exams.get(sj(name))
        if r is None:
            sys.exit('%s is not in inspect.yak' % name)
        return r


def sj(text):
    return text.encode('cp932')


def hundredths(text):
    whole, _, frac = text.strip().decode().partition('.')
    return int(whole) * 100 + int((frac + '00')[:2])


def drug_points(yen_hundredths):
    """1 point up to 15 yen, 1 more for every 10 yen or part of it above."""
    points, d = 1, yen_hundredths - 1500
    while d > 0:
        points, d = points + 1, d - 1000
    return points


def exam_bits(record):
    bits = 0
    letter = record[30:31]
    if b'a' <= letter <= b'g':
        bits |= 2 << (letter[0] - ord('a'))
    elif letter == b'h':
        bits |= 256
    if record[32:33] == b'b':
        bits |= 1
    cls = record[31:32]
    bits |= {b'k': 512, b't': 1024, b'd': 2048}.get(cls, 0)
    return bits


def check_digit_ok(number):
    if len(number) < 5:
        return True
    total, weight = 0, 2
    for ch in reversed(number[:-1]):
        p = int(ch) * weight
        total += p // 10 + p % 10
        weight = 1 if weight == 2 else 2
    return int(number[-1]) == (10 - total % 10) % 10

# --- the patients ---------------------------------------------------------------

# Header lines 1 to 23 by number; the others stay empty.
# Diseases: name, kind ("c" a specific disease, " " none), start (yy, m, d).
# Groups, in the order they were stored: kind, then the drug (name,
# quantity a day) or examination names, or "(特)" for the guidance group the
# fee computation makes. Visits: day, hour, minute, the items entered
# (kind, ordinal, days), "f" first visit or "r" revisit, and whether the
# specific-disease guidance is taken.
CHARTS = [
    dict(name='k1', header={
        1: '03-3312-4587', 2: '佐藤　和夫', 3: 'ｻﾄｳ ｶｽﾞｵ', 4: '男', 5: '東京都杉並区阿佐谷南２－１４－５',
        7: '本人', 8: '杉並区', 9: 's33 4 21', 10: 'r9 7 31', 11: '131151', 12: '杉並01', 13: '20457',
        14: '7(3)', 15: 'r1 5 1'},
        diseases=[('高血圧症', 'c', (19, 4, 10)), ('脂質異常症', 'c', (21, 6, 3))],
        groups=[('p', [('ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣', 1), ('ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣', 1)]),
                ('i', ['ldl-ｺﾚｽﾃﾛｰﾙ', 'hdl-ｺﾚｽﾃﾛｰﾙ', 'tg', 'alt']),
                ('a', '(特)')],
        visits=[(2, 10, 15, [('p', 1, 28), ('i', 1, 0)], 'r', True),
                (9, 10, 30, [], 'r', True)]),
    dict(name='a1', header={
        1: '090-2718-4036', 2: '高橋　健一', 3: 'ﾀｶﾊｼ ｹﾝｲﾁ', 4: '男', 5: '東京都中野区中野３－３３－１２',
        7: '本人', 8: '株式会社みどり商事', 9: 'h2 8 5', 11: '01130012', 12: '7014023', 13: '156',
        14: '7(3)', 15: 'h25 4 1'},
        diseases=[('急性気管支炎', ' ', (26, 12, 1))],
        groups=[('p', [('ｶﾙﾎﾞｼｽﾃｲﾝ錠500mg｢ﾄｰﾜ｣', 3), ('ｱﾝﾌﾞﾛｷｿｰﾙ塩酸塩錠15mg｢ｻﾜｲ｣', 3),
                       ('ﾃﾞｷｽﾄﾛﾒﾄﾙﾌｧﾝ臭化水素酸塩錠15', 3)]),
                ('s', [('ｶﾛﾅｰﾙ錠200200mg', 2)]),
                ('i', ['末梢血液一般検査', 'crp'])],
        visits=[(1, 10, 40, [('p', 1, 5), ('s', 1, 5), ('i', 1, 0)], 'f', False),
                (8, 11, 20, [('p', 1, 5)], 'r', False)]),
    # A newborn, registered on the family insurance of a1 and not yet seen:
    # the charts of the daily record's additions for infants.
    dict(name='b1', header={
        1: '090-2718-4036', 2: '高橋　陽菜', 3: 'ﾀｶﾊｼ ﾋﾅ', 4: '女', 5: '東京都中野区中野３－３３－１２',
        7: '家族', 8: '株式会社みどり商事', 9: 'r8 12 1', 11: '01130012', 12: '7014023', 13: '156',
        14: '8(2)', 15: 'r8 12 1'},
        diseases=[('湿疹', ' ', (26, 12, 7))],
        groups=[],
        visits=[]),
    dict(name='c1', header={
        1: '03-3338-2204', 2: '鈴木　ハナ', 3: 'ｽｽﾞｷ ﾊﾅ', 4: '女', 5: '東京都杉並区高円寺北３－２１－８',
        7: '本人', 8: '東京都後期高齢者医療広域連合', 9: 's14 2 11', 10: 'r8 7 31', 11: '39131156',
        13: '10325871', 14: '9(1)', 15: 'h26 2 11'},
        diseases=[('高血圧症', 'c', (8, 5, 14)), ('２型糖尿病', 'c', (15, 10, 2)), ('骨粗鬆症', ' ', (20, 3, 9)),
                  ('腰痛症', ' ', (26, 12, 10))],
        groups=[('p', [('ｱﾑﾛｼﾞﾋﾟﾝod錠2.5mg｢ﾄｰﾜ｣', 1), ('ﾄﾗｾﾞﾝﾀ錠5mg', 1)]),
                ('p', [('ﾒﾄﾎﾙﾐﾝ塩酸塩錠250mgmt｢ﾄｰﾜ｣', 2)]),
                ('i', ['hba1c', 'ｸﾞﾙｺｰｽ']),
                ('a', '(特)'),
                ('m', [('ﾉｲﾛﾄﾛﾋﾟﾝ注射液3.6単位3ml', 1)])],
        visits=[(3, 9, 30, [('p', 1, 28), ('p', 2, 28), ('i', 1, 0)], 'r', True),
                (10, 9, 45, [('m', 1, 0)], 'r', True)]),
    dict(name='d1', header={
        1: '03-3391-5572', 2: '田中　正男', 3: 'ﾀﾅｶ ﾏｻｵ', 4: '男', 5: '東京都杉並区荻窪５－１０－３　ハイツ荻窪２０３',
        8: '杉並区福祉事務所', 9: 's35 7 19', 14: '10', 16: '12135018', 17: '0234567', 18: 'r8 12 31'},
        diseases=[('２型糖尿病', 'c', (22, 9, 14)), ('脂肪肝', ' ', (23, 2, 20))],
        groups=[('p', [('ｼﾞｬﾇﾋﾞｱ錠50mg', 1)]),
                ('i', ['hba1c', '尿一般']),
                ('a', '(特)')],
        visits=[(4, 15, 30, [('p', 1, 28), ('i', 1, 0)], 'r', True)]),
    dict(name='f1', header={
        1: '080-5521-9038', 2: '山本　美咲', 3: 'ﾔﾏﾓﾄ ﾐｻｷ', 4: '女', 5: '東京都杉並区下井草２－７－１５',
        9: 'h10 6 22', 14: '(10)', 22: '保険証確認中のため自費'},
        diseases=[('急性胃腸炎', ' ', (26, 12, 7))],
        groups=[('p', [('ﾐﾔbm錠', 3), ('ﾄﾞﾝﾍﾟﾘﾄﾞﾝ錠10mg｢emec｣', 3)])],
        visits=[(7, 16, 10, [('p', 1, 3)], 'f', False)]),
]

# --- building one chart -----------------------------------------------------------


def group_lines(t, kind, content):
    """The record lines of a group and its points."""
    if kind == 'a':
        r = t.guidance.get(sj('特定疾患療養管理料' + content))
        if r is None:
            sys.exit('guide.yak has no %s row' % content)
        points = int(r[33:40])
        assert points == t.const['JCI']
        return [pad(sj(content), 33), b' %d' % points], points, 0
    if kind == 'i':
        points, bits, step = 0, 0, 0
        words = b''
        for name in content:
            r = t.exam(name)
            bits |= exam_bits(r)
            if b'm' <= r[31:32] <= b'r':
                step += 1
            points += int(r[33:40])
            words += sj(name) + b' '
        # Five items of one step class would take the step price instead.
        assert step < 5 and len(words) <= 68, content
        return [words, b' %d' % points], points, bits
    names = [sj(n) for n, _ in content]
    width = max(len(n) for n in names)
    lines, yen = [], 0
    for (name, quantity), raw in zip(content, names):
        r = t.drug(name)
        yen += hundredths(r[32:40]) * quantity
        lines.append(pad(raw, width) + b'  ' + str(quantity).encode() + r[30:31])
    points = drug_points(yen)
    lines.append(b' %d' % points)
    return lines, points, 0


def pad(b, n):
    return b + b' ' * (n - len(b))


def disease_line(name, kind, start):
    raw = sj(name)
    assert raw in TABLES.diseases, name
    y, m, d = start
    return pad(raw, 40) + kind.encode() + b'%-3s%-3d%-3d' % (b'%02d' % y, m, d)


def build(t, chart):
    header = [b''] * 24
    letter = chart['name'][0]
    header[0] = ('%s\\%s' % (letter, chart['name'])).encode()
    for i, text in chart['header'].items():
        header[i] = sj(text)
    for i in (11, 16, 17, 19, 20):
        assert check_digit_ok(header[i].decode()), (chart['name'], i)
    assert all(len(h) < 50 for h in header)

    lines, pointers, groups = [], [], {}
    for kind, content in chart['groups']:
        group, points, bits = group_lines(t, kind, content)
        pointers.append(b'%s%d' % (kind.encode(), len(lines)))
        n = sum(1 for p in pointers if p[:1] == kind.encode())
        groups[(kind, n)] = (points, bits)
        lines += group
    assert all(len(l) < 76 and not l.startswith(b'  ') for l in lines)

    chronic = any(kind == 'c' for _, kind, _ in chart['diseases'])
    text = chart['header'].get(14, '')
    m = re.search(r'\((\d+)\)', text)
    burden = int(m.group(1)) if m else (0 if chart['header'].get(16, '').startswith('12') else 10 - int(text))
    flags = list('00000000')
    stream = b'?00000000%02d %d' % (YEAR % 100, MONTH)
    c = t.const
    for day, hour, minute, entries, fee, guidance in chart['visits']:
        # Within the consultation hours of mok.ini and before the evening
        # addition: no fee of the day or the time is added.
        weekday = datetime.date(YEAR, MONTH, day).weekday()
        assert weekday != 6 and (9 <= hour < 12 or (15 <= hour < 18 and weekday not in (3, 5))), (day, hour)
        items, total, exam = [], 0, 0
        dispensed, long_term = False, False
        for kind, n, days in entries:
            points, bits = groups[(kind, n)]
            if kind in 'ps':
                fee_t = 0 if dispensed else c['JDP']
                dispensed = True
                long_term = long_term or (kind == 'p' and days > 27)
                items.append(b'#%s%d*%d;%d:%d' % (kind.encode(), n, days, points * days, fee_t))
                total += points * days + fee_t
            elif kind == 'm':
                items.append(b'#m%d;%d:%d' % (n, points, c['JIM']))
                total += points + c['JIM']
            elif kind == 'i':
                items.append(b'#i%d:%d_%d' % (n, points, bits))
                total += points
                exam |= bits
        if fee == 'f':
            f = c['JF'] + c['JFGK']
            items.append(b'#f0g:%d' % f)
            total += f
        else:
            items.append(b'#r01:%d:%d' % (c['JR'], c['JRP']))
            total += c['JR'] + c['JRP']
        if exam & 1:
            items.append(b'#i41:%d' % c['JB'])
            total += c['JB']
        for bit, code in enumerate(['JTU', 'JTB', 'JTC', 'JTH', 'JTI', 'JTV', 'JTP'], 1):
            if exam & (1 << bit) and flags[bit - 1] == '0':
                flags[bit - 1] = '1'
                items.append(b'#i%d:%d' % (41 + bit, c[code]))
                total += c[code]
        if guidance:
            assert chronic and flags[7] in '01'
            ordinal = next(n for k, n in groups if k == 'a')
            items.append(b'#a%d:%d' % (ordinal, c['JCI']))
            total += c['JCI']
            flags[7] = str(int(flags[7]) + 1)
        if dispensed:
            codes, fee_b = '0', c['JD']
            if chronic and long_term:
                codes, fee_b = '06', fee_b + c['JDTYK']
            items.append(b'#b%s:%d' % (codes.encode(), fee_b))
            total += fee_b
        copayment = total * burden
        if 'JIN' in c and chart['name'][0] == 'c':
            assert copayment <= c['JIN']
        if copayment:
            items.append(b'#l%d' % copayment)
        stream += b'!%d %d %d ' % (day, hour, minute) + b''.join(items) + b'?' + ''.join(flags).encode()
        chart.setdefault('totals', []).append(total)
    stream += b'\x04\x1a'
    assert len(stream) < 3072

    out = b''.join(h + b'\r\n' for h in header)
    out += b'$' + b''.join(disease_line(*d) + b'\r\n' for d in chart['diseases'])
    out += b'%' + b''.join(l + b'\r\n' for l in lines)
    out += b'&' + b''.join(p + b'\r\n' for p in pointers)
    out += b'!' + stream
    return out


def raise_counters(folder, numbers):
    path = os.path.join(folder, 'chart.hed')
    with open(path, 'rb') as f:
        data = f.read()
    for letter, number in numbers.items():
        # A counter only ever moves forward.
        pattern = rb'(?m)^(%s\\%s)(\d+)\r$' % (letter.encode(), letter.encode())
        data, n = re.subn(pattern, lambda m: m.group(1) + b'%d\r' % max(int(m.group(2)), number + 1), data)
        assert n == 1, letter
    with open(path, 'wb') as f:
        f.write(data)


def write_number_book(folder):
    """The number book of the year: one line per patient, sorted by bytes,
    kana 15, this year's chart name 6, older name 8, name without blanks 14,
    birth date 9."""
    lines = []
    for chart in CHARTS:
        h = chart['header']
        lines.append(sj(h[3]).ljust(15) + chart['name'].encode().ljust(6) + b''.ljust(8) +
                     sj(h[2]).replace(b' ', b'').ljust(14) + sj(h[9]).ljust(9))
    with open(os.path.join(folder, 'bangobo%02d.txt' % (YEAR % 100)), 'wb') as f:
        f.write(b'bangobo\r\n' + b''.join(line + b'\r\n' for line in sorted(lines)))


def main():
    global TABLES
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    TABLES = Tables(folder)
    numbers = {}
    for chart in CHARTS:
        letter, number = chart['name'][0], int(chart['name'][1:])
        os.makedirs(os.path.join(folder, letter), exist_ok=True)
        with open(os.path.join(folder, letter, chart['name']), 'wb') as f:
            f.write(build(TABLES, chart))
        numbers[letter] = max(numbers.get(letter, 0), number)
        print('%s: visit totals %s' % (chart['name'], chart.get('totals', [])))
    raise_counters(folder, numbers)
    write_number_book(folder)


if __name__ == '__main__':
    main()
