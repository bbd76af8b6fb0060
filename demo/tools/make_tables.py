#!/usr/bin/env python3
"""Builds the demo clinic's reference tables from the public fee-schedule
masters of June 2024 (the zip files as published; they are read, never
copied). Usage: make_tables.py MASTERS_FOLDER HOLIDAYS_CSV [OUT_FOLDER]

Every name, point value, price and claim code comes from the masters; the
table layout is the program's own (fixed-width Shift-JIS rows, CR LF)."""
import csv
import datetime
import io
import os
import re
import sys
import unicodedata
import zipfile

# --- reading the masters ------------------------------------------------------

def master_rows(folder, prefix):
    for name in sorted(os.listdir(folder)):
        if not name.startswith(prefix):
            continue
        path = os.path.join(folder, name)
        if name.endswith('.zip'):
            with zipfile.ZipFile(path) as z:
                data = z.read(z.namelist()[0])
        else:
            with open(path, 'rb') as f:
                data = f.read()
        return list(csv.reader(io.StringIO(data.decode('cp932'))))
    sys.exit('master %s* not found in %s' % (prefix, folder))

# --- text ---------------------------------------------------------------------

HALF = {}
for cp in range(0xFF61, 0xFFA0):
    HALF.setdefault(unicodedata.normalize('NFKC', chr(cp)), chr(cp))
for cp in range(0x30A1, 0x30FB):
    d = unicodedata.normalize('NFD', chr(cp))
    if len(d) == 2 and d[0] in HALF:
        mark = {'\u3099': '\uff9e', '\u309a': '\uff9f'}.get(d[1])
        if mark:
            HALF[chr(cp)] = HALF[d[0]] + mark


def half_width(text, fold=True):
    out = []
    for ch in text:
        c = ord(ch)
        if 0xFF01 <= c <= 0xFF5E:
            ch = chr(c - 0xFEE0)
        elif ch == '\u3000':
            ch = ' '
        elif ch in HALF:
            ch = HALF[ch]
        if fold and 'A' <= ch <= 'Z':
            ch = ch.lower()
        out.append(ch)
    return ''.join(out)


def sj(text):
    return text.encode('cp932')


def cut(b, n):
    """Cuts Shift-JIS bytes to at most n without splitting a character."""
    i = 0
    while i < len(b):
        w = 2 if (0x81 <= b[i] <= 0x9F or 0xE0 <= b[i] <= 0xFC) else 1
        if i + w > n:
            break
        i += w
    return b[:i]


def pad(b, n):
    return b + b' ' * (n - len(b))


# Shorter forms of the long phrases of procedure names, so that the names
# stay apart within the 28 characters a row gives them.
SHORT = [('(筋肉､臓器に達しない)', '(浅)'), ('(筋肉､臓器に達する､', '(深､'), ('(筋肉､臓器に達する)', '(深)'),
         ('長径', ''), ('以上', '~'), ('未満', '未'), ('(露出部以外)', '(非露)'), ('(露出部)', '(露)'),
         ('(入院外)', ''), ('(対面)', ''), ('(同一建物居住者以外)', '')]


def table_name(master_name):
    text = half_width(master_name).replace(' ', '')
    for long_form, short_form in SHORT:
        text = text.replace(long_form, short_form)
    return cut(sj(text), 28)


def row(name, value, code, letters=b''):
    """An item row: name in 0-29, value right-aligned in 30-39, the letters
    written from column 30 over the value's leading blanks, the claim code in
    41-49."""
    value = value.encode()
    b = pad(name, 30) + value.rjust(10)
    assert len(letters) + len(value) <= 10, (name, value, letters)
    b = b[:30] + letters + b[30 + len(letters):]
    return b + b' ' + (code.encode() if code else b' ' * 9)


def header(name):
    return pad(name.encode(), 41) + b'123456789'


def write(out, name, rows, eof=True):
    data = b''.join(r + b'\r\n' for r in rows)
    if eof:
        data += b'\x1a'
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)


def item_table(out, fname, items):
    rows, seen = [], set()
    for r in sorted(set(items)):
        if r[:30] in seen:
            print('%s: %s left out (same name as another row)' % (fname, r[:30].decode('cp932').strip()),
                  file=sys.stderr)
            continue
        seen.add(r[:30])
        rows.append(r)
    write(out, fname, [header(fname)] + rows)

# --- look-ups -----------------------------------------------------------------

class Master:
    def __init__(self, rows, code_col, name_col):
        self.rows = rows
        self.by_code = {r[code_col]: r for r in rows}
        self.code_col, self.name_col = code_col, name_col

    def code(self, code):
        if code not in self.by_code:
            sys.exit('code %s not in the master' % code)
        return self.by_code[code]

    def find(self, pattern):
        pat = re.compile(pattern)
        for r in self.rows:
            if pat.search(r[self.name_col]):
                return r
        sys.exit('no master name matches %s' % pattern)


def points_text(p):
    v = float(p)
    return str(int(v)) if v == int(v) else ('%.1f' % v).rstrip('0')

# --- const.cst ----------------------------------------------------------------

