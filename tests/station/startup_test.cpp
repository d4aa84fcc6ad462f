#include "core/airports.h"
#include "platform/dao.h"
#include "platform/list_box.h"
#include "platform/tray_icon.h"
#include "station/aeroports_config.h"
#include "station/form1.h"
#include "station/frm_icone.h"
#include "station/station_app.h"
#include "tests/support/fake_observation_server.h"
#include "tests/support/loopback_settings.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using test_support::logMessages;

using test_support::FakeObservationServer;
using test_support::waitUntil;

const std::string LyonReport = "LFLL 161500Z 27012KT 9999 FEW040 08/02 Q1021";

using test_support::currentTestName;

void execute(const std::filesystem::path& database, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.string().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    const std::string failure = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << failure;
}

// Lets the loopback deliver for a moment, for checks that something did not happen.
void settle() {
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
}

// The station as the program starts it, with its own program folder (a fresh
// database.mdb), its own run folder as the current folder (log/ only) and an
// observation server on 127.0.0.1. The test gives the tray form's ticks itself.
class StartupTest : public ::testing::Test {
protected:
    StartupTest()
        : name(currentTestName()), database(test_support::freshDatabase(name)),
          runFolder(std::filesystem::absolute(test_support::freshFolder(name + "_run"))),
          current(runFolder) {
        std::filesystem::create_directories(runFolder / "log");
        server.setStation("LFLL", LyonReport);
    }

    StationApp& start(const std::filesystem::path& databaseFile) {
        station = std::make_unique<StationApp>(test_support::loopbackSettings(server.port()),
                                               databaseFile);
        station->frmIcone().setEndProgram([this] { ++ends; });
        station->frmIcone().setMenuRunner([this](QMenu&, QPoint) { ++menus; });
        station->launch();
        station->frmIcone().Timer1().stop();
        return *station;
    }
    StationApp& start() { return start(database); }

    FrmIcone& tray() { return station->frmIcone(); }
    Form1& main() { return *station->form1(); }
    std::vector<std::string> log() const { return logMessages(runFolder); }

    std::string name;
    std::filesystem::path database;
    std::filesystem::path runFolder;
    test_support::CurrentFolder current;
    FakeObservationServer server;
    std::unique_ptr<StationApp> station;
    int ends = 0;
    int menus = 0;
};

// Needs the main window's load sequence (log, lists, selections).
TEST_F(StartupTest, StartsLoggingWithTheIconAndTheSplashAndTheMainWindowHidden) {
    start();
    const auto messages = log();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Zarvo Starting");

    EXPECT_EQ(tray().Tray().Tip(), "Zarvo");
    EXPECT_TRUE(tray().isVisible()) << "the splash";
    ASSERT_NE(station->form1(), nullptr);
    EXPECT_TRUE(main().isHidden());
    EXPECT_FALSE(main().T->isActive());
    EXPECT_EQ(main().StartupProblem(), "");
    EXPECT_FALSE(main().windowIcon().isNull());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    // Neither window has a task bar entry of its own.
    EXPECT_EQ(tray().windowType(), Qt::SplashScreen);
    EXPECT_EQ(main().windowType(), Qt::Tool);
    EXPECT_TRUE(server.requests().empty()) << "no fetch before the first tick";
}

// Needs the main window's load sequence (the preferred airport selected).
TEST_F(StartupTest, TheFirstTickHidesTheSplashAndFetchesThePreferredAirport) {
    start();
    tray().Timer1_Timer();
    EXPECT_TRUE(tray().isHidden());
    EXPECT_TRUE(main().T->isActive());
    // A request is whole once its empty last line has come.
    ASSERT_TRUE(waitUntil([&] {
        return !server.requests().empty() &&
               server.requests().front().find("\r\n\r\n") != std::string::npos;
    }));
    EXPECT_NE(server.requests().front().find("/stations/LFLL.TXT "), std::string::npos)
        << server.requests().front();

    // The processed reply's tray text becomes the tray form's caption, and the
    // next tick puts it into the tip.
    const QString trayText = QString::fromUtf8("* Lyon - Saint-Exupéry\r\nWest Force 4");
    ASSERT_TRUE(waitUntil([&] { return tray().windowTitle() == trayText; }))
        << tray().windowTitle().toStdString();
    tray().Timer1_Timer();
    EXPECT_EQ(tray().Tray().Tip(), trayText.toStdString() + "\r\n");
    EXPECT_EQ(server.requests().size(), 1u);

    tray().BrizeDemand();
    EXPECT_TRUE(main().grab().save(
        QString::fromStdString(test_support::outputFile("station_first_fetch.png").string())));
}

TEST_F(StartupTest, ADoubleClickOnTheIconShowsTheMainWindowAndTheNextTickSeesIt) {
    start();
    tray().Timer1_Timer();
    tray().Form_MouseMove(TrayIcon::LeftButtonDoubleClick);
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(main().Tag, "VISIBLE");
    main().T_Timer();
    EXPECT_EQ(main().Tag, "VU");

    // "Daily Cruve" shows it again and leaves its Tag alone.
    main().hide();
    tray().MenuCourbe_Click();
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(main().Tag, "VU");

    tray().Form_MouseMove(TrayIcon::RightButtonUp);
    EXPECT_EQ(menus, 1);

    // Closing only hides it; the program runs on.
    EXPECT_FALSE(main().close());
    EXPECT_TRUE(main().isHidden());
    EXPECT_EQ(main().Tag, "MASQUE");
    EXPECT_EQ(ends, 0);
}

