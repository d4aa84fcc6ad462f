/*
 * Tests the main window against a fresh database and a private copy of the pictures: its load, day
 * graph, date list, airport picture, failures, mouse handling and hover panel. Rows are stored
 * first, then loadedForm builds the window and runs Form_Load, and the test reads the controls,
 * the log or single pixels. WatchedForm1 records the window's state at each redraw. Graph
 * positions are in twips, 15 to a pixel, and a day is cut into half-hour slots. The hover tests
 * extend the same fixture with three decoded reports.
 */
#include "station/form1.h"

#include "core/airports.h"
#include "core/day_rows.h"
#include "core/wind.h"
#include "platform/canvas.h"
#include "platform/combo_box.h"
#include "platform/dao.h"
#include "platform/list_box.h"
#include "platform/tcp_client.h"
#include "station/day_graph.h"
#include "station/hover.h"
#include "station/sky_pictures.h"
#include "tests/support/loopback_settings.h"
#include "tests/support/recording_surface.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

const std::string Lyon = " * Lyon - Saint-Exupéry";
const std::string Bordeaux = "   Bordeaux - Mérignac";

// Takes twips and reads the pixel they fall in, rounding down: 2341 / 15 gives column 156.
Rgb pixelAt(const QImage& image, double x, double y) {
    const QColor c = image.pixelColor(static_cast<int>(x / 15), static_cast<int>(y / 15));
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

// Slots start 180 twips apart from 2340 and are 195 wide, so half a width is 97.5. Slot 22 gives
// 2340 + 3960 + 97.5 = 6397.5, which is pixel column 426.
double slotCentre(int slot) {
    return 2340 + 180 * slot + 97.5;
}

// The real ShowDay, watched: what the window had at each call.
class WatchedForm1 final : public Form1 {
public:
    // A snapshot from just before a redraw. The loaded flag separates clicks caused by filling the
    // lists from redraws that really draw.
    struct Call {
        bool loaded = false;
        std::vector<std::string> log;
        int airportItems = 0;
        int dateItems = 0;
    };

    // The log reader is passed in so that the class need not know the test's folder. A virtual
    // call made while Form1 is being constructed would not reach the override below, so calls
    // covers what happens after construction.
    WatchedForm1(StationSettings settings, std::filesystem::path databaseFile,
                 std::function<std::vector<std::string>()> readLog)
        : Form1(std::move(settings), std::move(databaseFile)), m_readLog(std::move(readLog)) {}

    // The snapshot comes first, so its log does not yet contain anything the redraw itself writes.
    void ShowDay() override {
        calls.push_back({FormLoaded, m_readLog(), List1->ListCount(), ChoixDate->ListCount()});
        Form1::ShowDay();
    }

    std::vector<Call> calls;

private:
    std::function<std::vector<std::string>()> m_readLog;
};

// Each test gets a database named after itself, with the log and Images folders beside it. The
// database member comes first because the working folder is taken from its path, and the form
// comes last so that it is destroyed before either.
class Form1DayTest : public ::testing::Test {
protected:
    Form1DayTest()
        : database(test_support::freshDatabase(
              std::string("form1day-") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          folder(database.parent_path()) {
        std::filesystem::create_directories(database.parent_path() / "log");
        // Copying lets a test delete or spoil a picture without touching the originals. With the
        // default options the files directly in the folder are copied, not those in subfolders.
        std::filesystem::copy(ZARVO_IMAGES_DIR, database.parent_path() / "Images");
        // The palette is shared state that the pixel tests compare against, so it is filled here
        // even for tests that do not load the form.
        fillWindPalette();
    }

    // Replaces any earlier form, so references to that one become invalid. The fixed locale and
    // clock keep results independent of the machine and the day: "today" is 09/03/2024.
    WatchedForm1& makeForm() {
        form = std::make_unique<WatchedForm1>(test_support::loopbackSettings(), database,
                                              [this] { return log(); });
        form->setLocale(QLocale::c());
        form->setClock([] { return QDateTime(QDate(2024, 3, 9), QTime(12, 0)); });
        return *form;
    }

    // Rows, airports and files must be prepared before this call, since the load reads them and
    // draws at once.
    WatchedForm1& loadedForm() {
        auto& f = makeForm();
        f.Form_Load();
        return f;
    }

    std::vector<std::string> log() const {
        return test_support::logMessages(database.parent_path());
    }

    // Counts whole lines that match exactly, so a test can show that a message was written once
    // more and not merely that it exists.
    int logged(const std::string& message) const {
        int count = 0;
        for (const auto& line : log()) {
            count += line == message ? 1 : 0;
        }
        return count;
    }

    // A row as the received-report path writes it; the typed path (lieu, no
    // airport number) when code is empty. The date is day first.
    void store(const std::string& code, const std::string& date, const std::string& time,
               const std::function<void(dao::Recordset&)>& more = {}) const {
        auto db = dao::Database::Open(database);
        auto rs = db.OpenRecordset("Brize", dao::RecordsetType::Dynaset);
        rs.AddNew();
        if (code.empty()) {
            rs.setField("lieu", "Lyon - Saint-Exupéry");
        } else {
            rs.setField("NumAéroport", AirportIndex(database, code));
        }
        rs.setField("daterelevé", date);
        rs.setField("heurerelevé", time);
        rs.setField("forcenoeuds", 13);
        rs.setField("orientationdegré", "220");
        // The default report is the code and the time, for instance "LFLL 11:00". Tests look for
        // that text in a slot's Tag to see which row landed there.
        rs.setField("METAF", code + " " + time);
        // Runs after the defaults and before Update, so a caller can overwrite a field as well as
        // add one.
        if (more) {
            more(rs);
        }
        rs.Update();
    }

    void setAirport(const std::string& code, bool active, bool preferred) const {
        auto db = dao::Database::Open(database);
        auto set = db.OpenRecordset("aéroports", dao::RecordsetType::Dynaset);
        set.FindFirst(textCriteria("IDA", code));
        // A failed assertion leaves just this helper, before Edit can touch a wrong record; the
        // calling test goes on, marked as failed.
        ASSERT_FALSE(set.NoMatch()) << code;
        set.Edit();
        set.setField("activé", active);
        set.setField("préféré", preferred);
        set.Update();
    }

    // What drawDay makes of the day's rows, as read by the day query.
    DayDrawing expectedDrawing(const std::string& code, const std::string& date,
                               test_support::RecordingSurface& surface) const {
        // The expected drawing comes from drawDay itself, on a surface that records. The
        // comparison therefore tests how ShowDay passes the result to the controls, not the rules
        // of the drawing.
        dao::Database db;
        dao::Recordset rs;
        const auto rows = readDay(db, rs, database, AirportIndex(database, code), date);
        return drawDay(surface, rows, DayLayout());
    }

    // QImage's comparison also looks at the format, so both sides are brought to the same one
    // before they are compared.
    static QImage imageOf(const QLabel* label) {
        return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QImage pictureFile(const std::string& name) const {
        return QImage(QString::fromStdString((database.parent_path() / "Images" / name).string()))
            .convertToFormat(QImage::Format_RGB32);
    }

    static std::string shown(const QLabel* label) { return label->text().toStdString(); }

    // The bulletin text is made with "\r\n" while the label shows "\n". The search resumes at the
    // replaced place, which is fine because a lone "\n" cannot match again.
    static std::string lines(std::string text) {
        for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
            text.replace(at, 2, "\n");
        }
        return text;
    }

    // A day of Lyon: a clear 10:00, a cloudy 10:15, a rainy 11:00 and 23:50,
    // which is past the last slot.
    void storeLyonDay() const {
        // 10:00 and 10:15 share a slot, so this pair shows which row wins. The 23:50 row gets no
        // bar, but being the day's last it supplies the bulletin.
        store("LFLL", "02/12/2003", "10:00", [](dao::Recordset& rs) {
            rs.setField("pression", 1015);
            rs.setField("température", 20);
        });
        store("LFLL", "02/12/2003", "10:15", [](dao::Recordset& rs) {
            rs.setField("nuage", "A few clouds");
            rs.setField("METAF", "LFLL 021015Z 22013KT 9999 FEW040 20/10 Q1013");
            rs.setField("pression", 1013);
        });
        store("LFLL", "02/12/2003", "11:00", [](dao::Recordset& rs) {
            rs.setField("temps", "pluie faible");
            rs.setField("forcenoeuds", 48);
            rs.setField("température", -5);
        });
        store("LFLL", "02/12/2003", "23:50", [](dao::Recordset& rs) {
            rs.setField("visibilité", "10 km");
            rs.setField("pression", 1009);
        });
    }

    std::filesystem::path database;
    test_support::CurrentFolder folder;
    std::unique_ptr<WatchedForm1> form;
};

// --- the day graph ---

TEST_F(Form1DayTest, ShowDayPutsWhatDrawDayDrawsIntoTheControls) {
    storeLyonDay();
    auto& f = loadedForm();
    ASSERT_EQ(f.List1->Text(), Lyon);
    ASSERT_EQ(f.ChoixDate->Text(), "02/12/2003");

    test_support::RecordingSurface surface;
    const DayDrawing expected = expectedDrawing("LFLL", "02/12/2003", surface);
    for (std::size_t k = 0; k < f.FKNT.size(); ++k) {
        const auto& slot = f.FKNT[k];
        // The slot objects stay invisible because the bars are painted on the surface. They hold
        // the report, tooltip and position of each bar, and an empty Tag marks a slot without a
        // report.
        EXPECT_FALSE(slot.Visible) << k;
        if (const auto& drawn = expected.FKNT[k]) {
            EXPECT_EQ(slot.Tag, drawn->Tag) << k;
            EXPECT_EQ(slot.ToolTipText, drawn->ToolTipText) << k;
            EXPECT_DOUBLE_EQ(slot.Height, drawn->Height) << k;
            EXPECT_DOUBLE_EQ(slot.Top, drawn->Top) << k;
        } else {
            EXPECT_EQ(slot.Tag, "") << k;
        }
    }
    // 10:00 and 10:15 share slot 20: the later row holds it.
    EXPECT_EQ(f.FKNT[20].Tag, "LFLL 021015Z 22013KT 9999 FEW040 20/10 Q1013");
    EXPECT_EQ(f.FKNT[20].ToolTipText, "13 Noeuds - Force 4 de South West - Pression 1013 hpa.");
    EXPECT_EQ(f.FKNT[22].Tag, "LFLL 11:00");
    EXPECT_EQ(f.FKNT[47].Tag, "") << "23:50 is past the last slot";

    for (std::size_t h = 0; h < f.ICO.size(); ++h) {
        if (const auto& key = expected.ICO[h]) {
            EXPECT_EQ(imageOf(f.ICO[h]),
                      skyPicture(*key).toImage().convertToFormat(QImage::Format_RGB32))
                << h;
            EXPECT_EQ(f.ICO[h]->size(), QSize(16, 16)) << h;
        } else {
            EXPECT_TRUE(f.ICO[h]->pixmap().isNull()) << h;
        }
    }
    // Icons go by the hour, not the half hour. Hour 10 takes the cloudy 10:15 row and not the
    // clear 10:00 one.
    EXPECT_EQ(expected.ICO[10], "SUNCLOUD");
    EXPECT_EQ(expected.ICO[11], "RAIN");

    EXPECT_EQ(shown(f.TXTbulletin), lines(expected.TXTbulletin));
    EXPECT_EQ(shown(f.TXTbulletin).rfind("02/12/2003 23:50:00\n", 0), 0u)
        << "the last row, though not drawn";
    EXPECT_EQ(imageOf(f.Picture1), pictureFile("LFLL.BMP"));
    // The redraw must close both again. They are members of the form, so an open one would
    // otherwise stay behind after drawing.
    EXPECT_FALSE(f.FormDatabase.isOpen());
    EXPECT_FALSE(f.FormRecordset.isOpen());

    // Another airport without rows that day: every slot, icon and the panel emptied.
    f.List1->setListIndex(0);
    ASSERT_EQ(f.List1->Text(), Bordeaux);
    for (const auto& slot : f.FKNT) {
        EXPECT_EQ(slot.Tag, "");
    }
    for (const QLabel* icon : f.ICO) {
        EXPECT_TRUE(icon->pixmap().isNull());
    }
    EXPECT_EQ(shown(f.TXTbulletin), "");
    EXPECT_EQ(imageOf(f.Picture1), pictureFile("LFBD.BMP"));
    // 3500 lies just above the graph's base line at 3662, inside the bar that stood at 11:00 for
    // Lyon. Background there means the old drawing was wiped.
    EXPECT_EQ(pixelAt(f.FormSurface->image(), slotCentre(22), 3500), f.FormSurface->BackColor());
}

TEST_F(Form1DayTest, WithNoAirportSelectedTheGraphIsClearedAndNothingElseChanges) {
    storeLyonDay();
    auto& f = loadedForm();
    const Rgb barColour = WindPalette[9]; // 48 knots
    // Makes sure the bar is there to begin with; otherwise finding background later would prove
    // nothing.
    ASSERT_EQ(pixelAt(f.FormSurface->image(), slotCentre(22), 3500), barColour);
    const std::string bulletin = shown(f.TXTbulletin);
    const QImage picture = imageOf(f.Picture1);
    ASSERT_FALSE(bulletin.empty());

    f.List1->setListIndex(-1);
    // Three redraw calls come from the load and the fourth from clearing the selection.
    EXPECT_EQ(f.calls.size(), 4u) << "the click redrew";
    EXPECT_EQ(pixelAt(f.FormSurface->image(), slotCentre(22), 3500), f.FormSurface->BackColor());
    for (const auto& slot : f.FKNT) {
        EXPECT_EQ(slot.Tag, "");
    }
    for (const QLabel* icon : f.ICO) {
        EXPECT_TRUE(icon->pixmap().isNull());
    }
    EXPECT_EQ(shown(f.TXTbulletin), bulletin);
    EXPECT_EQ(imageOf(f.Picture1), picture);
    // The startup line is still alone in the log: an empty selection is a normal case and not a
    // failed redraw.
    EXPECT_TRUE(log() == std::vector<std::string>{"Zarvo Starting"});
}

TEST_F(Form1DayTest, TheDateChooserRedrawsTheChosenDay) {
    storeLyonDay();
    store("LFLL", "03/12/2003", "09:30");
    auto& f = loadedForm();
    ASSERT_EQ(f.ChoixDate->Text(), "03/12/2003");
    // 09:30 is the nineteenth half hour counted from zero, and 11:00 is the twenty-second. The two
    // days fill different slots, so the Tags tell which day is shown.
    EXPECT_EQ(f.FKNT[19].Tag, "LFLL 09:30");
    EXPECT_EQ(f.FKNT[22].Tag, "");

    f.ChoixDate->setListIndex(0);
    EXPECT_EQ(f.FKNT[19].Tag, "");
    EXPECT_EQ(f.FKNT[22].Tag, "LFLL 11:00");
    EXPECT_EQ(f.calls.size(), 4u);
}

// --- the date list ---

TEST_F(Form1DayTest, TheDateListHoldsEveryDateOldestFirstAndTheLoadChoosesTheNewest) {
    // The rows are stored out of order and one belongs to another airport. Its date is listed all
    // the same, because the list covers the whole table and not just the selected airport.
    store("LFLL", "15/01/2004", "10:00");
    store("LFPG", "02/12/2003", "10:00");
    store("LFLL", "03/12/2003", "10:00");
    store("", "03/12/2003", "11:00"); // a typed row only adds its date once
    auto& f = loadedForm();
    ASSERT_EQ(f.ChoixDate->ListCount(), 3);
    EXPECT_EQ(f.ChoixDate->List(0), "02/12/2003");
    EXPECT_EQ(f.ChoixDate->List(1), "03/12/2003");
    EXPECT_EQ(f.ChoixDate->List(2), "15/01/2004");
    // Tag holds the index of the newest date as text, and the load selects that entry.
    EXPECT_EQ(f.ChoixDate->Tag(), "2");
    EXPECT_EQ(f.ChoixDate->ListIndex(), 2);
    EXPECT_EQ(f.ChoixDate->currentText().toStdString(), "15/01/2004");
    EXPECT_FALSE(f.FormDatabase.isOpen());
    EXPECT_FALSE(f.FormRecordset.isOpen());
}

TEST_F(Form1DayTest, AnEmptyTableListsTodayAndTypedRowsListTheirDates) {
    {
        // The inner block ends the life of this reference before the second loadedForm call
        // destroys the form it refers to.
        auto& f = loadedForm();
        ASSERT_EQ(f.ChoixDate->ListCount(), 1);
        EXPECT_EQ(f.ChoixDate->List(0), "09/03/2024");
        EXPECT_EQ(f.ChoixDate->Tag(), "0");
        EXPECT_EQ(f.ChoixDate->ListIndex(), 0);
        EXPECT_EQ(shown(f.TXTbulletin), "") << "an empty day";
        EXPECT_EQ(imageOf(f.Picture1), pictureFile("LFLL.BMP")) << "the picture all the same";
    }
    store("", "05/03/2024", "11:00");
    auto& f = loadedForm();
    ASSERT_EQ(f.ChoixDate->ListCount(), 1);
    EXPECT_EQ(f.ChoixDate->List(0), "05/03/2024");
    // The typed row's date is listed, but the day's rows are looked up by airport number, which
    // such a row lacks.
    for (const auto& slot : f.FKNT) {
        EXPECT_EQ(slot.Tag, "") << "a typed row has no airport number";
    }
}

TEST_F(Form1DayTest, TheHourlyRefreshListsNewDatesAndChoosesTheNewest) {
    store("LFLL", "02/12/2003", "10:00");
    auto& f = loadedForm();
    store("LFLL", "03/12/2003", "09:30");
    const std::size_t before = f.calls.size();
    // Setting the counter to 3600 stands in for an hour of ticks. The next timer call does the
    // refresh and starts the count again from zero.
    f.HourTicks = 3600;
    f.T_Timer();
    EXPECT_EQ(f.HourTicks, 0);
    ASSERT_EQ(f.ChoixDate->ListCount(), 2);
    EXPECT_EQ(f.ChoixDate->ListIndex(), 1);
    // Choosing the new date already redraws through the chooser's click. A second redraw by the
    // refresh itself would show up as one call too many.
    EXPECT_EQ(f.calls.size(), before + 1) << "the chooser's click redrew the day";
    EXPECT_EQ(f.FKNT[19].Tag, "LFLL 09:30");
}

// --- the airport picture ---

TEST_F(Form1DayTest, AMissingPictureIsLoggedAndTheFallbackShown) {
    std::filesystem::remove(database.parent_path() / "Images" / "LFLL.BMP");
    auto& f = loadedForm();
    EXPECT_EQ(imageOf(f.Picture1), pictureFile("METEO2.BMP"));
    // The log names the airport's own picture, not the fallback. Each redraw looks for the file
    // again, so the count goes up with every click that finds it missing.
    EXPECT_EQ(logged("File Not Found: Images/LFLL.BMP"), 1);

    // Without the fallback either the box is empty and the window goes on.
    std::filesystem::remove(database.parent_path() / "Images" / "METEO2.BMP");
    f.ChoixDate_Click();
    EXPECT_TRUE(f.Picture1->pixmap().isNull());
    EXPECT_EQ(logged("File Not Found: Images/LFLL.BMP"), 2);

    // A file that is no picture counts as missing too.
    std::ofstream(database.parent_path() / "Images" / "METEO2.BMP") << "not a bitmap";
    f.ChoixDate_Click();
    EXPECT_TRUE(f.Picture1->pixmap().isNull());
    // The airport is given by its number as text; 3 leads to LFBD's picture.
    f.ShowAirportPicture("3");
    EXPECT_EQ(imageOf(f.Picture1), pictureFile("LFBD.BMP"));
    EXPECT_EQ(log().back(), "File Not Found: Images/LFLL.BMP") << "LFBD's own picture is there";
}

// --- failures of the redraw ---

TEST_F(Form1DayTest, AFailingRedrawIsLoggedAndLeavesTheGraphCleared) {
    storeLyonDay();
    auto& f = loadedForm();
    ASSERT_EQ(f.FKNT[22].Tag, "LFLL 11:00");
    // The form is already loaded and drawn when its file disappears, so this covers a redraw
    // failing in a running window.
    std::filesystem::remove(database);

    f.ChoixDate_Click();
    const std::string failure =
        "ERROR DAY GRAPH : Could not find file '" + database.string() + "'.";
    EXPECT_EQ(logged(failure), 1);
    // The slots are empty although no new rows could be read: the clearing does not depend on the
    // reading, so yesterday's bars cannot pass for the new day.
    EXPECT_EQ(f.FKNT[22].Tag, "");
    EXPECT_TRUE(f.ICO[11]->pixmap().isNull());
    EXPECT_EQ(pixelAt(f.FormSurface->image(), slotCentre(22), 3500), f.FormSurface->BackColor());
    EXPECT_FALSE(f.FormDatabase.isOpen());

    f.List1->setListIndex(0); // the list's click
    EXPECT_EQ(logged(failure), 2);
    f.HourTicks = 3600;
    f.T_Timer(); // the hourly refresh cannot read the file and keeps its dates
    // The counter goes back to zero even when the refresh fails, so the next try comes an hour
    // later and not on the next tick.
    EXPECT_EQ(f.HourTicks, 0);
    ASSERT_EQ(f.ChoixDate->ListCount(), 1);
    EXPECT_EQ(f.ChoixDate->Text(), "02/12/2003");
    f.ChoixDate->Clear();
    f.List1->setListIndex(1); // no date to read: logged as well
    // The file is still missing, yet the message is about the date: the missing date stops the
    // redraw before the file is opened.
    EXPECT_EQ(log().back().rfind("ERROR DAY GRAPH : Type mismatch", 0), 0u) << log().back();
}

// --- the load ---

TEST_F(Form1DayTest, TheLoadLogsFirstFillsSelectsAndDrawsOnceAtTheEnd) {
    storeLyonDay();
    store("LFLL", "01/12/2003", "10:00");
    auto& f = makeForm();
    EXPECT_FALSE(f.FormLoaded);
    f.Form_Load();

    EXPECT_EQ(log().front(), "Zarvo Starting");
    // Also guards the loop below, where front and back need at least one recorded call.
    ASSERT_FALSE(f.calls.empty());
    // The first click came from the airport list's fill, after the log line.
    EXPECT_EQ(f.calls.front().log, std::vector<std::string>{"Zarvo Starting"});
    EXPECT_EQ(f.calls.front().dateItems, 0) << "the airport list is filled first";
    // Written as k + 1 < size because size is unsigned. The last call is left out, as it is the
    // one expected to draw.
    for (std::size_t k = 0; k + 1 < f.calls.size(); ++k) {
        EXPECT_FALSE(f.calls[k].loaded) << "call " << k << " came from a fill and drew nothing";
    }
    EXPECT_TRUE(f.calls.back().loaded);
    EXPECT_EQ(f.calls.size(), 3u)
        << "the airport list's and the chooser's selection, then the load";

    EXPECT_TRUE(f.FormLoaded);
    EXPECT_EQ(f.List1->Text(), Lyon);
    EXPECT_EQ(f.List1->ListIndex(), std::stoi(f.List1->Tag()));
    EXPECT_EQ(f.ChoixDate->Text(), "02/12/2003");
    EXPECT_EQ(f.FKNT[22].Tag, "LFLL 11:00") << "the day is drawn";
    EXPECT_EQ(f.StartupProblem(), "");
    EXPECT_EQ(f.windowTitle(), "Zarvo");
    // The load leaves showing the window and starting both timers to the caller.
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.T->isActive());
    EXPECT_FALSE(f.TimerWinsock->isActive());

    // The bottom-right corner, 15 twips from the edges.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect's bottomRight is the last pixel inside the area, so one pixel up and left of it leaves
    // a gap of 15 twips.
    EXPECT_EQ(f.frameGeometry().bottomRight(), area.bottomRight() - QPoint(1, 1));
    // 1015 hPa on the 960 to 1040 scale, and still hidden.
    EXPECT_DOUBLE_EQ(f.Line1015.Y1, 3662 - 2401 * 55.0 / 80);
    EXPECT_DOUBLE_EQ(f.Line1015.Y2, f.Line1015.Y1);
    EXPECT_FALSE(f.Line1015.Visible);
    EXPECT_EQ(WindPalette[0], windColour(0));
    EXPECT_NE(WindPalette[10], Rgb{});
}

// The load places the window from its size alone; once shown, its frame is
// known and the whole frame goes into the screen's free area.
TEST_F(Form1DayTest, TheShownWindowsFrameSitsInTheFreeAreasCorner) {
    storeLyonDay();
    auto& f = loadedForm();
    f.show();
    // The frame's size is known only once the window system has put the window on screen, so the
    // position cannot be checked before this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::processEvents();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = f.frameGeometry();
    EXPECT_TRUE(area.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_EQ(frame.bottomRight(), area.bottomRight() - QPoint(1, 1)) << "15 twips from the corner";
    // Guards the test itself: without a frame the placement from size alone would pass as well.
    EXPECT_NE(frame, f.geometry()) << "a frame around the window";

    // Moved by the user, hidden and shown again: not placed again.
    f.move(f.pos() - QPoint(40, 30));
    f.hide();
    f.show();
    QApplication::processEvents();
    // The window was moved 40 pixels left. A limit of 30 leaves some slack for the window system
    // but still fails if showing it placed it in the corner again.
    EXPECT_LT(f.frameGeometry().right(), area.right() - 30);
}

TEST_F(Form1DayTest, WithoutItsDatabaseTheWindowSaysWhatIsMissing) {
    // A way to damage the database file and the start of the message that must follow; the path is
    // appended in the loop.
    struct Case {
        std::function<void(const std::filesystem::path&)> spoil;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {[](const std::filesystem::path& file) { std::filesystem::remove(file); },
         "Database not found : "},
        {[](const std::filesystem::path& file) {
             std::filesystem::remove(file);
             std::ofstream(file) << "this is no database, only some text of no use";
         },
         "Database unreadable : "},
    };
    for (const auto& c : cases) {
        // The damage is done before the form is built, so the load meets it. The previous case's
        // form is replaced on the next line.
        c.spoil(database);
        auto& f = loadedForm();
        const std::string problem = c.problem + database.string();
        EXPECT_EQ(f.StartupProblem(), problem);
        EXPECT_EQ(f.windowTitle().toStdString(), "Zarvo - " + problem);
        // The panel shows the message over several lines, so the blank that ends the prefix is cut
        // off before the line feed.
        EXPECT_EQ(shown(f.TXTbulletin), c.problem.substr(0, c.problem.size() - 1) + "\n" +
                                            database.string() + "\nPolling waits.");
        EXPECT_EQ(f.List1->ListCount(), 0);
        EXPECT_EQ(f.ChoixDate->ListCount(), 0);
        EXPECT_TRUE(f.FormLoaded);
        EXPECT_EQ(log().front(), "Zarvo Starting");
        EXPECT_EQ(log().back().rfind("ERROR STARTUP : ", 0), 0u) << log().back();
        for (const auto& line : log()) {
            // With a startup problem the redraw must not try to read the database, or the log
            // would fill with errors that follow from the first.
            EXPECT_EQ(line.rfind("ERROR DAY GRAPH", 0), std::string::npos) << line;
        }
        // Tested for the removed file alone, since the other case leaves its text file in place on
        // purpose. Opening a missing database must not create an empty one.
        EXPECT_FALSE(std::filesystem::exists(database) && c.problem == cases[0].problem)
            << "the window never makes the file";

        // Nothing to poll: a fetch and a polling tick do nothing.
        f.Connect();
        EXPECT_EQ(f.windowTitle().toStdString(), "Zarvo - " + problem);
        for (int tick = 0; tick < 11; ++tick) {
            f.T_Timer();
        }
        // RemoteHost would be filled in by an attempt to connect, so an empty one covers both the
        // direct Connect and the timer calls.
        EXPECT_EQ(f.W->RemoteHost, "") << "no connection was started";
        // Clears the way for the next case. Removing a file that is already gone is not an error.
        std::filesystem::remove(database);
    }
}

TEST_F(Form1DayTest, WithoutActiveAirportTheWindowSaysSoAndPollsNothing) {
    for (const char* code : {"LFPG", "LFLL", "LFBD", "LFMN"}) {
        // The airports are switched off in the database before the load, so the list comes out
        // empty although the file itself can be read.
        setAirport(code, false, false);
    }
    auto& f = loadedForm();
    EXPECT_EQ(f.StartupProblem(), "No active airport");
    EXPECT_EQ(f.windowTitle(), "Zarvo - No active airport");
    EXPECT_EQ(shown(f.TXTbulletin), "No active airport\nPolling waits.");
    EXPECT_EQ(f.List1->ListCount(), 0);
    EXPECT_EQ(f.List1->ListIndex(), -1);
    // A missing airport does not stop the date list. With no rows stored it falls back to today's
    // date.
    EXPECT_EQ(f.ChoixDate->ListCount(), 1) << "the dates are there all the same";
    EXPECT_EQ(f.ChoixDate->ListIndex(), 0);
    EXPECT_TRUE(f.FormLoaded);
    EXPECT_EQ(log(),
              (std::vector<std::string>{"Zarvo Starting", "ERROR STARTUP : No active airport"}));

    f.Connect();
    EXPECT_EQ(f.windowTitle(), "Zarvo - No active airport");
    for (int tick = 0; tick < 11; ++tick) {
        f.T_Timer();
    }
    EXPECT_EQ(f.W->RemoteHost, "") << "no connection was started";
}

// --- close and right click ---

TEST_F(Form1DayTest, ClosingOnlyHides) {
    auto& f = loadedForm();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Any value other than "MASQUE" will do; it makes the change by the close visible.
    f.Tag = "VU";
    // close() returns false because the window refuses the close event. It hides instead and can
    // be shown again.
    EXPECT_FALSE(f.close());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Tag, "MASQUE");
    f.show();
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Form1DayTest, ARightClickOnTheWindowItselfPopsUpTheMenu) {
    auto& f = loadedForm();
    std::vector<QPoint> popups;
    // A recording function takes the menu's place, so no real popup opens and blocks the test.
    f.setPopupMenu([&](QPoint at) { popups.push_back(at); });
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    const QPoint inGraph(400, 180); // on the drawing and the grid, no control
    QTest::mouseClick(&f, Qt::LeftButton, {}, inGraph);
    EXPECT_TRUE(popups.empty()) << "left button";
    QTest::mouseClick(&f, Qt::RightButton, {}, inGraph);
    ASSERT_EQ(popups.size(), 1u);
    // The menu is placed on the screen, so the handler has to convert the window position to
    // global coordinates.
    EXPECT_EQ(popups[0], f.mapToGlobal(inGraph));

    // A click on a control goes to that control.
    QTest::mouseClick(f.Label8[5], Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(f.TXTbulletin, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(f.Picture1, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(f.Frame4, Qt::RightButton, {}, QPoint(5, 90));
    // The count is unchanged after four right clicks, so the controls do not pass them up to the
    // window.
    EXPECT_EQ(popups.size(), 1u);

    f.setPopupMenu({});
    QTest::mouseClick(&f, Qt::RightButton, {}, inGraph); // no menu yet: nothing
    EXPECT_EQ(popups.size(), 1u);
}

// --- design values ---

TEST_F(Form1DayTest, TheGraphsControlsStandAtTheirDesignPlaces) {
    // The form is built but not loaded, so the values checked here come from its construction and
    // not from data. Widgets are measured in pixels, while the drawn bars and lines keep twips.
    auto& f = makeForm();
    EXPECT_EQ(f.FormSurface->geometry(), QRect(0, 0, 781, 301));
    EXPECT_EQ(f.ChoixDate->geometry(), QRect(60, 192, 85, 21));
    EXPECT_FALSE(f.ChoixDate->isEditable());
    EXPECT_EQ(f.Picture1->geometry(), QRect(584, 8, 150, 70));
    EXPECT_EQ(f.LeBulletin->geometry(), QRect(288, 8, 209, 129));
    EXPECT_EQ(f.LeBulletin->title(), "Prévisions :");
    EXPECT_EQ(f.LeBulletin->palette().color(QPalette::Window), QColor(255, 255, 128));
    EXPECT_EQ(f.Shape1->geometry(), QRect(5, 4, 201, 21));
    EXPECT_EQ(f.Shape2->palette().color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_EQ(f.TXTtitre->text(), "Last Observation");
    EXPECT_TRUE(f.TXTtitre->font().bold());
    EXPECT_EQ(f.TXTtitre->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_EQ(f.TXTbulletin->geometry(), QRect(8, 32, 193, 89));

    // Y1 is the graph's base and Y2 its top. Their difference, 2401, is the height the scales are
    // spread over, as in the 1015 hPa line.
    EXPECT_EQ(f.MaxFKNT.Y1, 3662);
    EXPECT_EQ(f.MaxFKNT.Y2, 1261);
    EXPECT_EQ(f.FKNT[47].Left, 2340 + 180 * 47);
    EXPECT_EQ(f.FKNT[0].Width, 195);
    EXPECT_EQ(f.Vline[41].X1, 2521 + 180 * 41 + 2);
    EXPECT_EQ(f.Line1.size(), 11u);
    EXPECT_EQ(f.Line1.at(0).BorderColor, (Rgb{255, 128, 255}));
    EXPECT_EQ(f.Line1.at(0).Y1, 2462);
    EXPECT_EQ(f.Label8[23]->text(), "23");
    EXPECT_EQ(f.Label8[23]->geometry(), QRect(708, 256, 20, 17));
    EXPECT_EQ(f.ICO[3]->pos(), QPoint(228, 272));

    EXPECT_EQ(f.Label9.size(), 11u);
    EXPECT_EQ(f.Label10.size(), 3u);
    EXPECT_EQ(f.Label9.at(0)->text(), "50 nds");
    EXPECT_EQ(f.Label9.at(9)->text(), "- 24°");
    EXPECT_EQ(f.Label10.at(2)->text(), "1015 hpa");
    EXPECT_TRUE(f.Label10.at(2)->font().bold());
    EXPECT_EQ(f.Label9.at(1)->palette().color(QPalette::WindowText), QColor(192, 0, 192));
    EXPECT_EQ(f.Label10.at(0)->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(f.Label9.at(1)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(f.Label9.at(1)->font().pointSizeF(), 8.25);
    // Narrower than the window's own font, whichever condensed face stands in.
    const QFontMetrics narrow(f.Label9.at(1)->font());
    QFont plain = f.Label8[0]->font();
    // Both fonts get the same size before their widths are compared, so a difference can only come
    // from the typeface.
    plain.setPointSizeF(8.25);
    EXPECT_LT(narrow.horizontalAdvance("- 32 °"), QFontMetrics(plain).horizontalAdvance("- 32 °"));
}

// --- what the window shows ---

TEST_F(Form1DayTest, TheWindowWithADrawnDay) {
    // Fills the slots up to the last but one with values that vary by slot, so the saved picture
    // shows different bars, icons and curves. Slot 41 becomes "20:30".
    for (int slot = 0; slot < SlotCount - 1; ++slot) {
        char time[32];
        std::snprintf(time, sizeof time, "%02d:%02d", slot / 2, slot % 2 == 0 ? 0 : 30);
        store("LFLL", "02/12/2003", time, [&](dao::Recordset& rs) {
            rs.setField("forcenoeuds", 3 + (slot * 7) % 30);
            rs.setField("orientationdegré", std::to_string((180 + slot * 5) % 360));
            rs.setField("pression", 1012 + (slot % 12) / 3);
            // Slots 3, 10, 17 and so on get no temperature, so the drawing also has to cope with
            // missing points.
            if (slot % 7 != 3) {
                rs.setField("température", 2 + slot / 3);
            }
            rs.setField("nuage", slot % 8 < 4 ? "" : "A few clouds");
            rs.setField("temps", slot % 16 > 12 ? "pluie" : "");
            rs.setField("METAF", slot % 8 < 6 ? "LFLL FEW040" : "LFLL BKN010");
        });
    }
    // 20:00, clear of the panel: 12 knots, 1015 hPa, 20 °C.
    store("LFLL", "02/12/2003", "20:05", [](dao::Recordset& rs) {
        // 20:05 falls into slot 40 like the 20:00 row. As the later row it takes the slot, which
        // gives the pixel checks known values.
        rs.setField("forcenoeuds", 12);
        rs.setField("orientationdegré", "250");
        rs.setField("pression", 1015);
        rs.setField("température", 20);
        rs.setField("brizevariable", false);
        rs.setField("visibilité", "Visibility 10 km or more");
        rs.setField("temps", "");
    });
    auto& f = loadedForm();
    Form1& window = f;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    // grab renders the window with its child widgets, so the checks below see the panel as well as
    // the painted graph.
    const QImage shot = window.grab().toImage();
    EXPECT_TRUE(
        shot.save(QString::fromStdString(test_support::outputFile("form1_day.png").string())));

    const double x = slotCentre(40);
    EXPECT_EQ(pixelAt(shot, x, 3300), WindPalette[2]) << "the 20:00 bar, 12 knots";
    EXPECT_EQ(pixelAt(shot, x, 3182), (Rgb{128, 128, 128})) << "the grid over the bar";
    EXPECT_EQ(pixelAt(shot, x, 2880), f.FormSurface->BackColor()) << "above the bar";
    // 1015 hPa lies at 3662 - 2401 * 55 / 80, about 2011, the height at which the point is looked
    // for.
    EXPECT_EQ(pixelAt(shot, x, 2011), (Rgb{255, 255, 192})) << "the 1015 hPa point";
    EXPECT_EQ(pixelAt(shot, x, 1862), (Rgb{255, 192, 255})) << "the 20 °C point";
    EXPECT_EQ(pixelAt(shot, 2341, 2600), (Rgb{255, 0, 0})) << "the axis";
    EXPECT_EQ(pixelAt(shot, 4400, 1960), (Rgb{255, 255, 192})) << "the panel's body";
}

// --- the hover panel ---

// Reports in slots 0, 1 and 47 of 2 December 2003.
const std::string FirstReport = "LFLL 020000Z 22013G25KT 9999 -RA FEW040 M03/M05 Q1016";
const std::string SecondReport = "LFLL 020030Z VRB05KT 9999 SKC 12/05 Q1013";
const std::string LastReport = "LFLL 022330Z 31008KT 4000 BR NSC 02/01 Q1021";

// Adds a day with reports in the first two slots and the last, so both edges of the graph and the
// empty columns between them can be tested.
class Form1HoverTest : public Form1DayTest {
protected:
    WatchedForm1& hoverForm() {
        const std::pair<const char*, const std::string*> rows[] = {
            {"00:00", &FirstReport}, {"00:30", &SecondReport}, {"23:30", &LastReport}};
        for (const auto& row : rows) {
            store("LFLL", "02/12/2003", row.first,
                  [&](dao::Recordset& rs) { rs.setField("METAF", *row.second); });
        }
        auto& f = loadedForm();
        // Confirms that the full report reached its slot, because the panel's text is decoded from
        // the slot's Tag.
        EXPECT_EQ(f.FKNT[1].Tag, SecondReport);
        return f;
    }

    // The expected body is made by the decoder and formatter themselves. The hover tests thus
    // check which report is shown and when, not how it is worded.
    static std::string bodyOf(const std::string& report) {
        return lines(hoverText(DecodeMetaf(report)));
    }

    // Asks isHidden and not isVisible: a child of a window that is not shown counts as invisible,
    // and several hover tests do not show the window.
    static bool panelShown(const Form1& f) { return !f.LeBulletin->isHidden(); }
};

TEST_F(Form1HoverTest, TheColumnUnderThePointerShowsItsReportOrHidesThePanel) {
    auto& f = hoverForm();
    const std::string lastObservation = shown(f.TXTbulletin);
    ASSERT_FALSE(lastObservation.empty());
    // The load leaves slot 0 as the current column with the last observation in the panel, which
    // is why the first move below changes nothing.
    EXPECT_EQ(f.HoverSlot, 0);
    EXPECT_TRUE(panelShown(f));
    EXPECT_EQ(bodyOf(FirstReport).rfind("Wind from SW 13 Knots gusting to  25 Knts\n", 0), 0u);

    // The rows run in order on one form, and each starts from the state the one before left. A
    // column covers 180 twips: 2341 to 2520 is slot 0, 2521 to 2700 is slot 1. A hidden panel
    // keeps its old title and body.
    const struct {
        float x;
        float y; // never read
        std::int16_t slot;
        bool shown;
        std::string title;
        std::string body;
    } moves[] = {
        // The first move in slot 0's column finds no change of column.
        {2400, 2000, 0, true, "Last Observation", lastObservation},
        {2521, 100, 1, true, "Weather at:00:30", bodyOf(SecondReport)},
        {2520, 4400, 0, true, "Weather at:00:00", bodyOf(FirstReport)},
        {2340, 2000, -1, false, "Weather at:00:00", bodyOf(FirstReport)},
        {2341, 2000, 0, true, "Weather at:00:00", bodyOf(FirstReport)},
        {10980, 2000, 47, true, "Weather at:23:30", bodyOf(LastReport)},
        {10981, 2000, 48, false, "Weather at:23:30", bodyOf(LastReport)},
        {4000, 2000, 9, false, "Weather at:23:30", bodyOf(LastReport)}, // an empty slot
        {4100, 3000, 9, false, "Weather at:23:30", bodyOf(LastReport)},
        {2341, 2000, 0, true, "Weather at:00:00", bodyOf(FirstReport)},
    };
    for (const auto& move : moves) {
        f.Form_MouseMove(0, 0, move.x, move.y);
        EXPECT_EQ(f.HoverSlot, move.slot) << move.x;
        EXPECT_EQ(panelShown(f), move.shown) << move.x;
        EXPECT_EQ(shown(f.TXTtitre), move.title) << move.x;
        EXPECT_EQ(shown(f.TXTbulletin), move.body) << move.x;
    }
    EXPECT_EQ(f.LeBulletin->geometry(), QRect(288, 8, 209, 129)) << "the panel never moves";
}

TEST_F(Form1HoverTest, WithinOneColumnNothingChangesEvenAfterARedraw) {
    auto& f = hoverForm();
    const std::string lastObservation = shown(f.TXTbulletin);
    // 2600, 2700 and 2521 all lie in slot 1. The handler compares columns, not positions, so the
    // later moves are ignored.
    f.Form_MouseMove(0, 0, 2600, 0);
    ASSERT_EQ(shown(f.TXTtitre), "Weather at:00:30");

    // The redraw writes the day's last observation into the panel's body.
    f.ChoixDate_Click();
    f.Form_MouseMove(0, 0, 2700, 0);
    EXPECT_TRUE(panelShown(f));
    EXPECT_EQ(shown(f.TXTtitre), "Weather at:00:30");
    // The title still speaks of 00:30 while the body holds the last observation, since a move
    // inside the same column does not write the report again.
    EXPECT_EQ(shown(f.TXTbulletin), lastObservation);

    // Hidden by hand, it stays hidden while the pointer keeps to the column.
    f.LeBulletin->hide();
    f.Form_MouseMove(0, 0, 2521, 0);
    EXPECT_FALSE(panelShown(f));

    // The airport list hides it, whatever its own position.
    f.Form_MouseMove(0, 0, 2341, 0);
    ASSERT_TRUE(panelShown(f));
    f.List1_MouseMove(1, 2, 9000, 300);
    EXPECT_FALSE(panelShown(f));
    // -14 is none of the slots 0 to 47, so the return to slot 1 counts as a change of column and
    // shows the panel again.
    EXPECT_EQ(f.HoverSlot, -14);
    f.Form_MouseMove(0, 0, 2600, 0);
    EXPECT_TRUE(panelShown(f));
    EXPECT_EQ(shown(f.TXTbulletin), bodyOf(SecondReport));
}

TEST_F(Form1HoverTest, AStoredReportIsDecodedAsTheEightBitTextItCameAs) {
    // The row holds UTF-8; the decoder counts one character per letter, so the
    // visibility keeps both letters before "SM".
    store("LFLL", "02/12/2003", "01:00", [](dao::Recordset& rs) {
        rs.setField("METAF", "LFLL 020100Z 22013KT ééSM FEW040 08/02 Q1021");
    });
    auto& f = loadedForm();
    // The third column starts at 2341 + 2 * 180 = 2701, which is slot 2 or 01:00.
    f.Form_MouseMove(0, 0, 2341 + 2 * 180, 0);
    ASSERT_TRUE(panelShown(f));
    EXPECT_EQ(shown(f.TXTtitre), "Weather at:01:00");
    EXPECT_EQ(shown(f.TXTbulletin), "Wind from SW 13 Knots\n"
                                    "visibility éé Statut Miles\n"
                                    "A few clouds at  4000 feets.\n"
                                    "Pressure 1021 hpa\n"
                                    "Temperature 8°C\n");
}

TEST_F(Form1HoverTest, PointerMovesOverTheWindowReachTheHandlerAndOverItsControlsDoNot) {
    auto& f = hoverForm();
    Form1& window = f;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow* handle = window.windowHandle();
    const QPoint body(310, 110); // in the panel's body, off the grid lines

    // A plain move, no button held, over the graph: slot 47's column (10801 to 10980).
    QTest::mouseMove(handle, QPoint(725, 150));
    EXPECT_EQ(f.HoverSlot, 47);
    EXPECT_EQ(shown(f.TXTtitre), "Weather at:23:30");

    // A move given to the drawing reaches the window in the window's coordinates.
    const QPointF onDrawing(160, 290); // slot 0, below the hour captions
    QMouseEvent move(QEvent::MouseMove, onDrawing, f.FormSurface->mapToGlobal(onDrawing),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // This event goes straight to the drawing widget, which has to hand it on. 160 * 15 = 2400 is
    // in slot 0.
    QApplication::sendEvent(f.FormSurface, &move);
    EXPECT_EQ(f.HoverSlot, 0);
    EXPECT_EQ(shown(f.TXTtitre), "Weather at:00:00");
    QApplication::processEvents();
    const QImage hovered = window.grab().toImage();
    EXPECT_TRUE(
        hovered.save(QString::fromStdString(test_support::outputFile("form1_hover.png").string())));
    // The same pixel is read again after the panel is hidden, so the pair shows that it really
    // appears and disappears on screen.
    EXPECT_EQ(pixelAt(hovered, body.x() * 15, body.y() * 15), (Rgb{255, 255, 192}));

    // Over a control the move is that control's: the hour caption "00" lies in
    // slot 1's column, the panel's body in slot 12's.
    QTest::mouseMove(handle, f.Label8[0]->mapTo(&window, QPoint(15, 5)));
    QTest::mouseMove(handle, f.TXTbulletin->mapTo(&window, QPoint(5, 5)));
    // Had either move reached the window's handler, the column would now be 1 or 12.
    EXPECT_EQ(f.HoverSlot, 0);
    EXPECT_TRUE(panelShown(f));

    // Over the airport list it hides the panel.
    QTest::mouseMove(handle, f.List1->viewport()->mapTo(&window, QPoint(20, 10)));
    EXPECT_EQ(f.HoverSlot, -14);
    EXPECT_FALSE(panelShown(f));
    QApplication::processEvents();
    const QImage hidden = window.grab().toImage();
    EXPECT_EQ(pixelAt(hidden, body.x() * 15, body.y() * 15), f.FormSurface->BackColor());

    // An empty column keeps it hidden.
    QTest::mouseMove(handle, QPoint(300, 200));
    // 300 * 15 = 4500 is the last twip of slot 11, which has no report.
    EXPECT_EQ(f.HoverSlot, 11);
    EXPECT_FALSE(panelShown(f));
}

} // namespace
