#pragma once
// The size of a window whose controls stand at fixed places. A window manager on X11 honours
// a window of one size: it offers no maximise and imposes none. A Wayland compositor may put
// any window in a maximised, fullscreen or tiled state by its own keys and rules, and a window
// that then keeps a size other than the one it was given breaks the protocol, which ends the
// program. There the window takes any size from its designed one up, and its controls keep
// their designed places and sizes, centred together in whatever room it is given.

#include <QSize>

class QWidget;

enum class SizeRule {
    Fixed,    // the designed size and no other
    AtLeast,  // any size from the designed one up, the controls centred in it
};

// AtLeast under Wayland, where the compositor decides the window's size; Fixed elsewhere.
SizeRule sizeRuleOfDisplay();

// Gives `area`, whose direct child controls stand at fixed places, its designed size by
// `rule`. With AtLeast the controls move together as the area grows or shrinks, so that the
// designed area stays centred in it, and stand at their designed places again at its
// designed size. Call it once every control is made.
void giveDesignedSize(QWidget& area, QSize designed, SizeRule rule);
