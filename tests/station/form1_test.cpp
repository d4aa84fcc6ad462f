/*
 * Drives a weather window through whole exchanges with a loopback server that plays the
 * observation site, then checks what each exchange leaves on the panel, in the caption, tray text,
 * log file and database rows. A test sets up the airports and the server's answer, makes the form,
 * and starts a fetch either directly with Connect or through T_Timer, whose eleventh tick polls.
 * The reply arrives through the event loop, so tests wait for a caption that only a processed
 * reply sets before they look at anything else. Database, server, form and tray text belong to the
 * fixture and are new for each test, but they carry over between the rounds of a loop inside one
 * test.
 */
#include "station/form1.h"

#include "core/airports.h"
#include "core/wind.h"
#include "platform/canvas.h"
#include "platform/combo_box.h"
#include "platform/dao.h"
#include "platform/failure.h"
#include "platform/list_box.h"
#include "platform/tcp_client.h"
#include "station/station_logic.h"
#include "tests/support/database_trouble.h"
#include "tests/support/fake_observation_server.h"
#include "tests/support/loopback_settings.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTcpServer>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using test_support::FakeObservationServer;
using test_support::ReplyMode;
using test_support::waitUntil;

// Decodes to day 16, 15:00, wind from 270° at 12 knots, 8 °C and 1021 hPa, the numbers that many
// expectations below repeat. Stored and decoded reports carry a line feed after it, because the
// report line is taken from the reply together with its end.
const std::string LyonReport = "LFLL 161500Z 27012KT 9999 FEW040 08/02 Q1021";
// The list entry's text with its three-character prefix. Log and window caption repeat it whole,
// while the tray text drops the leading blank and starts with "* Lyon".
const std::string Lyon = " * Lyon - Saint-Exupéry";

// The day graph is another piece of work; here only its calls count.
class CountingForm1 final : public Form1 {
public:
    using Form1::Form1;
    // Draws nothing and reads no database, so a test sees only that the window asked for the
    // graph. Tests that need the graph's real cost use a plain Form1 instead.
    void ShowDay() override { ++showDays; }
    int showDays = 0;
};

std::string text(const QLabel* label) {
    return label->text().toStdString();
}

// Listening on port 0 lets the system choose a free port. The probe is destroyed on return, which
// closes that port again, so a connection made to it soon afterwards is refused.
std::uint16_t closedPort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

// The exact bytes expected from the form, compared as a whole. The address carries no port
// although the server listens on one, and the empty line at the end closes the request.
std::string requestFor(const std::string& code) {
    return "GET http://127.0.0.1/pub/data/observations/metar/stations/" + code +
           ".TXT HTTP/1.0\r\n"
           "Accept: */*\r\n"
           "Accept: text/html\r\n"
           "\r\n";
}

// Lets the loopback deliver for a moment, for checks that something did not happen.
void settle() {
    // The condition is never true, so the wait lasts its full 50 ms, and its result is of no
    // interest.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
}

// Holds one test's surroundings. Members are built in declaration order, which matters twice:
// folder takes its path from database, and form, declared after server, is destroyed before it.
class Form1Test : public ::testing::Test {
protected:
    // The running test's name goes into the database path, so tests do not share a file. Until a
    // test says otherwise, the server answers for LFLL with LyonReport.
    Form1Test()
        : database(test_support::freshDatabase(
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          folder(database.parent_path()) {
        std::filesystem::create_directories(database.parent_path() / "log");
        server.setStation("LFLL", LyonReport);
    }

    // Without a port the form talks to the fake server. A test that wants no listener passes its
    // own port, such as the one from closedPort().
    StationSettings settings(std::optional<std::uint16_t> port = std::nullopt) const {
        return test_support::loopbackSettings(port.value_or(server.port()));
    }

    // Made after any change to the airport table, so the list shows it.
    CountingForm1& makeForm(std::optional<std::uint16_t> port = std::nullopt) {
        // A second call within a test replaces the form and destroys the former one, so references
        // from an earlier call end here. Database and server keep their content, which is how loop
        // tests get empty labels but growing rows.
        form = std::make_unique<CountingForm1>(settings(port), database);
        form->setLocale(QLocale::c());
        form->setTrayCaption([this](const QString& caption) { tray = caption.toStdString(); });
        FillAirportList(database, *form->List1);
        // Counting starts here, so calls made while the form and its list are being set up stay
        // out of the totals.
        form->showDays = 0;
        return *form;
    }

    // True for both outcomes of a processed reply, a report or none. "Connection in progress..."
    // matches neither. An old result would match at once, so the caption has to be cleared before
    // a new exchange starts.
    bool processed() const {
        const QString caption = form->windowTitle();
        return caption.startsWith("Wind : ") || caption.startsWith(QString::fromUtf8("Pas de"));
    }

    // One fetch of the selected airport, through to its processed reply.
    void fetch() {
        // Without this the caption of the previous fetch would end the wait before the new reply
        // had come. It is cleared before Connect because Connect sets a caption of its own.
        form->setWindowTitle("");
        form->Connect();
        ASSERT_TRUE(waitUntil([&] { return processed(); }));
    }

    // One polling step of the tick, to Lyon (position 1, already selected),
    // through to its processed reply. A store that waits for a lock holds the
    // reply's handler meanwhile.
    void poll() {
        // With ten ticks counted, the next one is the eleventh and polls. It moves the index from
        // 0 to 1, which is Lyon. Since that entry is already selected, the selection itself adds
        // no call to ShowDay, and showDays rises only for a newly stored report.
        form->PollIndex = 0;
        form->TickCount = 10;
        form->setWindowTitle("");
        form->T_Timer();
        ASSERT_EQ(form->List1->Text(), Lyon);
        ASSERT_TRUE(waitUntil([&] { return processed(); }, std::chrono::seconds(20)));
    }

    std::vector<std::string> log() const {
        return test_support::logMessages(database.parent_path());
    }

    // Tests that loop delete this file between rounds, so that log() can be compared with the
    // messages of one exchange alone.
    std::filesystem::path logFile() const { return database.parent_path() / "log" / "log.txt"; }

    // The end of an exchange whose reply held no observation.
    void expectNoReport() const {
        // Expects a form that has shown no report before and a database without rows, so each
        // round of a loop makes a new form first. The exchange still counts as finished: the list
        // is enabled again and the time-out is stopped.
        const Form1& f = *form;
        EXPECT_EQ(f.windowTitle().toStdString(), "Pas de relevé : " + Lyon);
        // Equal to a default record, so nothing half decoded stays behind in the form.
        EXPECT_EQ(f.LastReport, MetafRecord{});
        for (const QLabel* label : {f.Label1, f.Label2, f.Label3, f.Label6, f.TXTforce}) {
            EXPECT_EQ(text(label), "");
        }
        EXPECT_EQ(tray, "* Lyon - Saint-Exupéry\r\nPas de relevé");
        EXPECT_TRUE(rows().empty());
        EXPECT_EQ(form->showDays, 0);
        EXPECT_TRUE(f.List1->isEnabled());
        EXPECT_FALSE(f.TimerWinsock->isActive());
    }

    // Counts lines equal to the whole message, not lines that contain it.
    int logged(const std::string& message) const {
        int count = 0;
        for (const auto& line : log()) {
            count += line == message ? 1 : 0;
        }
        return count;
    }

    // Reading goes through at(), which throws for a column that rows() did not load, so a misspelt
    // name fails the test instead of comparing an empty value.
    struct Row {
        std::map<std::string, dao::Value> fields;
        const dao::Value& operator[](const std::string& name) const { return fields.at(name); }
    };

    // Opens the file anew on each call and so sees what has really been written. The order is by
    // time of day only, without the date. Tests that take back() as the newest row must therefore
    // use reports whose times rise, as 15:00, 15:30, 16:00 do.
    std::vector<Row> rows() const {
        auto db = dao::Database::Open(database);
        auto set = db.OpenRecordset("select * from brize order by heurerelevé",
                                    dao::RecordsetType::Snapshot);
        std::vector<Row> result;
        for (; !set.isEOF(); set.MoveNext()) {
            Row row;
            for (const char* name :
                 {"NumAéroport", "lieu", "daterelevé", "heurerelevé", "forcenoeuds",
                  "orientationdegré", "forcerafale", "brizevariable", "secteur1", "secteur2",
                  "visibilité", "temps", "nuage", "température", "pression", "METAF"}) {
                row.fields[name] = set.field(name);
            }
            result.push_back(row);
        }
        return result;
    }

    std::int32_t airportNumber(const std::string& code) const {
        return AirportIndex(database, code);
    }

    // activé and préféré of one airport.
    void setAirport(const std::string& code, bool active, bool preferred) {
        // If the code is not found, the assertion leaves the method before Edit, so no other
        // airport's record is changed by mistake.
        auto db = dao::Database::Open(database);
        auto set = db.OpenRecordset("aéroports", dao::RecordsetType::Dynaset);
        set.FindFirst(textCriteria("IDA", code));
        ASSERT_FALSE(set.NoMatch()) << code;
        set.Edit();
        set.setField("activé", active);
        set.setField("préféré", preferred);
        set.Update();
    }

    std::filesystem::path database;
    test_support::CurrentFolder folder;
    FakeObservationServer server;
    std::unique_ptr<CountingForm1> form;
    std::string tray;
};

// --- the road of one observation ---

TEST_F(Form1Test, AReplyInOneDataEventIsShownStoredAndLogged) {
    auto& f = makeForm();
    // Lyon is selected without any click, and tests that call Connect directly rely on it.
    ASSERT_EQ(f.List1->Text(), Lyon);
    fetch();

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], requestFor("LFLL"));
    EXPECT_EQ(logged("Weather Received from " + Lyon), 1);
    EXPECT_EQ(logged("New Metaf Recorded " + Lyon), 1);

