// SPDX-License-Identifier: GPL-3.0-or-later
// Window placement in a profile file, converted between the window's pixels and dialog units of
// its font so that a window closed and reopened any number of times stays where it was.
#include "ui/window_placement.hpp"

#include "store/profile_file.hpp"
#include "ui/dialog_units.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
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

int titleBarHeight(const QWidget& window) {
    return window.geometry().top() - window.frameGeometry().top();
}

// A title bar not framed yet counts as this high: the piece of it kept on screen.
constexpr int kTitleBarAllowance = 16;
// Pixels beyond any screen: a placement past them is as far off as it matters, and the sums
// of positions and sizes stay well inside an int.
constexpr int kFarthest = QWIDGETSIZE_MAX;

// The screen a frame shows on most; nothing when it shows on none.
const QScreen* screenShowing(const QRect& frame) {
    const QScreen* best = nullptr;
    long long bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->geometry().intersected(frame);
        const long long area = shown.isEmpty() ? 0 : 1LL * shown.width() * shown.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// The window is kept on screen again when the window manager's frame comes, as the window is
// shown or with a move after that: once, so that later moves stay the user's own.
class FrameArrival : public QObject {
public:
    explicit FrameArrival(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QStringLiteral("quillonFrameArrival"));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) {
            return false;
        }
        // The frame may be there once the window is shown, after Qt's own placing of it, which
        // the events in between belong to; or it comes later with a move.
        if (event->type() == QEvent::Show) {
            QMetaObject::invokeMethod(this, &FrameArrival::settle, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Move && window_.isVisible()) {
            settle();
        }
        return false;
    }

private:
    void settle() {
        if (settled_ || !window_.isVisible() || window_.frameGeometry().size() == window_.size()) {
            return;
        }
        settled_ = true;
        window_.removeEventFilter(this);
        deleteLater();
        keepOnScreen(window_);
    }

    QWidget& window_;
    bool settled_ = false;
};

void awaitFrame(QWidget& window) {
    if (window.findChild<FrameArrival*>(QStringLiteral("quillonFrameArrival"),
                                        Qt::FindDirectChildrenOnly) == nullptr) {
        new FrameArrival(window); // owned by the window
    }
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

WindowPlacement keptOnScreen(const WindowPlacement& wanted, QSize decoration, int titleBarHeight) {
    const QSize size(std::clamp(wanted.size.width(), 1, kFarthest),
                     std::clamp(wanted.size.height(), 1, kFarthest));
    const QPoint position(std::clamp(wanted.framePosition.x(), -kFarthest, kFarthest),
                          std::clamp(wanted.framePosition.y(), -kFarthest, kFarthest));
    const QScreen* shownOn = screenShowing(QRect(position, size + decoration));
    const QScreen* screen = shownOn != nullptr ? shownOn : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {position, size};
    }
    const QRect available = screen->availableGeometry();
    const QSize fitting = size.boundedTo((available.size() - decoration).expandedTo(QSize(1, 1)));
    const QSize outer = fitting + decoration;
    if (shownOn == nullptr) {
        QRect centred(QPoint(), outer);
        centred.moveCenter(available.center());
        return {QPoint(std::max(centred.left(), available.left()),
                       std::max(centred.top(), available.top())),
                fitting};
    }
    if (fitting != size) {
        return {
            QPoint(std::clamp(position.x(), available.left(),
                              std::max(available.left(), available.right() + 1 - outer.width())),
                   std::clamp(position.y(), available.top(),
                              std::max(available.top(), available.bottom() + 1 - outer.height()))),
            fitting};
    }
    // A piece of the title bar as wide as the bar is high stays within the area, the bar's top
    // edge never above it: the user can still take hold of the window and move it.
    const int bar = titleBarHeight > 0 ? titleBarHeight : kTitleBarAllowance;
    const int piece = std::min(bar, outer.width());
    return {QPoint(std::clamp(position.x(), available.left() + piece - outer.width(),
                              available.right() + 1 - piece),
                   std::clamp(position.y(), available.top(),
                              std::max(available.top(), available.bottom() + 1 - bar))),
            fitting};
}

void keepOnScreen(QWidget& window) {
    if (window.isMaximized() || window.isFullScreen()) {
        return;
    }
    const QSize decoration = frameExtra(window);
    if (decoration.isNull()) {
        awaitFrame(window);
    }
    const WindowPlacement placed{window.frameGeometry().topLeft(), window.size()};
    const WindowPlacement kept = keptOnScreen(placed, decoration, titleBarHeight(window));
    if (kept.size != placed.size) {
        window.resize(kept.size);
    }
    if (kept.framePosition != placed.framePosition) {
        window.move(kept.framePosition);
    }
}

ProfileStatus iniRestoreWindow(QWidget& window, std::string_view procedureName,
                               std::string_view iniFileName) {
    return iniRestoreWindow(window, procedureName, iniFileName, platformWindowPositioning());
}

ProfileStatus iniRestoreWindow(QWidget& window, std::string_view procedureName,
                               std::string_view iniFileName, WindowPositioning positioning) {
    ProfileStatus status{profileFilePath(iniFileName).string(), {}};
    const auto read = [&](const char* key) {
        ProfileRead value = readProfileValue(iniFileName, procedureName, key);
        if (status.ok()) {
            status = value.status;
        }
        return value.value;
    };
    const auto stored = [&](const char* key) { return wholeNumber(read(key)); };
    if (stored("XPosit") == 0) {
        return status;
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
                // Where positions are the platform's, the window is kept on the screen it is on.
                const bool positioned = positioning == WindowPositioning::available;
                const QPoint framePosition = positioned
                                                 ? QPoint(units.toPixelsX(x), units.toPixelsY(y))
                                                 : window.frameGeometry().topLeft();
                const WindowPlacement kept = keptOnScreen(
                    {framePosition, *size}, frameExtra(window), titleBarHeight(window));
                window.resize(kept.size);
                if (positioned) {
                    window.move(kept.framePosition);
                    awaitFrame(window);
                }
            }
        }
    }
    const bool maximize = read("Maximize") == "Yes";
    const QPoint framePosition = window.pos();
    setMaximized(window, maximize);
    if (maximize) {
        window.setProperty(restoredNormalGeometry, window.normalGeometry());
        window.setProperty(restoredFramePosition, framePosition);
    }
    return status;
}

} // namespace quillon
