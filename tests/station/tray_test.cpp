/*
 * Drives the tray form and the icon layer below it without a real tray or main window.
 * FakeMainWindow records what the form asks of the main window, and the fixture replaces the
 * program's end and the menu's modal run, so a test can call handlers directly and go on.
 * Form_Load comes first; the first Timer1_Timer then starts the polling and later ticks refresh
 * the tip from the window title. Form_MouseMove takes the tray's message numbers. Some tests run
 * the real menu, timer or event loop instead.
 */
#include "platform/tray_icon.h"
#include "station/frm_icone.h"
#include "station/program_icon.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The main window as the tray form sees it: every call is written down.
struct FakeMainWindow {
    // The hooks hold a pointer to this object, so it must outlive the form that receives them.
    MainWindowHooks hooks() {
        return {
            .icon =
                [this] {
                    events.push_back("icon");
                    return programIcon();
                },
            .show = [this] { events.push_back("show"); },
            .setTag = [this](std::string_view text) { tag = text; },
            .setTEnabled = [this](bool on) { events.push_back(on ? "T on" : "T off"); },
            .Connect = [this] { events.push_back("Connect"); },
        };
    }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    std::vector<std::string> events;
    // The start value lets a test tell "no tag was set" from a tag that was set. Tags are kept
    // apart from events, so an exact comparison of events does not cover them.
    std::string tag = "unchanged";
};

// Gives a test its own form wired to the fake, with no other windows attached. Quitting adds to
// ends instead of leaving the application.
class TrayFormTest : public ::testing::Test {
protected:
    TrayFormTest() : form(main.hooks(), {}) {
        form.setEndProgram([this] { ++ends; });
        // Notes the state and returns at once, where a real menu would block until it is closed.
        form.setMenuRunner([this](QMenu& menu, QPoint) {
            ++menusRun;
            busyDuringMenu = form.TrayBusy();
            menuVisible = menu.isVisible();
        });
    }
    // Runs before the members are destroyed, so the timer is stopped while form and main still
    // exist.
    ~TrayFormTest() override { form.Timer1().stop(); }

    // Declared before form and so destroyed after it, which keeps the hooks' pointer valid for the
    // form's whole life.
    FakeMainWindow main;
    FrmIcone form;
    int ends = 0;
    int menusRun = 0;
    bool busyDuringMenu = false;
    bool menuVisible = true;
};

std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// "é" takes two bytes in UTF-8, so 64 of them are 128 bytes and still fit. In the 63 + "éz" row
// the "é" is the 64th character and the "z" is dropped. Blanks and line breaks count and are not
// trimmed here.
TEST(TrayTip, IsCutToSixtyFourCharacters) {
    const struct {
        std::string text;
        std::string tip;
    } cases[] = {
        {"", ""},
        {"Zarvo", "Zarvo"},
        {repeated("a", 63), repeated("a", 63)},
        {repeated("a", 64), repeated("a", 64)},
        {repeated("a", 65), repeated("a", 64)},
        {repeated("a", 100), repeated("a", 64)},
        // Characters, not bytes: an accented letter is never split.
        {repeated("é", 70), repeated("é", 64)},
        {repeated("a", 63) + "éz", repeated("a", 63) + "é"},
        {"  LFLY\r\nWest Force 3\r\n", "  LFLY\r\nWest Force 3\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trayTip(c.text), c.tip) << c.text;
    }
}

// The stored tip keeps its "\r\n" pairs; for display they become "\n" and the last one is removed.
TEST(TrayTip, ShowsItsLinesWithoutAnEmptyLastOne) {
    EXPECT_EQ(shownTip("Lyon\r\nWest Force 3\r\n"), QStringLiteral("Lyon\nWest Force 3"));
    EXPECT_EQ(shownTip("Zarvo"), QStringLiteral("Zarvo"));
}

// A reason without a counterpart gives nullopt, so no message number has to stand for "nothing".
TEST(TrayMessages, ActivationsGiveTheirMessageNumbers) {
    const struct {
        QSystemTrayIcon::ActivationReason reason;
        std::optional<int> message;
    } cases[] = {
        {QSystemTrayIcon::Trigger, 514},          {QSystemTrayIcon::DoubleClick, 515},
        {QSystemTrayIcon::Context, 517},          {QSystemTrayIcon::MiddleClick, 520},
        {QSystemTrayIcon::Unknown, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trayMessage(c.reason), c.message) << c.reason;
    }
}

// The tip is kept, and cut to 64 characters, even though no icon is shown. Deleting twice must do
// no harm, as the icon may never have been added.
TEST(TrayIconLayer, WithoutATrayTheProgramRunsWithoutTheIcon) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "tests run on the offscreen platform";
    QObject owner;
    TrayIcon tray(&owner);
    tray.Add(programIcon(), "Zarvo");
    EXPECT_FALSE(tray.IsShown());
    EXPECT_EQ(tray.Tip(), "Zarvo");
    tray.Modify(repeated("x", 70));
    EXPECT_EQ(tray.Tip(), repeated("x", 64));
    tray.Delete();
    tray.Delete();
    EXPECT_FALSE(tray.IsShown());
}

