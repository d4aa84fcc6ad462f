#pragma once

#include "station/settings.h"

#include <QIcon>

#include <filesystem>
#include <memory>
#include <string>

class Form1;
class FrmIcone;

// The running station: the tray form FrmIcone, which the program starts with,
// and the main window Form1, which reading the main window's icon loads, hidden.
// It joins the two: the tray form's hooks reach the main window, the main
// window's tray text becomes the tray form's caption (the tip), and its right
// click pops up the tray form's menu.
class StationApp final {
public:
    // databaseFile is the program folder's database.mdb; the tests give their own.
    StationApp(StationSettings settings, std::filesystem::path databaseFile);
    ~StationApp();
    StationApp(const StationApp&) = delete;
    StationApp& operator=(const StationApp&) = delete;

    // database.mdb beside the program's binary.
    static std::filesystem::path programDatabaseFile();

    // Loads the tray form (and through it the main window, hidden), adds the
    // tray icon and shows the splash; the tray form's timer starts the polling.
    // When the main window could not start (no database, no active airport) it
    // is shown at once, saying what is missing, and polling waits.
    void launch();

    // Ends the program as the menu's "&Quit" does.
    void quit();

    FrmIcone& frmIcone() { return *m_frmIcone; }
    // Null until the tray form has loaded it.
    Form1* form1() { return m_form1.get(); }

private:
    QIcon loadForm1();
    void showForm1();
    void setTEnabled(bool enabled);
    // Form1.Connect, unless polling waits.
    void connectUnlessWaiting();
    // Polling waits while the main window reports a start-up problem.
    bool pollingWaits() const;

    StationSettings m_settings;
    std::filesystem::path m_databaseFile;
    // Declared first, ended last: the main window's hooks reach the tray form.
    std::unique_ptr<FrmIcone> m_frmIcone;
    std::unique_ptr<Form1> m_form1;
};
