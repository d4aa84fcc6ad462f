/*
 * Owns the tray form and the main window and passes calls between them through lambdas that hold
 * this object's address, which is why it must stay in place. The tray form is built at once, the
 * main window when its icon is first asked for. Until then the hooks that need the main window do
 * nothing.
 */
#include "station/station_app.h"

#include "station/airport_windows.h"
#include "station/form1.h"
#include "station/form_metaf.h"
#include "station/frm_icone.h"
#include "station/program_icon.h"
#include "statistics/statistique_mensuelle.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <memory>
#include <utility>

StationApp::StationApp(StationSettings settings, std::filesystem::path databaseFile)
    : m_settings(std::move(settings)), m_databaseFile(std::move(databaseFile)) {
    m_frmIcone = std::make_unique<FrmIcone>(
        MainWindowHooks{
            .icon = [this] { return loadForm1(); },
            .show = [this] { showForm1(); },
            .setTag =
                [this](std::string_view tag) {
                    if (m_form1) {
                        m_form1->Tag = tag;
                    }
                },
            .setTEnabled = [this](bool enabled) { setTEnabled(enabled); },
            .Connect = [this] { connectUnlessWaiting(); },
        },
        // The report entry window's item stays disabled: only its hook opens it.
        MenuWindowHooks{
            .StatistiqueMensuelle = statistiqueMensuelleHook(m_databaseFile),
            .AeroportsConfig =
                [this, airports = std::make_shared<AirportWindows>(
                           m_databaseFile, [this](bool enabled) { setTEnabled(enabled); })] {
                    // std::function copies its callable, so the holder is shared: each copy of
                    // this hook works on the same AirportWindows.
                    if (m_form1) {
                        airports->showEditor(*m_form1);
                    }
                },
            .FormMetaf =
                [this, metaf = std::make_shared<QPointer<FormMetaf>>()] {
                    // The tray form's pointer is read when the hook runs; while the hooks are
                    // being built it is still null.
                    showFormMetaf(*metaf, m_databaseFile, m_frmIcone.get());
                },
        });
}

StationApp::~StationApp() {
    // The main window goes first: nothing of it may call into the tray form then.
    m_form1.reset();
    m_frmIcone.reset();
}

std::filesystem::path StationApp::programDatabaseFile() {
    const QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
    return std::filesystem::path(folder.toStdString()) / "database.mdb";
}

void StationApp::launch() {
    // Has to come first: m_form1 is null until this load has asked for the icon, and the start-up
    // check below would be skipped.
    m_frmIcone->Form_Load();
    m_frmIcone->show();
    if (m_form1 && !m_form1->StartupProblem().empty()) {
        showForm1();
    }
}

void StationApp::quit() {
    m_frmIcone->Quitter_Click();
}

QIcon StationApp::loadForm1() {
    if (!m_form1) {
        m_form1 = std::make_unique<Form1>(m_settings, m_databaseFile);
        // A tool window gets no task bar entry of its own: the program lives in
        // the tray. It keeps its title bar and close box.
        m_form1->setWindowFlags((m_form1->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
        m_form1->setWindowIcon(programIcon());
        m_form1->setTrayCaption(
            [this](const QString& caption) { m_frmIcone->setWindowTitle(caption); });
        m_form1->setPopupMenu([this](QPoint position) { m_frmIcone->PopupMenu(position); });
        // Runs after the icon and both callbacks are set, so that the load sequence can already
        // use them.
        m_form1->Form_Load();
    }
    return m_form1->windowIcon();
}

void StationApp::showForm1() {
    if (!m_form1) {
        return;
    }
    m_form1->show();
    // show() does nothing for a window that is visible but covered; these two calls bring it
    // forward.
    m_form1->raise();
    m_form1->activateWindow();
}

void StationApp::setTEnabled(bool enabled) {
    if (!m_form1) {
        return;
    }
    // A request to enable T while polling waits stops it instead, for instance when the airport
    // editor closes and no airport is active yet.
    if (enabled && !pollingWaits()) {
        m_form1->T->start();
    } else {
        m_form1->T->stop();
    }
}

void StationApp::connectUnlessWaiting() {
    if (m_form1 && !pollingWaits()) {
        m_form1->Connect();
    }
}

bool StationApp::pollingWaits() const {
    // m_form1 is not tested here, so a caller must do that first, as both callers do.
    return !m_form1->StartupProblem().empty();
}
