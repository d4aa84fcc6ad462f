/*
 * Tests the METAF entry window from raw text to stored rows, using a real SQLite file and real Qt
 * widgets. The line splitter is checked alone first; the fixture then gives each window test a
 * database named after the test, types or pastes text into the box, runs the button's handler and
 * reads table brize back through a separate connection. A refused line leaves no row, so results
 * are judged by the rows and, in some tests, by the log text. Form_Load has to run before the form
 * is used, since it puts in the prompt and shows the window. The last test reaches the same form
 * through the tray menu's handler and follows its lifetime.
 */
#include "station/form_metaf.h"

#include "platform/keep_on_top.h"
#include "station/frm_icone.h"
#include "station/station_app.h"
#include "tests/support/loopback_settings.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Toulon keeps its closing "=" in the stored row, so the tests also show that a line is stored
// whole. Unknown opens with a code for which no row is expected.
const std::string Toulon = "LFTH 021000Z 22013KT 9999 FEW016 SCT230 22/06 Q1016 BECMG 31015G25KT=";
const std::string Paris = "LFPG 212030Z 03003KT CAVOK 09/06 Q1031 NOSIG";
const std::string Unknown = "ZZZZ 021000Z 22013KT 9999 22/06 Q1016";

// Only the pair CR LF ends a line, and nothing after a final pair counts as one more line.
// "A\r\r\nB\n\r\n" is cut at its two pairs, so the spare CR stays with A and the spare LF with B.
TEST(MetafLines, LinesEndAtCrLf) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"A\r\n", {"A"}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\r\n\r\nB\r\n", {"A", "", "B"}},
        {"\r\n", {""}},
        // A last line without a break is a line all the same.
        {"A", {"A"}},
        {"A\r\nB", {"A", "B"}},
        // A lone LF or CR ends no line.
        {"A\nB", {"A\nB"}},
        {"A\nB\r\nC\rD\r\n", {"A\nB", "C\rD"}},
        {"A\r\r\nB\n\r\n", {"A\r", "B\n"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(metafLines(c.text), c.lines) << c.text;
    }
}

using test_support::currentTestName;

struct BrizeRow {
    std::string lieu;
    std::string metaf;
    bool operator==(const BrizeRow&) const = default;
};

// Lets a failed comparison of row vectors print readable fields; GoogleTest finds it because it
// shares the namespace of BrizeRow.
std::ostream& operator<<(std::ostream& out, const BrizeRow& row) {
    return out << "{" << row.lieu << ", " << row.metaf << "}";
}

class FormMetafTest : public ::testing::Test {
protected:
    FormMetafTest()
        : database(test_support::freshDatabase(currentTestName())), folder(database.parent_path()),
          here(folder) {
        std::filesystem::create_directory(folder / "log");
    }

    // The rows of brize in the order they were stored.
    std::vector<BrizeRow> rows() const {
        sqlite3* db = nullptr;
        std::vector<BrizeRow> found;
        // EXPECT is used here since the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(sqlite3_open(database.string().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // The ifnull calls matter below: sqlite3_column_text gives a null pointer for NULL, and a
        // std::string must not be built from that.
        EXPECT_EQ(sqlite3_prepare_v2(db,
                                     "select ifnull(lieu, ''), ifnull(METAF, ''), "
                                     "ifnull(NumAéroport, 0) from brize order by rowid",
                                     -1, &statement, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            EXPECT_EQ(sqlite3_column_int(statement, 2), 0) << "a typed row has no airport number";
            // The text pointers hold only until the next step or finalize, so both are copied into
            // strings at once.
            found.push_back({reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                             reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))});
        }
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has one open.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return found;
    }

    // A log file that does not exist reads as "", the same as an empty one, so a test can expect
    // "" when nothing was logged.
    std::string log() const {
        std::ifstream in(folder / "log" / "log.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Types the lines into the box after its prompt, each followed by Enter
    // unless it is the last and last has no break.
    void type(FormMetaf& form, const std::vector<std::string>& lines, bool lastBreak = true) {
        form.Text1->setFocus();
        // Selecting everything makes the single Delete empty the box, prompt included.
        form.Text1->selectAll();
        QTest::keyClick(form.Text1, Qt::Key_Delete);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            QTest::keyClicks(form.Text1, QString::fromStdString(lines[k]));
            if (k + 1 < lines.size() || lastBreak) {
                QTest::keyClick(form.Text1, Qt::Key_Return);
            }
        }
    }

    // Members are initialised in this order, and folder is computed from database and here from
    // folder, so the order must stay.
    std::filesystem::path database;
    std::filesystem::path folder;
    test_support::CurrentFolder here;
};