# Fee codes of the program and the procedures of the masters they stand for.
FEE_CODES = [
    ('JF', '111000110'), ('JFDF', '111011810'), ('JFE', '111000570'), ('JFH', '111000670'),
    ('JFN', '111000770'), ('JFJ', '111000370'), ('JFI', '111000870'), ('JFEP', '111011970'),
    ('JFHP', '111012070'), ('JFNP', '111012170'), ('JFYS', '111012470'), ('JFKT', '111703170'),
    ('JFGK', '111014870'), ('JFHK', '111702970'),
    ('JR', '112007410'), ('JRB', '112000970'), ('JRP', '112011010'), ('JRE', '112001110'),
    ('JRH', '112001210'), ('JRN', '112001310'), ('JREP', '112014770'), ('JRHP', '112014870'),
    ('JRNP', '112014970'), ('JREN', '112014170'), ('JRHN', '112014270'), ('JRNN', '112014370'),
    ('JRYS', '112015570'), ('JRCK', '112016070'), ('JRMS', '112015770'), ('JRKT', '112708870'),
    ('JRGK', '112024370'), ('JRHK', '112708670'), ('JRS', '112015810'), ('JRT', '112007950'),
    ('JCI', '113001810'), ('JCKF', '113003510'), ('JCKR', '113003610'),
    ('JD', '120001210'), ('JDPP', '120002610'), ('JDI', '120002170'), ('JDTYK', '120005610'),
    ('JDG1', '120004370'), ('JDG2', '120004070'), ('JDG3', '120004170'),
    ('JDR', '120002910'), ('JDRP', '120002710'), ('JDRI', '120002470'), ('JDTYS', '120005710'),
    ('JDRG1', '120003570'), ('JDRG2', '120004270'),
    ('JDP', '120000710'), ('JDC', '120001010'), ('JMY', '120000110'), ('JMD', '120001310'),
    ('JIM', '130000510'), ('JIV', '130003510'), ('JVJ', '130003670'), ('JMI', '130000310'),
    ('JMB', '130000110'),
    ('JB', '160095710'),
    ('JTU', '160061710'), ('JTB', '160061810'), ('JTC', '160061910'), ('JTH', '160062010'),
    ('JTI', '160062110'), ('JTV', '160062210'), ('JTP', '160062310'),
    ('JHH', '140000290'), ('JTE', '140000190'), ('JHN', '140000390'), ('JTG', '140049470'),
    ('JOB', '150000190'), ('JOJ', '150000290'),
    ('JXDH', '170000410'), ('JXDO', '170000510'), ('JXP', '170001910'), ('JXPD', '170027910'),
    ('JXDE', '170000210'), ('JXDP', '170000210'), ('JXDS', '170016910'), ('JXDB', '170026710'),
    ('JXDC', '170017010'), ('JXPB', '170017170'), ('JXPI', '170017270'), ('JXPY', '170034170'),
    ('JXE', '170016010'), ('JXZD', '170000730'), ('JXZS', '170000610'), ('JXZP', '170029030'),
    ('JXT1', '170000410'), ('JXT2', '170000510'), ('JXT3', '170000610'), ('JXT4', '170000810'),
    ('JXT5', '170026910'), ('JXT6', '170000910'), ('JXT7', '170001010'), ('JXT8', '170001110'),
    ('JXT9', '170000610'),
]
# Values that no master holds: thresholds, caps and the labour-accident and
# automobile rates in yen.
PLAIN_VALUES = [
    ('JTR', '処置時間外加算対象', 150), ('JEF', '少額薬剤', 1),
    ('JIH', '外来上限現役並み', 57600), ('JIL', '外来上限低所得', 8000), ('JIN', '外来上限一般', 18000),
    ('JLFF', '労災初診料円', 3850), ('JLRR', '労災再診料円', 1420), ('JLI', '労災療養指導円', 920),
    ('JL5', '5号等取扱料', 2000), ('JLU', '労災単価', 12), ('JJU', '自賠責割合', 120),
    ('JLB', '労災ブラッシング', 91), ('JLF', '労災機能回復指導', 40), ('JRPR', '労災外来管理特例', 52),
    ('JBB', '採血乳幼児加算', 35),
]
# Chart categories "a", "b", ...: the registration flag sets that file a patient.
CATEGORIES = [
    'c600 c608 c708',       # a 社保本人
    'c400 c408 c508',       # b 社保家族
    '8400 8408',            # c 後期高齢者
    '1c8 1c0 180 188',      # d 公費単独
    '1',                    # e 労災
    '0',                    # f 自費・自賠責
    'c728 c528',            # g 社保+福祉
    'a528 ad28',            # h 国保+福祉
    '8528',                 # i 後期+福祉
    'c788 c588 a588 8588',  # j 保険+公費
    'a400 a408 ac00',       # k 国保
]
LAW_NUMBERS = '*41 42 80 81 82 83 85 86 88 89 90'
WELFARE = [
    '$ 8813 0 0 0 0 0 0 0 0',        # 乳幼児医療: no share
    '$ 8913 200 0 0 0 0 0 0 0',      # 子ども医療: 200 yen a visit
    '$ 8013 1 0 0 0 18000 0 0 0',    # 心身障害者医療: 1 tenth, capped
    '$ 8113 1 0 0 0 18000 0 0 0',    # ひとり親家庭医療
    '$ 82 a 1 4 0 0 0 0 0',          # 難病等: the chart's ratio, four visits
]


def const_line(code, name, points, claim):
    b = pad(sj(code), 6) + cut(table_name(name), 28)
    b = pad(b, 35) + str(points).rjust(5).encode()
    return b + b' ' + (claim.encode() if claim else b' ' * 9)


def make_const(out, s):
    lines = [header('const.cst'), b'202406']
    for code, claim in FEE_CODES:
        r = s.code(claim)
        lines.append(const_line(code, r[4], int(float(r[11])), claim))
    for code, name, value in PLAIN_VALUES:
        lines.append(const_line(code, name, value, ''))
    lines = [lines[0], lines[1]] + sorted(lines[2:])
    lines += [('# ' + c).encode() for c in CATEGORIES]
    lines.append(LAW_NUMBERS.encode())
    lines += [w.encode() for w in WELFARE]
    for l in lines:
        assert len(l) <= 50, l
    write(out, 'const.cst', lines, eof=False)

# --- item tables --------------------------------------------------------------

