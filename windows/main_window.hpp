// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the loan list, the fields of the loan shown with its results, the command
// buttons and the menu bar. It turns what the user does into the commands of the portfolio
// controller, the file dialogs, the payment editors, the amortization table and the help, and
// shows what the controller tells it (PortfolioView).
//
// Which events count:
// - A loan field is entered when the user moves into it (Tab, Backtab, a click, a shortcut);
//   the focus coming back when the window is activated again or a modal window closes does
//   not count, nor the program's own moves of the focus (the controller runs their meaning).
// - The compounding and pay-cycle boxes are touched by a choice, accepted typed text, or the
//   user moving into them; not by each keystroke.
// - A list choice made by the program is not the user's selection change.
// - Every command first takes the text being typed into an entry; refused text stops it.
//   Exit, About and the help commands run whatever is typed and leave it as it is.
// - The menu shortcuts work with the focus in an entry too (Ctrl+A is the amortization table,
//   not "select all").
#pragma once

#include "portfolio/portfolio_controller.hpp"
#include "portfolio/portfolio_view.hpp"
#include "store/profile_file.hpp"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace quillon {

class FileDialogs;
class HelpViewer;
class PrintTarget;
class UrlLauncher;
class WindowForm;

// What the main window works with; everything must outlive the window.
struct MainWindowServices {
    const Clock& clock;
    MessageBox& messages;
    FileDialogs& fileDialogs;
    UrlLauncher& browser;
    HelpViewer& help;
    PrintTarget& printTarget;
};

class MainWindow final : public QMainWindow, public PortfolioView {
    Q_OBJECT
public:
    // Builds the window from its definition and binds its fields to the inputs and the results
    // of the loan shown (the controller's LoanSession). Opens no portfolio.
    explicit MainWindow(const MainWindowServices& services);
    ~MainWindow() override;

    PortfolioController& controller() { return controller_; }
    const LoanSession& session() const { return controller_.session(); }
    WindowForm& form() const { return *form_; }
    // True while "Show only Yearly" is ticked: the amortization table comes by loan year.
    bool yearlyTable() const { return yearly_; }
    // True while "By Calendar Year" is ticked: the table comes by calendar year.
    bool calendarYearTable() const { return calendarYears_; }
    // The menu item with this use name ("?FILMNEW"); nullptr when there is none.
    QAction* action(const QString& useName) const;

    // The client area's width in dialog units of the window's font.
    int widthInUnits() const;
    // The placement of a shown loan, when the window is wider than the design width.
    void adaptToWidth();
    // Brings the list's tab to the front.
    void selectListTab();
    // At start-up, the portfolio named on the command line, taken as File -> Open takes a
    // chosen file: true when it opened, its folder now the working folder; false when it could
    // not be opened, which the user has been told.
    // `path` is the name's bytes as the command line gave them.
    bool openNamedPortfolio(const std::string& path);
    // Puts the window where it was when the program last ended (position, size, maximised);
    // closing the window keeps its placement for the next start. Returns how tolva10.INI read.
    ProfileStatus restorePlacement();
    // Keeps the window on its screen as every restored window is kept (keptOnScreen): a
    // placement from a larger screen, or a design size larger than this one, is made to fit
    // the available area, frame included, again when the window manager's frame arrives.
    void keepOnScreen();

    // PortfolioView
    void setReadOnly(bool readOnly) override;
    void listChanged() override;
    void choiceChanged(int choice) override;
    void setAddCopyEnabled(bool enabled) override;
    void setSaveEnabled(bool enabled) override;
    void setLoanCommandsEnabled(bool enabled) override;
    void focusList() override;
    void focusTitle() override;
    void redrawLoanFields() override;
    void showResults() override;
    void setCaption(const std::string& caption) override;
    void placeControls() override;
    void showAddHint() override;

signals:
    // The user ended the program: "E&xit", or the window's close box.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void followTheRowsWithTab();
    // The line that says the portfolio is read-only, above the sheet, with Save a Copy.
    QWidget* buildReadOnlyBar();
    // The window is as high again as before the read-only line came.
    void giveBackBarRoom();
    void bindFields();
    void defineCommands();
    void connectEvents();
    void sizeToDefinition();
    void fitButtonTexts();
    void fitSheetToControls();

    // A menu item or button was chosen.
    void choose(const QString& useName);
    void touched(const QString& useName);
    void showPayCycleIfRewritten(const std::string& before);

    // Before the loan shown is left with typed changes: the user saves them, discards them or
    // stays (false). True at once when nothing would be lost.
    bool changesSettled();
    void newFile();
    void openFile();
    void saveFileAs();
    // File -> Open Recent: the list as recent.ini holds it, a portfolio no longer there greyed,
    // each with its path as its tip, and Clear List.
    void fillRecentMenu();
    void openRecent(const std::string& path);
    void restoreBackupCommand();
    void amortizationCommand();
    void chartsCommand(QWidget* parent);
    void compareCommand();
    void solveCommand();
    void refinanceCommand();
    void rateChangesCommand();
    void editPaymentsCommand();
    void toggleYearly();
    // "By Calendar Year" chosen: the table by calendar year, or again the form "Show only
    // Yearly" chooses; either box ticked clears the other.
    void toggleCalendarYears();

    // The menu items and buttons by these use names are enabled or disabled.
    void setControlsEnabled(const QStringList& useNames, bool enabled);
    // The command groups as the controller last asked for them, those that store disabled
    // while the portfolio is read-only.
    void showCommandsEnabled();
    // The user is typing into an input of the calculation, text not yet taken.
    bool typingAnInput() const;
    // The program's own move of the focus.
    void focusControl(const QString& useName);

    MainWindowServices services_;
    PortfolioController controller_;
    WindowForm* form_;
    // The widget the form's controls stand on, inside the scrolling sheet.
    QWidget* client_ = nullptr;
    QHash<QString, QAction*> actions_;
    QMenu* recentMenu_ = nullptr;
    QHash<QString, std::function<void()>> commands_;
    QList<QKeySequence> menuShortcuts_;
    bool addHintPending_ = false;
    // "Show only Yearly": the amortization table is summarised by loan year.
    bool yearly_ = false;
    bool calendarYears_ = false;
    // The portfolio shown stores nothing; the line above the sheet says so.
    bool readOnly_ = false;
    QWidget* readOnlyBar_ = nullptr;
    // The height the window grew by for that line, given back when it goes.
    int grownForBar_ = 0;
    // What the controller last enabled (setAddCopyEnabled, setSaveEnabled,
    // setLoanCommandsEnabled).
    bool addCopyWanted_ = false;
    bool saveWanted_ = false;
    bool loanCommandsWanted_ = false;
    // The tips the buttons that store have while the portfolio can be written.
    QHash<QString, QString> writableTips_;
};

} // namespace quillon
