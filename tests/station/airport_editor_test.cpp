/*
 * Drives the airport editor and the add form as a user would, then reads the SQLite file, the log,
 * the message boxes and the main list to see what was done. The fixtures build on one another: a
 * base owns the database, the run folder and a list in memory, two derived ones open a window on
 * them, and the last runs the whole station against a local server. Windows read the table in
 * Form_Load, so a test that needs an unusual table changes it before loading. The global
 * AirportCodes must match the main list position by position.
 */
#include "core/airports.h"
#include "platform/dao.h"
#include "platform/list_box.h"
#include "platform/multi_list_box.h"
#include "station/aeroports_config.h"
#include "station/ajoutareoports.h"
#include "station/form1.h"
#include "station/frm_icone.h"
#include "station/station_app.h"
#include "tests/support/fake_observation_server.h"
#include "tests/support/loopback_settings.h"
#include "tests/support/memory_list.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::logMessages;

// These are compared whole with the recorded prompts, so they must follow the program's texts
// letter for letter, spelling and punctuation included.
const std::string PreferredMissing = "You must have a prefered airpor selected.";
const std::string NoneSelected = "You must select at least one airport....";

using test_support::currentTestName;

// Changes the table from outside the program, through a connection of its own. sqlite3_exec runs
// all the statements of a string separated by semicolons, which NullsCountAsFalse needs for its
// two updates. A failed ASSERT leaves just this function, so the calling test goes on with the
// failure recorded.
void execute(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.string().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message is copied and freed, and the connection closed, before the result is asserted,
    // because a failing ASSERT returns at once. sqlite3_free accepts the null pointer left by a
    // successful call.
    const std::string failure = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << failure;
}

struct AirportRow {
    std::string aeroport;
    std::string ville;
    std::string timezone;
    bool active = false;
    bool preferred = false;
    // Tells whether codeforecast is NULL; the value itself is not read, as a new airport is
    // expected to have none.
    bool forecastNull = false;
};

// Every airport of the table by its code.
std::map<std::string, AirportRow> airports(const std::filesystem::path& database) {
    std::map<std::string, AirportRow> rows;
    auto db = dao::Database::Open(database);
    auto set = db.OpenRecordset("select * from aéroports", dao::RecordsetType::Snapshot);
    for (; !set.isEOF(); set.MoveNext()) {
        // A NULL in activé or préféré reads as false here, so these rows cannot tell NULL from 0.
        // A code that stood twice in the table would keep the row read last, and the map would not
        // grow.
        rows[set.field("IDA").text()] = {set.field("aéroport").text(),
                                         set.field("ville").text(),
                                         set.field("timezone").text(),
                                         set.field("activé").boolean().value_or(false),
                                         set.field("préféré").boolean().value_or(false),
                                         set.field("codeforecast").isNull()};
    }
    return rows;
}

// The flag is a pointer to member, so one function serves both active and preferred. The codes
// come out sorted, because the map is ordered by code and not by city: the starter table gives
// LFBD, LFLL, LFMN, LFPG for active. Expected lists must be written in that order.
std::vector<std::string> codesWhere(const std::filesystem::path& database, bool AirportRow::*flag) {
    std::vector<std::string> codes;
    for (const auto& [code, row] : airports(database)) {
        if (row.*flag) {
            codes.push_back(code);
        }
    }
    return codes;
}

std::vector<std::string> items(const ListControl& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.ListCount(); ++i) {
        texts.push_back(list.List(i));
    }
    return texts;
}

void saveWindow(QWidget& window, const char* name) {
    EXPECT_TRUE(
        window.grab().save(QString::fromStdString(test_support::outputFile(name).string())));
}

using Messages = std::vector<std::pair<std::string, std::string>>; // prompt, title

// A fresh database with the starter airports (active Bordeaux, Lyon preferred,
// Nice and Paris-Charles de Gaulle), a run folder with log/ as the current folder,
// and a main list without a window.
class AirportWindowsTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration: current needs runFolder, so it
    // must stay below it. The run folder is made absolute first, because a relative path would
    // point elsewhere once the current folder changes.
    AirportWindowsTest()
        : database(test_support::freshDatabase(currentTestName())),
          runFolder(
              std::filesystem::absolute(test_support::freshFolder(currentTestName() + "_run"))),
          current(runFolder) {
        std::filesystem::create_directories(runFolder / "log");
    }

    // The returned function holds this, so it must not outlive the fixture. The windows that keep
    // it belong to derived fixtures, whose members are destroyed before messages is. It returns at
    // once, where a real box would wait for an answer.
    MsgBox recorder() {
        return [this](const QString& prompt, const QString& title) {
            messages.emplace_back(prompt.toStdString(), title.toStdString());
        };
    }

    std::vector<std::string> log() const { return logMessages(runFolder); }

    std::filesystem::path database;
    std::filesystem::path runFolder;
    test_support::CurrentFolder current;
    test_support::MemoryList mainList;
    Messages messages;
};

class EditorTest : public AirportWindowsTest {
protected:
    // Opens the editor with its callbacks in place before Form_Load, since the checks made during
    // the load already show messages. Showing the window and processing events lays the list out,
    // which clicks by position need. A second call replaces the editor: the new one is built
    // first, then the old one is destroyed, while messages and tCalls keep their entries until a
    // test clears them.
    AeroportsConfig& load() {
        editor = std::make_unique<AeroportsConfig>(database, mainList);
        editor->setMsgBox(recorder());
        editor->setTEnabled([this](bool enabled) { tCalls.push_back(enabled); });
        editor->setShowAddForm([this] { ++addFormShown; });
        editor->Form_Load();
        editor->show();
        QApplication::processEvents();
        return *editor;
    }