    // The line feed is part of what the form decodes, so it has to be added here for the two
    // records to be equal.
    EXPECT_EQ(f.LastReport, DecodeMetaf(LyonReport + "\n"));
    EXPECT_EQ(text(f.Label1), f.LastReport.DateText + " - 15:00");
    // Only the day is fixed by the report, from "161500Z". Month and year come from the clock, so
    // the full date cannot be written out here.
    EXPECT_EQ(f.LastReport.DateText.substr(0, 3), "16/");
    // One knot is 1.852 km/h: 12 × 1.852 = 22.224.
    EXPECT_EQ(text(f.Label2), "Speed : 12 Kt (22.224 km/h).");
    EXPECT_EQ(text(f.Label3), "Direction : 270°");
    EXPECT_EQ(text(f.Label6), "West");
    // On the Beaufort scale 11 to 16 knots are force 4.
    EXPECT_EQ(text(f.TXTforce), "Force 4");
    EXPECT_EQ(f.windowTitle().toStdString(), "Wind : " + Lyon);
    EXPECT_EQ(f.Frame1->title().toStdString(), Lyon);
    EXPECT_EQ(tray, "* Lyon - Saint-Exupéry\r\nWest Force 4");
    EXPECT_TRUE(f.List1->isEnabled());
    EXPECT_FALSE(f.TimerWinsock->isActive());
    EXPECT_EQ(f.showDays, 1);
    // The form gives up its database objects once the reply is handled, so it holds the file open
    // for the store only.
    EXPECT_FALSE(f.FormDatabase.isOpen());
    EXPECT_FALSE(f.FormRecordset.isOpen());

    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    const Row& row = stored[0];
    EXPECT_EQ(row["NumAéroport"].whole(), airportNumber("LFLL"));
    // 0 is the number stored for a station that matches no airport. Without this check, two failed
    // lookups would agree with each other and pass the line above.
    EXPECT_NE(airportNumber("LFLL"), 0);
    EXPECT_EQ(row["lieu"].text(), "");
    EXPECT_EQ(row["daterelevé"].text(), f.LastReport.DateText);
    EXPECT_EQ(row["heurerelevé"].text(), "15:00:00");
    EXPECT_EQ(row["forcenoeuds"].whole(), 12);
    EXPECT_EQ(row["orientationdegré"].text(), "270");
    EXPECT_EQ(row["forcerafale"].whole(), 0);
    EXPECT_EQ(row["brizevariable"].boolean(), false);
    EXPECT_EQ(row["secteur1"].whole(), 0);
    EXPECT_EQ(row["secteur2"].whole(), 0);
    EXPECT_EQ(row["visibilité"].text(), f.LastReport.Visibility);
    EXPECT_EQ(row["nuage"].text(), f.LastReport.Clouds);
    EXPECT_EQ(row["temps"].text(), f.LastReport.Weather);
    EXPECT_EQ(row["température"].whole(), 8);
    EXPECT_EQ(row["pression"].whole(), 1021);
    EXPECT_EQ(row["METAF"].text(), LyonReport + "\n");
}

TEST_F(Form1Test, AHeaderInTwoDataEventsIsProcessedOnceOnTheSecond) {
    auto& f = makeForm();
    server.setMode(ReplyMode::HeaderInTwoWrites);
    // Far longer than the test needs, so the second part can arrive only through releaseRest(),
    // and the state in between can be checked without a race.
    server.setPause(std::chrono::seconds(30)); // held until released below
    f.Connect();
    ASSERT_TRUE(waitUntil([&] { return logged("Weather Received from " + Lyon) == 1; }));
    // An incomplete reply changes nothing but the text gathered so far. The time-out keeps running
    // and the list stays locked, since the exchange is still open.
    EXPECT_EQ(replyStatus(f.ReplyText), ReplyStatus::Incomplete);
    EXPECT_TRUE(f.TimerWinsock->isActive());
    EXPECT_FALSE(f.List1->isEnabled());
    EXPECT_EQ(f.windowTitle(), "Connection in progress...");
    EXPECT_TRUE(rows().empty());

    server.releaseRest();
    ASSERT_TRUE(waitUntil([&] { return processed(); }));
    // Gives a second, unwanted processing the time to happen before the counts are checked.
    settle();
    EXPECT_EQ(f.ReplyText, server.replyFor("LFLL"));
    // This message is written once per data event, here twice, whereas the store that follows the
    // complete reply is logged once.
    EXPECT_EQ(logged("Weather Received from " + Lyon), 2);
    EXPECT_EQ(logged("New Metaf Recorded " + Lyon), 1);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(f.showDays, 1);
    EXPECT_FALSE(f.TimerWinsock->isActive());
    EXPECT_TRUE(f.List1->isEnabled());
}

