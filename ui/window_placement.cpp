// Window placement in a profile file, converted between the window's pixels and dialog units of
// its font so that a window closed and reopened any number of times stays where it was.
#include "ui/window_placement.hpp"

#include "store/profile_file.hpp"
#include "ui/dialog_units.hpp"

#include <QGuiApplication>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <climits>
#include <optional>
#include <string>

namespace quillon {
namespace {

// Where a restore that maximised the window put its normal state, so that a save while it is
// still maximised stores exactly that: before the window is first shown Qt's normal geometry
// holds the frame's corner, not the client area's.
constexpr const char* restoredNormalGeometry = "quillonRestoredNormalGeometry";
constexpr const char* restoredFramePosition = "quillonRestoredFramePosition";

// A stored value as a whole number: blanks around it are ignored and a fraction is dropped;
// empty, non-numeric or out-of-range text gives 0, which counts as not stored.
int wholeNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return 0;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') {
        ++i;
    }
    long long value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            return 0;
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            digits = true;
        }
    }
    if (!digits || i != text.size()) {
        return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

bool isUserResizable(const QWidget& window) {
    return window.minimumSize() != window.maximumSize() &&
           !window.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

QSize frameExtra(const QWidget& window) {
    return window.frameGeometry().size() - window.geometry().size();
}

// The frame position itself when the frame would show on some screen; otherwise a position
// that centres it on the primary screen's free area.
QPoint onSomeScreen(const QWidget& window, QPoint framePosition, QSize clientSize) {
    const QRect frame(framePosition, clientSize + frameExtra(window));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(frame)) {
            return framePosition;
        }
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return framePosition;
    }
    const QRect available = primary->availableGeometry();
    QRect centred(QPoint(), frame.size());
    centred.moveCenter(available.center());
    return QPoint(std::max(centred.left(), available.left()),
                  std::max(centred.top(), available.top()));
}

struct NormalPlacement {
    QPoint framePosition;
    QSize size;
};

// The window's normal placement in pixels, read without taking it out of the maximised state,
// so that the user sees no flicker as it closes.
NormalPlacement normalPlacement(const QWidget& window) {
    if (!window.isMaximized()) {
        return {window.frameGeometry().topLeft(), window.size()};
    }
    const QRect normal =
        window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    const QVariant restored = window.property(restoredNormalGeometry);
    if (restored.isValid() && restored.toRect() == normal) {
        return {window.property(restoredFramePosition).toPoint(), normal.size()};
    }
    const QMargins margins =
        window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
    return {normal.topLeft() - QPoint(margins.left(), margins.top()), normal.size()};
}

void setMaximized(QWidget& window, bool maximized) {
    const Qt::WindowStates state = window.windowState();
    window.setWindowState(maximized ? state | Qt::WindowMaximized : state & ~Qt::WindowMaximized);
}

} // namespace

WindowPositioning platformWindowPositioning() {
    return QGuiApplication::platformName() == QStringLiteral("wayland")
               ? WindowPositioning::unavailable
               : WindowPositioning::available;
}

void iniSaveWindow(QWidget& window, std::string_view procedureName, std::string_view iniFileName) {
    iniSaveWindow(window, procedureName, iniFileName, platformWindowPositioning());
}

void iniSaveWindow(QWidget& window, std::string_view procedureName, std::string_view iniFileName,
                   WindowPositioning positioning) {
    const std::string maximize = window.isMaximized() ? "Yes" : "No";
    if (window.isMinimized()) {
        return;
    }
    const NormalPlacement placement = normalPlacement(window);
    const DialogUnits units(window.font());
    int x = units.fromPixelsX(placement.framePosition.x());
    int y = units.fromPixelsY(placement.framePosition.y());
    if (positioning == WindowPositioning::unavailable) {
        // The platform reports no position; a 0 would make the size count as not stored.
        x = wholeNumber(profileValue(iniFileName, procedureName, "XPosit"));
        y = wholeNumber(profileValue(iniFileName, procedureName, "YPosit"));
        x = x != 0 ? x : 1;
        y = y != 0 ? y : 1;
    }
    const std::string xPosit = std::to_string(x);
    const std::string yPosit = std::to_string(y);
    const std::string width = std::to_string(units.fromPixelsX(placement.size.width()));
    const std::string height = std::to_string(units.fromPixelsY(placement.size.height()));
    // One write of the file for the whole placement: each write is synced to disk.
    const ProfileEntry entries[] = {{"Maximize", maximize},
                                    {"XPosit", xPosit},
                                    {"YPosit", yPosit},
                                    {"Width", width},
                                    {"Height", height}};
    setProfileValues(iniFileName, procedureName, entries);
}

void iniRestoreWindow(QWidget& window, std::string_view procedureName,
                      std::string_view iniFileName) {
    iniRestoreWindow(window, procedureName, iniFileName, platformWindowPositioning());
}

void iniRestoreWindow(QWidget& window, std::string_view procedureName, std::string_view iniFileName,
                      WindowPositioning positioning) {
    const auto stored = [&](const char* key) {
        return wholeNumber(profileValue(iniFileName, procedureName, key));
    };
    if (stored("XPosit") == 0) {
        return;
    }
    if (!window.isMaximized()) {
        const int x = stored("XPosit");
        const int y = stored("YPosit");
        if (x != 0 && y != 0) {
            const DialogUnits units(window.font());
            std::optional<QSize> size = window.size();
            if (isUserResizable(window)) {
                const int width = stored("Width");
                const int height = stored("Height");
                size = width > 0 && height > 0
                           ? std::optional<QSize>(
                                 QSize(units.toPixelsX(width), units.toPixelsY(height)))
                           : std::nullopt;
            }
            if (size) {
                window.resize(*size);
                if (positioning == WindowPositioning::available) {
                    window.move(onSomeScreen(window, QPoint(units.toPixelsX(x), units.toPixelsY(y)),
                                             *size));
                }
            }
        }
    }
    const bool maximize = profileValue(iniFileName, procedureName, "Maximize") == "Yes";
    const QPoint framePosition = window.pos();
    setMaximized(window, maximize);
    if (maximize) {
        window.setProperty(restoredNormalGeometry, window.normalGeometry());
        window.setProperty(restoredFramePosition, framePosition);
    }
}

} // namespace quillon
