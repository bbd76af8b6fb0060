#!/usr/bin/env python3
"""Writes the demo clinic's labour-accident claim forms: rseikyu.tmp (the
claim of one group of labour-accident receipts, A4 portrait) and rsohu.tmp
(the cover sheet listing the groups, A4 landscape), 1/300 inch, y at the
foot of a text. The first line of rseikyu.tmp names, after its "k", the
labour bureau of the group of later claims.

Usage: make_labour_claim_forms.py DEMO_FOLDER
"""
import os
import sys

import template_form

thin, medium, thick, dotted, texts, fields = [], [], [], [], [], []


def clear():
    for lst in (thin, medium, thick, dotted, texts, fields):
        lst.clear()


def box(x1, y1, x2, y2, into=None):
    lines = thin if into is None else into
    lines += [(x1, y1, x2, y1), (x1, y2, x2, y2), (x1, y1, x1, y2), (x2, y1, x2, y2)]


def text(x, y, word, size=20):
    assert " " not in word, word
    texts.append((x, y, 0, size, word))


def field(code, number, y, x, x2=0, x3=0, option=0, tail=None):
    line = "%s%d 0 %d %d %d %d %d" % (code, number, y, x, x2, x3, option)
    if tail:
        line += " " + tail
    fields.append(line)


def claim_form():
    """One group: the month, the institution, the office, the receipts and
    the amount."""
    text(560, 300, "労働者災害補償保険　診療費請求書", 36)
    box(150, 380, 2340, 3000, medium)
    for y in (520, 660, 800, 940, 1080, 1220, 1360):
        thin.append((150, y, 2340, y))
    thin.append((700, 380, 700, 1360))
    text(180, 470, "診療年月", 20)
    text(760, 470, "令和", 20)
    field("Y", 0, 470, 900)
    text(980, 470, "年", 20)
    field("M", 0, 470, 1060)
    text(1140, 470, "月分", 20)
    text(180, 610, "医療機関番号", 20)
    field("N", 0, 610, 760)
    text(180, 750, "労働局", 20)
    field("j", 0, 750, 760)
    text(180, 890, "労働基準監督署", 20)
    field("j", 1, 890, 760)
    text(180, 1030, "管理番号", 20)
    field("k", 0, 1030, 760)
    text(180, 1170, "請求件数", 20)
    field("m", 0, 1170, 760)
    text(900, 1170, "件（うち追加", 20)
    field("n", 1, 1170, 1300)
    text(1400, 1170, "件）", 20)
    text(180, 1310, "傷病労働者", 20)
    field("n", 0, 1310, 760)
    text(180, 1560, "請求金額", 28)
    field("K", 0, 1560, 760)
    text(1180, 1560, "円", 28)
    text(180, 2500, "上記のとおり請求します。", 20)
    text(180, 2600, "令和", 20)
    field("y", 0, 2600, 340, 540, 700)
    text(420, 2600, "年", 20)
    text(620, 2600, "月", 20)
    text(780, 2600, "日", 20)
    field("*", 0, 2750, 180, tail="医療法人ひまわり会　ひまわり内科クリニック")
    text(180, 2900, "東京都杉並区阿佐谷南１－１－１", 20)


def cover_sheet():
    """The groups of the month, eight first-claim groups, the later claims
    and the totals."""
    text(1200, 250, "労災診療費請求書送付書", 36)
    text(200, 380, "令和", 20)
    field("m", 0, 380, 340, 520)
    text(420, 380, "年", 20)
    text(600, 380, "月分", 20)
    text(2500, 380, "令和", 20)
    field("d", 0, 380, 2640, 2820, 3000)
    text(2720, 380, "年", 20)
    text(2900, 380, "月", 20)
    text(3080, 380, "日", 20)
    box(150, 450, 3300, 2150, medium)
    text(200, 530, "労働局", 20)
    text(700, 530, "労働基準監督署", 20)
    text(1400, 530, "管理番号", 20)
    text(2200, 530, "件数", 20)
    text(2700, 530, "請求金額（円）", 20)
    thin.append((150, 560, 3300, 560))
    for j in range(10):
        y = 650 + 150 * j
        thin.append((150, y + 40, 3300, y + 40))
        if j < 8:
            field("a", j, y, 200)
            field("b", j, y, 700)
        elif j == 8:
            text(200, y, "初回外（２回目以降）", 20)
        else:
            text(200, y, "合計", 20)
        field("g", j, y, 1200)
        field("e", j, y, 2200)
        field("f", j, y, 2700)
    field("*", 0, 2300, 200, tail="医療法人ひまわり会　ひまわり内科クリニック")


def write(path, comment, header):
    template_form.write(path, comment, header, thin, medium, thick, dotted, texts, fields)


def main():
    demo = sys.argv[1]
    claim_form()
    write(os.path.join(demo, "rseikyu.tmp"), "労災診療費請求書の用紙。初回外の群の労働局 k東京",
          '"労災請求書" R1312345')
    clear()
    cover_sheet()
    write(os.path.join(demo, "rsohu.tmp"), "労災診療費請求書送付書の用紙。A4 横、座標は 1/300 インチ、文字の y は下端。",
          '"労災送付書" R1312345')


if __name__ == "__main__":
    main()