ORAL = [
    'アムロジピン錠５ｍｇ「', 'アムロジピンＯＤ錠２．５ｍｇ「', 'カロナール錠２００', 'カロナール錠３００',
    'ムコダイン錠２５０ｍｇ', 'ロキソプロフェンＮａ錠６０ｍｇ「', 'レバミピド錠１００ｍｇ「',
    'メトホルミン塩酸塩錠２５０ｍｇＭＴ「', 'アトルバスタチン錠１０ｍｇ「', 'ロスバスタチン錠２．５ｍｇ「',
    'ファモチジン錠２０ｍｇ「', 'ランソプラゾールＯＤ錠１５ｍｇ「', '酸化マグネシウム錠３３０ｍｇ「',
    'フェキソフェナジン塩酸塩錠６０ｍｇ「', 'モンテルカスト錠１０ｍｇ「', 'カルボシステイン錠５００ｍｇ「',
    'アンブロキソール塩酸塩錠１５ｍｇ「', 'クラリスロマイシン錠２００ｍｇ「', 'アモキシシリンカプセル２５０ｍｇ「',
    'レボフロキサシン錠５００ｍｇ「', 'デキストロメトルファン臭化水素酸塩錠１５ｍｇ「', 'メコバラミン錠５００μｇ「',
    'ゾルピデム酒石酸塩錠５ｍｇ「', 'ブロチゾラム錠０．２５ｍｇ「', 'バイアスピリン錠１００ｍｇ',
    'テルミサルタン錠４０ｍｇ「', 'ジャヌビア錠５０ｍｇ', 'トラゼンタ錠５ｍｇ', 'エチゾラム錠０．５ｍｇ「',
    'プレドニゾロン錠５ｍｇ「', 'センノシド錠１２ｍｇ「', 'ドンペリドン錠１０ｍｇ「', 'ベタヒスチンメシル酸塩錠６ｍｇ「',
    'ビソプロロールフマル酸塩錠２．５ｍｇ「', 'ツムラ葛根湯エキス顆粒（医療用）', 'ＰＬ配合顆粒',
    'トランサミン錠２５０ｍｇ', 'ミヤＢＭ錠', 'ワーファリン錠１ｍｇ', 'フェブキソスタット錠２０ｍｇ「',
]
EXTERNAL = [
    'ロキソニンテープ１００ｍｇ', 'モーラステープ２０ｍｇ', 'ヒルドイドソフト軟膏０．３％', 'リンデロン－ＶＧ軟膏０．１２％',
    'ゲンタシン軟膏０．１％', 'アズノール軟膏０．０３３％', 'ロコイド軟膏０．１％', 'アンテベート軟膏０．０５％',
    'ヘパリン類似物質油性クリーム０．３％「', 'ルリコンクリーム１％', 'ニゾラールクリーム２％', 'ヒアレイン点眼液０．１％',
    'クラビット点眼液０．５％', 'フルメトロン点眼液０．１％', 'アラミスト点鼻液２７．５μｇ', 'ボルタレンサポ２５ｍｇ',
    '新レシカルボン坐剤', 'イソジンガーグル液７％', 'キシロカインゼリー２％', 'メプチンエアー１０μｇ吸入',
    'ジクロフェナクＮａテープ１５ｍｇ「', 'ケトプロフェンテープ２０ｍｇ「', '白色ワセリン', 'ナゾネックス点鼻液',
]
INJECTION = [
    '生理食塩液', '大塚生食注', '大塚糖液５％', 'ソルデム３Ａ輸液', 'ラクテック注', 'ノイロトロピン注射液３．６単位',
    'デキサート注射液６．６ｍｇ', 'セファゾリンＮａ注射用１ｇ「', 'アセリオ静注液１０００ｍｇ', 'メチコバール注射液５００μｇ',
    'ネオファーゲン静注２０ｍＬ', 'ソル・コーテフ注射用１００ｍｇ', 'プリンペラン注射液１０ｍｇ', 'ブスコパン注２０ｍｇ',
    'アタラックス－Ｐ注射液', 'ポララミン注５ｍｇ', 'キシロカイン注ポリアンプ１％', 'ケナコルト－Ａ筋注用関節腔内用水懸注４０ｍｇ／１ｍＬ',
    'アルツディスポ関節注２５ｍｇ', 'ヒューマログ注ミリオペン', 'ランタス注ソロスター', 'ビタメジン静注用',
    'フェジン静注４０ｍｇ', 'ロセフィン静注用１ｇ', 'ヘパリンＮａロック１０Ｕ／ｍＬシリンジオーツカ５ｍＬ',
]
# Units as the tables write them: one letter ("t" is 錠 through the unit
# setting) or a short half-width unit.
UNITS = {'錠': 't', 'カプセル': 'c', '包': 'h', '管': 'a', '瓶': 'v', '枚': 'p', '個': 'k', '本': 'n',
         '袋': 'u', '筒': 'j', 'キット': 'kt', 'ｇ': 'g', 'ｍＬ': 'ml', '１ｍＬ': 'ml', '１０ｍＬ': 'ml'}


def drug_rows(y, patterns):
    rows = []
    for p in patterns:
        r = y.find('^' + re.escape(p))
        unit = UNITS.get(r[9], 'g' if 'ｇ' in r[9] else 'ml' if 'ｍＬ' in r[9] else 'k')
        rows.append(row(table_name(r[4]), '%.2f' % float(r[11]), r[2], unit.encode()))
    return rows


def priced_rows(y, names, letters=None):
    """Drugs of a procedure table: the unit's letter (one letter only, so
    that the class letter stays blank) or the letters given."""
    rows = []
    for name in names:
        r = y.find('^' + re.escape(name))
        unit = UNITS.get(r[9], '')
        mark = letters if letters is not None else (unit if len(unit) == 1 else '')
        rows.append(row(table_name(r[4]), '%.2f' % float(r[11]), r[2], mark.encode()))
    return rows


def material_rows(t, codes):
    return [row(table_name(t.code(c)[4]), '%.2f' % float(t.code(c)[11]), c) for c in codes]