TEST_F(FormMetafTest, LoadsOnTopWithThePromptInBlack) {
    FormMetaf form(database);
    // Blue before Form_Load and black after it, so the later colour check proves that loading
    // changed it.
    EXPECT_EQ(form.Text1->palette().color(QPalette::Text), QColor(0, 0, 255));
    form.move(40, 50);
    form.Form_Load();

    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.windowTitle(), "Reading a Metaf");
    EXPECT_EQ(form.size(), QSize(563, 263));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed size";
    EXPECT_EQ(form.Label1->text(), "METAF");
    EXPECT_EQ(form.Command2->text(), "Lire");
    EXPECT_EQ(form.Text1->geometry(), QRect(8, 24, 545, 177));
    EXPECT_EQ(form.Command2->geometry(), QRect(8, 224, 545, 25));
    EXPECT_EQ(form.Text1->toPlainText(), MetafPrompt);
    EXPECT_EQ(form.Text1->palette().color(QPalette::Text), QColor(0, 0, 0));

    form.activateWindow();
    // A widget has focus only while its window is active, so the Tab check would mean nothing if
    // this failed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Text1->setFocus();
    // By default QPlainTextEdit inserts a tab character; focus reaching the button shows that the
    // box lets the key move on.
    QTest::keyClick(form.Text1, Qt::Key_Tab);
    EXPECT_TRUE(form.Command2->hasFocus());

    ASSERT_TRUE(form.grab().save(
        QString::fromStdString(test_support::outputFile("form_metaf.png").string())));
}

