// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window.
#include "windows/splash_window.hpp"

#include "ui/window_builder.hpp"

#include <QMouseEvent>
#include <QScreen>

namespace quillon {
namespace {

// The panel starts 4 units above the window and ends at 107, so its top edge is cut off. The
// picture has 13 units free on both sides: 205 - 13 - 179 = 13.
WindowDef splashDefinition() {
    return WindowDef{.caption = {},
                     .icon = {},
                     .width = 205,
                     .height = 108,
                     .font = {.family = "MS Sans Serif", .points = 8},
                     .controls = {
                         {.kind = ControlKind::Panel,
                          .useName = "?PANEL1",
                          .x = 0,
                          .y = -4,
                          .width = 205,
                          .height = 111},
                         {.kind = ControlKind::Image,
                          .useName = "?IMAGE1",
                          .image = "splashcalc.jpg",
                          .x = 13,
                          .y = 8,
                          .width = 179,
                          .height = 90},
                     }};
}

} // namespace

SplashWindow::SplashWindow(std::chrono::milliseconds shownFor, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      form_(buildWindow(splashDefinition(), *this)) {
    // Comes before the move, which centres the window by its own size.
    setFixedSize(size());
    // Without a frame the window manager may not place it; the middle of the screen is where
    // a splash belongs.
    move(screen()->availableGeometry().center() - rect().center());
    // Only prepared here and started in showEvent(), so time spent before the window appears does
    // not shorten the splash.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(shownFor);
    connect(&timer_, &QTimer::timeout, this, &QDialog::accept);
}

void SplashWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Starting a running timer begins the full interval again, so a further show event prolongs
    // the splash.
    timer_.start();
}

// Other buttons go on to the base class and leave the window open.
void SplashWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void SplashWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        accept();
        return;
    }
    // For a right double-click Qt's default handler calls mousePressEvent(), which closes the
    // window as well.
    QDialog::mouseDoubleClickEvent(event);
}

// exec() runs its own event loop, which the timer needs to fire; how the splash was closed is not
// reported.
void filmSplash(std::chrono::milliseconds shownFor) {
    SplashWindow splash(shownFor);
    splash.exec();
}

} // namespace quillon