TEST_F(Form1Test, TheSameReportOnTheNextPollIsADuplicateAndTheDayIsNotRedrawn) {
    auto& f = makeForm();
    fetch();
    ASSERT_EQ(f.showDays, 1);
    // Tray text and caption are emptied first, so the checks at the end prove that the second
    // reply set them again.
    tray.clear();
    f.setWindowTitle("");
    // The double click starts the same exchange that Connect does.
    f.List1_DblClick();
    ASSERT_TRUE(waitUntil([&] { return processed(); }));

    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(logged("ERROR UPDATE : Possibility of duplicate LFLL"), 1);
    EXPECT_EQ(logged("New Metaf Recorded " + Lyon), 1);
    EXPECT_EQ(rows().size(), 1u);
    // Still the one call from the first fetch: the day is redrawn only after a new row has been
    // stored.
    EXPECT_EQ(f.showDays, 1);
    // The panel, the captions and the tray text are refreshed all the same.
    EXPECT_EQ(text(f.Label2), "Speed : 12 Kt (22.224 km/h).");
    EXPECT_EQ(f.windowTitle().toStdString(), "Wind : " + Lyon);
    EXPECT_EQ(tray, "* Lyon - Saint-Exupéry\r\nWest Force 4");
    EXPECT_TRUE(f.List1->isEnabled());
    EXPECT_FALSE(f.TimerWinsock->isActive());
    EXPECT_FALSE(f.FormDatabase.isOpen());
}

// One form takes the reports one after the other, so each round also shows that nothing of the
// previous report stays on the panel. Rows pile up, one per case.
TEST_F(Form1Test, PanelTextsAndStoredRows) {
    struct Case {
        std::string report;
        std::string speed;
        std::string direction;
        std::string compass;
        std::string force;
        std::string stored;
        bool variable;
        std::optional<std::int64_t> pressure;
        std::optional<std::int64_t> temperature;
    };
    // Times of day rise from 15:00 to 18:00, which keeps the newest row last in rows() and keeps a
    // report from being a duplicate. In the second case the gust of 25 knots adds "Force 6" (22 to
    // 27 knots) to the "Force 4" of the mean wind. The last case has 0 °C, which must be told
    // apart from the missing temperature before it.
    const std::vector<Case> cases = {
        {"LFLL 161500Z 27012KT 9999 FEW040 08/02 Q1021", "Speed : 12 Kt (22.224 km/h).",
         "Direction : 270°", "West", "Force 4", "270", false, 1021, 8},
        {"LFLL 161530Z 27012G25KT 9999 FEW040 08/02 Q1020", "Speed : 12 Kt (22.224 km/h).",
         "Direction : 270°", "West", "Force 4 / Force 6", "270", false, 1020, 8},
        // A variable wind: negative speed, direction "0" on the panel and in the row.
        {"LFLL 161600Z VRB03KT 9999 FEW040 08/02 Q1019", "Speed : -3 Kt (-5.556 km/h).",
         "Direction : 0°", "North", "Force 0", "0", true, 1019, 8},
        // No pressure group: the row holds Null, not 0 hPa.
        {"LFLL 161630Z 18005KT 9999 FEW040 08/02", "Speed : 5 Kt (9.26 km/h).", "Direction : 180°",
         "South", "Force 2", "180", false, std::nullopt, 8},
        // No temperature group: Null, not 0 °C; the pressure is read all the same.
        {"LFLL 181750Z 22013KT 9999 FEW016 Q1015", "Speed : 13 Kt (24.076 km/h).",
         "Direction : 220°", "South West", "Force 4", "220", false, 1015, std::nullopt},
        {"LFLL 181800Z 22013KT 9999 FEW016 00/M01 Q1015", "Speed : 13 Kt (24.076 km/h).",
         "Direction : 220°", "South West", "Force 4", "220", false, 1015, 0},
    };
    auto& f = makeForm();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        server.setStation("LFLL", c.report);
        fetch();
        EXPECT_EQ(text(f.Label2), c.speed) << c.report;
        EXPECT_EQ(text(f.Label3), c.direction) << c.report;
        EXPECT_EQ(text(f.Label6), c.compass) << c.report;
        EXPECT_EQ(text(f.TXTforce), c.force) << c.report;
        // Each of these reports is new, so each fetch adds exactly one redraw.
        EXPECT_EQ(f.showDays, static_cast<int>(k + 1)) << c.report;

        const auto stored = rows();
        ASSERT_EQ(stored.size(), k + 1) << c.report;
        const Row& row = stored.back();
        EXPECT_EQ(row["METAF"].text(), c.report + "\n");
        EXPECT_EQ(row["orientationdegré"].text(), c.stored) << c.report;
        EXPECT_EQ(row["brizevariable"].boolean(), c.variable) << c.report;
        EXPECT_EQ(row["forcenoeuds"].whole(), f.LastReport.Speed) << c.report;
        EXPECT_EQ(row["forcerafale"].whole(), f.LastReport.Gust) << c.report;
        // A missing group makes both sides empty optionals. The Null check on the next line is
        // made as well, so an unreadable value cannot pass for a missing one.
        EXPECT_EQ(row["pression"].whole(), c.pressure) << c.report;
        EXPECT_EQ(row["pression"].isNull(), !c.pressure.has_value()) << c.report;
        EXPECT_EQ(row["température"].whole(), c.temperature) << c.report;
        EXPECT_EQ(row["température"].isNull(), !c.temperature.has_value()) << c.report;
    }
    EXPECT_EQ(logged("New Metaf Recorded " + Lyon), static_cast<int>(cases.size()));
}

TEST_F(Form1Test, AMissingDatabaseStoresNothingYetThePanelIsSet) {
    auto& f = makeForm();
    // Removed only after makeForm, which needs the file to fill the airport list.
    std::filesystem::remove(database);
    fetch();
    EXPECT_EQ(text(f.Label2), "Speed : 12 Kt (22.224 km/h).");
    EXPECT_EQ(f.windowTitle().toStdString(), "Wind : " + Lyon);
    EXPECT_EQ(tray, "* Lyon - Saint-Exupéry\r\nWest Force 4");
    EXPECT_TRUE(f.List1->isEnabled());
    EXPECT_FALSE(f.TimerWinsock->isActive());
    // No new row, so no redraw, although the panel shows the new wind.
    EXPECT_EQ(f.showDays, 0);
    EXPECT_EQ(log(), (std::vector<std::string>{"Weather Received from " + Lyon,
                                               "ERROR UPDATE : Could not find file '" +
                                                   database.string() + "'."}));
    EXPECT_FALSE(std::filesystem::exists(database)) << "the window never makes the file";

    // The counter is at its last value before the refresh, so one more tick runs it and sets the
    // counter back to 0.
    f.HourTicks = 3600;
    f.T_Timer(); // the hourly refresh goes on without it
    EXPECT_EQ(f.HourTicks, 0);
}

