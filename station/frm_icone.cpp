/*
 * Shows a splash window at start, then lives on behind a tray icon that leads to the program's
 * other windows. The constructor builds the picture, timer, tray and menu; Form_Load must follow
 * to add the icon and start the timer. The first timer tick hides the splash and sets the main
 * window to work, and later ticks refresh the tray text. Tray messages arrive in Form_MouseMove,
 * which shows the main window or pops up the menu. Other windows are reached only through the
 * hooks passed in.
 */
#include "station/frm_icone.h"

#include "core/log.h"
#include "core/steps.h"
#include "station/program_icon.h"
#include "station/sky_pictures.h"
#include "station/station_logic.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int SplashWidth = 324;
constexpr int SplashHeight = 537;
constexpr int Image1Size = 32;
constexpr int Image1Margin = 8;

// Sets a flag for the length of a scope, whatever way the scope ends.
class FlagScope {
public:
    // The destructor writes false, not the earlier value, so a nested scope on one flag would
    // clear it too soon. Test the flag before making one.
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

// Ending the program and running the menu are stored as functions, so setEndProgram and
// setMenuRunner can replace these defaults. The default menu run blocks until the menu closes.
FrmIcone::FrmIcone(MainWindowHooks mainWindow, MenuWindowHooks menuWindows, QWidget* parent)
    // A splash window has no frame and no entry in the task bar.
    : QWidget(parent, Qt::SplashScreen), m_main(std::move(mainWindow)),
      m_windows(std::move(menuWindows)), m_endProgram([] { QCoreApplication::exit(0); }),
      m_runMenu([](QMenu& menu, QPoint position) { menu.exec(position); }) {
    setWindowTitle(QStringLiteral("TRAMVIK - le brize en temps réel"));
    setFixedSize(SplashWidth, SplashHeight);

    // Made before Image1, because Qt stacks later siblings above earlier ones.
    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(0, 0, SplashWidth, SplashHeight);
    m_picture1->setPixmap(QPixmap::fromImage(splashPicture()));

    // In the sky's top-left corner, above the splash picture.
    m_image1Control = new QLabel(this);
    m_image1Control->setObjectName(QStringLiteral("Image1"));
    m_image1Control->setGeometry(Image1Margin, Image1Margin, Image1Size, Image1Size);
    m_image1Control->setToolTip(QStringLiteral("salut"));

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // Must differ from TipInterval: Timer1_Timer knows its first tick by that difference.
    m_timer1->setInterval(FirstInterval);
    connect(m_timer1, &QTimer::timeout, this, &FrmIcone::Timer1_Timer);

    m_tray = new TrayIcon(this);
    connect(m_tray, &TrayIcon::message, this, &FrmIcone::Form_MouseMove);

    // Never a menu bar: only ever popped up.
    m_menu = new QMenu(QStringLiteral("Menu"), this);
    m_menu->setObjectName(QStringLiteral("Menu"));
    addMenuItem("MenuCourbe", "Daily Cruve", true, &FrmIcone::MenuCourbe_Click);
    addMenuItem("MenuStatistiqueMensuelle", "&Monthly Curve", true,
                &FrmIcone::MenuStatistiqueMensuelle_Click);
    addMenuItem("MenuAeroport", "&Airports", true, &FrmIcone::MenuAeroport_Click);
    addMenuItem("viewlog", "&View Log", false, nullptr);
    addMenuItem("MenuMetaf", "&Metaf Reader", false, &FrmIcone::MenuMetaf_Click);
    addMenuItem("MenuPrerences", "&Préférences", false, nullptr);
    addMenuItem("Quit", "&Quit", true, &FrmIcone::Quit_Click);
}

// With a null click the item gets no handler. A disabled item does not emit triggered when
// clicked, so its handler stays unreached until it is enabled.
QAction* FrmIcone::addMenuItem(const char* name, const char* caption, bool enabled,
                               void (FrmIcone::*click)()) {
    QAction* item = m_menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromUtf8(name));
    item->setEnabled(enabled);
    if (click != nullptr) {
        connect(item, &QAction::triggered, this, click);
    }
    return item;
}

// An empty hook is skipped; calling an empty std::function would throw std::bad_function_call.
template <typename Hook, typename... Args> void FrmIcone::call(const Hook& hook, Args&&... args) {
    if (hook) {
        hook(std::forward<Args>(args)...);
    }
}