    // A text that is not listed records a failure and returns 0, so the test goes on with the
    // first item. Later failures of such a test may be no more than a consequence.
    int position(const std::string& text) const {
        for (int i = 0; i < editor->List1->ListCount(); ++i) {
            if (editor->List1->List(i) == text) {
                return i;
            }
        }
        ADD_FAILURE() << "no item " << text;
        return 0;
    }

    // Scrolling comes first, because the rectangle is in viewport coordinates and a row out of
    // view, such as Toulon at index 10, could lie where no click can hit it. For the same reason
    // the clicks go to the viewport and not to the list itself.
    QPoint centreOf(const std::string& text) {
        QListWidgetItem* item = editor->List1->item(position(text));
        editor->List1->scrollToItem(item);
        return editor->List1->visualItemRect(item).center();
    }

    void userClicks(const std::string& text) {
        QTest::mouseClick(editor->List1->viewport(), Qt::LeftButton, {}, centreOf(text));
    }
    // A real double click begins with an ordinary click, so both are sent, at one point computed
    // beforehand. The first click toggles the item and runs the check, which may record a message
    // before the double click makes the airport preferred.
    void userDoubleClicks(const std::string& text) {
        const QPoint at = centreOf(text);
        QTest::mouseClick(editor->List1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(editor->List1->viewport(), Qt::LeftButton, {}, at);
    }

    std::string nbs() const { return editor->NBS->text().toStdString(); }
    std::string pref() const { return editor->PREF->text().toStdString(); }

    std::unique_ptr<AeroportsConfig> editor;
    // What the editor asked of the polling timer, in order. A single true is expected once the
    // editor has been left; an empty list means that it has not given polling back yet.
    std::vector<bool> tCalls;
    int addFormShown = 0;
};

TEST_F(EditorTest, LoadListsEveryAirportInCityOrderWithTheActiveOnesSelected) {
    load();
    saveWindow(*editor, "airport_editor.png");
    EXPECT_EQ(editor->windowTitle(), "Cancel");

    const auto rows = airports(database);
    ASSERT_EQ(editor->List1->ListCount(), 11);
    EXPECT_EQ(editor->List1->List(0), "Bordeaux - Mérignac");
    EXPECT_EQ(editor->List1->List(10), "Toulon - Hyères Le Palyvestre");
    int selected = 0;
    for (int i = 0; i < editor->List1->ListCount(); ++i) {
        // Finds the table row behind item i by its idx, as AirportIndex gives it for each code,
        // instead of relying on the text. Text and selection are then compared with that row, so
        // an item carrying another airport's number is caught even when the list looks right.
        const auto* row = [&]() -> const AirportRow* {
            for (const auto& [code, airport] : rows) {
                if (AirportIndex(database, code) == editor->List1->ItemData(i)) {
                    return &airport;
                }
            }
            return nullptr;
        }();
        ASSERT_NE(row, nullptr) << "item data is the idx";
        EXPECT_EQ(editor->List1->List(i), row->ville + " - " + row->aeroport);
        EXPECT_EQ(editor->List1->Selected(i), row->active) << editor->List1->List(i);
        selected += editor->List1->Selected(i) ? 1 : 0;
    }
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(pref(), "Lyon - Saint-Exupéry");
    EXPECT_EQ(editor->PREFTag, std::to_string(AirportIndex(database, "LFLL")));
    EXPECT_EQ(nbs(), "4 Selected Airports");
    EXPECT_TRUE(editor->Command1->isEnabled());
    EXPECT_TRUE(messages.empty());
}

// One table to load and what the window must show afterwards. The sql runs before the load,
// messages holds the boxes in the order shown, and validate tells whether Command1 ends up
// enabled.
struct LoadCase {
    const char* name;
    const char* sql;
    Messages messages;
    const char* nbs;
    bool validate;
    const char* pref;
};

class EditorLoadTest : public EditorTest, public ::testing::WithParamInterface<LoadCase> {};

// The check runs at every selection of the load, with the items listed so far
// and the preferred airport found so far.
TEST_P(EditorLoadTest, ChecksTheChoiceAsTheRowsCome) {
    // SQLite evaluates a comparison to 1 or 0, so the case that sets préféré to (IDA = 'LFTH')
    // makes Toulon preferred and clears the flag of the other rows.
    execute(database, GetParam().sql);
    load();
    EXPECT_EQ(messages, GetParam().messages);
    EXPECT_EQ(nbs(), GetParam().nbs);
    EXPECT_EQ(editor->Command1->isEnabled(), GetParam().validate);
    EXPECT_EQ(pref(), GetParam().pref);
}

// City order decides these results. In the first case Bordeaux is selected before a preferred
// airport is known and passes; Lyon then arrives preferred but unselected, so Nice and Paris each
// fail and the caption ends at -1. In the second, Toulon comes last, after the four selections
// have passed, so an unselected preferred airport still loads with 4 and an enabled button.
// Without an active row there is no selection and no check: the caption stays empty and the button
// enabled.
INSTANTIATE_TEST_SUITE_P(Tables, EditorLoadTest,
                         ::testing::Values(
                             // Nice and Paris follow Lyon: one message each.
                             LoadCase{
                                 "PreferredInactive",
                                 "UPDATE aéroports SET activé = 0 WHERE IDA = 'LFLL'",
                                 {{PreferredMissing, "Hum Hum"}, {PreferredMissing, "Hum Hum"}},
                                 "-1 Selected Airports",
                                 false,
                                 "Lyon - Saint-Exupéry"},
                             LoadCase{"PreferredInactiveAndLast",
                                      "UPDATE aéroports SET préféré = (IDA = 'LFTH')",
                                      {},
                                      "4 Selected Airports",
                                      true,
                                      "Toulon - Hyères Le Palyvestre"},
                             LoadCase{"NoActiveAirport",
                                      "UPDATE aéroports SET activé = 0",
                                      {},
                                      "",
                                      true,
                                      "Lyon - Saint-Exupéry"},
                             LoadCase{"NullsCountAsFalse",
                                      "UPDATE aéroports SET activé = NULL WHERE IDA = 'LFPG';"
                                      "UPDATE aéroports SET préféré = NULL",
                                      {},
                                      "3 Selected Airports",
                                      true,
                                      ""},
                             LoadCase{"EmptyTable", "DELETE FROM aéroports", {}, "", true, ""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(EditorTest, DeselectingThePreferredOrEveryAirportDisablesValidate) {
    load();
    userClicks("Lyon - Saint-Exupéry");
    EXPECT_EQ(nbs(), "-1 Selected Airports");
    EXPECT_FALSE(editor->Command1->isEnabled());
    EXPECT_EQ(messages, (Messages{{PreferredMissing, "Hum Hum"}}));
    userClicks("Lyon - Saint-Exupéry");
    EXPECT_EQ(nbs(), "4 Selected Airports");
    EXPECT_TRUE(editor->Command1->isEnabled());

    execute(database, "UPDATE aéroports SET préféré = 0");
    messages.clear();
    // A new load is needed, as the open editor still holds the preferred airport it read before
    // the update.
    load();
    // With no preferred airport, the first three clicks leave 3, 2 and 1 selected and raise no
    // message; the one that reaches 0 does. The -1 above is another case: airports are still
    // selected there, but the preferred one is not among them.
    for (const char* item : {"Bordeaux - Mérignac", "Lyon - Saint-Exupéry", "Nice - Côte d'Azur",
                             "Paris - Charles de Gaulle"}) {
        userClicks(item);
    }
    EXPECT_EQ(nbs(), "0 Selected Airports");
    EXPECT_FALSE(editor->Command1->isEnabled());
    EXPECT_EQ(messages, (Messages{{NoneSelected, "Hum Hum"}}));
}

TEST_F(EditorTest, ADoubleClickMakesThePreferredAirportWithoutCheckingAgain) {
    load();
    userClicks("Lyon - Saint-Exupéry");
    // Its first click deselects Bordeaux, its second selects it again: both
    // checks still see Lyon preferred and deselected.
    userDoubleClicks("Bordeaux - Mérignac");
    // One message comes from Lyon's click and two from the pair of clicks on Bordeaux. Making
    // Bordeaux preferred does not run the check, so the caption stays at -1 and the button
    // disabled, although Bordeaux, Nice and Paris are now selected.
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(pref(), "Bordeaux - Mérignac");
    EXPECT_EQ(editor->PREFTag, std::to_string(AirportIndex(database, "LFBD")));
    EXPECT_TRUE(editor->List1->Selected(position("Bordeaux - Mérignac")));
    EXPECT_EQ(nbs(), "-1 Selected Airports");
    EXPECT_FALSE(editor->Command1->isEnabled());

    // A change of selection runs the check again: Bordeaux, Nice, Paris and Montréal make 4, and
    // the preferred Bordeaux is among them.
    userClicks("Montréal - Montréal-Trudeau");
    EXPECT_EQ(nbs(), "4 Selected Airports");
    EXPECT_TRUE(editor->Command1->isEnabled());
    EXPECT_EQ(messages.size(), 3u);
}

TEST_F(EditorTest, ValidateWritesEveryAirportOnePreferredAndRefillsTheMainList) {
    load();
    // From the starting four, these clicks take Nice away and add Toulon and Brest, which makes 5.
    // Brest is inactive at first, so this also shows that a double click leaves its airport both
    // selected and preferred.
    userClicks("Nice - Côte d'Azur");
    userClicks("Toulon - Hyères Le Palyvestre");
    userDoubleClicks("Brest - Guipavas");
    ASSERT_TRUE(editor->Command1->isEnabled());
    QTest::mouseClick(editor->Command1, Qt::LeftButton);

    EXPECT_EQ(codesWhere(database, &AirportRow::active),
              (std::vector<std::string>{"LFBD", "LFLL", "LFPG", "LFRB", "LFTH"}));
    EXPECT_EQ(codesWhere(database, &AirportRow::preferred), (std::vector<std::string>{"LFRB"}));
    // The refilled list holds the active airports in city order. The star does not mark the
    // preferred airport, since Lyon and Paris carry it too while Brest alone is preferred.
    EXPECT_EQ(items(mainList),
              (std::vector<std::string>{"   Bordeaux - Mérignac", " * Brest - Guipavas",
                                        " * Lyon - Saint-Exupéry", " * Paris - Charles de Gaulle",
                                        "   Toulon - Hyères Le Palyvestre"}));
    EXPECT_EQ(mainList.ListIndex(), 1) << "the preferred airport";
    // AirportCodes runs parallel to the main list: index 1 is Brest in both, so a refill has to
    // renew the two together.
    EXPECT_EQ(AirportCodes[1], "LFRB");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(tCalls, (std::vector<bool>{true}));
    EXPECT_TRUE(log().empty());
}

TEST_F(EditorTest, ValidateWithNoPreferredAirportWritesNone) {
    execute(database, "UPDATE aéroports SET préféré = 0");
    load();
    editor->Command1_Click();
    EXPECT_TRUE(codesWhere(database, &AirportRow::preferred).empty());
    EXPECT_EQ(codesWhere(database, &AirportRow::active).size(), 4u);
    // With no preferred airport to look for, the refilled list selects its first item.
    EXPECT_EQ(mainList.ListIndex(), 0);
}

// Brest's row, gone since the load, is not found: nothing may be written in its
// name, least of all into Bordeaux's row found just before.
TEST_F(EditorTest, ValidateSkipsAnAirportWhoseRowIsGone) {
    load();
    execute(database, "DELETE FROM aéroports WHERE IDA = 'LFRB'");
    editor->Command1_Click();
    // Brest is not selected in the editor. Had its false been written into the row found just
    // before, LFBD would be missing here.
    EXPECT_EQ(codesWhere(database, &AirportRow::active),
              (std::vector<std::string>{"LFBD", "LFLL", "LFMN", "LFPG"}));
    EXPECT_TRUE(log().empty());
}

TEST_F(EditorTest, ValidateWithoutItsDatabaseSaysWhyAndStaysOpen) {
    // The main list is filled while the file still exists, so that the count of 4 below shows it
    // was kept and not merely never filled.
    FillAirportList(database, mainList);
    load();
    std::filesystem::remove(database);
    editor->Command1_Click();
    ASSERT_EQ(log().size(), 1u);
    // rfind from position 0 can match at the start alone, so this tests a prefix. The log line has
    // this prefix in front of the reason, while the box shows the reason without it.
    EXPECT_EQ(log().back().rfind("ERROR UPDATE : Could not find file", 0), 0u) << log().back();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ("ERROR UPDATE : " + messages[0].first, log().back());
    EXPECT_EQ(messages[0].second, "Hum Hum");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(tCalls.empty()) << "polling rests while the editor is open";
    EXPECT_EQ(mainList.ListCount(), 4) << "the main list keeps what it had";
}

// Toulon comes last in city order: every row before it is written, then its
// update is refused, and none of them stays written.
TEST_F(EditorTest, ValidateWritesEveryRowOrNone) {
    // RAISE(ABORT) undoes the refused statement alone and leaves the earlier updates of an open
    // transaction in place, so undoing the other rows is up to the validation. Toulon is not
    // clicked in this test: its update reaches the trigger because unchanged airports are written
    // as well.
    execute(database, "CREATE TRIGGER keep_toulon BEFORE UPDATE ON aéroports "
                      "WHEN NEW.IDA = 'LFTH' BEGIN SELECT RAISE(ABORT, 'Toulon is kept'); END");
    const auto before = airports(database);
    load();
    userClicks("Nice - Côte d'Azur");
    userDoubleClicks("Brest - Guipavas");
    editor->Command1_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].first.find("Toulon is kept"), std::string::npos) << messages[0].first;
    EXPECT_EQ(messages[0].second, "Hum Hum");
    const auto after = airports(database);
    ASSERT_EQ(after.size(), before.size());
    // Nice would read inactive, and Brest active and preferred, if the updates made before
    // Toulon's had stayed.
    for (const auto& [code, row] : before) {
        EXPECT_EQ(after.at(code).active, row.active) << code;
        EXPECT_EQ(after.at(code).preferred, row.preferred) << code;
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->List1->Selected(position("Nice - Côte d'Azur"))) << "the choices stay";
    EXPECT_EQ(pref(), "Brest - Guipavas");
    EXPECT_EQ(mainList.clicks(), 0) << "the main list is not refilled";
}

using test_support::OtherProgram;

// Runs once for each way the other program can hold the file. A hold for reading is enough to
// refuse the update, not just one for writing.
class EditorHeldFileTest : public EditorTest,
                           public ::testing::WithParamInterface<OtherProgram::Hold> {};

// The window answers again at once, says why, and writes nothing; once the
// other program lets go, the same choices are written.
TEST_P(EditorHeldFileTest, ValidateSaysWhyAndKeepsTheChoices) {
    const auto before = airports(database);
    load();
    userClicks("Nice - Côte d'Azur");
    userDoubleClicks("Brest - Guipavas");
    messages.clear();
    {
        // The hold lasts as long as other does, so the inner block ends it before the table is
        // read back; an exclusive hold would keep even a reader out. The limit of one second shows
        // that the click reports the lock instead of waiting long for it.
        OtherProgram other(database, GetParam());
        const auto took = test_support::timeOf([&] { editor->Command1_Click(); });
        EXPECT_LT(took, std::chrono::seconds(1));
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first.rfind("Could not update; currently locked", 0), 0u)
        << messages[0].first;
    EXPECT_EQ(messages[0].second, "Hum Hum");
    EXPECT_EQ(log(), (std::vector<std::string>{"ERROR UPDATE : " + messages[0].first}));
    const auto after = airports(database);
    for (const auto& [code, row] : before) {
        EXPECT_EQ(after.at(code).active, row.active) << code;
        EXPECT_EQ(after.at(code).preferred, row.preferred) << code;
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(tCalls.empty());
    EXPECT_FALSE(editor->List1->Selected(position("Nice - Côte d'Azur")));
    EXPECT_EQ(pref(), "Brest - Guipavas");

    // No choice is made again: Nice off and Brest on come from what the window kept, which gives
    // Bordeaux, Lyon, Paris and Brest.
    editor->Command1_Click();
    EXPECT_EQ(codesWhere(database, &AirportRow::active),
              (std::vector<std::string>{"LFBD", "LFLL", "LFPG", "LFRB"}));
    EXPECT_EQ(codesWhere(database, &AirportRow::preferred), (std::vector<std::string>{"LFRB"}));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(tCalls, (std::vector<bool>{true}));
}

INSTANTIATE_TEST_SUITE_P(Holds, EditorHeldFileTest,
                         ::testing::Values(OtherProgram::Hold::Writing, OtherProgram::Hold::Reading,
                                           OtherProgram::Hold::Exclusive),
                         [](const auto& held) { return test_support::holdName(held.param); });

TEST_F(EditorTest, CancelTheCloseBoxAndEditWriteNothingAndResumePolling) {
    // Each way out is a function, so that all three meet the same checks on an editor with an
    // unsaved change.
    const std::vector<std::pair<const char*, std::function<void(AeroportsConfig&)>>> exits = {
        {"Cancel", [](AeroportsConfig& e) { QTest::mouseClick(e.Command2, Qt::LeftButton); }},
        {"close box", [](AeroportsConfig& e) { e.close(); }},
        {"Edit", [](AeroportsConfig& e) { QTest::mouseClick(e.ajouterbtn, Qt::LeftButton); }},
    };
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        // Cleared before load(), which also destroys the editor of the previous pass. A single
        // true therefore means that neither the load nor the end of an already closed editor calls
        // back, and that leaving through a button does not report twice.
        tCalls.clear();
        addFormShown = 0;
        load();
        userClicks("Nice - Côte d'Azur");
        leave(*editor);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(tCalls, (std::vector<bool>{true}));
        EXPECT_EQ(addFormShown, std::string(name) == "Edit" ? 1 : 0);
        // Nice was deselected on the screen, yet the table still has its four active airports.
        EXPECT_EQ(codesWhere(database, &AirportRow::active).size(), 4u);
        EXPECT_EQ(mainList.clicks(), 0) << "the main list is not refilled";
    }
}

TEST_F(EditorTest, ALoadWithoutItsDatabaseListsNothingToValidate) {
    std::filesystem::remove(database);
    load();
    EXPECT_EQ(editor->List1->ListCount(), 0);
    EXPECT_EQ(editor->PREFTag, "0");
    // The EmptyTable case leaves this button enabled; a load that cannot read the file disables
    // it. An empty list is thus not enough to tell the two apart.
    EXPECT_FALSE(editor->Command1->isEnabled());
}

// --- The add form ---

TEST(CheckNewAirport, ChecksEachFieldInOrder) {
    const std::string Identification = "Identification doit avoir quatre lettres";
    const std::string InUse = "Identification déjà utilisée";
    const std::string Name = "Vous devez inscrire un nom d'aéroport";
    const std::string City = "Vous devez inscrire le nom de la ville";
    const std::string TimeZone = "Le fuseau horraire doit être numérique";
    // LFé has three letters but takes four bytes in UTF-8, so a check that counted bytes alone
    // would let it through. Digits are accepted in a code, as K2W3 shows, although the message
    // speaks of letters. A time zone may have a sign, a decimal point or spaces around it, but no
    // exponent: -5.5 passes and 1e3 does not.
    const struct {
        NewAirportFields fields;
        std::vector<std::string> messages;
        std::string ida;
    } cases[] = {
        {{"lfbo", "Blagnac", "Toulouse", "+12"}, {}, "LFBO"},
        {{"K2W3", "Field", "Town", "-5.5"}, {}, "K2W3"},
        {{"LFBO", "Blagnac", "Toulouse", " 1 "}, {}, "LFBO"},
        {{"LFB", "Blagnac", "Toulouse", "1"}, {Identification}, ""},
        {{"LFBOX", "Blagnac", "Toulouse", "1"}, {Identification}, ""},
        // The request and the picture are made from the code: letters and digits only.
        {{"LF B", "Blagnac", "Toulouse", "1"}, {Identification}, ""},
        {{"LF/.", "Blagnac", "Toulouse", "1"}, {Identification}, ""},
        {{"LFé", "Blagnac", "Toulouse", "1"}, {Identification}, ""},
        {{"LFBO", "", "", "x"}, {Name, City, TimeZone}, "LFBO"},
        {{"LFBO", "Blagnac", "Toulouse", "1e3"}, {TimeZone}, "LFBO"},
        {{"LFBO", "Blagnac", "Toulouse", ""}, {TimeZone}, "LFBO"},
        {{"", "", "", ""}, {Identification, Name, City, TimeZone}, ""},
        // One airport per code, looked up once the code is in upper case.
        {{"LFLL", "Bron", "Lyon", "+1"}, {InUse}, "LFLL"},
        {{"lfll", "", "Lyon", "+1"}, {InUse, Name}, "LFLL"},
        {{"LFL", "Bron", "Lyon", "+1"}, {Identification}, ""},
    };
    // This lookup knows lfll in upper case alone, so the message for it shows that the case was
    // changed before the lookup. It also claims LFL, which is too short: that case expects the
    // identification message by itself, so a malformed code must not be reported as in use too.
    const auto codeInUse = [](const std::string& ida) { return ida == "LFLL" || ida == "LFL"; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.identification + "|" + c.fields.timeZone);
        const NewAirportChecks checks = checkNewAirport(c.fields, codeInUse);
        // A failed check does not stop the later ones: four empty fields give four messages. The
        // code is returned whenever its form is right, even if it is in use or another field
        // fails, so identificationValid can be true while add is false.
        EXPECT_EQ(checks.messages, c.messages);
        EXPECT_EQ(checks.ida, c.ida);
        EXPECT_EQ(checks.identificationValid, !c.ida.empty());
        EXPECT_EQ(checks.add, c.messages.empty());
    }
}

class AddFormTest : public AirportWindowsTest {
protected:
    // The main list is not filled here, so a later count comes from the form's own refill unless
    // the test called FillAirportList first.
    ajoutareoports& load() {
        form = std::make_unique<ajoutareoports>(database, mainList);
        form->setMsgBox(recorder());
        form->Form_Load();
        form->show();
        QApplication::processEvents();
        return *form;
    }