// Each round makes one poll while the trouble lasts and one after it has gone, with the same
// report both times. The second poll must store it, which shows that the failed attempt left no
// partial row to be taken for a duplicate.
TEST_F(Form1Test, AStoreThatFailsDuringPollingIsLoggedAndLeavesTheRowsBefore) {
    using test_support::DiskState;
    using test_support::DiskTrouble;
    using test_support::WriteTransaction;
    const struct {
        const char* name;
        // The shared_ptr<void> hides which kind of trouble it holds yet still runs the right
        // destructor. The trouble lasts exactly as long as the returned pointer.
        std::function<std::shared_ptr<void>(const std::filesystem::path&)> trouble;
        std::string description;
    } cases[] = {
        {"a read-only file",
         [](const std::filesystem::path&) {
             return std::make_shared<DiskTrouble>(DiskState::ReadOnly);
         },
         "Cannot update. Database or object is read-only (attempt to write a readonly "
         "database)."},
        {"a full disk",
         [](const std::filesystem::path&) {
             return std::make_shared<DiskTrouble>(DiskState::Full);
         },
         "Database engine failure: database or disk is full"},
        // However long the layer waits for the lock, the other program keeps it.
        {"another program's write transaction",
         [](const std::filesystem::path& file) { return std::make_shared<WriteTransaction>(file); },
         "Could not update; currently locked (database is locked)."},
    };
    auto& f = makeForm();
    poll();
    const auto before = rows();
    ASSERT_EQ(before.size(), 1u);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        std::filesystem::remove(logFile());
        // The minute changes with the round, 15:30, 15:31, 15:32, so no report is a duplicate of
        // an earlier one.
        server.setStation("LFLL",
                          "LFLL 16153" + std::to_string(k) + "Z 27012KT 9999 FEW040 08/02 Q1021");
        const int days = f.showDays;
        {
            // Kept in a block of its own, so that the trouble ends before rows() opens the file
            // and before the second poll.
            const auto trouble = c.trouble(database);
            poll();
        }
        EXPECT_EQ(log(), (std::vector<std::string>{"Weather Received from " + Lyon,
                                                   "ERROR UPDATE : " + c.description}))
            << c.name;
        const auto stored = rows();
        // Each finished round has added one row through its second poll. With one row to begin
        // with, round k starts from 1 + k rows, and the failed store must leave that number as it
        // was.
        ASSERT_EQ(stored.size(), before.size() + k) << c.name;
        EXPECT_EQ(stored[0].fields, before[0].fields) << c.name;
        // The panel, the captions and the tray show the report all the same.
        EXPECT_EQ(text(f.Label1), f.LastReport.DateText + " - 15:3" + std::to_string(k)) << c.name;
        EXPECT_EQ(text(f.Label2), "Speed : 12 Kt (22.224 km/h).") << c.name;
        EXPECT_EQ(f.windowTitle().toStdString(), "Wind : " + Lyon) << c.name;
        EXPECT_EQ(tray, "* Lyon - Saint-Exupéry\r\nWest Force 4") << c.name;
        EXPECT_EQ(f.showDays, days) << c.name;
        EXPECT_TRUE(f.List1->isEnabled()) << c.name;
        EXPECT_FALSE(f.TimerWinsock->isActive()) << c.name;
        EXPECT_FALSE(f.FormDatabase.isOpen()) << c.name;
        // The poll set its counter back before the store failed, so the rhythm of the ticks goes
        // on.
        EXPECT_EQ(f.TickCount, 0) << c.name;

        // The trouble over, the next poll stores the report.
        std::filesystem::remove(logFile());
        poll();
        EXPECT_EQ(log(), (std::vector<std::string>{"Weather Received from " + Lyon,
                                                   "New Metaf Recorded " + Lyon}))
            << c.name;
        // The retry adds the row that was missing: 1 + k before it, 1 + k + 1 after it.
        EXPECT_EQ(rows().size(), before.size() + k + 1) << c.name;
        EXPECT_EQ(f.showDays, days + 1) << c.name;
    }
}

TEST_F(Form1Test, AnAirportLookupThatFailsStoresNothingAndIsLogged) {
    auto& f = makeForm();
    // Done after makeForm, because the list is filled from this table. From here on the lookup of
    // the airport number fails.
    test_support::executeSql(database, "ALTER TABLE aéroports RENAME TO autres");
    std::string description;
    try {
        // The same lookup is made directly to learn its error text, so the test does not depend on
        // the engine's wording. Had it not thrown, the text would be empty and the assertion below
        // would stop the test.
        AirportIndex(database, "LFLL");
    } catch (const Failure& failure) {
        description = failure.description();
    }
    ASSERT_FALSE(description.empty());
    poll();
    EXPECT_EQ(log(), (std::vector<std::string>{"Weather Received from " + Lyon,
                                               "ERROR UPDATE : " + description}));
    EXPECT_TRUE(rows().empty()) << "no row of airport 0";
    EXPECT_EQ(f.windowTitle().toStdString(), "Wind : " + Lyon);
    EXPECT_EQ(f.showDays, 0);
}

// A single column that refuses its value is passed over without a log line. The row counts as
// recorded and the day is redrawn.
TEST_F(Form1Test, AFieldThatCannotBeSetLeavesTheRestOfTheRowStored) {
    auto& f = makeForm();
    test_support::executeSql(database, "ALTER TABLE brize DROP COLUMN temps");
    poll();
    EXPECT_EQ(log(), (std::vector<std::string>{"Weather Received from " + Lyon,
                                               "New Metaf Recorded " + Lyon}));
    EXPECT_EQ(f.showDays, 1);
    // rows() asks for temps, which is gone, so the table is read directly here.
    auto db = dao::Database::Open(database);
    auto set = db.OpenRecordset("brize", dao::RecordsetType::Snapshot);
    ASSERT_EQ(set.RecordCount(), 1);
    EXPECT_EQ(set.field("METAF").text(), LyonReport + "\n");
}

// The server answers the request for LFLL with a report that names another station. The number
// stored follows the station in the report, not the airport selected in the list, although the log
// still names Lyon.
TEST_F(Form1Test, AReportOfAStationOfNoAirportIsStoredAsAirportZero) {
    server.setStation("LFLL", "ZZZZ 161500Z 27012KT 9999 FEW040 08/02 Q1021");
    makeForm();
    poll();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0]["NumAéroport"].whole(), 0);
    EXPECT_EQ(logged("New Metaf Recorded " + Lyon), 1);
}

// Date and time are first judged when the row is written, yet a failure there has to take the
// report off the panel too. That differs from a locked or full database, where the panel keeps the
// report.
TEST_F(Form1Test, AReportOfNoReadableDateOrTimeIsNoObservation) {
    const struct {
        std::string report;
        std::string logged; // after "ERROR UPDATE : "
    } cases[] = {
        {"LFLL 322599Z 27012KT 9999 FEW040 08/02 Q1021",
         "Data type conversion error: '32/"}, // the clock gives the month and year
        {"LFLL 162599Z 27012KT 9999 FEW040 08/02 Q1021",
         "Data type conversion error: '25:99' cannot be stored in field 'heurerelevé' (TIME)."},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(logFile());
        server.setStation("LFLL", c.report);
        auto& f = makeForm();
        poll();
        expectNoReport();
        const auto messages = log();
        ASSERT_EQ(messages.size(), 2u) << c.report;
        EXPECT_EQ(messages[0], "Weather Received from " + Lyon);
        EXPECT_TRUE(messages[1].starts_with("ERROR UPDATE : " + c.logged)) << messages[1];
        // Sending fails once the form has closed its socket, which is how the tests detect the
        // close.
        EXPECT_FALSE(f.W->SendData("GET")) << "the socket is closed";
    }
}

