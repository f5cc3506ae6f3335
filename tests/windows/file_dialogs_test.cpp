// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's file dialog behind the File menu: its title, its two filters, the name it
// starts on, what it returns, and the question before an existing file is replaced.
#include "fixtures/temporary_folder.hpp"
#include "windows/file_dialogs.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

using namespace quillon;
namespace fs = std::filesystem;

namespace {

// Runs `user` on each modal window in turn once it is up: the first on the first, and so on.
class ModalScript {
public:
    // Call this before the dialog opens: choose() does not return until its dialog closes, so the
    // steps run from the timer inside the dialog's own event loop. Each window that needs an
    // answer takes one step; once the steps run out, further modals stay open.
    explicit ModalScript(std::vector<std::function<void(QWidget&)>> steps)
        : steps_(std::move(steps)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Only the latest window is remembered, so a dialog that becomes active again after a
            // message box counts as new and gets the next step. Until then, repeated ticks on the
            // same window do nothing.
            if (modal == nullptr || !modal->isVisible() || modal == last_ || steps_.empty()) {
                return;
            }
            last_ = modal;
            // Copied out and removed before it runs, so the queue already stands at the next step
            // whatever the step opens or closes.
            auto step = steps_.front();
            steps_.erase(steps_.begin());
            step(*modal);
        });
        timer_.start();
    }

private:
    QTimer timer_;
    std::vector<std::function<void(QWidget&)>> steps_;
    // Becomes null when the window is destroyed, so a later window allocated at the same address
    // is not mistaken for the one already handled.
    QPointer<QWidget> last_;
};

struct Folder {
    QString file(const char* name) const {
        return QString::fromStdString((scratch.path() / name).string());
    }
    // Must stay declared above path, whose initialiser calls into it: members are initialised in
    // declaration order.
    testing::TemporaryFolder scratch{"quillon-dialog"};
    const fs::path& path = scratch.path();
};

QLineEdit* nameField(QWidget& dialog) {
    // The object name Qt gives the line edit in its own widget file dialog. A native platform
    // dialog has no such child, so these tests depend on Qt's dialog being the one shown.
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Enter in the name field, once the script's step is over (what it opens runs its own loop).
void pressEnter(QWidget& dialog) {
    // The zero timer lets the script's timer slot return first, leaving it free to notice a
    // question box that Enter brings up. With the dialog as context, the key press is dropped if
    // the dialog is gone by then.
    QTimer::singleShot(0, &dialog,
                       [&dialog] { QTest::keyClick(nameField(dialog), Qt::Key_Return); });
}

} // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void theSaveDialogStartsOnTheNameAndReturnsTheChosenPath() {
        Folder folder;
        QtFileDialogs dialogs;
        QString title, prefilled;
        QStringList filters;
        // Starts as AcceptOpen, the zero value, so the comparison with AcceptSave fails if the
        // step never ran.
        QFileDialog::AcceptMode mode{};
        ModalScript script({[&](QWidget& modal) {
            auto& dialog = static_cast<QFileDialog&>(modal);
            title = dialog.windowTitle();
            filters = dialog.nameFilters();
            mode = dialog.acceptMode();
            prefilled = nameField(dialog)->text();
            nameField(dialog)->setText(QStringLiteral("Mine"));
            pressEnter(dialog);
        }});
        const auto chosen = dialogs.choose(FileDialogKind::save, "Create a New Quillon File",
                                           folder.file("Newfile.tvq"), nullptr);
        QCOMPARE(title, QString("Create a New Quillon File"));
        QCOMPARE(filters, (QStringList{"Quillon (*.tvq)", "ALL (*.*)"}));
        QCOMPARE(mode, QFileDialog::AcceptSave);
        QCOMPARE(prefilled, QString("Newfile.tvq"));
        // A name typed without an extension gets the portfolio's.
        QCOMPARE(chosen, std::optional<QString>(folder.file("Mine.tvq")));
    }

    void replacingAnExistingFileIsAskedFirst() {
        Folder folder;
        // The temporary stream is closed at the end of this statement, so the file is on disk
        // before the dialog looks for it.
        std::ofstream(folder.path / "Old.tvq") << "x";
        QtFileDialogs dialogs;
        QString question;
        // Three steps for two windows: the dialog, the question over it, then the same dialog
        // again once No has closed the question.
        ModalScript script({
            [&](QWidget& modal) {
                nameField(modal)->setText(QStringLiteral("Old.tvq"));
                pressEnter(modal);
            },
            [&](QWidget& modal) {
                auto& box = static_cast<QMessageBox&>(modal);
                question = box.text();
                box.button(QMessageBox::No)->click(); // back to the dialog
            },
            [&](QWidget& modal) { static_cast<QFileDialog&>(modal).reject(); },
        });
        const auto chosen = dialogs.choose(FileDialogKind::save, "Save Quillon File As ...",
                                           folder.file("Other.tvq"), nullptr);
        QVERIFY2(question.contains("Old.tvq"), qPrintable(question));
        // Declining the replacement chooses nothing by itself; the empty result comes from
        // rejecting the dialog afterwards.
        QCOMPARE(chosen, std::nullopt);
    }

    void theOpenDialogTakesAnExistingFileOnly() {
        Folder folder;
        std::ofstream(folder.path / "Have.tvq") << "x";
        QtFileDialogs dialogs;
        QFileDialog::FileMode fileMode{};
        ModalScript script({[&](QWidget& modal) {
            auto& dialog = static_cast<QFileDialog&>(modal);
            fileMode = dialog.fileMode();
            nameField(dialog)->setText(QStringLiteral("Have.tvq"));
            pressEnter(dialog);
        }});
        const auto chosen = dialogs.choose(FileDialogKind::open, "Open a Different Quillon File",
                                           folder.file("Newfile.tvq"), nullptr);
        // In this mode Qt's dialog accepts only names of files that exist. The test checks the
        // setting and does not type a missing name.
        QCOMPARE(fileMode, QFileDialog::ExistingFile);
        QCOMPARE(chosen, std::optional<QString>(folder.file("Have.tvq")));
    }
};

QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