# Sets of the ratio sub-table "y" (set.yak): the set's record in its kind's
# table (type letter "y", the index of its first member as the value) and
# its members, each a name of the kind's table with its quantity in columns
# 27 to 29; a line beginning with a blank ends the members. A set is the
# clinic's own: its name is the first member's with "ｾｯﾄ".
SETS = {'treat.yak': [[('熱傷処置（１００ｃｍ２未満）', ''), ('ゲンタシン軟膏０．１％　１ｍｇ', '1')]]}
# An imaging set also holds lines as the imaging dialogs write them (quantity
# None): a photography item with its film size and count, and a film line
# (part, directions, film size, count). Its name is its first word's.
SETS['xray.yak'] = [[('胸部単純撮影 4切 2枚', None), ('胸 2方向 大切 2枚', None), ('バリトップＨＤ　９９％', '100')]]


def set_tables(sets):
    """The lines of set.yak and each table's set records."""
    lines, records = [header('set.yak')], {}
    for table, members_list in sets.items():
        for members in members_list:
            first = len(lines)
            for name, quantity in members:
                if quantity is None:
                    assert len(sj(name)) <= 40, name
                    lines.append(sj(name))
                    continue
                n = table_name(name)
                assert len(n) <= 26, name
                lines.append(pad(n, 27) + quantity.rjust(3).encode())
            lines.append(b' ')
            name = table_name(members[0][0].split(' ')[0]) + sj('ｾｯﾄ')
            records.setdefault(table, []).append(row(name, str(first), '', b'y'))
    return lines, records


def procedure_rows(s, entries):
    """entries: (master name pattern or claim code, letters at columns 30-32:
    the type letter, the class letter and the monthly limit)."""
    rows = []
    for key, letters, *name in entries:
        r = s.code(key) if key.isdigit() else s.find(key)
        value = points_text(r[11])
        rows.append(row(sj(name[0]) if name else table_name(r[4]), value.rjust(7) if letters else value, r[2],
                        letters.encode()))
    return rows


TREATMENTS = [
    ('^創傷処置（１００ｃｍ２未満）', ''), ('^創傷処置（１００ｃｍ２以上５００ｃｍ２未満）', ''),
    ('^熱傷処置（１００ｃｍ２未満）', ''), ('^消炎鎮痛等処置（マッサージ等の手技による療法）', 'g'),
    ('^消炎鎮痛等処置（器具等による療法）', 'g'), ('^消炎鎮痛等処置（湿布処置）', 'g'), ('^鼻処置', ''),
    ('^口腔、咽頭処置', ''), ('^耳処置', ''), ('^喀痰吸引', ''), ('^ネブライザ$', ''), ('^超音波ネブライザ', ''),
    ('^酸素吸入', ''), ('^皮膚科軟膏処置（１００ｃｍ２以上５００ｃｍ２未満）', ''), ('^導尿', ''), ('^高位浣腸', ''),
    ('^鶏眼・胼胝処置', ''), ('^いぼ焼灼法（３箇所以下）', ''), ('^絆創膏固定術', ''), ('^関節穿刺', ''),
    ('^干渉低周波去痰器による喀痰排出', ''), ('^眼処置', ''), ('^爪甲除去$', ''),
    ('^超音波ネブライザ', ''), ('^留置カテーテル設置', ''), ('^腰部固定帯固定', ''), ('^鋼線等による直達牽引', ''),
]
# Treatments that take the infant addition: class letter "g".
TREATMENTS = [(k, ' g') if k == '^熱傷処置（１００ｃｍ２未満）' else (k, l) for k, l in TREATMENTS]
# Drugs and materials used in treatments (with a price, so a "." in the value).
TREATMENT_DRUGS = ['ゲンタシン軟膏０．１％', 'キシロカインゼリー２％', 'ユベラ軟膏']
TREATMENT_MATERIALS = ['739200000']  # 液体酸素・定置式液化酸素貯槽（ＣＥ）, priced per litre
# Items that may still stand in this month's records after they left a table
# (the item text files, which are also the kinds' ".sub" tables).
TREATMENTS_SUB = [('^皮膚科軟膏処置（５００ｃｍ２以上３０００ｃｍ２未満）', ''), ('^創傷処置（５００ｃｍ２以上３０００ｃｍ２未満）', ''),
                  ('^熱傷処置（１００ｃｍ２以上５００ｃｍ２未満）', ' g')]
