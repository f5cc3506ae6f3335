// SPDX-License-Identifier: GPL-3.0-or-later
// Window placement kept in a profile file: a window reopens where the user left it, with the
// size and maximised state it had. One section per window, named after the procedure that opens
// it, holds "Maximize" ("Yes"/"No") and "XPosit", "YPosit", "Width", "Height" in dialog units
// of the window's font. A value of 0 counts as not stored.
//
// Every window that restores a placement is held to one rule (keptOnScreen): a placement from a
// larger screen, or one written by hand, never makes a window larger than the screen or puts
// its title bar out of reach, and what the window then is, is what its next close stores.
#pragma once

#include "store/profile_file.hpp"

#include <QPoint>
#include <QSize>
#include <string_view>

class QWidget;

namespace quillon {

// Whether the platform lets a program read and set where its windows are (Wayland does not).
enum class WindowPositioning { available, unavailable };

// What this session's platform allows.
WindowPositioning platformWindowPositioning();

// Writes the window's placement, right before it closes: whether it is maximised, the top-left
// corner of its frame and the size of its normal (not maximised) state. A minimised window
// writes nothing. Where positions are unavailable the stored position is left as it was (or
// made 1, 1 so that the size still counts as stored).
void iniSaveWindow(QWidget& window, std::string_view procedureName, std::string_view iniFileName);
void iniSaveWindow(QWidget& window, std::string_view procedureName, std::string_view iniFileName,
                   WindowPositioning positioning);

// Applies the stored placement, right after the window is made and before or after it is
// shown. Without a stored left edge nothing is applied, not even the maximised state. Position
// and size are applied only to a window that is not maximised and only when both edges are
// stored; a window the user cannot resize keeps its size. The placement applied is the stored
// one kept on screen (keptOnScreen), and the window is kept there once more when the window
// manager's frame arrives. Returns how the profile file was read: a file that cannot be read
// leaves the window as it was made.
ProfileStatus iniRestoreWindow(QWidget& window, std::string_view procedureName,
                               std::string_view iniFileName);
ProfileStatus iniRestoreWindow(QWidget& window, std::string_view procedureName,
                               std::string_view iniFileName, WindowPositioning positioning);

// A window's placement in pixels: the top-left corner of its frame and its client size.
struct WindowPlacement {
    QPoint framePosition;
    QSize size;
    bool operator==(const WindowPlacement&) const = default;
};

// The placement kept on screen, for a window whose frame adds `decoration` to the client size
// and whose title bar is `titleBarHeight` high (0: not known yet). The screen is the one the
// placement shows on most, else the primary screen. The size is cut to what the screen's
// available area holds beside the frame. The position moves only as far as it takes to keep
// the title bar in reach: its top inside the area and a piece of it as wide as it is high on
// it. A window that had to be made smaller, or that showed on no screen at all (a monitor since
// unplugged), is put wholly inside the area, centred when it showed on none.
WindowPlacement keptOnScreen(const WindowPlacement& wanted, QSize decoration, int titleBarHeight);

// Applies keptOnScreen to a window as it stands, unless it is maximised or full screen; a
// window not framed yet is kept on screen again, once, when its frame arrives.
void keepOnScreen(QWidget& window);

} // namespace quillon