TEST(TrayIconLayer, ATrayThatAppearsLaterGetsTheIconWithTheTipAsItStands) {
    QObject owner;
    TrayIcon tray(&owner);
    bool available = false;
    // The check captures the flag by reference, so changing the flag later changes what the next
    // AddWhenAvailable sees.
    tray.setAvailabilityCheck([&] { return available; });
    tray.Add(programIcon(), "Zarvo");
    tray.AddWhenAvailable();
    EXPECT_FALSE(tray.IsShown());
    // Changes the tip while there is no icon; the icon added later must show this text and not the
    // "Zarvo" it was first given.
    tray.Modify("Lyon\r\nWest Force 3\r\n");

    available = true;
    tray.AddWhenAvailable();
    EXPECT_TRUE(tray.IsShown());
    EXPECT_EQ(tray.Tip(), "Lyon\r\nWest Force 3\r\n");
    tray.AddWhenAvailable(); // already there: nothing changes
    EXPECT_TRUE(tray.IsShown());

    // A deleted icon does not come back.
    tray.Delete();
    tray.AddWhenAvailable();
    EXPECT_FALSE(tray.IsShown());
}

// An available tray is not enough: AddWhenAvailable needs an earlier Add, which supplies the icon
// and tip.
TEST(TrayIconLayer, NoIconIsAddedBeforeTheProgramAddsOne) {
    QObject owner;
    TrayIcon tray(&owner);
    tray.setAvailabilityCheck([] { return true; });
    tray.AddWhenAvailable();
    EXPECT_FALSE(tray.IsShown());
}

TEST_F(TrayFormTest, ATrayThatAppearsAfterTheStartIsUsedAtTheNextTick) {
    bool available = false;
    form.Tray().setAvailabilityCheck([&] { return available; });
    form.Form_Load();
    EXPECT_FALSE(form.Tray().IsShown());
    form.Timer1_Timer(); // the first tick: still no tray
    EXPECT_FALSE(form.Tray().IsShown());
    form.Timer1_Timer();
    EXPECT_FALSE(form.Tray().IsShown());

    available = true;
    // One tick does both jobs: it adds the icon now that there is a tray, and sets the tip from
    // the window title, which is why the tip is no longer "Zarvo".
    form.Timer1_Timer();
    EXPECT_TRUE(form.Tray().IsShown());
    EXPECT_EQ(form.Tray().Tip(), "TRAMVIK - le brize en temps réel\r\n");
    // Three ticks have passed, but the connection is made on the first one alone.
    EXPECT_EQ(main.count("Connect"), 1);

    // The quit removes it as it would have removed one added at the start.
    form.Quitter_Click();
    EXPECT_FALSE(form.Tray().IsShown());
}

TEST_F(TrayFormTest, DesignValues) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TRAMVIK - le brize en temps réel"));
    EXPECT_EQ(form.Picture1().size(), QSize(324, 537));
    ASSERT_FALSE(form.Picture1().pixmap().isNull());
    EXPECT_EQ(form.Picture1().pixmap().size(), QSize(324, 537));
    EXPECT_EQ(form.Image1().toolTip(), QStringLiteral("salut"));
    EXPECT_EQ(form.Timer1().interval(), 1000);
    EXPECT_FALSE(form.TrayBusy());
}

// The order of events matters here: the icon is fetched, then the main window's T is switched off
// until the first tick switches it on again.
TEST_F(TrayFormTest, LoadReadsTheMainWindowFirstThenAddsTheIconWithItsTip) {
    form.Form_Load();
    EXPECT_EQ(main.events, (std::vector<std::string>{"icon", "T off"}));
    EXPECT_EQ(form.Tray().Tip(), "Zarvo");
    EXPECT_TRUE(form.Timer1().isActive());
    // The first tick hides the form, so the program must not end just because no window is left
    // open.
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
}