    // Keys are sent one by one, so a box's limit applies as it does for a person. They are
    // inserted into the text already there, so this suits a freshly loaded form.
    void type(const char* identification, const char* name, const char* city,
              const char* timeZone) {
        QTest::keyClicks(form->identificationaéroport, QString::fromUtf8(identification));
        QTest::keyClicks(form->nomareoport, QString::fromUtf8(name));
        QTest::keyClicks(form->villeareoport, QString::fromUtf8(city));
        QTest::keyClicks(form->fuseauhorraire, QString::fromUtf8(timeZone));
    }

    std::unique_ptr<ajoutareoports> form;
};

TEST_F(AddFormTest, LoadCountsTheAirportsAndEveryTextBoxStartsEmpty) {
    load();
    EXPECT_EQ(form->windowTitle(), "Add Airport(s) Form.");
    EXPECT_EQ(form->compteareoport->text(), "11");
    for (const QLineEdit* box :
         {form->identificationaéroport, form->nomareoport, form->villeareoport,
          form->fuseauhorraire, form->longitude, form->latitude, form->forcastcode}) {
        EXPECT_TRUE(box->text().isEmpty());
    }
    // The fifth key is dropped. The text is still in lower case here; the upper case comes with
    // Confirm.
    type("lfbo5", "Blagnac", "Toulouse", "+1");
    EXPECT_EQ(form->identificationaéroport->text(), "lfbo") << "at most four characters";
    saveWindow(*form, "add_airport_form.png");
}

// Every caption fits its design width, so none runs into the next.
TEST_F(AddFormTest, EveryCaptionFitsItsDesignWidth) {
    load();
    const struct {
        const QLabel* label;
        int width;
    } labels[] = {{form->Label1, 900},         {form->nomaéropotlabel, 1416},
                  {form->nomvillelabel, 1332}, {form->Label2, 1176},
                  {form->Label3, 864},         {form->Label4, 840},
                  {form->Label5, 1212},        {form->validationareoport, 1068}};
    // A design width divided by 15 gives pixels, the unit of horizontalAdvance: 900 becomes 60,
    // and 1416 becomes 94.4, rounded to 94. The text is measured in the label's own font, so the
    // result can change with the fonts of the machine.
    for (const auto& c : labels) {
        EXPECT_LE(c.label->fontMetrics().horizontalAdvance(c.label->text()),
                  std::lround(c.width / 15.0))
            << c.label->text().toStdString();
    }
    EXPECT_LT(form->Label1->geometry().right(), form->nomaéropotlabel->geometry().left());
}

TEST_F(AddFormTest, ConfirmAddsAnActiveAirportLogsItAndRefillsTheMainList) {
    load();
    type("lfbo", "Blagnac", "Toulouse", "+12");
    QTest::mouseClick(form->confirmerbtn, Qt::LeftButton);

    EXPECT_TRUE(messages.empty());
    const auto rows = airports(database);
    ASSERT_EQ(rows.count("LFBO"), 1u);
    const AirportRow& row = rows.at("LFBO");
    EXPECT_EQ(row.aeroport, "Blagnac");
    EXPECT_EQ(row.ville, "Toulouse");
    // The time zone is stored as typed, sign included, whereas the code is stored in upper case
    // and written back to its box.
    EXPECT_EQ(row.timezone, "+12");
    EXPECT_TRUE(row.active);
    EXPECT_FALSE(row.preferred);
    EXPECT_TRUE(row.forecastNull);
    EXPECT_EQ(form->identificationaéroport->text(), "LFBO");
    EXPECT_EQ(log(), (std::vector<std::string>{"Nouvelle Aéroport enregistré Blagnac"}));
    // Toulouse follows Paris in city order, so the new airport comes last of five, after the four
    // that were active before.
    EXPECT_EQ(items(mainList).back(), "   Toulouse - Blagnac");
    EXPECT_EQ(mainList.ListCount(), 5);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AddFormTest, BadFieldsStoreNothingButTheFormStillRefillsAndCloses) {
    load();
    type("LFBO", "", "", "x");
    form->confirmerbtn_Click();
    EXPECT_EQ(messages, (Messages{{"Vous devez inscrire un nom d'aéroport", "Brize"},
                                  {"Vous devez inscrire le nom de la ville", "Brize"},
                                  {"Le fuseau horraire doit être numérique", "Brize"}}));
    EXPECT_EQ(airports(database).size(), 11u);
    EXPECT_TRUE(log().empty());
    // Nothing had filled the list before the click, so these four come from the refill: a failed
    // check leaves out the insert and the log line, and the rest runs as for a stored airport.
    EXPECT_EQ(mainList.ListCount(), 4);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AddFormTest, ACodeInUseStoresNothingAndTheFormRefillsAndCloses) {
    load();
    type("lfll", "Bron", "Lyon", "+1");
    form->confirmerbtn_Click();
    EXPECT_EQ(messages, (Messages{{"Identification déjà utilisée", "Brize"}}));
    const auto rows = airports(database);
    EXPECT_EQ(rows.size(), 11u);
    // The map is keyed by code, so its size would stay 11 even with a second LFLL row. The name is
    // what can show such a row, or one that was overwritten with Bron.
    EXPECT_EQ(rows.at("LFLL").aeroport, "Saint-Exupéry");
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(mainList.ListCount(), 4);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AddFormTest, ARefusedRowIsLoggedShownAndTheFormStaysOpen) {
    // The fields pass the form's own checks, so it is SQLite that refuses the insert. This outcome
    // differs from a failed check: the form stays open and the main list is left alone.
    execute(database, "CREATE TRIGGER no_more BEFORE INSERT ON aéroports "
                      "BEGIN SELECT RAISE(ABORT, 'no more airports'); END");
    load();
    type("lfbo", "Blagnac", "Toulouse", "+1");
    form->confirmerbtn_Click();
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log().front().rfind("ERROR UPDATE : ", 0), 0u) << log().front();
    EXPECT_NE(log().front().find("no more airports"), std::string::npos) << log().front();
    // The box shows the whole log line here, prefix included, unlike the editor's box, which
    // leaves the prefix out.
    EXPECT_EQ(messages, (Messages{{log().front(), "Brize"}}));
    EXPECT_EQ(airports(database).size(), 11u);
    EXPECT_EQ(mainList.clicks(), 0) << "the main list is not refilled";
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->identificationaéroport->text(), "LFBO");
    EXPECT_EQ(form->nomareoport->text(), "Blagnac");
    EXPECT_EQ(form->villeareoport->text(), "Toulouse");
    EXPECT_EQ(form->fuseauhorraire->text(), "+1");
}

