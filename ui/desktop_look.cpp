// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's palette held to readable contrasts, and the focus ring (see desktop_look.hpp).
#include "ui/desktop_look.hpp"

#include "ui/combo_access.hpp"
#include "ui/text_colour.hpp"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace quillon {
namespace {

constexpr int kLightest = 255;

// `colour`'s hue, darker (or lighter) just far enough to stand `ratio` against every ground;
// black (or white) when no shade of it does.
QColor shadeReaching(const QColor& colour, const std::vector<QColor>& grounds, double ratio,
                     bool darker) {
    const auto reaches = [&](const QColor& shade) {
        for (const QColor& ground : grounds) {
            if (contrastRatio(shade, ground) < ratio) {
                return false;
            }
        }
        return true;
    };
    if (reaches(colour)) {
        return colour;
    }
    const QColor hsl = colour.toHsl();
    const int step = darker ? -1 : 1;
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= kLightest;
         lightness += step) {
        const QColor shade = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
        if (reaches(shade)) {
            return shade;
        }
    }
    return darker ? QColor(Qt::black) : QColor(Qt::white);
}

// What a control and its text stand on: the window, the entries' background, the button face
// and the lightest bevel, which the styles' lighter panes (a tab's page, a button's gradient)
// never pass on a dark palette.
std::vector<QColor> surfaces(const QPalette& palette, QPalette::ColorGroup group) {
    return {palette.color(group, QPalette::Window), palette.color(group, QPalette::Base),
            palette.color(group, QPalette::Button), palette.color(group, QPalette::Light)};
}

// A light colour is brighter than mid-grey by the WCAG measure.
bool isLight(const QColor& colour) {
    return contrastRatio(colour, Qt::black) > contrastRatio(colour, Qt::white);
}

const QString kFollowerName = QStringLiteral("focusRingFollower");

// The ring stands this far outside the control, so the control's own frame stays as it is.
constexpr int kRingWidth = 2;
constexpr int kRingGap = 1;

class FocusRing final : public QWidget {
public:
    explicit FocusRing(QWidget& window) : QWidget(&window) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor colour = focusRingColour(palette());
        const int w = width();
        const int h = height();
        painter.fillRect(0, 0, w, kRingWidth, colour);
        painter.fillRect(0, h - kRingWidth, w, kRingWidth, colour);
        painter.fillRect(0, 0, kRingWidth, h, colour);
        painter.fillRect(w - kRingWidth, 0, kRingWidth, h, colour);
    }
};

// The ring is no part of what a screen reader reads: it only marks the control that is.
class FocusRingAccess final : public QAccessibleWidget {
public:
    explicit FocusRingAccess(QWidget* ring) : QAccessibleWidget(ring) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface* focusRingAccessFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && dynamic_cast<FocusRing*>(object) != nullptr) {
        return new FocusRingAccess(static_cast<QWidget*>(object));
    }
    return nullptr;
}

// The control a ring goes round for the widget with the focus: the box itself when the focus
// is in the edit field of a combo or spin box; none for a window or a popup (a combo box's open
// list), which marks its current entry itself.
QWidget* ringedControl(QWidget* focus) {
    if (focus == nullptr || focus->isWindow() || focus->window()->windowType() == Qt::Popup) {
        return nullptr;
    }
    QWidget* parent = focus->parentWidget();
    if (qobject_cast<QComboBox*>(parent) != nullptr ||
        qobject_cast<QAbstractSpinBox*>(parent) != nullptr) {
        return parent;
    }
    return focus;
}

// Follows the focus from window to window with one ring, a child of the focused control's
// window drawn above everything in it, and cut where the control's scroll areas and frames cut
// the control.
class FocusRingFollower final : public QObject {
public:
    explicit FocusRingFollower(QApplication& application) : QObject(&application) {
        setObjectName(kFollowerName);
        connect(&application, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { follow(ringedControl(now)); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void follow(QWidget* control) {
        for (const QPointer<QWidget>& widget : watched_) {
            if (widget) {
                widget->removeEventFilter(this);
            }
        }
        watched_.clear();
        control_ = control;
        FocusRing* ring = ring_.data();
        if (control == nullptr) {
            if (ring != nullptr) {
                ring->hide();
            }
            return;
        }
        QWidget* window = control->window();
        if (ring == nullptr || ring->parentWidget() != window) {
            delete ring;
            ring_ = new FocusRing(*window);
        }
        // The control and everything that holds it: a scroll moves the control's holder, not
        // the control.
        for (QWidget* widget = control; widget != nullptr && widget != window;
             widget = widget->parentWidget()) {
            widget->installEventFilter(this);
            watched_.emplace_back(widget);
        }
        place();
    }

    void place() {
        FocusRing* ring = ring_.data();
        QWidget* control = control_.data();
        if (ring == nullptr) {
            return;
        }
        QWidget* window = ring->parentWidget();
        if (control == nullptr || window == nullptr || !control->isVisible()) {
            ring->hide();
            return;
        }
        const int margin = kRingWidth + kRingGap;
        QRect around(control->mapTo(window, QPoint(0, 0)), control->size());
        around.adjust(-margin, -margin, margin, margin);
        for (QWidget* holder = control->parentWidget(); holder != nullptr && holder != window;
             holder = holder->parentWidget()) {
            around &= QRect(holder->mapTo(window, QPoint(0, 0)), holder->size());
        }
        around &= window->rect();
        if (around.width() <= 2 * kRingWidth || around.height() <= 2 * kRingWidth) {
            ring->hide();
            return;
        }
        ring->setGeometry(around);
        ring->raise();
        ring->show();
        ring->update();
    }

    QPointer<QWidget> control_;
    QPointer<FocusRing> ring_;
    std::vector<QPointer<QWidget>> watched_;
};

} // namespace

QPalette readablePalette(const QPalette& desktop) {
    QPalette palette = desktop;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        palette.setColor(group, QPalette::Highlight,
                         shadeReaching(palette.color(group, QPalette::Highlight), {text},
                                       kSelectionContrast, isLight(text)));
    }
    const std::vector<QColor> grounds = surfaces(palette, QPalette::Disabled);
    const bool lightGround = isLight(palette.color(QPalette::Disabled, QPalette::Window));
    for (const QPalette::ColorRole text :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, text,
                         shadeReaching(palette.color(QPalette::Disabled, text), grounds,
                                       kDisabledTextContrast, lightGround));
    }
    return palette;
}

QColor focusRingColour(const QPalette& palette) {
    return shadeReaching(palette.color(QPalette::Active, QPalette::Highlight),
                         surfaces(palette, QPalette::Active), kFocusRingContrast,
                         isLight(palette.color(QPalette::Active, QPalette::Window)));
}

void applyDesktopLook(QApplication& application) {
    readComboBoxesByTheirNames();
    QApplication::setPalette(readablePalette(QApplication::palette()));
    if (application.findChild<QObject*>(kFollowerName, Qt::FindDirectChildrenOnly) == nullptr) {
        QAccessible::installFactory(focusRingAccessFactory);
        new FocusRingFollower(application);
    }
}

} // namespace quillon