TEST_F(TrayFormTest, MenuItemsCaptionsAndStates) {
    const struct {
        const char* name;
        const char* caption;
        bool enabled;
    } items[] = {
        {"MenuCourbe", "Daily Cruve", true},
        {"MenuStatistiqueMensuelle", "&Monthly Curve", true},
        {"MenuAeroport", "&Airports", true},
        {"viewlog", "&View Log", false},
        {"MenuMetaf", "&Metaf Reader", false},
        {"MenuPrerences", "&Préférences", false},
        {"Quit", "&Quit", true},
    };
    const QList<QAction*> actions = form.Menu().actions();
    // Must stop the test on a mismatch, because the loops below index items by the number of
    // actions.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(items)));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const auto& item = items[i];
        EXPECT_EQ(actions[i]->objectName(), QString::fromUtf8(item.name));
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(actions[i]->isEnabled(), item.enabled) << item.name;
    }
    // Loading and the first tick leave them as they are.
    form.Form_Load();
    form.Timer1_Timer();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->isEnabled(), items[i].enabled) << items[i].name;
    }
}

// Finds an entry by its object name, not its caption. An unknown name gives a null pointer, which
// the callers use without a check.
QAction* item(FrmIcone& form, const char* name) {
    return form.Menu().findChild<QAction*>(QString::fromUtf8(name));
}

TEST_F(TrayFormTest, TrayMessages) {
    const struct {
        int message;
        int shows;
        std::string tag;
        int menus;
    } cases[] = {
        {512, 0, "unchanged", 0}, // a move
        {513, 0, "unchanged", 0}, // left button down
        {514, 0, "unchanged", 0}, // left button up: a single click
        {516, 0, "unchanged", 0}, // right button down
        {520, 0, "unchanged", 0}, // middle button up
        {515, 1, "VISIBLE", 0},   // left double click
        {517, 0, "unchanged", 1}, // right button up
    };
    // The form lives on from row to row, so the records are reset before each message.
    for (const auto& c : cases) {
        main.events.clear();
        main.tag = "unchanged";
        menusRun = 0;
        form.Form_MouseMove(c.message);
        EXPECT_EQ(main.count("show"), c.shows) << c.message;
        EXPECT_EQ(main.tag, c.tag) << c.message;
        EXPECT_EQ(menusRun, c.menus) << c.message;
        // The number is stored for ignored messages as well as handled ones.
        EXPECT_EQ(form.TrayMessage(), c.message);
        EXPECT_FALSE(form.TrayBusy());
    }
    // The menu runs while the message is being handled.
    EXPECT_TRUE(busyDuringMenu);
}

TEST_F(TrayFormTest, TheIconsMessagesReachTheHandler) {
    // Sends the signal itself, so this covers the connection between icon and form, which direct
    // calls to Form_MouseMove pass by.
    emit form.Tray().message(515);
    EXPECT_EQ(main.count("show"), 1);
    EXPECT_EQ(main.tag, "VISIBLE");
}

// The real modal menu: a double click and a second right click that arrive
// while it is open are dropped.
TEST_F(TrayFormTest, AMessageWhileTheMenuIsOpenIsDropped) {
    // exec runs a nested event loop and returns when the menu closes, so the handler for 517 is
    // still active while other events arrive.
    form.setMenuRunner([](QMenu& menu, QPoint position) { menu.exec(position); });
    bool wasOpen = false;
    bool busy = false;
    // A timer of zero fires once the nested loop runs, which places these calls inside the open
    // menu. What it sees is stored and checked after the menu has closed.
    QTimer::singleShot(0, &form, [&] {
        wasOpen = form.Menu().isVisible();
        busy = form.TrayBusy();
        form.Form_MouseMove(515);
        form.Form_MouseMove(517);
        EXPECT_EQ(form.TrayMessage(), 517);
        form.Menu().close();
    });
    // Tied to the menu, so it cannot fire after the menu is gone.
    QTimer::singleShot(5000, &form.Menu(), &QMenu::close); // never hang the run
    form.Form_MouseMove(517);
    EXPECT_TRUE(wasOpen);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(form.TrayBusy());
    EXPECT_EQ(main.count("show"), 0);
    EXPECT_EQ(main.tag, "unchanged");

    // Once it is closed, the next message is handled.
    form.Form_MouseMove(515);
    EXPECT_EQ(main.tag, "VISIBLE");
}

