#pragma once

#include "platform/tray_icon.h"

#include <QIcon>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QTimer;

// The main window's Tag texts: shown from the tray, seen by the next tick, closed.
inline constexpr std::string_view TagVisible = "VISIBLE";
inline constexpr std::string_view TagSeen = "VU";
inline constexpr std::string_view TagHidden = "MASQUE";

// What the tray form asks of the main window. An empty hook does nothing.
struct MainWindowHooks {
    // The main window's icon. Reading it loads the main window, hidden, with
    // its whole load sequence, before the tray icon is added.
    std::function<QIcon()> icon;
    std::function<void()> show; // modeless
    std::function<void(std::string_view)> setTag;
    std::function<void(bool)> setTEnabled; // the polling timer T
    std::function<void()> Connect;
};

// The windows the menu opens, each shown modeless. Until a window exists its
// hook is empty and its item does nothing.
struct MenuWindowHooks {
    std::function<void()> StatistiqueMensuelle;
    // Closing the editor enables T again.
    std::function<void()> AeroportsConfig;
    std::function<void()> FormMetaf;
};

// The start-up window: a splash shown about a second, then hidden for the rest
// of the run. It owns the tray icon, its tip (from this window's caption) and
// the popup menu, the only way out of the program.
class FrmIcone final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmIcone)

public:
    static constexpr int FirstInterval = 1000;
    static constexpr int TipInterval = 10000;

    FrmIcone(MainWindowHooks mainWindow, MenuWindowHooks menuWindows, QWidget* parent = nullptr);

    // Loads the main window, pauses its timer and adds the tray icon with the
    // tip "Zarvo"; Timer1 starts. The caller then shows this window.
    void Form_Load();

    void NewTitle(std::string_view titre);
    void BrizeDemand();
    void Quitter_Click();

    // A tray mouse message, by number: 515 shows the main window, 517 pops up
    // the menu at the pointer, any other does nothing. A message that arrives
    // while another is handled (the menu is open) is dropped.
    void Form_MouseMove(int message);
    // The first tick starts the polling, the later ones refresh the tip; every
    // tick puts the icon into a tray that has appeared since the start.
    void Timer1_Timer();

    // The popup menu at a screen position; the main window's right click uses
    // it too. Does nothing while the menu is already open.
    void PopupMenu(QPoint position);

    void MenuCourbe_Click();
    void MenuStatistiqueMensuelle_Click();
    void MenuAeroport_Click();
    void MenuMetaf_Click();
    void Quit_Click();

    QMenu& Menu() { return *m_menu; }
    QTimer& Timer1() { return *m_timer1; }
    QLabel& Picture1() { return *m_picture1; }
    // The tray icon's picture, shown on the splash with the tool tip "salut".
    QLabel& Image1() { return *m_image1Control; }
    TrayIcon& Tray() { return *m_tray; }
    int TrayMessage() const { return m_trayMessage; }
    bool TrayBusy() const { return m_trayBusy; }

    // How the program ends; by default it leaves the event loop at once.
    void setEndProgram(std::function<void()> endProgram);
    // How the popup menu runs; by default modal, until it closes.
    void setMenuRunner(std::function<void(QMenu&, QPoint)> runMenu);

protected:
    // The splash never closes; it only hides.
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addMenuItem(const char* name, const char* caption, bool enabled,
                         void (FrmIcone::*click)());
    template <typename Hook, typename... Args> void call(const Hook& hook, Args&&... args);

    MainWindowHooks m_main;
    MenuWindowHooks m_windows;
    std::function<void()> m_endProgram;
    std::function<void(QMenu&, QPoint)> m_runMenu;

    QLabel* m_picture1 = nullptr;
    QLabel* m_image1Control = nullptr;
    QTimer* m_timer1 = nullptr;
    QMenu* m_menu = nullptr;
    TrayIcon* m_tray = nullptr;
    QIcon m_image1;

    int m_trayMessage = 0;
    bool m_trayBusy = false;
    bool m_menuOpen = false;
};