void FrmIcone::Form_Load() {
    Steps steps;
    // Reading the main window's icon loads it: its load runs to its end first.
    steps.run([&] {
        if (m_main.icon) {
            m_image1 = m_main.icon();
        }
    });
    // Still null when there is no icon hook or when it gave a null icon.
    if (m_image1.isNull()) {
        m_image1 = programIcon();
    }
    m_image1Control->setPixmap(m_image1.pixmap(Image1Size, Image1Size));
    // T rests while the splash is up; the first tick of Timer1 turns it on again.
    steps.run([&] { call(m_main.setTEnabled, false); });
    // Out of the task bar: the splash has no entry, the main window is hidden,
    // and the program lives on when its last window is hidden or closed.
    QApplication::setQuitOnLastWindowClosed(false);
    m_tray->Add(m_image1, "Zarvo");

    // Centres within the area left free by task bars: with 1920 x 1040 at the origin, the top-left
    // corner lands at (798, 251). Without a screen the window keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_timer1->start();
}

void FrmIcone::NewTitle(std::string_view titre) {
    m_tray->Modify(titre);
}

void FrmIcone::BrizeDemand() {
    Steps steps;
    steps.run([&] { call(m_main.show); });
    steps.run([&] { call(m_main.setTag, TagVisible); });
}

// The icon goes first and pending events run next, so its removal can be handled before the end is
// asked for.
void FrmIcone::Quitter_Click() {
    Steps steps;
    steps.run([&] { m_tray->Delete(); });
    steps.run([] { QCoreApplication::processEvents(); });
    steps.run([] { WriteLog("Zarvo Terminated"); });
    steps.run([&] { call(m_endProgram); });
}

// The last message is recorded even when busy, but not acted on: an open menu runs its own event
// loop, which can deliver more tray messages here.
void FrmIcone::Form_MouseMove(int message) {
    m_trayMessage = message;
    if (m_trayBusy) {
        return;
    }
    const FlagScope busy(m_trayBusy);
    Steps steps;
    steps.run([&] {
        if (message == TrayIcon::LeftButtonDoubleClick) {
            BrizeDemand();
        } else if (message == TrayIcon::RightButtonUp) {
            PopupMenu(QCursor::pos());
        }
    });
}

void FrmIcone::Timer1_Timer() {
    Steps steps;
    // A desktop whose tray starts after the station gets the icon here.
    steps.run([&] { m_tray->AddWhenAvailable(); });
    // The interval doubles as the state, so this branch runs once and needs no separate flag.
    if (m_timer1->interval() != TipInterval) {
        steps.run([&] { m_timer1->setInterval(TipInterval); });
        steps.run([&] { hide(); });
        steps.run([&] { call(m_main.setTEnabled, true); });
        steps.run([&] { call(m_main.Connect); });
    } else {
        steps.run([&] { NewTitle(tipRefreshText(windowTitle().toStdString())); });
    }
}

// Has its own guard beside that of Form_MouseMove, so a call from elsewhere cannot open the menu
// twice.
void FrmIcone::PopupMenu(QPoint position) {
    if (m_menuOpen) {
        return;
    }
    const FlagScope open(m_menuOpen);
    m_runMenu(*m_menu, position);
}

void FrmIcone::MenuCourbe_Click() {
    Steps steps;
    steps.run([&] { call(m_main.show); });
}

void FrmIcone::MenuStatistiqueMensuelle_Click() {
    Steps steps;
    steps.run([&] { call(m_windows.StatistiqueMensuelle); });
}

void FrmIcone::MenuAeroport_Click() {
    // Polling rests while the editor is open; no editor, no pause.
    if (!m_windows.AeroportsConfig) {
        return;
    }
    Steps steps;
    steps.run([&] { call(m_main.setTEnabled, false); });
    steps.run([&] { m_windows.AeroportsConfig(); });
}

void FrmIcone::MenuMetaf_Click() {
    Steps steps;
    steps.run([&] { call(m_windows.FormMetaf); });
}

void FrmIcone::Quit_Click() {
    Quitter_Click();
}

void FrmIcone::setEndProgram(std::function<void()> endProgram) {
    m_endProgram = std::move(endProgram);
}

// The function must not be empty, since PopupMenu calls it without a test.
void FrmIcone::setMenuRunner(std::function<void(QMenu&, QPoint)> runMenu) {
    m_runMenu = std::move(runMenu);
}

// Refusing the close keeps this window, the parent of the timer, tray icon and menu.
void FrmIcone::closeEvent(QCloseEvent* event) {
    hide();
    event->ignore();
}