TEST_F(FormMetafTest, StaysAboveAnotherWindowThatIsActivated) {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    QWidget window;
    window.setGeometry(120, 130, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Activation goes back to the other window first, so KeepOnTop is applied to a window that is
    // shown but not active.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    KeepOnTop(window);
    // Qt's setWindowFlags hides a shown widget, hence the checks that the window is still visible
    // and in its place.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.geometry(), QRect(120, 130, 200, 100)) << "kept its place and size";
    // (The offscreen platform activates every window it shows, so the quiet
    // show cannot be seen here.)
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(other.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(FormMetafTest, StoresEveryTypedLineInOrderAndLeavesTheText) {
    FormMetaf form(database);
    form.Form_Load();
    // With false, Toulon ends without a break and must be stored all the same.
    type(form, {Paris, Toulon}, false);
    form.Command2->click();

    EXPECT_EQ(rows(), (std::vector<BrizeRow>{{"Paris - Charles de Gaulle", Paris},
                                             {"Toulon - Hyères Le Palyvestre", Toulon}}));
    EXPECT_EQ(form.Text1->toPlainText().toStdString(), Paris + "\n" + Toulon);
    EXPECT_EQ(form.Text1->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(log(), "");
}

TEST_F(FormMetafTest, SkipsEmptyLinesAndLinesThatCannotBeStored) {
    FormMetaf form(database);
    form.Form_Load();
    // The prompt left in front is a line like any other, of no airport.
    form.Text1->moveCursor(QTextCursor::End);
    QTest::keyClick(form.Text1, Qt::Key_Return);
    // After the prompt line the box gets "", Unknown, Toulon, "", Toulon and Paris: the second
    // Toulon is refused, which leaves two rows in typing order.
    for (const std::string& line : {std::string(), Unknown, Toulon, std::string(), Toulon, Paris}) {
        QTest::keyClicks(form.Text1, QString::fromStdString(line));
        QTest::keyClick(form.Text1, Qt::Key_Return);
    }
    QTest::keyClick(form.Text1, Qt::Key_Return);
    form.Command2_Click();

    EXPECT_EQ(rows(), (std::vector<BrizeRow>{{"Toulon - Hyères Le Palyvestre", Toulon},
                                             {"Paris - Charles de Gaulle", Paris}}));
    // The duplicate's refusal is logged, once; the other lines log nothing.
    const std::string text = log();
    EXPECT_NE(text.find(" Error : "), std::string::npos) << text;
    // The second search starts one past the first hit, so finding nothing means exactly one error
    // once the check above has passed.
    EXPECT_EQ(text.find(" Error : ", text.find(" Error : ") + 1), std::string::npos) << text;

    // "Lire" again stores nothing new: every line is there already.
    form.Command2_Click();
    EXPECT_EQ(rows().size(), 2U);
}

TEST_F(FormMetafTest, PastedLinesAreLinesWhateverTheirBreaks) {
    FormMetaf form(database);
    form.Form_Load();
    form.Text1->clear();
    // The box turns either kind of break into a new block, and textWithCrLf joins the blocks with
    // CR LF; a bare LF, which metafLines would not split at, therefore still separates lines here.
    form.Text1->insertPlainText(QString::fromStdString(Toulon + "\r\n" + Paris + "\n" + Unknown));
    EXPECT_EQ(textWithCrLf(*form.Text1), Toulon + "\r\n" + Paris + "\r\n" + Unknown);
    form.Command2_Click();
    EXPECT_EQ(rows(), (std::vector<BrizeRow>{{"Toulon - Hyères Le Palyvestre", Toulon},
                                             {"Paris - Charles de Gaulle", Paris}}));
}

TEST_F(FormMetafTest, LatinOneLettersAreStoredAsTheyStandAndOtherCharactersAsQuestionMarks) {
    FormMetaf form(database);
    form.Form_Load();
    // The emoji takes two UTF-16 units in a QString yet must become one question mark, while é is
    // within Latin-1 and stays.
    form.Text1->setPlainText(QString::fromStdString(Paris + " RMK € 😀 → x Orléans café"));
    form.Command2_Click();
    EXPECT_EQ(rows(), (std::vector<BrizeRow>{
                          {"Paris - Charles de Gaulle", Paris + " RMK ? ? ? x Orléans café"}}));
}

TEST_F(FormMetafTest, TheMenuOpensOneWindowThatCloseDestroys) {
    // No poll runs: the tray timer is stopped.
    StationApp station(test_support::loopbackSettings(9), database);
    station.frmIcone().setEndProgram([] {});
    // The replacement returns at once, so no menu can hold up the test waiting for a choice.
    station.frmIcone().setMenuRunner([](QMenu&, QPoint) {});
    station.launch();
    station.frmIcone().Timer1().stop();

    const auto item = [&] {
        for (QAction* action : station.frmIcone().Menu().actions()) {
            if (action->objectName() == "MenuMetaf") {
                return action;
            }
        }
        // The cast gives both returns the type QAction*, which the lambda's deduced return type
        // requires.
        return static_cast<QAction*>(nullptr);
    }();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled()) << "the item stays disabled";

    const auto window = [&] {
        // A widget deleted on close goes through a deferred delete event; sending those first
        // keeps the search from finding a form that is already due to go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return station.frmIcone().findChild<FormMetaf*>();
    };
    // The handler is called directly, as triggering a disabled action does nothing.
    station.frmIcone().MenuMetaf_Click();
    FormMetaf* form = window();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isWindow());
    // This text marks the window: a second load would put the prompt back over it.
    form->Text1->setPlainText(QString::fromStdString(Toulon));
    station.frmIcone().MenuMetaf_Click();
    EXPECT_EQ(window(), form) << "one window while it exists";
    EXPECT_EQ(form->Text1->toPlainText().toStdString(), Toulon);

    form->close();
    // From here form points to a destroyed object, so the checks below look the window up again.
    EXPECT_EQ(window(), nullptr) << "destroyed on close";
    station.frmIcone().MenuMetaf_Click();
    ASSERT_NE(window(), nullptr);
    // The text is compared rather than the address, since a new form may be given the old one's
    // memory.
    EXPECT_EQ(window()->Text1->toPlainText(), MetafPrompt) << "loaded afresh";
}

} // namespace