TEST_F(Form1Test, AnAirportWithoutForecastCodeGivesATrayTextWithoutLeadingBlanks) {
    auto& f = makeForm();
    server.setStation("LFBD", "LFBD 161500Z 27012KT 9999 FEW040 08/02 Q1021");
    // Position 0 is the entry whose prefix is three blanks. The caption keeps them, giving four
    // blanks after the colon, while the tray text is trimmed.
    f.List1->setListIndex(0);
    ASSERT_EQ(f.List1->Text(), "   Bordeaux - Mérignac");
    fetch();
    EXPECT_EQ(tray, "Bordeaux - Mérignac\r\nWest Force 4");
    EXPECT_EQ(f.windowTitle().toStdString(), "Wind :    Bordeaux - Mérignac");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0]["NumAéroport"].whole(), airportNumber("LFBD"));
}

// An answer with an error status is a finished exchange: it is received, logged and kept in
// ReplyText, but nothing is decoded or stored and no error is logged.
TEST_F(Form1Test, AnErrorPageIsNoObservation) {
    for (const ReplyMode mode :
         {ReplyMode::NotFound, ReplyMode::ServerError, ReplyMode::MovedPermanently}) {
        std::filesystem::remove(logFile());
        auto& f = makeForm();
        server.setMode(mode);
        fetch();
        const std::string page = FakeObservationServer::errorPage(mode);
        EXPECT_EQ(f.ReplyText, page) << page;
        expectNoReport();
        EXPECT_EQ(log(), std::vector<std::string>{"Weather Received from " + Lyon}) << page;
    }
    // The server counts across the rounds, so three pages mean three ended connections.
    EXPECT_TRUE(waitUntil([&] { return server.connectionsEnded() == 3; }));
}

TEST_F(Form1Test, AReplyCutAtTheDateLineShowsNoReportAndStoresNothing) {
    auto& f = makeForm();
    server.setMode(ReplyMode::Raw);
    // A good status, the header and the date line, but nothing in the place of the report. The
    // date line must not be taken for one.
    server.setRawReply("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n2003/12/16 15:00\n");
    fetch();
    EXPECT_EQ(f.Frame1->title().toStdString(), Lyon);
    expectNoReport();
    EXPECT_EQ(logged("Weather Received from " + Lyon), 1);
}

TEST_F(Form1Test, AReportLineInTwoDataEventsIsProcessedWholeOnTheSecond) {
    // The header alone first, or the header and half the report line.
    const struct {
        ReplyMode mode;
        std::string report;
    } cases[] = {
        {ReplyMode::HeaderAlone, "LFLL 161500Z 27012KT 9999 FEW040 08/02 Q1021"},
        {ReplyMode::ReportInTwoWrites, "LFLL 161530Z 27015G25KT 9999 FEW040 08/02 Q1020"},
    };
    // Database and server last through both rounds while the form is new in each. Before round k
    // is released there are k rows, afterwards k + 1.
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        std::filesystem::remove(logFile());
        server.setStation("LFLL", c.report);
        auto& f = makeForm();
        server.setMode(c.mode);
        server.setPause(std::chrono::seconds(30)); // held until released below
        f.Connect();
        ASSERT_TRUE(waitUntil([&] { return logged("Weather Received from " + Lyon) == 1; }));
        const std::string full = server.replyFor("LFLL");
        // The form must hold exactly the bytes of the first write, neither fewer nor already part
        // of the rest.
        EXPECT_EQ(f.ReplyText, full.substr(0, FakeObservationServer::firstWriteSize(c.mode, full)));
        EXPECT_EQ(replyStatus(f.ReplyText), ReplyStatus::Incomplete);
        EXPECT_TRUE(f.TimerWinsock->isActive());
        EXPECT_FALSE(f.List1->isEnabled());
        EXPECT_EQ(f.windowTitle(), "Connection in progress...");
        EXPECT_EQ(rows().size(), k);

        server.releaseRest();
        ASSERT_TRUE(waitUntil([&] { return processed(); }));
        settle();
        EXPECT_EQ(f.ReplyText, full);
        // Two data events, one store: the first part is logged as received but not decoded. Had
        // half the report line been processed, a second recorded or failed store would appear
        // here.
        EXPECT_EQ(log(), (std::vector<std::string>{"Weather Received from " + Lyon,
                                                   "Weather Received from " + Lyon,
                                                   "New Metaf Recorded " + Lyon}));
        const auto stored = rows();
        ASSERT_EQ(stored.size(), k + 1);
        EXPECT_EQ(stored.back()["METAF"].text(), c.report + "\n");
        EXPECT_EQ(stored.back()["forcenoeuds"].whole(), f.LastReport.Speed);
        EXPECT_EQ(stored.back()["forcerafale"].whole(), f.LastReport.Gust);
        EXPECT_EQ(f.LastReport, DecodeMetaf(c.report + "\n"));
        EXPECT_NE(stored.back()["pression"].whole(), std::nullopt);
        EXPECT_FALSE(f.TimerWinsock->isActive());
        EXPECT_TRUE(f.List1->isEnabled());
    }
}

// The report line counts only with its line feed. Without it nobody can tell whether the line is
// whole, so a report that lacks just that last byte is discarded, whether the connection ends
// normally or by a reset.
TEST_F(Form1Test, AConnectionThatEndsBeforeTheReportLinesEndIsNoObservation) {
    for (const ReplyMode mode : {ReplyMode::CloseBeforeLineFeed, ReplyMode::ResetBeforeLineFeed}) {
        std::filesystem::remove(logFile());
        auto& f = makeForm();
        server.setMode(mode);
        server.setPause(std::chrono::milliseconds(100)); // the reset comes after the data
        fetch();
        const std::string full = server.replyFor("LFLL");
        // Everything but the final line feed has arrived, so the missing byte alone decides the
        // outcome.
        EXPECT_EQ(f.ReplyText, full.substr(0, full.size() - 1)) << static_cast<int>(mode);
        expectNoReport();
        EXPECT_EQ(log(), std::vector<std::string>{"Weather Received from " + Lyon});
        EXPECT_FALSE(f.W->SendData("GET")) << "the socket is closed";
    }
}

TEST_F(Form1Test, WhatFollowsTheReportLineIsNotStored) {
    auto& f = makeForm();
    server.setMode(ReplyMode::Raw);
    // 200 KiB of other text follow the report line. The stored METAF must end at the report's own
    // line feed.
    server.setRawReply("HTTP/1.0 200 OK\r\n\r\n2003/12/16 15:00\n" + LyonReport + "\n" +
                       std::string(200 * 1024, 'x') + "\n");
    fetch();
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["METAF"].text(), LyonReport + "\n");
    EXPECT_EQ(f.windowTitle().toStdString(), "Wind : " + Lyon);
}

