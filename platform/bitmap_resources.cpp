// The program's pictures, drawn here rather than shipped as files: the face
// of the tool-bar buttons (226), the faces of the carry-over window's
// treatment, examination and imaging buttons (210, 212, 213), the face of
// the settings button (230), the face used by the other windows' bars (467),
// the claim window's closing and help buttons (293)
// and the program's icon (32700).
// The captions are painted over the faces by the buttons themselves, so the
// faces are plain.
#include "platform/qt_bridge.h"

#include <QLinearGradient>

#include <cstdio>
#include <map>

namespace {

QImage ButtonFace(QColor top, QColor bottom, QColor mark) {
  QImage img(88, 44, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, 0, 44);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(img.rect(), g);
  p.setPen(mark);
  p.drawLine(4, 40, 83, 40);
  return img;
}

QImage Icon() {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(30, 90, 160));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(1, 1, 30, 30, 6, 6);
  p.setPen(QPen(Qt::white, 3));
  p.drawLine(8, 24, 8, 9);
  p.drawLine(8, 9, 16, 18);
  p.drawLine(16, 18, 24, 9);
  p.drawLine(24, 9, 24, 24);
  return img;
}

QImage Draw(int resourceId) {
  switch (resourceId) {
    case 226: return ButtonFace(QColor(236, 240, 246), QColor(206, 214, 226), QColor(170, 182, 200));
    // The carry-over window's 処置, 検査 and 画像.
    case 210: return ButtonFace(QColor(240, 236, 248), QColor(214, 206, 230), QColor(180, 170, 204));
    case 212: return ButtonFace(QColor(248, 240, 236), QColor(230, 212, 204), QColor(204, 176, 166));
    case 213: return ButtonFace(QColor(236, 244, 248), QColor(204, 222, 232), QColor(166, 192, 208));
    case 230: return ButtonFace(QColor(236, 246, 236), QColor(204, 224, 204), QColor(160, 190, 160));
    case 467: return ButtonFace(QColor(246, 242, 232), QColor(226, 216, 196), QColor(196, 184, 160));
    // The claim window's 〆 and ヘルプ.
    case 293: return ButtonFace(QColor(248, 236, 240), QColor(232, 204, 214), QColor(206, 166, 180));
    case 32700: return Icon();
    default:
      std::fprintf(stderr, "bitmap resource %d does not exist\n", resourceId);
      return QImage();
  }
}

}  // namespace

// Each picture is drawn (or found missing) once; the copies handed out share
// it. Pictures are made and drawn on the user-interface thread only.
QImage BitmapResourceImage(int resourceId) {
  static std::map<int, QImage> drawn;
  auto it = drawn.find(resourceId);
  if (it == drawn.end()) it = drawn.emplace(resourceId, Draw(resourceId)).first;
  return it->second;
}