class AddFormHeldFileTest : public AddFormTest,
                            public ::testing::WithParamInterface<OtherProgram::Hold> {};

// The form answers again at once, says why, and stays open with the texts
// typed; once the other program lets go, the same "Confirm" stores the airport.
TEST_P(AddFormHeldFileTest, ConfirmSaysWhyAndKeepsTheTexts) {
    // Filled before the hold begins, so that 4 afterwards means the list was kept and 5 that the
    // second Confirm refilled it.
    FillAirportList(database, mainList);
    load();
    type("LFBO", "Blagnac", "Toulouse", "+1");
    {
        OtherProgram other(database, GetParam());
        const auto took = test_support::timeOf([&] { form->confirmerbtn_Click(); });
        EXPECT_LT(took, std::chrono::seconds(1));
    }
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log().front().rfind("ERROR UPDATE : Could not update; currently locked", 0), 0u)
        << log().front();
    EXPECT_EQ(messages, (Messages{{log().front(), "Brize"}}));
    EXPECT_EQ(airports(database).size(), 11u);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->nomareoport->text(), "Blagnac");
    EXPECT_EQ(mainList.ListCount(), 4);

    // The boxes still hold the texts of the first attempt, so this click goes through the whole
    // path again: checks, insert, log line, refill and hiding.
    form->confirmerbtn_Click();
    EXPECT_EQ(airports(database).count("LFBO"), 1u);
    EXPECT_EQ(log().back(), "Nouvelle Aéroport enregistré Blagnac");
    EXPECT_EQ(mainList.ListCount(), 5);
    EXPECT_FALSE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Holds, AddFormHeldFileTest,
                         ::testing::Values(OtherProgram::Hold::Writing, OtherProgram::Hold::Reading,
                                           OtherProgram::Hold::Exclusive),
                         [](const auto& held) { return test_support::holdName(held.param); });

