#!/usr/bin/env python3
"""Writes the demo clinic's receipt forms: recept.tmp (the receipt of an
outpatient month, A4 portrait, 1/300 inch, y at the foot of a text) and
pkouhi.tmp (the fields of a month's public-expense part, placed onto the
receipt's own page, so it has no drawing of its own), rosai.tmp (the
labour-accident receipt) and jibai.tmp (the automobile-liability receipt).

Usage: make_receipt_forms.py DEMO_FOLDER
"""
import os
import sys

import template_form

LEFT, RIGHT = 100, 2390
MIDDLE = 995           # the sections left of it, the remarks right of it
ROW = 48               # one line of the sections and the remarks
FIRST_ROW = 1350       # the foot of the first section line
NAME_X, TIMES_X, POINTS_X = 210, 700, 765
PUBLIC_X = 885         # the points of a month's public-expense part
UNIT_X = 560           # the unit points of a fee (dispensing, prescription)
OFF_PAGE = -600        # what the public part's fields have no room for
CODE_X, TEXT_X = 1005, 1065  # a remark's section code and its text

# Rows of the totals block, and of the real days beside the diseases.
INSURANCE_ROW, PUBLIC_ROW, SECOND_PUBLIC_ROW = 3150, 3210, 3270
DAYS_X, DAYS_INSURANCE, DAYS_PUBLIC, DAYS_SECOND = 2230, 1050, 1140, 1230
BILLED_X, BURDEN_X = 620, 1560

thin, medium, thick, dotted, texts, fields = [], [], [], [], [], []


def hline(y, x1=LEFT, x2=RIGHT, into=None):
    (thin if into is None else into).append((x1, y, x2, y))


def vline(x, y1, y2, into=None):
    (thin if into is None else into).append((x, y1, x, y2))


def text(x, y, word, size=20, pitch=0):
    # A fixed text of a template is one word: its reader stops at a blank.
    assert " " not in word, word
    texts.append((x, y, pitch, size, word))


def field(code, number, y, x, x2=0, x3=0, option=0, pitch=0, tail=None):
    line = "%s%d %d %d %d %d %d %d" % (code, number, pitch, y, x, x2, x3, option)
    if tail:
        line += " " + tail
    fields.append(line)