OPERATIONS = [
    ('^創傷処理（筋肉、臓器に達しない）（長径５ｃｍ未満）', ''), ('^創傷処理（筋肉、臓器に達しない）（長径５ｃｍ以上１０ｃｍ未満）', ''),
    ('^皮膚切開術（長径１０ｃｍ未満）', ''), ('^皮膚、皮下腫瘍摘出術（露出部）（長径２ｃｍ未満）', ''),
    ('^皮膚、皮下腫瘍摘出術（露出部以外）（長径３ｃｍ未満）', ''), ('^爪甲除去術', ''), ('^陥入爪手術（簡単）', ''),
    ('^デブリードマン（１００ｃｍ２未満）', ''), ('^小児創傷処理（筋肉、臓器に達する、長径２．５ｃｍ未満）', ''),
    ('^ひょう疽手術（軟部組織）', ''), ('^鼻腔粘膜焼灼術', ''), ('^骨折非観血的整復術（鎖骨）', ''),
    ('^関節脱臼非観血的整復術（肩）', ''), ('^皮膚剥削術（２５ｃｍ２未満）', ''), ('^鶏眼・胼胝切除', ''),
    ('^結膜下異物除去術', ''), ('^結膜異物除去', ''), ('^眼窩内異物除去術（表在性）', ''),
    ('^リンパ節摘出術（長径３ｃｍ未満）', ''), ('^痔核手術（脱肛を含む）（硬化療法）', ''),
]
# An operation without the age and time additions: class letter "h".
OPERATIONS = [(k, ' h') if k == '^結膜異物除去' else (k, l) for k, l in OPERATIONS]
OPERATIONS_SUB = [('^創傷処理（筋肉、臓器に達しない）（長径１０ｃｍ以上）', ''), ('^皮膚切開術（長径１０ｃｍ以上２０ｃｍ未満）', '')]
EXAMS = [  # judgement group letter, step class, blood collection
    ('^尿一般', 'a'), ('^尿沈渣（鏡検法）', 'a'), ('^糞便中ヘモグロビン定性', 'a'),
    ('^尿蛋白$', 'an'), ('^尿グルコース$', 'an'), ('^出血時間$', 'bn'),
    ('^末梢血液一般検査', 'b b'), ('^末梢血液像（自動機械法）', 'b b'), ('^ＨｂＡ１ｃ', 'b b'),
    ('^ＡＳＴ$', 'cmb'), ('^ＡＬＴ$', 'cmb'), ('^γ－ＧＴ$', 'cmb'), ('^ＬＤ$', 'cmb'), ('^ＡＬＰ$', 'cmb'),
    ('^ＢＵＮ$', 'cmb'), ('^クレアチニン$', 'cmb'), ('^ＵＡ$', 'cmb'),
    ('^ＬＤＬ－コレステロール$', 'cmb'), ('^ＨＤＬ－コレステロール$', 'cmb'), ('^ＴＧ$', 'cmb'),
    ('^グルコース$', 'cmb'), ('^ナトリウム及びクロール$', 'cmb'), ('^カリウム$', 'cmb'), ('^ＴＰ$', 'cmb'),
    ('^ＴＳＨ$', 'd b'), ('^ＦＴ４$', 'd b'), ('^ＰＳＡ$', 'd b'), ('^ＣＲＰ$', 'e b'),
    ('^インフルエンザウイルス抗原定性', 'e'), ('^ＳＡＲＳ－ＣｏＶ－２抗原定性', 'e'), ('^Ａ群β溶連菌迅速試験定性', 'e'),
    ('^細菌培養同定検査（口腔）', 'f'),
    ('^ＥＣＧ１２', ''), ('^超音波検査（断層撮影法）（胸腹部）', 'h'), ('^肺気量分画測定', ''), ('^眼底カメラ撮影（デジタル撮影）', ''),
]
# Examinations that may still stand in this month's records after they
# left the table (the item text file, which is also the kind's ".sub" table).
EXAMS_SUB = [('^ＣＫ$', 'cmb'), ('^ＣＫアイソ', '')]
# The step prices of the examinations (kind "n"): after the title a block for
# each step class "m" to "r", its head and then the points for 1, 2, ...
# items of the class; a step of 0 leaves the items at their own points, and
# a class without steps always does. Biochemistry I counts from 5 items;
# the clinic's own bundle of urine strips and bleeding time from 3.
STEP_CLASSES = [('m', '生化学的検査(1)', [0, 0, 0, 0, 93, 93, 93, 99, 99, 103]),
                ('n', '尿･出血時間(院内)', [0, 0, 24]), ('o', '', []), ('p', '', []), ('q', '', []), ('r', '', [])]


def step_rows():
    rows = [header('step.yak')]
    for letter, name, steps in STEP_CLASSES:
        rows.append(pad(sj(letter + ' ' + name).rstrip(), 41))
        rows += [pad(str(points).encode(), 41) for points in steps]
    return rows


GUIDANCE = [
    ('113001810', '', '特定疾患療養管理料(特)'), ('^乳幼児育児栄養指導料$', ''), ('^慢性疼痛疾患管理料', ''), ('^生活習慣病管理料２$', ''),
    ('^外来栄養食事指導料１（初回）（対面）', ''), ('^診療情報提供料（１）', ''), ('^薬剤情報提供料', ''),
    ('^手帳記載加算（薬剤情報提供料）', ''), ('^ニコチン依存症管理料１（初回）', ''), ('^皮膚科特定疾患指導管理料（１）$', ''),
    ('^喘息治療管理料１（１月目）', ''), ('^傷病手当金意見書交付料', ''), ('^療養費同意書交付料', ''), ('^小児科療養指導料$', ''),
    ('^てんかん指導料$', ''), ('^在宅療養指導料', ''), ('^特定薬剤治療管理料１$', ''), ('^婦人科特定疾患治療管理料', ''),
    ('^悪性腫瘍特異物質治療管理料（その他・１項目）', ''), ('^ウイルス疾患指導料１$', ''),
]
# A paper handed over on the day (type letter "d") and a fee taken once a
# month (limit digit 1).
GUIDANCE = [(k, {'^傷病手当金意見書交付料': 'd', '^診療情報提供料（１）': '  1'}.get(k, l), *n) for k, l, *n in GUIDANCE]
HOME = [
    ('^往診料', ''), ('^在宅患者訪問診療料（１）１（同一建物居住者以外）', ''), ('^在医総管（在支診等以外・月２回～１人）', ''),
    ('^在宅自己注射指導管理料', ''), ('^在宅酸素療法指導管理料（その他）', ''),
    ('^血糖自己測定器加算（２０回以上）', ''), ('^在宅持続陽圧呼吸療法指導管理料２', ''), ('^酸素濃縮装置加算', ''),
    ('^注入器用注射針加算（その他）', ''), ('^緊急往診加算（在支診等以外）', ''), ('^在宅患者訪問看護・指導料', ''),
    ('^訪問看護指示料', ''), ('^在宅寝たきり患者処置指導管理料', ''), ('^在宅自己導尿指導管理料', ''),
    ('^在宅持続陽圧呼吸療法用治療器加算（ＣＰＡＰ', ''), ('^呼吸同調式デマンドバルブ加算', ''), ('^在宅成分栄養経管栄養法指導管理料', ''),
    ('^在宅自己疼痛管理指導管理料', ''), ('^在宅ターミナルケア加算', ''), ('^看取り加算', ''),
    ('114000970', ''),  # 患家診療時間加算（往診料）: a time addition by the minutes of the visit
]
# Home-care set runs: a management fee (type "1", class "l": one kind a month)
# and the additions that go with it (type "2").
HOME_SETS = {'^在宅酸素療法指導管理料（その他）': '1l', '^酸素濃縮装置加算': '2',
             '^在宅持続陽圧呼吸療法指導管理料２': '1l', '^在宅持続陽圧呼吸療法用治療器加算（ＣＰＡＰ': '2',
             '^在宅自己注射指導管理料': '1l'}