TEST_F(Form1Test, ControlAndLatinOneBytesOfTheReplyReachTheRowAsText) {
    using namespace std::string_literals;
    // A NUL, an ESC sequence, a C1 control, a tab and Latin-1 letters, one of
    // them in the visibility group the decoder copies.
    const std::string bytes =
        "LFLL 161500Z 27012KT \xE9\xE9SM FEW040 08/02 Q1021 RMK \0 \x1B[2J \x85 A\tB Z\xFCrich"s;
    server.setStation("LFLL", bytes);
    auto& f = makeForm();
    fetch();
    // The two Latin-1 bytes have become letters, and the decoder has written out SM after them.
    EXPECT_EQ(f.LastReport.Visibility, "éé Statut Miles");
    EXPECT_EQ(f.LastReport.Station, "LFLL");
    EXPECT_EQ(text(f.Label2), "Speed : 12 Kt (22.224 km/h).");
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    // NUL, ESC and the C1 byte each turn into one question mark. The tab stays, and the Latin-1
    // letters are kept as letters.
    EXPECT_EQ(stored[0]["METAF"].text(),
              "LFLL 161500Z 27012KT ééSM FEW040 08/02 Q1021 RMK ? ?[2J ? A\tB Zürich\n");
    EXPECT_EQ(stored[0]["visibilité"].text(), "éé Statut Miles");
    EXPECT_EQ(stored[0]["NumAéroport"].whole(), airportNumber("LFLL"));
    EXPECT_EQ(log(), (std::vector<std::string>{"Weather Received from " + Lyon,
                                               "New Metaf Recorded " + Lyon}));
}

// --- exchanges that end without a reply ---

TEST_F(Form1Test, ASilentServerIsClosedByTheTimeOut) {
    auto& f = makeForm();
    server.setMode(ReplyMode::Silent);
    f.Connect();
    // Waits for both sides: the request has reached the server and the form has started its
    // time-out. Only then does the step below stand for a real time-out.
    ASSERT_TRUE(waitUntil([&] {
        return f.TimerWinsock->isActive() && server.requests().size() == 1 &&
               server.requests()[0] == requestFor("LFLL");
    }));
    EXPECT_FALSE(f.List1->isEnabled());

    // Called directly, which spares the test the 20 seconds of the timer's interval.
    f.TimerWinsock_Timer();
    EXPECT_FALSE(f.TimerWinsock->isActive());
    EXPECT_TRUE(waitUntil([&] { return server.connectionsEnded() == 1; }));
    EXPECT_FALSE(f.List1->isEnabled()) << "enabled again by the next processed reply";
    EXPECT_EQ(f.windowTitle(), "Connection in progress...");
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(rows().empty());
}

TEST_F(Form1Test, ARefusedConnectionIsClosedByTheErrorEvent) {
    auto& f = makeForm(closedPort());
    // Counted through a connection of the test's own, so that the pause after the first error can
    // show that no second one follows.
    int errors = 0;
    QObject::connect(f.W, &TcpClient::errorOccurred, f.W, [&] { ++errors; });
    f.Connect();
    ASSERT_TRUE(waitUntil([&] { return errors == 1; }));
    settle();
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(f.TimerWinsock->isActive());
    // The list can be used at once, unlike after a time-out, where it stays disabled until a reply
    // is processed.
    EXPECT_TRUE(f.List1->isEnabled());
    EXPECT_EQ(f.windowTitle(), "Connection in progress...");
    EXPECT_TRUE(log().empty());
    EXPECT_FALSE(f.W->SendData("GET")) << "the socket is closed";
}

TEST_F(Form1Test, WithNoSelectionWhenTheConnectionOpensNothingIsSent) {
    auto& f = makeForm();
    f.List1->setListIndex(-1);
    int connects = 0;
    QObject::connect(f.W, &TcpClient::connected, f.W, [&] { ++connects; });
    f.Connect();
    ASSERT_TRUE(waitUntil([&] { return connects == 1 && server.requests().size() == 1; }));
    settle();
    // The server notes a connection that brought no request as an empty text. One entry therefore
    // proves that the connection was made, and its being empty that nothing was sent.
    EXPECT_EQ(server.requests()[0], "");
    EXPECT_FALSE(f.TimerWinsock->isActive());
    EXPECT_TRUE(f.List1->isEnabled());
    EXPECT_TRUE(log().empty());
}

TEST_F(Form1Test, ACodeOtherThanLettersAndDigitsSendsNoRequest) {
    // Each code would change the request's shape: a line break adds a line, a blank splits the
    // first line, "../" leaves the folder, and an empty code asks for ".TXT".
    for (const std::string code : {"LF\r\nLL", "LF LL", "../x", ""}) {
        auto& f = makeForm();
        const std::size_t before = server.requests().size();
        // Replaces only the code behind the selected entry; its text in the list stays the same.
        AirportCodes[static_cast<std::size_t>(f.List1->ListIndex())] = code;
        f.Connect();
        // Requests and ended connections add up over the rounds, so each round waits for one more
        // of both than it found.
        ASSERT_TRUE(waitUntil([&] {
            return server.requests().size() == before + 1 &&
                   server.connectionsEnded() == static_cast<int>(before + 1);
        })) << code;
        EXPECT_EQ(server.requests().back(), "") << code;
        EXPECT_FALSE(f.TimerWinsock->isActive()) << code;
        EXPECT_TRUE(f.List1->isEnabled()) << code;
    }
    EXPECT_TRUE(log().empty());
}

TEST_F(Form1Test, AReplyPastTheBoundEndsTheExchange) {
    auto& f = makeForm();
    server.setMode(ReplyMode::Oversize);
    f.Connect();
    ASSERT_TRUE(waitUntil([&] { return server.connectionsEnded() == 1; }));
    // One byte past the limit is enough to know that the reply is too long, and nothing more is
    // gathered. Such an exchange ends without being processed, so caption and list stay as they
    // were while it ran.
    EXPECT_EQ(f.ReplyText.size(), ReplyLimit + 1);
    EXPECT_EQ(f.windowTitle(), "Connection in progress...");
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(f.List1->isEnabled());
}

// --- re-entry while Connect lets pending events run ---

