// SPDX-License-Identifier: GPL-3.0-or-later
// The builder of windows from definitions: one widget per control row.
#include "ui/window_builder.hpp"

#include "core/pictures.hpp"
#include "ui/bound_combo.hpp"
#include "ui/bound_display.hpp"
#include "ui/bound_entry.hpp"
#include "ui/bound_list.hpp"
#include "ui/font_mapping.hpp"
#include "ui/translated_text.hpp"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cassert>

namespace quillon {
namespace {

// Turns the rows of a window definition into widgets and registers them with a WindowForm. Both
// buildWindow() overloads lead to build(), which sets the host's font first, because dialog units
// and natural sizes are measured from it. For each row makeControl() creates the widget, the tip
// and font are applied, naturalPlace() fills in the sizes the row leaves out, and the form takes
// the widget under its use name. A parent is looked up among the controls registered so far, so
// its row must come before those of its children.
QString resource(const QString& name) {
    return QStringLiteral(":/") + name;
}

QWidget* makeButton(const ControlDef& def, const QString& text, QWidget* parent) {
    if (def.image.isEmpty()) {
        auto* button = new QPushButton(text, parent);
        // Like the icon buttons, a click leaves the focus where the user was typing, so the
        // button's command takes that text first and a refused text stops it.
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    }
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QIcon icon(resource(def.image));
    button->setIcon(icon);
    const QList<QSize> sizes = icon.availableSizes();
    if (!sizes.isEmpty()) {
        // The widest size the resource offers wins: an icon holding 16 and 48 pixels is shown at
        // 48. With no sizes at all the button keeps the style's own icon size.
        const QSize largest =
            *std::max_element(sizes.begin(), sizes.end(),
                              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
        button->setIconSize(largest);
    }
    return button;
}

QWidget* makeImage(const ControlDef& def, QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setPixmap(QPixmap(resource(def.image)));
    // The picture is stretched to the control's rectangle, without keeping its proportions.
    image->setScaledContents(true);
    return image;
}

// Siblings made later are stacked above earlier ones, so a panel lies behind the controls whose
// rows follow it.
QWidget* makePanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    return panel;
}

// `messages` is needed by entries and combo boxes only.
QWidget* makeControl(const ControlDef& def, const char* context, QWidget* parent,
                     MessageBox* messages) {
    const QString text = translatedText(context, def.text);
    switch (def.kind) {
    case ControlKind::Prompt: {
        auto* prompt = new QLabel(text, parent);
        // Without this a label guesses the format, and a text that looks like markup would be
        // rendered as such.
        prompt->setTextFormat(Qt::PlainText);
        return prompt;
    }
    case ControlKind::Display:
        return new BoundDisplay(def.picture, parent);
    case ControlKind::Entry:
        // The buildWindow() overload without a MessageBox passes null down to here, so a
        // definition with entries or combo boxes needs the other one.
        assert(messages != nullptr && "a window with entries shows refusals");
        return new BoundEntry(def.picture, *messages, parent);
    case ControlKind::Button:
        return makeButton(def, text, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::ComboBox: {
        assert(messages != nullptr && "a window with combo boxes shows refusals");
        auto* combo = new BoundCombo(def.picture, def.choices, *messages, parent);
        // The combo box gets the untranslated choices for its variable and, separately, one
        // translation per choice in the same order.
        combo->showChoicesAs(translatedTexts(context, def.choices));
        return combo;
    }
    case ControlKind::List:
        return new BoundList(parent);
    case ControlKind::Sheet:
        return new QTabWidget(parent);
    case ControlKind::Tab: {
        auto* sheet = qobject_cast<QTabWidget*>(parent);
        assert(sheet != nullptr && "a tab names its sheet as its parent");
        // Made without a parent because addTab() moves the page into the sheet's internal stack.
        // WindowForm::applyPlacement() recognises that stack and leaves the page's geometry to the
        // sheet.
        auto* page = new QWidget;
        if (sheet != nullptr) {
            sheet->addTab(page, text);
        }
        return page;
    }
    case ControlKind::Panel:
        return makePanel(parent);
    case ControlKind::Image:
        return makeImage(def, parent);
    case ControlKind::ProgressBar:
        return new QProgressBar(parent);
    }
    return nullptr;
}

// The size a control takes when its row gives none: wide enough for its picture, else what
// the widget asks for.
UnitRect naturalPlace(const ControlDef& def, const QWidget& widget, const DialogUnits& units) {
    // The hint depends on the widget's font, so the row's font must have been applied before this
    // call.
    const QSize hint = widget.sizeHint();
    int widthPixels = hint.width();
    const int pictureChars = pictureWidth(def.picture.toStdString());
    if (pictureChars > 0 && (def.kind == ControlKind::Entry || def.kind == ControlKind::Display ||
                             def.kind == ControlKind::ComboBox)) {
        // Digits are wider than the average letter: numbers and dates are measured in nines.
        const QFontMetrics metrics(widget.font());
        const bool isText = def.picture.front().toLower() == QLatin1Char('s');
        const int textPixels = isText ? metrics.averageCharWidth() * pictureChars
                                      : metrics.horizontalAdvance(QString(pictureChars, '9'));
        // Room for the border around the text: with an average character of 6 pixels, "s40" takes
        // 240 + 8 = 248 pixels as an entry and 242 as a display.
        const int frame = def.kind == ControlKind::Display ? 2 : 8;
        widthPixels = textPixels + frame;
    }
    // Never smaller than asked for: a unit too few would cut a pixel off the text.
    const auto toUnitsX = [&](int pixels) {
        // The conversion is checked by converting back: if 101 pixels gave 67 units and these only
        // 100 pixels, the result would be 68.
        const int u = units.fromPixelsX(pixels);
        return units.toPixelsX(u) < pixels ? u + 1 : u;
    };
    const auto toUnitsY = [&](int pixels) {
        const int u = units.fromPixelsY(pixels);
        return units.toPixelsY(u) < pixels ? u + 1 : u;
    };
    // Width and height are decided separately, so a row may fix one and leave the other to be
    // measured. The position is taken from the row as it stands, zero included.
    return UnitRect{def.x, def.y, def.width > 0 ? def.width : toUnitsX(widthPixels),
                    def.height > 0 ? def.height : toUnitsY(hint.height())};
}

WindowForm* build(const WindowDef& definition, QWidget& host, MessageBox* messages) {
    host.setFont(shownFont(definition.font, host.font()));
    const DialogUnits windowUnits(host.font());
    // A dialog used as host is its own window; for a central widget this is the main window around
    // it.
    QWidget* window = host.window();
    if (!definition.caption.isEmpty()) {
        window->setWindowTitle(translatedText(definition.context, definition.caption));
    }
    if (!definition.icon.isEmpty()) {
        window->setWindowIcon(QIcon(resource(definition.icon)));
    }
    if (definition.width > 0 && definition.height > 0) {
        host.resize(windowUnits.toPixelsX(definition.width),
                    windowUnits.toPixelsY(definition.height));
    }

    // The form becomes a QObject child of the host, which deletes it; callers must not.
    auto* form = new WindowForm(host, windowUnits);
    for (const ControlDef& def : definition.controls) {
        QWidget* parent = &host;
        if (!def.parent.isEmpty()) {
            parent = form->control(def.parent);
            assert(parent != nullptr && "a control's parent comes before it");
            if (parent == nullptr) {
                parent = &host;
            }
        }
        QWidget* widget = makeControl(def, definition.context, parent, messages);
        if (!def.tip.isEmpty()) {
            widget->setToolTip(translatedText(definition.context, def.tip));
        }
        // Has to come before naturalPlace() below, which measures the widget in its final font.
        applyFont(*widget, def.font);
        // A control with a font of its own is still placed in the window's units, so rows share
        // one grid.
        form->addControl(def.useName, widget, naturalPlace(def, *widget, windowUnits));
    }
    // Waits until the loop is done, since the order is chained over the complete list of controls.
    form->setTabOrderOfDefinition();
    return form;
}

} // namespace

WindowForm* buildWindow(const WindowDef& definition, QWidget& host, MessageBox& messages) {
    return build(definition, host, &messages);
}

WindowForm* buildWindow(const WindowDef& definition, QWidget& host) {
    return build(definition, host, nullptr);
}

} // namespace quillon