// Needs the main window's right click.
TEST_F(StartupTest, ARightClickOnTheMainWindowPopsUpTheTrayMenu) {
    start();
    tray().BrizeDemand();
    const QPoint free(main().width() - 20, main().height() - 10);
    QTest::mouseClick(&main(), Qt::LeftButton, {}, free);
    EXPECT_EQ(menus, 0);
    QTest::mouseClick(&main(), Qt::RightButton, {}, free);
    EXPECT_EQ(menus, 1);
}

TEST_F(StartupTest, QuitLogsTheEndAndEndsTheProgram) {
    start();
    tray().Timer1_Timer();
    EXPECT_EQ(ends, 0);
    tray().Quit_Click();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(tray().Tray().IsShown());
    const auto messages = log();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Zarvo Terminated");
}

// Needs the main window's start-up problem.
class StartupProblemTest : public StartupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartupProblemTest, TheMainWindowSaysItAtOnceAndPollingWaits) {
    const std::string problem = GetParam();
    std::filesystem::path databaseFile = database;
    if (problem == "missing") {
        databaseFile = test_support::freshFolder(name + "_empty") / "database.mdb";
    } else if (problem == "unreadable") {
        databaseFile = test_support::freshFolder(name + "_garbage") / "database.mdb";
        std::ofstream(databaseFile) << "not a database\n";
    } else {
        execute(database, "UPDATE aéroports SET activé = 0");
    }
    start(databaseFile);
    ASSERT_NE(station->form1(), nullptr);
    EXPECT_NE(main().StartupProblem(), "");
    EXPECT_TRUE(main().isVisible());
    EXPECT_TRUE(main().grab().save(QString::fromStdString(
        test_support::outputFile("station_start_" + problem + ".png").string())));
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(log().front(), "Zarvo Starting");

    tray().Timer1_Timer();
    EXPECT_TRUE(tray().isHidden());
    EXPECT_FALSE(main().T->isActive());
    settle();
    EXPECT_TRUE(server.requests().empty());

    // The program runs on, and still ends through its menu.
    tray().Timer1_Timer();
    EXPECT_EQ(ends, 0);
    tray().Quitter_Click();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(log().back(), "Zarvo Terminated");
}

TEST_F(StartupTest, AnAirportMadeActiveLaterEndsTheWait) {
    execute(database, "UPDATE aéroports SET activé = 0");
    start();
    ASSERT_NE(main().StartupProblem(), "");
    tray().Timer1_Timer();
    EXPECT_FALSE(main().T->isActive());

    // The airport editor refills the main list and, once closed, starts T again.
    tray().MenuAeroport_Click();
    AeroportsConfig* editor = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<AeroportsConfig*>(window)) {
            editor = found;
        }
    }
    ASSERT_NE(editor, nullptr);
    execute(database, "UPDATE aéroports SET activé = 1 WHERE IDA = 'LFLL'");
    FillAirportList(database, *main().List1);
    EXPECT_EQ(main().StartupProblem(), "");
    editor->close();
    EXPECT_TRUE(main().T->isActive());
}

INSTANTIATE_TEST_SUITE_P(AtStart, StartupProblemTest,
                         ::testing::Values("missing", "unreadable", "no_active_airport"));

// --- the program itself ---

bool sanitizerReport(const std::string& output) {
    for (const char* mark :
         {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:"}) {
        if (output.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The program from a program folder of its own (the binary beside a fresh
// database.mdb, so the build's own file is never touched) and a prepared run
// folder, on the offscreen platform. A termination request ends it as "&Quit"
// does. No airport is active, so the program, whose observation host is fixed,
// never reaches outside this machine: it waits and runs on.
TEST(Program, RunsFromItsRunFolderAndEndsOnATerminationRequest) {
    const auto database = test_support::freshDatabase("program");
    {
        auto db = dao::Database::Open(database);
        auto airports = db.OpenRecordset("aéroports", dao::RecordsetType::Dynaset);
        for (; !airports.isEOF(); airports.MoveNext()) {
            airports.Edit();
            airports.setField("activé", false);
            airports.Update();
        }
    }
    const auto programFolder = database.parent_path();
    const auto program = programFolder / "zarvo";
    std::error_code linked;
    std::filesystem::create_hard_link(ZARVO_PROGRAM, program, linked);
    if (linked) {
        std::filesystem::copy_file(ZARVO_PROGRAM, program);
    }
    const auto runFolder = std::filesystem::absolute(test_support::freshFolder("program_run"));
    std::filesystem::create_directories(runFolder / "log");
    std::filesystem::copy(ZARVO_IMAGES_DIR, runFolder / "Images",
                          std::filesystem::copy_options::recursive);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(runFolder.string()));
    process.setProgram(QString::fromStdString(program.string()));
    process.start();
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();

    EXPECT_FALSE(process.waitForFinished(3000)) << "the program ended on its own";
    process.terminate();
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << "the program did not end on SIGTERM";
    }
    const std::string errors = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(process.exitCode(), 0) << errors;
    EXPECT_FALSE(sanitizerReport(errors)) << errors;

    const auto messages = logMessages(runFolder);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Zarvo Starting");
    EXPECT_EQ(messages.back(), "Zarvo Terminated");
    EXPECT_TRUE(std::filesystem::exists(programFolder / "database.mdb"));
}

} // namespace