TEST_F(Form1Test, APollingTickInsideConnectFoldsIntoOneFetch) {
    auto& f = makeForm();
    server.setStation("LFMN", "LFMN 161500Z 09008KT 9999 FEW040 12/02 Q1018");
    f.PollIndex = 1; // the tick moves to Nice, position 2
    f.TickCount = 10;
    // Queued, the tick does not run here but when events are next handled, which is inside the
    // Connect that the double click starts. The tick then selects Nice and connects itself.
    QMetaObject::invokeMethod(
        &f, [&] { f.T_Timer(); }, Qt::QueuedConnection);
    f.List1_DblClick();
    EXPECT_EQ(f.PollIndex, 2);
    EXPECT_EQ(f.TickCount, 0);
    ASSERT_TRUE(waitUntil([&] { return processed(); }));
    settle();
    // The double click was meant for Lyon, but the selection had changed by the time the request
    // was built. One request goes out, for the airport now selected.
    EXPECT_EQ(server.requests(), std::vector<std::string>{requestFor("LFMN")});
    EXPECT_EQ(f.windowTitle().toStdString(), "Wind :  * Nice - Côte d'Azur");
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(Form1Test, ATickInsideATickCountsOnce) {
    auto& f = makeForm();
    server.setMode(ReplyMode::Silent);
    f.PollIndex = 1;
    f.TickCount = 10;
    QMetaObject::invokeMethod(
        &f, [&] { f.T_Timer(); }, Qt::QueuedConnection);
    f.T_Timer(); // polls, and its Connect lets the queued tick run
    // The outer tick moved the index from 1 to 2. A nested tick that did its work as well would
    // leave TickCount at 1 or move the index on.
    EXPECT_EQ(f.PollIndex, 2);
    EXPECT_EQ(f.List1->ListIndex(), 2);
    EXPECT_EQ(f.TickCount, 0);
    // The one call comes from the change of selection to position 2.
    EXPECT_EQ(f.showDays, 1);
}

TEST_F(Form1Test, ANewConnectLeavesNothingOfTheAbandonedExchange) {
    auto& f = makeForm();
    server.setMode(ReplyMode::HeaderInTwoWrites);
    server.setPause(std::chrono::seconds(30));
    f.Connect();
    // Part of the first header is now in ReplyText, and the next Connect has to drop it, or the
    // second reply would be appended to it.
    ASSERT_TRUE(waitUntil([&] { return !f.ReplyText.empty(); }));
    f.setWindowTitle("");
    f.Connect(); // the first exchange's rest never comes
    ASSERT_TRUE(waitUntil([&] { return logged("Weather Received from " + Lyon) == 2; }));
    server.releaseRest();
    ASSERT_TRUE(waitUntil([&] { return processed(); }));
    settle();
    EXPECT_EQ(f.ReplyText, server.replyFor("LFLL"));
    // One data event from the abandoned exchange and two from the new one. Only the new one is
    // processed, hence the single row.
    EXPECT_EQ(logged("Weather Received from " + Lyon), 3);
    EXPECT_EQ(rows().size(), 1u);
}

// --- the tick ---

TEST_F(Form1Test, ClocksShowLocalTimeAndTheUtcClock) {
    struct Case {
        QLocale locale;
        QTime local;
        int offsetHours; // of the local clock from UTC
        std::string localText;
        std::string zuluText;
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale french(QLocale::French, QLocale::France);
    // The Zulu time is the local time minus the offset, across midnight where needed: 0:30 at +10
    // gives 14:30, and 23:59:59 at -3 gives 2:59:59. The hour runs to 24 in each locale, without
    // AM or PM. French pads the local hour to two digits, English does not.
    const std::vector<Case> cases = {
        {QLocale::c(), QTime(14, 5, 9), 1, "14:05:09", "13:05:09"},
        {french, QTime(9, 5, 9), -5, "09:05:09", "14:05:09"},
        {english, QTime(21, 5, 9), 2, "21:05:09", "19:05:09"},
        {english, QTime(9, 5, 9), 0, "9:05:09", "9:05:09"},
        {english, QTime(12, 30, 0), 0, "12:30:00", "12:30:00"},
        {english, QTime(0, 30, 0), 1, "0:30:00", "23:30:00"},
        {french, QTime(0, 30, 0), 10, "00:30:00", "14:30:00"},
        {QLocale::c(), QTime(23, 59, 59), -3, "23:59:59", "2:59:59"},
    };
    auto& f = makeForm();
    for (const auto& c : cases) {
        f.setLocale(c.locale);
        const QDateTime now(QDate(2003, 12, 16), c.local, QTimeZone(c.offsetHours * 3600));
        // The time is captured by value, because the form keeps this function after the loop
        // variable has gone.
        f.setClock([now] { return now; });
        f.T_Timer();
        EXPECT_EQ(text(f.Label5), c.localText) << c.localText << " at " << c.offsetHours;
        EXPECT_EQ(text(f.Label11), c.zuluText) << c.localText << " at " << c.offsetHours;
    }
}

TEST_F(Form1Test, TheCaptionCountsDownAndEveryEleventhTickPollsRoundRobin) {
    // Three airports, the preferred one at position 2.
    setAirport("LFPG", false, false);
    // With LFPG switched off, the list holds Bordeaux, Lyon and Nice at positions 0, 1 and 2.
    setAirport("LFLL", true, false);
    setAirport("LFMN", true, true);
    server.setMode(ReplyMode::Silent);
    auto& f = makeForm();
    ASSERT_EQ(f.List1->ListCount(), 3);
    std::vector<int> order = {f.List1->ListIndex()}; // the start-up fetch
    // Each round is eleven ticks, ten that count down and one that polls. Six rounds follow the
    // start-up selection, enough to pass the end of the list twice. The silent server keeps a
    // reply from changing the caption in between.
    while (order.size() < 7) {
        for (int tick = 1; tick <= 10; ++tick) {
            f.T_Timer();
            ASSERT_EQ(f.windowTitle().toStdString(), countdownCaption(f.List1->Text(), tick));
            ASSERT_EQ(f.TickCount, tick);
        }
        f.T_Timer();
        EXPECT_EQ(f.windowTitle(), "Connection in progress...");
        EXPECT_EQ(f.TickCount, 0);
        order.push_back(f.List1->ListIndex());
    }
    // The preferred airport at 2 is selected at the start, but polling counts from its own index
    // 0. Its first step therefore goes to 1, then on to 2 and round to 0.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(f.showDays, 6) << "each poll's selection redraws the day";
    EXPECT_EQ(f.windowTitle(), "Connection in progress...");
}

using test_support::OtherProgram;

class Form1HeldFileTest : public Form1Test,
                          public ::testing::WithParamInterface<OtherProgram::Hold> {};

// While another program holds the file, a poll from its tick to its processed
// reply (the day graph of the selection, the picture, the store and its airport
// lookup) waits a moment per database call, well under the second that would
// put the next poll late. The panel shows the report all the same, nothing is
// stored, and the next poll after the file is free stores again.
TEST_P(Form1HeldFileTest, APollKeepsItsRhythm) {
    server.setStation("LFMN", "LFMN 161500Z 31008KT 9999 FEW040 10/04 Q1019");
    // Bordeaux preferred: the first poll selects another airport, whose day is drawn.
    setAirport("LFLL", true, false);
    setAirport("LFBD", true, true);
    // A plain Form1, so that the day graph really reads the held file and its waiting enters the
    // time measured.
    Form1 f(settings(), database);
    f.setLocale(QLocale::c());
    f.Form_Load();
    ASSERT_EQ(f.List1->ListIndex(), 0);
    // The same test as processed(), which cannot be used here because it looks at the fixture's
    // form, and this test makes its own.
    const auto polled = [&] {
        const QString caption = f.windowTitle();
        return caption.startsWith("Wind : ") || caption.startsWith(QString::fromUtf8("Pas de"));
    };
    const auto poll = [&] {
        // Ten ticks only count. The eleventh, timed below together with its reply, is the one that
        // polls.
        for (int tick = 0; tick < 10; ++tick) {
            f.T_Timer();
        }
        f.setWindowTitle("");
        const auto took = test_support::timeOf([&] {
            f.T_Timer();
            EXPECT_TRUE(waitUntil(polled));
        });
        EXPECT_LT(took, std::chrono::seconds(1));
    };
    {
        // The file is held for the length of this block. rows() is called after it, once the file
        // is free again.
        OtherProgram other(database, GetParam());
        poll();
        EXPECT_EQ(f.windowTitle().toStdString(), "Wind : " + Lyon) << "position 1 first";
        EXPECT_EQ(f.LastReport, DecodeMetaf(LyonReport + "\n"));
        EXPECT_EQ(text(f.Label1), f.LastReport.DateText + " - 15:00");
        EXPECT_TRUE(f.List1->isEnabled());
    }
    EXPECT_TRUE(rows().empty());
    // The index moves on from 1 to 2 as if the failed store had not happened, so this poll fetches
    // Nice. Lyon's report is not stored later, and Nice's is the only row.
    poll();
    EXPECT_EQ(f.windowTitle().toStdString(), "Wind :  * Nice - Côte d'Azur");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0]["NumAéroport"], dao::Value(airportNumber("LFMN")));
}