// The refill after a failed check cannot read the file: the main list keeps
// its airports and its selection, and polling goes on with them.
TEST_F(AddFormTest, ARefillThatCannotReadTheFileKeepsTheMainList) {
    FillAirportList(database, mainList);
    const std::vector<std::string> before = items(mainList);
    load();
    // The empty name fails its check, so no insert is tried and the refill is what meets the
    // locked file. Its failure shows no box: the message about the name stays alone.
    type("LFBO", "", "Toulouse", "+1");
    {
        OtherProgram other(database, OtherProgram::Hold::Exclusive);
        const auto took = test_support::timeOf([&] { form->confirmerbtn_Click(); });
        EXPECT_LT(took, std::chrono::seconds(1));
    }
    EXPECT_EQ(messages, (Messages{{"Vous devez inscrire un nom d'aéroport", "Brize"}}));
    EXPECT_EQ(items(mainList), before);
    // Index 1 is Lyon, after Bordeaux, and AirportCodes must still agree with it. Had the codes
    // been emptied before the read failed, the kept items would no longer lead to their airports.
    EXPECT_EQ(mainList.ListIndex(), 1);
    EXPECT_EQ(AirportCodes[1], "LFLL");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AddFormTest, CancelOnlyHidesTheFormWithItsTexts) {
    load();
    type("LFBO", "Blagnac", "Toulouse", "+1");
    QTest::mouseClick(form->annulerbtn, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->nomareoport->text(), "Blagnac");
    EXPECT_EQ(airports(database).size(), 11u);
    // Cancel leaves the main list alone too, where a failed check on Confirm would still refill
    // it.
    EXPECT_EQ(mainList.clicks(), 0);
}

