#pragma once
// The background of every panel page: one 590 x 500 picture, plain RGB(46, 49, 54) with a
// one-pixel light line across row 9 that is near white in the middle and fades into the
// background towards both ends. A page stretches it over its whole area.

#include <QImage>

class QPainter;
class QRect;

constexpr int kPageBackgroundWidth = 590;
constexpr int kPageBackgroundHeight = 500;
constexpr int kPageBackgroundLineRow = 9;

// The picture, made once.
const QImage& PageBackground();

// Stretches the picture over `area` (a page's rect()), replacing whatever was there.
void PaintPageBackground(QPainter& painter, const QRect& area);
