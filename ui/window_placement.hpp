// Window placement kept in a profile file: a window reopens where the user left it, with the
// size and maximised state it had. One section per window, named after the procedure that opens
// it, holds "Maximize" ("Yes"/"No") and "XPosit", "YPosit", "Width", "Height" in dialog units
// of the window's font. A value of 0 counts as not stored.
#pragma once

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
// stored; a window the user cannot resize keeps its size. A placement wholly outside every
// screen (a monitor since unplugged) is moved onto the primary screen, keeping its size.
void iniRestoreWindow(QWidget& window, std::string_view procedureName,
                      std::string_view iniFileName);
void iniRestoreWindow(QWidget& window, std::string_view procedureName, std::string_view iniFileName,
                      WindowPositioning positioning);

} // namespace quillon