// --- In the running station ---

class StationAirportsTest : public AirportWindowsTest {
protected:
    StationAirportsTest() {
        // A box that would wait for a person fails the test instead of hanging it.
        modalGuard.setInterval(100);
        // While a modal box is open the test's own code waits inside the box's event loop, but
        // timers still fire there, so this one can find the box and close it.
        QObject::connect(&modalGuard, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a modal box: " << box->windowTitle().toStdString();
                box->close();
            }
        });
        modalGuard.start();
    }

    // The two hooks must be in place before launch(): one makes ending the program do nothing, the
    // other keeps a menu from opening and waiting for a choice. Timer1 is stopped afterwards, so
    // that it does not act between the steps of a test.
    void start() {
        station =
            std::make_unique<StationApp>(test_support::loopbackSettings(server.port()), database);
        station->frmIcone().setEndProgram([] {});
        station->frmIcone().setMenuRunner([](QMenu&, QPoint) {});
        station->launch();
        station->frmIcone().Timer1().stop();
    }

    Form1& main() { return *station->form1(); }
    // A window released with deleteLater lives until the event loop deletes it, so pending
    // deletions are carried out first; otherwise findChild could return a window that is about to
    // go. The search covers the children of Form1 and also finds a hidden one. Null means that no
    // such window exists, and a pointer taken before a close must not be used after this call.
    template <typename Window> Window* window() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return main().findChild<Window*>();
    }

    // Members are destroyed in reverse order: the station goes first, while the server it talks to
    // still exists, and the guard goes last, so it outlives both.
    QTimer modalGuard;
    test_support::FakeObservationServer server;
    std::unique_ptr<StationApp> station;
};