HOME = [(k, HOME_SETS.get(k, l)) for k, l in HOME]
# A drug handed over for use at home (class letter "z").
HOME_DRUGS = ['ヒューマログ注ミリオペン　３００単位']
HOME_SUB = [('^在宅自己腹膜灌流指導管理料', '1l'), ('^在宅血液透析指導管理料', '1l')]
OTHER = [
    ('^運動器リハビリテーション料（３）', 'p'), ('^脳血管疾患等リハビリテーション料（３）', 'p'),
    ('^廃用症候群リハビリテーション料（３）', 'p'), ('^呼吸器リハビリテーション料（２）', 'p'),
    ('^通院・在宅精神療法（２０歳未満）加算', ''), ('^心身医学療法（入院外）（初診時）', ''),
    ('^心身医学療法（入院外）（再診時）', ''), ('^認知療法・認知行動療法', ''), ('^介護職員等喀痰吸引等指示料', ''),
    ('^診療情報提供料（２）', ''), ('^療養・就労両立支援指導料（初回）', ''), ('^特定薬剤副作用評価加算（通院・在宅精神療法）', ''),
]
IMAGING_PARTS = ['頭部', '頚椎', '胸部', '腹部', '腰椎', '胸椎', '骨盤', '肩関節', '肘関節', '手関節', '手指', '股関節',
                 '膝関節', '足関節', '足趾', '鼻骨', '副鼻腔']


def imaging_rows(s):
    rows = []
    digital = s.code('170027910')
    for part in IMAGING_PARTS:
        rows.append(row(table_name(part + '単純撮影'), '0', digital[2], b'r'))
    for pattern in ['^ＣＴ撮影（１６列以上６４列未満マルチスライス型機器）', '^ＭＲＩ撮影（１又は２以外）',
                    '^骨塩定量検査（ＤＥＸＡ法による腰椎撮影）', '^乳房撮影（デジタル撮影）', '^造影剤使用撮影（デジタル撮影）',
                    '^特殊撮影（デジタル撮影）', '^コンピューター断層診断$']:
        r = s.find(pattern)
        rows.append(row(table_name(r[4]), points_text(r[11]), r[2], b'0'))
    return rows


# The contrast medium taken with imaging, priced in the imaging group's drugs.
IMAGING_DRUGS = ['バリトップＨＤ']


def film_rows(t):
    rows = []
    # A film size of a line is the record's number (角 2, 大 3, 半 1): 6 and 8
    # are the sizes the dialogs offer, 5 and 7 split films none offers.
    for code in ['700010000', '700030000', '700050000', '700080000', '700060000', '700110000', '700090000',
                 '700140000']:
        r = t.code(code)
        rows.append(row(table_name(r[4]), '%.2f' % float(r[11]), r[2]))
    return rows


ROMAJI = [
    ('a', 'ｱ'), ('i', 'ｲ'), ('u', 'ｳ'), ('e', 'ｴ'), ('o', 'ｵ'),
] + [(c + v, k) for c, row_ in [
    ('k', 'ｶｷｸｹｺ'), ('s', 'ｻｼｽｾｿ'), ('t', 'ﾀﾁﾂﾃﾄ'), ('n', 'ﾅﾆﾇﾈﾉ'), ('h', 'ﾊﾋﾌﾍﾎ'), ('m', 'ﾏﾐﾑﾒﾓ'),
    ('r', 'ﾗﾘﾙﾚﾛ'), ('g', 'ｶﾞｷﾞｸﾞｹﾞｺﾞ'), ('z', 'ｻﾞｼﾞｽﾞｾﾞｿﾞ'), ('d', 'ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ'), ('b', 'ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ'),
    ('p', 'ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ')] for v, k in zip('aiueo', re.findall('.[ﾞﾟ]?', row_))]


def romaji_rows():
    extra = [('ya', 'ﾔ'), ('yu', 'ﾕ'), ('yo', 'ﾖ'), ('wa', 'ﾜ'), ('wo', 'ｦ'), ('shi', 'ｼ'), ('chi', 'ﾁ'),
             ('tsu', 'ﾂ'), ('fu', 'ﾌ'), ('ji', 'ｼﾞ'), ('kya', 'ｷｬ'), ('kyu', 'ｷｭ'), ('kyo', 'ｷｮ'), ('sha', 'ｼｬ'),
             ('shu', 'ｼｭ'), ('sho', 'ｼｮ'), ('cha', 'ﾁｬ'), ('chu', 'ﾁｭ'), ('cho', 'ﾁｮ'), ('nya', 'ﾆｬ'), ('nyu', 'ﾆｭ'),
             ('nyo', 'ﾆｮ'), ('hya', 'ﾋｬ'), ('hyu', 'ﾋｭ'), ('hyo', 'ﾋｮ'), ('rya', 'ﾘｬ'), ('ryu', 'ﾘｭ'), ('ryo', 'ﾘｮ'),
             ('ja', 'ｼﾞｬ'), ('ju', 'ｼﾞｭ'), ('jo', 'ｼﾞｮ'), ('gya', 'ｷﾞｬ'), ('gyu', 'ｷﾞｭ'), ('gyo', 'ｷﾞｮ'),
             ('bya', 'ﾋﾞｬ'), ('byu', 'ﾋﾞｭ'), ('byo', 'ﾋﾞｮ'), ('pya', 'ﾋﾟｬ'), ('pyu', 'ﾋﾟｭ'), ('pyo', 'ﾋﾟｮ'),
             ('la', 'ｧ'), ('li', 'ｨ'), ('lu', 'ｩ'), ('le', 'ｪ'), ('lo', 'ｫ'), ('ltu', 'ｯ'), ('xtu', 'ｯ'),
             ('va', 'ｳﾞｧ'), ('vi', 'ｳﾞｨ'), ('vu', 'ｳﾞ'), ('ve', 'ｳﾞｪ'), ('vo', 'ｳﾞｫ'), ('fa', 'ﾌｧ'), ('fi', 'ﾌｨ'),
             ('fe', 'ﾌｪ'), ('fo', 'ﾌｫ'), ('di', 'ﾃﾞｨ'), ('ti', 'ﾃｨ')]
    pairs = ROMAJI + extra
    rows = [b'roma.yak', b'*']
    # Pairs of records of up to 40 characters: forms, then their kana.
    chunk = []
    for p in pairs + [None]:
        if p is not None:
            trial = chunk + [p]
            forms = '*'.join(f for f, _ in trial)
            kana = '*'.join(k for _, k in trial)
            if len(forms) <= 40 and len(sj(kana)) <= 40:
                chunk = trial
                continue
        rows.append('*'.join(f for f, _ in chunk).encode())
        rows.append(sj('*'.join(k for _, k in chunk)))
        chunk = [p] if p else []
    return rows

