#pragma once
// The report's text in the cells of a fixed-pitch grid, as a terminal lays text out: each
// character a reader sees (a letter with its marks, a flag, emoji joined into one, a Hangul
// syllable of conjoining letters) takes one cell, or two where it is wide (CJK, emoji), so
// that the columns after it stay where the report put them. The results box, the PDF and
// the printout count by these cells.

#include <QList>
#include <QStringView>

constexpr int TabStopCells = 8;  // a tab moves on to the next multiple of eight cells

struct CellCluster {
    qsizetype start = 0;  // in UTF-16 units
    qsizetype length = 0;
    int column = 0;  // the first cell it takes, counted from 0
    int cells = 1;   // see clusterCells; a tab, up to its stop
};

// The cells one character takes, wherever it stands (not a tab): two for the wide (East
// Asian Wide and Fullwidth: CJK, Hangul syllables, emoji) and for an emoji asked for by
// its variation selector or made of two regional indicators (a flag); none for a format
// character alone (a zero-width space); one for any other.
int clusterCells(QStringView cluster);

// The cells a character takes at this column: a tab's reach to its stop, else its own.
int cellsAtColumn(QStringView cluster, int column);

// True for a character shown as an emoji picture: a colour face is looked for first.
bool isEmojiCluster(QStringView cluster);

// True for a line of printable ASCII alone, each character a cell (the report's own lines):
// no character needs counting or a face of its own.
bool isPrintableAscii(QStringView line);

// The line's characters, each with the cells it takes, from `column` on.
QList<CellCluster> cellClusters(QStringView line, int column = 0);

// The cells the whole line takes.
int lineCells(QStringView line);