TEST_F(StationAirportsTest, TheEditorPausesPollingUntilItClosesAndTheAddFormComesBack) {
    start();
    // Started by hand so that the pause can be seen: a timer that never ran would be inactive with
    // the editor open in any case.
    main().T->start();
    station->frmIcone().MenuAeroport_Click();
    AeroportsConfig* editor = window<AeroportsConfig>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isWindow());
    EXPECT_FALSE(main().T->isActive());
    EXPECT_EQ(editor->List1->ListCount(), 11);

    editor->Command2_Click();
    EXPECT_TRUE(main().T->isActive());
    EXPECT_EQ(window<AeroportsConfig>(), nullptr) << "destroyed on close";

    // The first editor is gone, so its pointer is of no use any more and each later step looks the
    // window up again.
    station->frmIcone().MenuAeroport_Click();
    EXPECT_FALSE(main().T->isActive());
    window<AeroportsConfig>()->ajouterbtn_Click();
    EXPECT_TRUE(main().T->isActive()) << "polling goes on while the add form is open";
    EXPECT_EQ(window<AeroportsConfig>(), nullptr);
    ajoutareoports* form = window<ajoutareoports>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // The text marks this form: the same pointer and the same text after Cancel and another Edit
    // show that it was hidden and shown again, not loaded anew.
    form->nomareoport->setText(QStringLiteral("Blagnac"));
    form->annulerbtn_Click();

    station->frmIcone().MenuAeroport_Click();
    window<AeroportsConfig>()->ajouterbtn_Click();
    ASSERT_EQ(window<ajoutareoports>(), form) << "Cancel only hid it";
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->nomareoport->text(), "Blagnac");

    form->close();
    EXPECT_EQ(window<ajoutareoports>(), nullptr) << "the close box unloads it";

    // Nothing is clicked in this last editor, so validating writes back what the load read, and
    // the refill gives the four starter airports with Lyon selected.
    station->frmIcone().MenuAeroport_Click();
    window<AeroportsConfig>()->Command1_Click();
    EXPECT_TRUE(main().T->isActive());
    EXPECT_EQ(main().List1->ListCount(), 4);
    EXPECT_EQ(main().List1->Text(), " * Lyon - Saint-Exupéry") << "the preferred airport";
}

TEST_F(StationAirportsTest, ClosingTheEditorLeavesPollingStoppedAfterAStartupProblem) {
    // With no active airport the launch reports a startup problem. Closing the editor still asks
    // for polling to resume, as the close box case above shows, so it is the station that has to
    // keep T stopped.
    execute(database, "UPDATE aéroports SET activé = 0");
    start();
    ASSERT_FALSE(main().StartupProblem().empty());
    station->frmIcone().MenuAeroport_Click();
    window<AeroportsConfig>()->close();
    EXPECT_FALSE(main().T->isActive());
}

} // namespace