TEST_F(TrayFormTest, AChoiceInTheOpenMenuRuns) {
    form.setMenuRunner([](QMenu& menu, QPoint position) { menu.exec(position); });
    QTimer::singleShot(0, &form, [&] {
        // Return triggers the active entry, so it is set first. The choice then shows the main
        // window through the same hook as a double click, but leaves the tag alone.
        form.Menu().setActiveAction(item(form, "MenuCourbe"));
        QTest::keyClick(&form.Menu(), Qt::Key_Return);
    });
    QTimer::singleShot(5000, &form.Menu(), &QMenu::close);
    form.Form_MouseMove(517);
    EXPECT_EQ(main.count("show"), 1);
    EXPECT_EQ(main.tag, "unchanged");
}

TEST_F(TrayFormTest, DailyCurveShowsTheMainWindowAndLeavesItsTag) {
    item(form, "MenuCourbe")->trigger();
    EXPECT_EQ(main.events, std::vector<std::string>{"show"});
    EXPECT_EQ(main.tag, "unchanged");
}

// The fixture passes no window functions, so both handlers must cope with empty ones. For the
// airports that includes leaving T on, since no editor would be there to switch it back.
TEST_F(TrayFormTest, ItemsOfWindowsNotYetThereDoNothing) {
    item(form, "MenuStatistiqueMensuelle")->trigger();
    item(form, "MenuAeroport")->trigger();
    EXPECT_TRUE(main.events.empty()) << "no editor, so polling does not pause";
    EXPECT_EQ(ends, 0);
}

TEST(TrayFormWindows, TheMenuOpensTheOtherWindows) {
    FakeMainWindow main;
    std::vector<std::string> opened;
    FrmIcone form(main.hooks(),
                  {.StatistiqueMensuelle = [&] { opened.push_back("StatistiqueMensuelle"); },
                   .AeroportsConfig = [&] { opened.push_back("AeroportsConfig"); },
                   .FormMetaf = [&] { opened.push_back("FormMetaf"); }});
    form.MenuStatistiqueMensuelle_Click();
    EXPECT_TRUE(main.events.empty());
    form.MenuAeroport_Click();
    EXPECT_EQ(main.events, std::vector<std::string>{"T off"}) << "polling pauses first";
    // This menu entry starts disabled and a disabled action does not trigger, so the handler is
    // called directly.
    form.MenuMetaf_Click();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"StatistiqueMensuelle", "AeroportsConfig", "FormMetaf"}));
}

TEST_F(TrayFormTest, FirstTickStartsThePollingLaterTicksRefreshTheTip) {
    form.Form_Load();
    form.show();
    // Drops the events of Form_Load, so that the comparison below holds just what the first tick
    // did.
    main.events.clear();

    form.Timer1_Timer();
    // The first tick stretches the interval from 1000 to 10000 ms, hides the splash and starts the
    // connection. It does not touch the tip, which changes from the second tick on.
    EXPECT_EQ(form.Timer1().interval(), 10000);
    EXPECT_TRUE(form.isHidden());
    EXPECT_EQ(main.events, (std::vector<std::string>{"T on", "Connect"}));
    EXPECT_EQ(form.Tray().Tip(), "Zarvo");

    // Before any reply the tip shows the design caption.
    form.Timer1_Timer();
    EXPECT_EQ(form.Tray().Tip(), "TRAMVIK - le brize en temps réel\r\n");

    form.setWindowTitle(QStringLiteral("  * Lyon - Bron\r\nWest Force 3 "));
    form.Timer1_Timer();
    EXPECT_EQ(form.Tray().Tip(), "* Lyon - Bron\r\nWest Force 3\r\n");

    const std::string longCaption = "   Saint-Pierre - Aéroport de Saint-Pierre Pointe-Blanche\r\n"
                                    "North-North-West Force 12";
    form.setWindowTitle(QString::fromStdString(longCaption));
    form.Timer1_Timer();
    // substr(3) stands for the trimming of the three leading blanks. The remaining 81 characters
    // are cut to 64: 54 for the name, 2 for the line break and 8 of the wind line. The line break
    // that a refresh appends falls beyond the cut.
    EXPECT_EQ(form.Tray().Tip(), trayTip(longCaption.substr(3)));
    // Counted on the QString, because the "é" makes the std::string one byte longer than its 64
    // characters.
    EXPECT_EQ(QString::fromStdString(form.Tray().Tip()).size(), 64);

    EXPECT_EQ(main.count("T on"), 1);
    EXPECT_EQ(main.count("Connect"), 1);
}