def section_rows():
    """The sections, one line each: its label and its fields."""
    return [
        ("11 初診", [("f", 0, dict(x=560, x2=TIMES_X, x3=POINTS_X))]),
        ("12 再診", [("r", 0, dict(x=UNIT_X, x2=TIMES_X, x3=POINTS_X))]),
        ("   外来管理", [("r", 1, dict(x=UNIT_X, x2=TIMES_X, x3=POINTS_X))]),
        ("   時間外", [("r", 2, dict(x=UNIT_X, x2=TIMES_X, x3=POINTS_X))]),
        ("   休日", [("r", 3, dict(x=UNIT_X, x2=TIMES_X, x3=POINTS_X))]),
        ("   深夜", [("r", 4, dict(x=UNIT_X, x2=TIMES_X, x3=POINTS_X))]),
        ("13 医学管理", [("a", 0, dict(x=NAME_X + 60, x2=TIMES_X, x3=POINTS_X))]),
        ("", [("a", 1, dict(x=NAME_X + 60, x2=TIMES_X, x3=POINTS_X))]),
        ("14 在宅 往診", [("h", 4, dict(x=TIMES_X, x2=POINTS_X))]),
        ("   その他", [("h", 5, dict(x=NAME_X + 60, x2=TIMES_X, x3=POINTS_X))]),
        ("   薬剤", [("h", 6, dict(x=NAME_X, x2=TIMES_X, x3=POINTS_X))]),
        ("21 内服 単位", [("p", 0, dict(x=TIMES_X - 20, x3=POINTS_X))]),
        ("   調剤", [("P", 0, dict(x=UNIT_X, x2=TIMES_X, x3=POINTS_X))]),
        ("22 屯服 単位", [("s", 0, dict(x=TIMES_X - 20, x3=POINTS_X))]),
        ("23 外用 単位", [("c", 0, dict(x=TIMES_X - 20, x3=POINTS_X))]),
        ("   調剤", [("C", 0, dict(x=UNIT_X, x2=TIMES_X, x3=POINTS_X))]),
        ("25 処方", [("b", 0, dict(x=UNIT_X, x2=TIMES_X, x3=POINTS_X))]),
        ("26 麻毒", [("w", 0, dict(x=NAME_X, x2=POINTS_X))]),
        ("31 皮下筋肉内", [("m", 0, dict(x=TIMES_X, x3=POINTS_X))]),
        ("32 静脈内", [("v", 0, dict(x=TIMES_X, x3=POINTS_X))]),
        ("33 その他", [("q", 0, dict(x=TIMES_X, x3=POINTS_X))]),
        ("   注射薬剤", [("V", 0, dict(x=POINTS_X))]),
        ("40 処置", [("t", 0, dict(x=NAME_X + 60, x2=TIMES_X, x3=POINTS_X))]),
        ("", [("t", 1, dict(x=NAME_X + 60, x2=TIMES_X, x3=POINTS_X))]),
        ("   薬剤", [("T", 0, dict(x=NAME_X, x2=TIMES_X, x3=POINTS_X))]),
        ("50 手術", [("o", 0, dict(x=NAME_X + 60, x2=TIMES_X, x3=POINTS_X))]),
        ("   薬剤", [("O", 0, dict(x=NAME_X, x2=TIMES_X, x3=POINTS_X))]),
        ("60 検査", [("i", 0, dict(x=NAME_X + 60, x2=TIMES_X, x3=POINTS_X))]),
        ("   薬剤", [("I", 0, dict(x=NAME_X, x2=TIMES_X, x3=POINTS_X))]),
        ("70 画像", [("x", 0, dict(x=NAME_X + 60, x2=TIMES_X, x3=POINTS_X))]),
        ("", [("x", 1, dict(x=NAME_X + 60, x2=TIMES_X, x3=POINTS_X))]),
        ("   薬剤", [("X", 0, dict(x=NAME_X, x2=TIMES_X, x3=POINTS_X))]),
        ("80 その他", [("e", 0, dict(x=NAME_X + 60, x2=TIMES_X, x3=POINTS_X))]),
        ("   処方箋", [("B", 0, dict(x=UNIT_X - 80, x2=TIMES_X, x3=POINTS_X))]),
        ("   薬剤", [("E", 0, dict(x=NAME_X, x2=TIMES_X, x3=POINTS_X))]),
    ]