# --- month table ----------------------------------------------------------------

def month_table(year, holidays_csv):
    name = 'cal%d.yak' % year
    rows = [header(name), str(year).encode()]
    for m in range(1, 13):
        last = (datetime.date(year + (m == 12), m % 12 + 1, 1) - datetime.timedelta(days=1))
        rows.append(('%2d %d' % (last.day, (last.weekday() + 1) % 7)).encode())
    with open(holidays_csv, encoding='utf-8') as f:
        for d, hname in csv.reader(f):
            day = datetime.date.fromisoformat(d)
            if day.year != year:
                continue
            text = '振替休日' if '振替' in hname else hname.replace(' ', '')
            rows.append(pad(sj(text), 32) + str(day.month * 100 + day.day).encode())
    return name, rows

# --- disease names --------------------------------------------------------------

DISEASES = ('高血圧症 本態性高血圧症 ２型糖尿病 脂質異常症 高コレステロール血症 高尿酸血症 痛風 急性上気道炎 '
            '急性咽頭炎 急性扁桃炎 急性気管支炎 気管支喘息 アレルギー性鼻炎 花粉症 慢性胃炎 逆流性食道炎 胃潰瘍 '
            '十二指腸潰瘍 便秘症 急性胃腸炎 過敏性腸症候群 腰痛症 変形性膝関節症 肩関節周囲炎 頚椎症 骨粗鬆症 不眠症 '
            '片頭痛 めまい症 湿疹 アトピー性皮膚炎 白癬 帯状疱疹 結膜炎 インフルエンザ 膀胱炎 前立腺肥大症 '
            '鉄欠乏性貧血 甲状腺機能低下症 脂肪肝 慢性心不全 心房細動 狭心症 脳梗塞後遺症 慢性腎臓病 肺炎 貧血 頭痛 '
            '腹痛症 発熱 打撲傷 捻挫 挫創 擦過傷 熱傷 接触皮膚炎 尋常性ざ瘡 足白癬 爪白癬 胃腸炎 胃食道逆流症 '
            '機能性ディスペプシア 高トリグリセライド血症 低カリウム血症 認知症 アルツハイマー型認知症 うつ病 '
            '不安神経症 自律神経失調症 更年期症候群 月経困難症 副鼻腔炎 急性副鼻腔炎 中耳炎 急性中耳炎 外耳炎 麦粒腫 '
            'ドライアイ 口内炎 肋間神経痛 坐骨神経痛 手根管症候群 腱鞘炎 関節リウマチ 慢性閉塞性肺疾患 '
            '睡眠時無呼吸症候群 痔核 鼡径ヘルニア 高カリウム血症 ノロウイルス性胃腸炎 溶連菌感染症 水痘 手足口病 '
            '突発性発疹症 伝染性膿痂疹 流行性耳下腺炎 細菌性肺炎 ウイルス性肺炎 マイコプラズマ肺炎 誤嚥性肺炎 '
            '血管性認知症 レビー小体型認知症 アルツハイマー病 Ｂ型肝炎').split()
SUB_DISEASES = ('変形性腰椎症 腰部脊柱管狭窄症 腰椎椎間板ヘルニア 頚椎椎間板ヘルニア 変形性股関節症 足関節捻挫 '
                '膝関節捻挫 手関節捻挫 鎖骨骨折 橈骨遠位端骨折 肋骨骨折 頚椎捻挫 外反母趾 ばね指 肘部管症候群 '
                '上腕骨外側上顆炎 アキレス腱炎 足底腱膜炎 骨粗鬆症 関節リウマチ').split()
MODIFIERS = ('右 左 両側 急性 慢性 再発性 の疑い 上 下 術後 陳旧性 多発性 軽症 重症 頚部 腰部 膝 肩 足 手 顔面 '
             '背部 左右 外傷性 出血性 アレルギー性 感染性 右側 左側 両 の急性増悪 急性増悪 早期 難治性 一過性 二次性 '
             '続発性 原発性 合併症 右上 右下 左上 左下').split()
KANA_BASE = {}
for ch in 'ァィゥェォッャュョヮヵヶ':
    KANA_BASE[ch] = chr(ord(ch) + 1)


def initial_kana(kana):
    """The katakana whose jump header a name stands under, from its reading;
    None for a reading that begins with a digit or a Latin letter."""
    c = kana[0]
    if c == 'ヴ':
        return c
    c = KANA_BASE.get(c, c)
    d = unicodedata.normalize('NFD', c)[0]
    return d if '\u30a1' <= d <= '\u30fa' else None