TEST_F(TrayFormTest, TheRealTimerTicksAboutASecondAfterLoad) {
    form.Form_Load();
    form.show();
    // Processes events until the tick has come or ten seconds have passed. The interval is then
    // 10000 ms, so a second tick cannot slip in before the counts are checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.count("Connect") > 0; }, 10000));
    EXPECT_TRUE(form.isHidden());
    EXPECT_EQ(form.Timer1().interval(), 10000);
    EXPECT_EQ(main.count("T on"), 1);
    EXPECT_EQ(main.count("Connect"), 1);
}

std::string fileText(const std::filesystem::path& file) {
    // Binary mode keeps "\r\n" as written on platforms that would translate it, and the log test
    // searches for exactly that ending. A file that cannot be opened gives an empty text.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(TrayFormTest, QuitLogsAndEndsTheProgram) {
    // Made absolute before the current folder changes, as a relative path would afterwards point
    // somewhere else when the log is read back.
    const auto folder = std::filesystem::absolute(test_support::freshFolder("tray_quit"));
    // The log folder has to exist beforehand: quitting writes log/log.txt below the current folder
    // but does not create the folder, as the next test shows.
    std::filesystem::create_directories(folder / "log");
    const test_support::CurrentFolder current(folder);
    form.Form_Load();

    item(form, "Quit")->trigger();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(form.Tray().IsShown());
    const std::string log = fileText(folder / "log" / "log.txt");
    EXPECT_NE(log.find(" Zarvo Terminated\r\n"), std::string::npos) << log;
}

TEST_F(TrayFormTest, QuitEndsTheProgramEvenWhereTheLogCannotBeWritten) {
    const auto folder = std::filesystem::absolute(test_support::freshFolder("tray_quit_no_log"));
    const test_support::CurrentFolder current(folder);
    form.Quitter_Click();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "log"));
}

// The default end leaves the event loop, nested ones included.
TEST(TrayFormEnd, QuitLeavesTheEventLoop) {
    const auto folder = test_support::freshFolder("tray_quit_loop");
    std::filesystem::create_directories(folder / "log");
    const test_support::CurrentFolder current(folder);
    FakeMainWindow main;
    FrmIcone form(main.hooks(), {});
    // Fires once exec is running. This form keeps its default end, since no setEndProgram is
    // called, so the quit must stop the loop itself.
    QTimer::singleShot(0, &form, [&] { form.Quitter_Click(); });
    // Ends a loop that the quit failed to stop, with code 1, so that case cannot pass for the
    // expected 0.
    QTimer::singleShot(5000, &form, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(TrayFormTest, TheSplash) {
    form.Form_Load();
    form.show();
    const QImage shown = form.grab().toImage();
    EXPECT_EQ(shown.size(), QSize(324, 537));
    // A point away from Image1 must show the splash picture itself, unscaled and at the same
    // position.
    EXPECT_EQ(shown.pixel(100, 100), form.Picture1().pixmap().toImage().pixel(100, 100));
    // Image1 holds the tray icon's picture, over the splash.
    ASSERT_FALSE(form.Image1().pixmap().isNull());
    const QRect image1 = form.Image1().geometry();
    EXPECT_TRUE(form.Image1().isVisible());
    EXPECT_EQ(shown.pixel(image1.center()), form.Image1().pixmap().toImage().pixel(16, 16));
    // Writes the picture to the output folder for viewing; a failed write fails the test.
    EXPECT_TRUE(
        shown.save(QString::fromStdString(test_support::outputFile("splash.png").string())));

    const QPixmap icon = programIcon().pixmap(64, 64);
    EXPECT_EQ(icon.size(), QSize(64, 64));
    const QImage picture = icon.toImage();
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "transparent outside the dial";
    EXPECT_GT(qAlpha(picture.pixel(32, 52)), 0);
    EXPECT_TRUE(picture.save(
        QString::fromStdString(test_support::outputFile("program_icon.png").string())));
}

} // namespace