def receipt():
    # The frame and the blocks.
    for x1, y1, x2, y2 in ((LEFT, 150, RIGHT, 150), (LEFT, 3310, RIGHT, 3310), (LEFT, 150, LEFT, 3310),
                           (RIGHT, 150, RIGHT, 3310)):
        thick.append((x1, y1, x2, y2))
    for y in (300, 430, 530, 630, 780, 880):
        hline(y, into=medium)
    hline(1280, into=medium)
    hline(3060, into=medium)
    vline(MIDDLE, 1280, 3060, into=medium)
    vline(1480, 300, 630)
    vline(1600, 150, 300)
    vline(1950, 880, 1280)

    # Title, month, clinic numbers and the kind of the receipt.
    text(560, 240, "診療報酬明細書", 32)
    text(1090, 240, "（医科入院外）", 18)
    text(130, 240, "令和", 20)
    field("y", 0, 240, 225)
    text(275, 240, "年", 20)
    field("M", 0, 240, 320)
    text(370, 240, "月分", 20)
    text(1620, 200, "都道府県番号", 14)
    text(1790, 200, "13", 14)
    text(1880, 200, "医療機関コード", 14)
    text(2080, 200, "1312345", 14)
    field("H", 32, 270, 1620)
    field("H", 35, 270, 1790)
    field("H", 7, 270, 1950)
    field("H", 36, 270, 2150)

    # Insurer, card, public payers.
    text(120, 390, "保険者番号", 18)
    field("H", 11, 395, 380, 0, 1)
    text(820, 390, "給付割合", 18)
    field("H", 14, 395, 1010)
    field("H", 31, 360, 1300, 410)
    text(1500, 390, "記号・番号", 18)
    field("H", 12, 395, 1700)
    field("H", 13, 395, 1980)
    text(120, 495, "公費負担者番号①", 16)
    field("H", 16, 500, 470)
    text(1500, 495, "公費受給者番号①", 16)
    field("H", 17, 500, 1850)
    text(120, 595, "公費負担者番号②", 16)
    field("H", 19, 600, 470)
    text(1500, 595, "公費受給者番号②", 16)
    field("H", 20, 600, 1850)

    # The patient.
    text(120, 680, "氏名", 18)
    field("H", 2, 690, 260)
    field("H", 4, 690, 760)
    field("H", 9, 750, 260)
    text(1300, 680, "特記事項", 18)
    field("H", 38, 740, 1320)
    text(1850, 680, "カルテ", 18)
    field("H", 0, 740, 1860)
    text(120, 850, "保険医療機関の所在地及び名称", 16)
    field("*", 1, 850, 620, 20, tail="ひまわり内科クリニック")
    field("k", 0, 850, 1500)

    # Diseases, their start and outcome, the real days.
    text(120, 930, "傷病名", 18)
    text(1010, 930, "診療開始日", 18)
    text(1500, 930, "転帰", 18)
    text(1970, 930, "診療実日数", 18)
    text(1970, DAYS_INSURANCE, "保険", 18)
    text(1970, DAYS_PUBLIC, "公費①", 18)
    text(1970, DAYS_SECOND, "公費②", 18)
    text(2330, DAYS_INSURANCE, "日", 18)
    for n in range(5):
        y = 990 + n * 58
        field("d", n, y, 130, 0, 1010)
        field("D", n, y, 1500)
    field("z", 0, DAYS_INSURANCE, DAYS_X, DAYS_PUBLIC)

    # The sections, one line each: label, then the field.
    rows = section_rows()
    text(TIMES_X, FIRST_ROW - ROW + 8, "回", 14)
    text(POINTS_X + 40, FIRST_ROW - ROW + 8, "点", 14)
    text(PUBLIC_X - 10, FIRST_ROW - ROW + 8, "公費分点数", 12)
    vline(PUBLIC_X - 15, 1280, 3060)
    text(CODE_X + 30, FIRST_ROW - ROW + 8, "摘要", 18)
    for i, (label, row_fields) in enumerate(rows):
        y = FIRST_ROW + i * ROW
        words = label.split()
        if label[:1].isdigit():
            # A section's first line: its code, then its name.
            text(110, y, words[0], 16)
            words = words[1:]
            if i:
                hline(y - ROW + 10, LEFT, MIDDLE, into=dotted)
        x = 160
        for word in words:
            text(x, y, word, 16)
            x += 35 * len(word) + 20
        for code, number, place in row_fields:
            field(code, number, y, place["x"], place.get("x2", 0), place.get("x3", 0))

    # The remark rows: row 0 carries the width of a remark line.
    field("R", 0, FIRST_ROW, CODE_X, 67, TEXT_X)
    for n in range(1, len(rows) + 1):
        field("R", n, FIRST_ROW + (n - 1) * ROW, CODE_X, 0, TEXT_X)

    # The totals: the points claimed and the patient's burden, per payer.
    text(120, 3100, "療養の給付", 18)
    text(BILLED_X - 60, 3100, "請求", 16)
    text(BILLED_X + 160, 3100, "点", 16)
    text(BURDEN_X - 60, 3100, "一部負担金額", 16)
    text(BURDEN_X + 160, 3100, "円", 16)
    text(140, INSURANCE_ROW, "保険", 18)
    text(140, PUBLIC_ROW, "公費①", 18)
    text(140, SECOND_PUBLIC_ROW, "公費②", 18)
    for y in (INSURANCE_ROW + 15, PUBLIC_ROW + 15):
        hline(y, LEFT, RIGHT, into=dotted)
    vline(BILLED_X - 80, 3060, 3310)
    vline(BURDEN_X - 80, 3060, 3310)
    field("Y", 0, INSURANCE_ROW, BILLED_X, PUBLIC_ROW)
    field("l", 1, INSURANCE_ROW, BURDEN_X, PUBLIC_ROW, SECOND_PUBLIC_ROW)
    field("l", 2, PUBLIC_ROW, BILLED_X)

    # Where the two OCR lines go.
    field("@", 1, 3370, 200, pitch=-20)
    field("@", 2, 3420, 200, pitch=-20)