def entry(name, code):
    """A list line: the name, blanks up to column 33, the code. The coder reads
    the name up to its first blank and the code from column 33, so a name
    must fit in 32 bytes and hold no blank: a cut name would be another name."""
    b = sj(name)
    if len(b) > 32 or b' ' in b:
        sys.exit('name %s does not fit a disease-list line' % name)
    return pad(b, 33) + code.encode()


def master_entries(rows, name_col, wanted, what):
    """(reading, name, code) of each wanted name, from the disease or the
    modifier master (both keep the code in column 3 and the reading in 10)."""
    by_name = {}
    for r in rows:
        by_name.setdefault(r[name_col], r)
    out = []
    for n in dict.fromkeys(wanted):
        r = by_name.get(n)
        if not r:
            sys.exit('%s %s not in the master' % (what, n))
        out.append((unicodedata.normalize('NFKC', r[9]), n, r[2]))
    return out


def disease_file(b, names, title, modifiers, z):
    """The lines of diag.ref or diag.sub: the file's name, the disease names in
    the order of their readings under a jump header each ("%a" for readings
    that begin with a digit or a Latin letter, then "%ア" to "%ヴ"), then "%sy"
    and the modifiers in the order of their readings."""
    entries = sorted((initial_kana(kana) is not None, kana, n, code)
                     for kana, n, code in master_entries(b, 5, names, 'disease name'))
    lines = [title.encode()]
    group = object()
    for _, kana, n, code in entries:
        g = initial_kana(kana) or 'a'
        if g != group:
            lines.append(sj('%' + g))
            group = g
        lines.append(entry(n, code))
    lines.append(b'%sy')
    for _, m, code in sorted(master_entries(z, 6, modifiers, 'modifier')):
        lines.append(entry(m, code))
    for l in lines:
        assert len(l) <= 40, l
    return lines

# --- comments -------------------------------------------------------------------

COMMENT_WANTED = ['別途コメントあり', '自費から', '初診', '再診', '急性増悪', '往診', '他院にて', '夜間',
                  '休日', '時間外', '検査のため', '経過観察', '症状詳記', '外来管理加算を算定しない', '診療時間内']


def comment_lines(c):
    lines = []
    for r in c:
        if r[2] == '8' and r[3] == '20' and len(lines) < 40:
            text = r[6]
            if len(sj(text)) <= 60 and ',' not in text:
                lines.append(sj(text) + b',' + r[22].encode())
    return lines

# --- main -----------------------------------------------------------------------

def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    masters, holidays = sys.argv[1], sys.argv[2]
    out = sys.argv[3] if len(sys.argv) > 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    s = Master(master_rows(masters, 's_'), 2, 4)
    y = Master(master_rows(masters, 'y_'), 2, 4)
    t = Master(master_rows(masters, 't_'), 2, 4)
    b = master_rows(masters, 'b_')
    c = master_rows(masters, 'c_')
    z = master_rows(masters, 'z_')

    make_const(out, s)
    item_table(out, 'peros.yak', drug_rows(y, ORAL))
    item_table(out, 'ointment.yak', drug_rows(y, EXTERNAL))
    item_table(out, 'inject.yak', drug_rows(y, INJECTION))
    set_lines, set_records = set_tables(SETS)
    write(out, 'set.yak', set_lines)
    treat = procedure_rows(s, TREATMENTS) + priced_rows(y, TREATMENT_DRUGS) + material_rows(t, TREATMENT_MATERIALS)
    item_table(out, 'treat.yak', treat + set_records['treat.yak'])
    item_table(out, 'treat.sub', treat + procedure_rows(s, TREATMENTS_SUB))
    operations = procedure_rows(s, OPERATIONS)
    item_table(out, 'operat.yak', operations)
    item_table(out, 'operat.sub', operations + procedure_rows(s, OPERATIONS_SUB))
    item_table(out, 'inspect.yak', procedure_rows(s, EXAMS))
    item_table(out, 'inspect.sub', procedure_rows(s, EXAMS + EXAMS_SUB))
    write(out, 'step.yak', step_rows())
    item_table(out, 'guide.yak', procedure_rows(s, GUIDANCE))
    home = procedure_rows(s, HOME) + priced_rows(y, HOME_DRUGS, ' z')
    item_table(out, 'home.yak', home)
    item_table(out, 'home.sub', home + procedure_rows(s, HOME_SUB))
    item_table(out, 'other.yak', procedure_rows(s, OTHER))
    item_table(out, 'xray.yak', imaging_rows(s) + priced_rows(y, IMAGING_DRUGS) + set_records['xray.yak'])
    write(out, 'film.yak', [header('film.yak')] + film_rows(t))
    write(out, 'roma.yak', romaji_rows())
    years = []
    for year in range(2024, 2028):
        name, rows = month_table(year, holidays)
        write(out, name, rows)
        years.append(name)
    write(out, 'diag.ref', disease_file(b, DISEASES, 'diag.ref', MODIFIERS, z), eof=False)
    write(out, 'diag.sub', disease_file(b, SUB_DISEASES, 'diag.sub', MODIFIERS, z), eof=False)
    write(out, 'comment.yak', comment_lines(c), eof=False)

    # The month table in use is the one of the demo charts' year; a clinic
    # changes this line of "yak" at the turn of the year.
    kinds = {'a': 'guide.yak', 'c': 'ointment.yak', 'e': 'other.yak', 'h': 'home.yak', 'i': 'inspect.yak',
             'k': 'cal2026.yak', 'm': 'inject.yak', 'o': 'operat.yak', 'p': 'peros.yak', 'q': 'inject.yak',
             'r': 'roma.yak', 's': 'peros.yak', 't': 'treat.yak', 'u': 'const.cst', 'v': 'inject.yak',
             'w': 'film.yak', 'x': 'xray.yak', 'y': 'set.yak'}
    kinds['n'] = 'step.yak'
    yak = [b'yak'] + [kinds.get(chr(ord('a') + i), '').encode() for i in range(26)]
    write(out, 'yak', yak, eof=False)


if __name__ == '__main__':
    main()
