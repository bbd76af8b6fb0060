#!/usr/bin/env python3
"""Writes the demo clinic's chart printing form: karte.tmp (a patient's chart
page of a month, A4 portrait, 1/300 inch, y at the foot of a text) and the
list chart.mok that names it for every category letter.

Usage: make_chart_forms.py DEMO_FOLDER
"""
import os
import sys

import template_form

LEFT, RIGHT = 100, 2390
ROW = 60
thin, medium, texts, fields = [], [], [], []


def text(x, y, word, size=20):
    # A fixed text of a template is one word: its reader stops at a blank.
    assert " " not in word, word
    texts.append((x, y, 0, size, word))


def field(code, number, y, x):
    fields.append("%s%d 0 %d %d 0 0 0" % (code, number, y, x))


def chart_page():
    medium.extend([(LEFT, 100, RIGHT, 100), (LEFT, 3400, RIGHT, 3400), (LEFT, 100, LEFT, 3400),
                   (RIGHT, 100, RIGHT, 3400)])
    text(1080, 200, "診療録", 40)
    # The patient and the insurance, two columns of labelled lines.
    left = [("カルテ番号", "H", 0), ("フリガナ", "H", 3), ("氏名", "H", 2), ("性別", "H", 4),
            ("生年月日", "H", 9), ("住所", "H", 5), ("電話", "H", 1)]
    right = [("保険者番号", "H", 11), ("記号", "H", 12), ("番号", "H", 13), ("給付割合", "H", 14),
             ("続柄", "H", 7), ("資格取得", "H", 15), ("有効期限", "H", 10)]
    for i, (label, code, n) in enumerate(left):
        y = 320 + i * 90
        text(130, y, label, 18)
        field(code, n, y, 420)
        thin.append((LEFT, y + 20, 1240, y + 20))
    for i, (label, code, n) in enumerate(right):
        y = 320 + i * 90
        text(1280, y, label, 18)
        field(code, n, y, 1560)
        thin.append((1250, y + 20, RIGHT, y + 20))
    thin.append((1245, 240, 1245, 940))
    # The diseases with their start dates.
    medium.append((LEFT, 960, RIGHT, 960))
    text(130, 1020, "傷病名", 18)
    text(1700, 1020, "開始", 18)
    for i in range(6):
        y = 1090 + i * ROW
        field("d", i, y, 160)
        field("y", i, y, 1700)
        thin.append((LEFT, y + 15, RIGHT, y + 15))
    # The month's treatment, one listing line a row.
    medium.append((LEFT, 1480, RIGHT, 1480))
    text(130, 1540, "処置・処方", 18)
    for i in range(30):
        field("R", i, 1610 + i * 58, 160)


def write(path, comment, header):
    template_form.write(path, comment, header, thin, medium, [], [], texts, fields)


def main():
    demo = sys.argv[1]
    chart_page()
    write(os.path.join(demo, "karte.tmp"), "カルテ（診療録）の用紙。A4 縦、座標は 1/300 インチ、文字の y は下端。",
          '"診療録" A4')
    # Line 1 is not read; line 2 names the form of category a, line 3 of b...
    names = ["chart.mok"] + ["karte.tmp"] * 26
    with open(os.path.join(demo, "chart.mok"), "wb") as out:
        out.write(("\r\n".join(names) + "\r\n").encode("cp932"))


if __name__ == "__main__":
    main()