def public_part():
    # The part's points, section by section, in the column of its own; its
    # names and times go off the page.
    for i, (_, row_fields) in enumerate(section_rows()):
        y = FIRST_ROW + i * ROW
        for code, number, place in row_fields:
            x, x2, x3 = OFF_PAGE, OFF_PAGE, PUBLIC_X
            if code in "pscmvq":
                x3 = PUBLIC_X  # times at X, points at X3
            elif code in "hw" and number != 5 and number != 6:
                x2 = PUBLIC_X  # times at X, points at X2
            elif code == "V":
                x = PUBLIC_X
            field(code, number, y, x, x2, x3)
    field("z", 0, DAYS_PUBLIC, DAYS_X, DAYS_PUBLIC)
    field("Y", 0, PUBLIC_ROW, BILLED_X, PUBLIC_ROW)
    field("l", 1, PUBLIC_ROW, BURDEN_X, PUBLIC_ROW, SECOND_PUBLIC_ROW)


def labour_form(automobile):
    """The labour-accident or automobile receipt: the patient, the diseases
    and the period, the sections in points, the fees in yen and the totals.
    The yen rows stand after every field that prints points, as they turn
    the totals into yen in place."""
    for x1, y1, x2, y2 in ((LEFT, 150, RIGHT, 150), (LEFT, 3310, RIGHT, 3310), (LEFT, 150, LEFT, 3310),
                           (RIGHT, 150, RIGHT, 3310)):
        thick.append((x1, y1, x2, y2))
    for y in (300, 450, 620, 760, 1060, 1240):
        hline(y, into=medium)
    hline(2900, into=medium)
    vline(MIDDLE, 1240, 2900, into=medium)
    vline(1280, 300, 620)
    if automobile:
        text(520, 240, "自動車損害賠償責任保険診療報酬明細書", 28)
    else:
        text(620, 240, "労災診療費請求内訳書", 32)
        text(120, 370, "請求回数", 18)
        field("n", 0, 370, 330)
        text(500, 370, "新継再別・転帰", 18)
        field("N", 0, 370, 800)
        text(1300, 370, "コード", 18)
        field("M", 0, 370, 1450)
        text(120, 430, "労働保険番号", 16)
        field("H", 21, 430, 420)
    text(1300, 430, "傷病年月日", 16)
    field("H", 22, 430, 1550)
    text(120, 530, "氏名", 18)
    field("H", 2, 530, 260, 530, 1100)
    text(1300, 530, "生年月日", 18)
    field("H", 9, 530, 1550)
    text(120, 600, "カルテ", 16)
    field("H", 0, 600, 260)
    if automobile:
        text(1300, 600, "性別年齢", 16)
        field("H", 4, 600, 1550)
    else:
        text(1300, 600, "事業所", 16)
        field("H", 6, 600, 1450, 0, 1980)
    text(120, 690, "療養期間", 18)
    if automobile:
        field("L", 0, 690, 330)
        field("L", 1, 740, 330)
    else:
        field("L", 0, 690, 330)
    text(1600, 690, "実日数", 18)
    field("z", 0, 690, 1800, 690)
    text(2000, 690, "日", 18)

    # The diseases; the automobile form marks the outcome under its words.
    text(120, 810, "傷病名", 18)
    for n in range(3):
        y = 870 + n * 60
        field("d", n, y, 130, y, 1300)
    if automobile:
        text(1700, 810, "治癒", 16)
        text(1780, 810, "継続", 16)
        text(1860, 810, "転医", 16)
        text(1940, 810, "中止", 16)
        text(2020, 810, "死亡", 16)
        field("D", 0, 870, 1700, 80)
    else:
        text(120, 1120, "経過", 18)
        field("K", 0, 1120, 300)
        field("K", 1, 1180, 300)

    # The sections in points, one line each.
    rows = [r for r in section_rows() if r[1][0][0] not in "fr"]
    text(TIMES_X, 1290, "回", 14)
    text(POINTS_X + 40, 1290, "点", 14)
    for i, (label, row_fields) in enumerate(rows):
        y = 1330 + i * 44
        words = label.split()
        if label[:1].isdigit():
            text(110, y, words[0], 16)
            words = words[1:]
        x = 160
        for word in words:
            text(x, y, word, 16)
            x += 35 * len(word) + 20
        for code, number, place in row_fields:
            field(code, number, y, place["x"], place.get("x2", 0), place.get("x3", 0))

    if not automobile:
        # The outpatient-management fee of the revisits (with its
        # labour-accident special case) is claimed in points.
        y = 1330 + (len(rows) + 2) * 44
        text(110, y, "12", 16)
        text(160, y, "外来管理", 16)
        field("r", 1, y, UNIT_X, TIMES_X, POINTS_X)

    # The fees in yen, right of the sections.
    yen_x, yen_x2, yen_x3 = 1400, 1700, 1950
    text(1020, 1290, "円で算定するもの", 16)
    text(1020, 1340, "初診", 18)
    field("F", 0, 1340, yen_x)
    text(1020, 1400, "再診", 18)
    field("G", 0, 1400, yen_x, yen_x2)
    if automobile:
        for n, label in enumerate(("診断書", "明細書", "その他", "その他", "文書料計")):
            y = 1480 + n * 60
            text(1020, y, label, 18)
            field("U", n, y, 1200, yen_x2)
    else:
        text(1020, 1460, "療養指導", 18)
        field("J", 0, 1460, yen_x - 200, yen_x, yen_x2 - 100)
        for n in range(4):
            field("Q", n, 1540 + n * 60, 1020, 1200, 1400)
        text(1020, 1840, "小計", 18)
        field("Z", 0, 1840, yen_x)

    # The totals: points and yen, then the yen rows.
    text(120, 2980, "合計", 18)
    if automobile:
        for x, label in ((300, "診療点数"), (560, "薬剤"), (820, "基本診療"), (1080, "調剤処方"), (1340, "薬剤"),
                         (1600, "注射"), (1860, "薬剤")):
            text(x, 2930, label, 14)
        field("W", 0, 2980, 300, 560)
        field("W", 1, 2980, 820)
        field("W", 2, 2980, 1080, 2980, 1340)
        field("W", 3, 2980, 1600, 2980, 1860)
        text(120, 3250, "金額", 18)
        for x, label in ((300, "診療費"), (560, "薬剤"), (820, "円算定分"), (1080, "文書料"), (1400, "計")):
            text(x, 3200, label, 14)
        field("g", 0, 3250, 300)
        field("g", 1, 3250, 560)
        field("g", 2, 3250, 820)
        field("g", 3, 3250, 1080)
        field("g", 4, 3250, 1400, 3100, 2100)
        text(1700, 3060, "割増率", 14)
        field("g", 5, 3100, 1700, 1800)
        text(2100, 3060, "請求額", 14)
    else:
        text(300, 2930, "点数", 14)
        text(560, 2930, "金額", 14)
        field("W", 0, 2980, 300, 560)
        text(1020, 3100, "合計額", 18)
        field("g", 0, 3100, 1300)


def write(path, comment, header):
    template_form.write(path, comment, header, thin, medium, thick, dotted, texts, fields)


def main():
    demo = sys.argv[1]
    receipt()
    write(os.path.join(demo, "recept.tmp"), "診療報酬明細書（医科入院外）の用紙。A4 縦、座標は 1/300 インチ、文字の y は下端。",
          '"診療報酬明細書" R1312345')
    for lst in (thin, medium, thick, dotted, texts, fields):
        lst.clear()
    public_part()
    write(os.path.join(demo, "pkouhi.tmp"), "公費の部分を診療報酬明細書の公費①の欄に置く項目。用紙は明細書のもの。",
          '"公費分"')
    for automobile, name, comment, header in (
            (False, "rosai.tmp", "労災診療費請求内訳書の用紙。A4 縦、座標は 1/300 インチ、文字の y は下端。", '"労災" R1312345'),
            (True, "jibai.tmp", "自賠責の診療報酬明細書の用紙。A4 縦、座標は 1/300 インチ、文字の y は下端。", '"自賠責"')):
        for lst in (thin, medium, thick, dotted, texts, fields):
            lst.clear()
        labour_form(automobile)
        write(os.path.join(demo, name), comment, header)


if __name__ == "__main__":
    main()
