#pragma once
// A program's icon: a sheet of results with a bell curve in the program's colour and its
// letter on a badge. The windows carry it and the installed icon files are made from it.

#include <QChar>
#include <QColor>
#include <QIcon>

class QPainter;

// The drawing, `size` pixels square.
void paintProgramIcon(QPainter& painter, int size, const QColor& colour, QChar letter);

// The icon at the sizes a window's title bar and a task bar ask for.
QIcon programIcon(const QColor& colour, QChar letter);
