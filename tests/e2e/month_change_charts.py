# Writes month_change.mks and its reference packs: the charts of 20,000,
# 10,000 and 5,000 bytes are too long to type into a script by hand, so
# they are made here from the demo chart k1 (header and diseases), a visit
# of the closed month and numbered record lines. Run it again after a
# change of the demo chart k1: python3 tests/e2e/month_change_charts.py
import os
import os.path
E=os.path.dirname(os.path.abspath(__file__))
def chart(place, tel, name, kana, month, size):
    demo=open(os.path.join(E, '..', '..', 'demo', 'k', 'k1'),'rb').read()
    head=demo[:demo.index(b'$')].decode('cp932').split("\r\n")[:24]
    head[0:4]=[place, tel, name, kana]
    diseases=demo[demo.index(b'$'):demo.index(b'%')].decode('cp932')
    text = ("?00000000"+month+"!9 10 30 #r01:75:52#a1:225#l1056?00100002\x04") if month else "?00000000"
    def build(lines):
        return ("\r\n".join(head)+"\r\n"+diseases+"%"+lines+"&!"+text).encode('cp932')+b"\x1a"
    base=len(build(""))
    lines=""
    extra=size-base if size else 0
    i=0
    while extra>0:
        n=min(77,extra)
        if 0<extra-n<3: n-=3
        body=("記録%03d " % i)
        body=(body+"x"*80)[:n-2-2]  # 記録 is 4 bytes in cp932, counts as 2 chars here
        lines+=body+"\r\n"; extra-=len((body+"\r\n").encode('cp932')); i+=1
    b=build(lines)
    assert not size or len(b)==size, (len(b), size)
    return b
k1=chart("g\\g1","03-3123-9001","山田　太郎","ﾔﾏﾀﾞ ﾀﾛｳ","24 6",20000)
k2=chart("g\\g2","090-1234-5678","鈴木　花子","ｽｽﾞｷ ﾊﾅｺ","24 6",10000)
k3=chart("g\\g3","0463-12-3456","伊藤　一郎","ｲﾄｳ ｲﾁﾛｳ","24 6",5000)
k4=chart("g\\g4","03-3123-9004","高橋　次郎","ﾀｶﾊｼ ｼﾞﾛｳ","",0)
def entry(b): return b[:b.index(b"\x1a")]+b"\x03"
open(E+'/expected/month_change_2406_g1','wb').write(entry(k1)+entry(k2))
open(E+'/expected/month_change_2406_g3','wb').write(entry(k3)+entry(k4))
open(E+'/expected/month_change_g4','wb').write(k4)
idx="0300000000\r\n31239001 40001 2406 山田太郎\r\n9012345678 40002 2406 鈴木花子\r\n463123456 40003 2406 伊藤一郎\r\n31239004 40004 0000 高橋次郎\r\n"
def esc(b):
    s=b.decode('cp932')
    return s.replace("\\","\\\\").replace("\r","\\r").replace("\n","\\n").replace("\x1a","\\x1A").replace("\x04","\\x04")
hdr='''# "月変りn" closing June 2024: three charts of 20,000, 10,000 and 5,000 bytes
# of the month and one registered for July, in a category of their own. The first two share a pack named
# by the first; the third begins the next, with the July chart after it. The
# month's charts and working files leave the work folder, the July chart
# stays, the year's search index gets all four, and an archived chart opens
# again in the daily record from its pack.
ini spath $CLINIC\\
ini wpath $CLINIC\\
copy a\\a1 g\\g1
'''
body=hdr
for name,b in (("g1",k1),("g2",k2),("g3",k3),("g4",k4)):
    body+="write g\\%s %s\n" % (name, esc(b))
body+='''copy bangobo26.txt bangobo24.txt
write zsyukei x
write zsyukei.zai x
write mony2406.csv x
write syukeibo.2406 x
write jikierr x
clock 2024-07-10 10:00
start
command 282
dialog 32613
press 1
end
dialog 32613
set 101 2406
press 1
end
expect-box データ収納に進むとワーク内の 24 年 6 月分のデータは消去されます。
answer yes
expect-box 24 年 6 月分データ収納終わりました。\\n検索ファイルに追加しますか。
answer yes
expect-box 終わります。
expect-same 2406\\g\\g1 expected/month_change_2406_g1
expect-same 2406\\g\\g3 expected/month_change_2406_g3
expect-no-file 2406\\g\\g2
expect-no-file g\\g1
expect-no-file g\\g2
expect-no-file g\\g3
expect-same g\\g4 expected/month_change_g4
expect-no-file zsyukei
expect-no-file zsyukei.zai
expect-no-file mony2406.csv
expect-no-file syukeibo.2406
expect-no-file jikierr
expect-same chart.hed ../../demo/chart.hed
expect-line kensak24 31239001 24001 2406 山田太郎
expect-line kensak24 9012345678 24002 2406 鈴木花子
expect-line kensak24 463123456 24003 2406 伊藤一郎
expect-line kensak24 31239004 24004 0000 高橋次郎
command 226
dialog 32628
set 148 2406g2
press 1
end
dialog 32634
set 101 10 10 0
press 1
end
window 記録
expect-text 501 g\\g2
expect-text 502 鈴木　花子
expect-text 503 s33 4 21
'''
open(E+'/month_change.mks','w').write(body)