// Runs the test once for each way of holding the file and names each run after it.
INSTANTIATE_TEST_SUITE_P(Holds, Form1HeldFileTest,
                         ::testing::Values(OtherProgram::Hold::Writing, OtherProgram::Hold::Reading,
                                           OtherProgram::Hold::Exclusive),
                         [](const auto& held) { return test_support::holdName(held.param); });

TEST_F(Form1Test, OneAirportIsAlwaysPositionZero) {
    // Only Lyon stays active. The step from 0 to the next position has to wrap to 0 each time.
    for (const char* code : {"LFPG", "LFBD", "LFMN"}) {
        setAirport(code, false, false);
    }
    server.setMode(ReplyMode::Silent);
    auto& f = makeForm();
    ASSERT_EQ(f.List1->ListCount(), 1);
    for (int poll = 0; poll < 3; ++poll) {
        for (int tick = 0; tick < 11; ++tick) {
            f.T_Timer();
        }
        EXPECT_EQ(f.List1->ListIndex(), 0);
        EXPECT_EQ(f.PollIndex, 0);
    }
}

TEST_F(Form1Test, AnEmptyListPollsNothingAndTheTickGoesOn) {
    auto& f = makeForm();
    // An empty list has no selection. The eleventh tick still sets its counter back, so the next
    // round starts as usual.
    f.List1->Clear();
    for (int tick = 0; tick < 11; ++tick) {
        f.T_Timer();
    }
    EXPECT_EQ(f.TickCount, 0);
    EXPECT_EQ(f.List1->ListIndex(), -1);
    settle();
    // Not even an empty entry, which a connection without a request would have left: no connection
    // was opened.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Form1Test, TheTickTurnsVisibleIntoVuAndRefreshesHourly) {
    auto& f = makeForm();
    f.Tag = "visible";
    f.T_Timer();
    EXPECT_EQ(f.Tag, "VU");
    f.Tag = "MASQUE";
    f.T_Timer();
    EXPECT_EQ(f.Tag, "MASQUE");

    // The counter reaches 3600 without a refresh; the tick after that finds it full, refreshes and
    // starts again at 0.
    f.HourTicks = 3599;
    f.T_Timer();
    EXPECT_EQ(f.HourTicks, 3600);
    f.T_Timer(); // the 3601st
    EXPECT_EQ(f.HourTicks, 0);
}

// The refresh cannot read the file: the dates listed stay, and so does the
// chosen one.
TEST_F(Form1Test, AnHourlyRefreshThatCannotReadTheFileKeepsTheDates) {
    auto& f = makeForm();
    // Stores the one row that gives the date list its single entry.
    fetch();
    f.FillDateList();
    f.ChoixDate->setListIndex(0);
    ASSERT_EQ(f.ChoixDate->ListCount(), 1);
    const std::string date = f.ChoixDate->List(0);
    // Taken only after the list is filled. From here on the refresh cannot read the file, so it
    // must not empty the list before it knows that it has new dates. It must also give up within a
    // second, the length of one tick.
    OtherProgram other(database, OtherProgram::Hold::Exclusive);
    f.HourTicks = 3600;
    EXPECT_LT(test_support::timeOf([&] { f.T_Timer(); }), std::chrono::seconds(1));
    EXPECT_EQ(f.HourTicks, 0);
    ASSERT_EQ(f.ChoixDate->ListCount(), 1);
    EXPECT_EQ(f.ChoixDate->List(0), date);
    EXPECT_EQ(f.ChoixDate->Text(), date);
}

TEST_F(Form1Test, DesignValues) {
    auto& f = makeForm();
    // 15 twips make one pixel: 11715 / 15 = 781 and 4515 / 15 = 301.
    EXPECT_EQ(f.size(), QSize(781, 301)); // 11715 x 4515 twips
    EXPECT_EQ(f.T->interval(), 1000);
    EXPECT_FALSE(f.T->isActive());
    EXPECT_EQ(f.TimerWinsock->interval(), 20000);
    EXPECT_FALSE(f.TimerWinsock->isActive());
    EXPECT_EQ(f.PV->size(), QSize(49, 49));
    EXPECT_EQ(f.Frame4->geometry(), QRect(0, 208, 149, 97));
    EXPECT_EQ(f.List1->geometry(), QRect(6, 16, 137, 56));
    EXPECT_EQ(f.Frame4->title(), "Aiarport");
    EXPECT_EQ(f.Label4->text(), "Local Time:");
    EXPECT_EQ(f.Label7->text(), "Zulu:");
    std::string letters;
    for (const QLabel* letter : f.TxtDir) {
        // Joined in the order of the array, so a swapped pair of letters shows up as well.
        letters += text(letter);
    }
    EXPECT_EQ(letters, "ONES");
    EXPECT_EQ(f.PollIndex, 0);
    EXPECT_EQ(f.TickCount, 0);
    EXPECT_EQ(f.HourTicks, 0);
}

TEST_F(Form1Test, ThePanelWithItsDialAsDrawn) {
    // The palette is filled before the fetch that leads to the picture examined below.
    fillWindPalette();
    auto& f = makeForm();
    fetch();
    const QImage dial = f.PV->image();
    // Takes a place in twips and gives the colour of the pixel there, cutting off the fraction.
    // The centre, 367.5 / 15 = 24.5, falls on pixel 24 of 0 to 48.
    const auto pixel = [&](double x, double y) {
        const QColor c = dial.pixelColor(static_cast<int>(x / 15), static_cast<int>(y / 15));
        return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                   static_cast<std::uint8_t>(c.blue())};
    };
    // Half of the picture's width in twips: 49 × 15 = 735. The places checked below are given as
    // fractions of the radius around it, for instance 367.5 + 0.93 × 352 = 694.86, which is pixel
    // 46, near the right edge.
    const double c = 367.5;
    const double r = 352;
    EXPECT_EQ(pixel(c + 0.93 * r, c), (Rgb{250, 218, 106})) << "the ring";
    EXPECT_EQ(pixel(c + 0.5 * r, c - 0.5 * r), (Rgb{192, 255, 255})) << "the face";
    EXPECT_EQ(pixel(c - r / 3, c - 0.4 * r), (Rgb{255, 255, 255})) << "the highlight";
    // With the wind from 270° the dot lies left of the centre: 367.5 - 0.45 × 334 = 217.2, which
    // is pixel 14. The shaft runs through the other side, where pixel 31 has the same colour.
    EXPECT_EQ(pixel(c - 0.45 * 334, c), (Rgb{150, 0, 0})) << "the dot on the west end";
    EXPECT_EQ(pixel(c + 0.3 * 334, c), (Rgb{150, 0, 0})) << "the shaft";

    // The dial six times its size, to see its pixels.
    EXPECT_TRUE(
        dial.scaled(dial.size() * 6, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(QString::fromStdString(test_support::outputFile("form1_dial.png").string())));
    // The picture is written out for someone to look at. The test itself checks only that it could
    // be saved.
    f.show();
    const QPixmap shot = f.grab();
    EXPECT_TRUE(
        shot.save(QString::fromStdString(test_support::outputFile("form1_panel.png").string())));
}

} // namespace
