#pragma once
// Where text stands in a line laid out for a named face. The window's boxes are sized for the
// faces it asks for first; a face standing in for one of them keeps its baseline.

#include <QFont>

// The distance in pixels from the top of a line to its baseline: the ascent of the font's first
// family at its pixel size where that face's metrics are known, else the ascent of the face in use.
int Baseline(const QFont& font);
