/*
 * Checks how METAR lines become rows of the brize table, and how the aéroports table feeds the
 * lookups and the airport list. A typed line goes through StoreMetaf, which returns an empty text
 * or a message; a received report goes through storeReceivedReport, which returns an optional
 * failure. FillAirportList fills a list, here one held in memory, and the shared AirportCodes
 * array, whose entries run parallel to the list's rows. Tests that look at the log first make
 * their own folder the current one, because log() reads log/log.txt inside it.
 */
#include "core/airports.h"

#include "core/metaf.h"
#include "core/report_text.h"
#include "platform/dao.h"
#include "platform/failure.h"
#include "tests/support/database_trouble.h"
#include "tests/support/memory_list.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// Day 02 at 10:00 UTC, wind from 220 degrees at 13 knots, 22 °C and 1016 hPa. The forecast change
// after BECMG names gusts of 25 knots, which must not end up in the stored observation.
const std::string Sample = "LFTH 021000Z 22013KT 9999 FEW016 SCT230 22/06 Q1016 BECMG 31015G25KT=";

// What setAirports writes for one airport. The defaults describe an airport that is switched off,
// and a forecast without a value stands for Null, which differs from an empty text.
struct AirportState {
    bool active = false;
    bool preferred = false;
    std::optional<std::string> forecast;
};

class AirportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        database = test_support::freshDatabase("airports_" + name);
        folder = database.parent_path();
        std::filesystem::create_directory(folder / "log");
    }

    // Opened in binary so that the line ends compare as the bytes \r\n. A file that doesn't exist
    // gives an empty text, so "" means that nothing was logged, whether or not the file was
    // created.
    std::string log() const {
        std::ifstream in(folder / "log" / "log.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int brizeRows() const {
        auto db = dao::Database::Open(database);
        auto rows = db.OpenRecordset("brize", dao::RecordsetType::Snapshot);
        return rows.RecordCount();
    }

    // Every airport not named is left inactive and not preferred.
    void setAirports(const std::map<std::string, AirportState>& states) {
        auto db = dao::Database::Open(database);
        auto rows = db.OpenRecordset("select * from aéroports  order by ville",
                                     dao::RecordsetType::Dynaset);
        for (; !rows.isEOF(); rows.MoveNext()) {
            const auto found = states.find(rows.field("IDA").text());
            const AirportState state = found == states.end() ? AirportState{} : found->second;
            // Edit opens the current row for change and Update stores it; moving on without Update
            // would drop the new values.
            rows.Edit();
            rows.setField("activé", state.active);
            rows.setField("préféré", state.preferred);
            // Only named airports have their forecast code replaced. The others keep the one they
            // already had, even though their two flags are reset.
            if (found != states.end()) {
                rows.setField("codeforecast",
                              state.forecast ? dao::Value(*state.forecast) : dao::Value());
            }
            rows.Update();
        }
    }

    // Finds the number with its own search instead of calling AirportIndex, so that tests can hold
    // AirportIndex against it. Gives 0 when no row matches, as AirportIndex does.
    std::int32_t idxOf(const std::string& code) const {
        auto db = dao::Database::Open(database);
        auto rows = db.OpenRecordset("aéroports", dao::RecordsetType::Snapshot);
        rows.FindFirst(textCriteria("IDA", code));
        return rows.NoMatch() ? 0 : *rows.field("idx").toInt32();
    }

    std::filesystem::path database;
    std::filesystem::path folder;
};

TEST_F(AirportsTest, StoresATypedLineWithItsPlace) {
    test_support::CurrentFolder here(folder);
    EXPECT_EQ(StoreMetaf(database, Sample), "");

    auto db = dao::Database::Open(database);
    auto rows = db.OpenRecordset("brize", dao::RecordsetType::Snapshot);
    ASSERT_EQ(rows.RecordCount(), 1);
    // The line names only the day of the month, and the month and year come from the clock. The
    // expected date is therefore decoded afresh here instead of being written out.
    const MetafRecord decoded = DecodeMetaf(Sample);
    EXPECT_EQ(rows.field("lieu").text(), "Toulon - Hyères Le Palyvestre");
    // A typed line is stored under the name of its place and leaves the airport number at 0. A
    // received report does the reverse: it has the number and leaves lieu at its default.
    EXPECT_EQ(rows.field("NumAéroport").toInt32(), 0);
    EXPECT_EQ(rows.field("daterelevé").text(), decoded.DateText);
    EXPECT_EQ(rows.field("heurerelevé").text(), "10:00:00");
    EXPECT_EQ(rows.field("forcenoeuds").toInt16(), 13);
    EXPECT_EQ(rows.field("orientationdegré").text(), "220");
    // The 25 knots of gusts in Sample belong to the BECMG part, so the gust of the observation
    // itself is 0.
    EXPECT_EQ(rows.field("forcerafale").toInt16(), 0);
    EXPECT_EQ(rows.field("brizevariable").boolean(), false);
    EXPECT_EQ(rows.field("visibilité").text(), decoded.Visibility);
    EXPECT_EQ(rows.field("temps").text(), "");
    EXPECT_EQ(rows.field("nuage").text(), decoded.Clouds);
    EXPECT_EQ(rows.field("température").toInt16(), 22);
    EXPECT_EQ(rows.field("pression").toInt16(), 1016);
    EXPECT_EQ(rows.field("METAF").text(), Sample);
    EXPECT_EQ(log(), "");
}

TEST_F(AirportsTest, RefusesTheSameLineTwiceAndLogsWhy) {
    test_support::CurrentFolder here(folder);
    ASSERT_EQ(StoreMetaf(database, Sample), "");
    const std::string again = StoreMetaf(database, Sample);
    EXPECT_TRUE(again.starts_with("Error : The changes you requested to the table were not "
                                  "successful because they would create duplicate values"))
        << again;
    EXPECT_EQ(brizeRows(), 1);
    // The log line is compared from its end only: the returned message, set off by a space and
    // closed by \r\n. What stands before it is left open.
    EXPECT_TRUE(log().ends_with(" " + again + "\r\n")) << log();
}

TEST_F(AirportsTest, LinesWithoutAnAirportStoreNothing) {
    test_support::CurrentFolder here(folder);
    // An unknown code, two codes with quotes in them, and a known code in small letters. The
    // quotes must be compared as ordinary characters, and the last line shows that LFTH is not
    // found as lfth.
    const std::string lines[] = {
        "ZZZZ 021000Z 22013KT 9999 22/06 Q1016",
        "LF'TH 021000Z 22013KT 9999 22/06 Q1016",
        "x'_OR_'1'='1 021000Z 22013KT 9999 22/06 Q1016",
        "lfth 021000Z 22013KT 9999 22/06 Q1016",
    };
    for (const auto& line : lines) {
        EXPECT_EQ(StoreMetaf(database, line), "Erreur : Pas d'aéroport correspondant") << line;
    }
    EXPECT_EQ(brizeRows(), 0);
    // A line without an airport is answered with a message but not logged, unlike the failures
    // that start with "Error :".
    EXPECT_EQ(log(), "");
}

TEST_F(AirportsTest, EmptyLineStoresNothing) {
    test_support::CurrentFolder here(folder);
    // An empty line gives the same empty result as a successful store, so only the row count tells
    // the two apart.
    EXPECT_EQ(StoreMetaf(database, ""), "");
    EXPECT_EQ(brizeRows(), 0);
}

TEST_F(AirportsTest, ReportWithoutPressureStoresNull) {
    test_support::CurrentFolder here(folder);
    EXPECT_EQ(StoreMetaf(database, "LFTH 021000Z 22013KT 9999 FEW016 22/06"), "");
    auto db = dao::Database::Open(database);
    auto rows = db.OpenRecordset("brize", dao::RecordsetType::Snapshot);
    // A missing group must stay Null; a 0 would later read as a measured pressure.
    EXPECT_TRUE(rows.field("pression").isNull());
    EXPECT_EQ(rows.field("température").toInt16(), 22);
}

TEST_F(AirportsTest, ATypedLineIsEightBitTextAndIsStoredAsUtf8) {
    test_support::CurrentFolder here(folder);
    // ISO-8859-1: "é" is one byte; an ESC is no text.
    EXPECT_EQ(StoreMetaf(database, "LFTH 021000Z 22013KT \xE9\xE9SM FEW016 22/06 Q1016 RMK "
                                   "caf\xE9 \x1B[2J"),
              "");
    auto db = dao::Database::Open(database);
    auto rows = db.OpenRecordset("brize", dao::RecordsetType::Snapshot);
    ASSERT_EQ(rows.RecordCount(), 1);
    // Each byte E9 has become the two-byte UTF-8 form of é, and the escape byte has become a
    // question mark. The characters after it, [2J, are kept as ordinary text.
    EXPECT_EQ(rows.field("METAF").text(),
              "LFTH 021000Z 22013KT ééSM FEW016 22/06 Q1016 RMK café ?[2J");
    // The group ééSM was taken as the visibility: its ending SM is written out and the converted
    // letters before it are kept.
    EXPECT_EQ(rows.field("visibilité").text(), "éé Statut Miles");
    EXPECT_EQ(rows.field("lieu").text(), "Toulon - Hyères Le Palyvestre");
}

TEST_F(AirportsTest, ALineOfNoReadableDateOrTimeStoresNothing) {
    test_support::CurrentFolder here(folder);
    // The first line has both a bad day, 32, and a bad time, 25:99, and the message must name the
    // date. The second has day 21, which exists in every month, so only its time can be refused.
    const struct {
        std::string line;
        std::string result; // its beginning; the clock gives the month and year
    } cases[] = {
        {"LFPG 322599Z 22013KT 9999 FEW016 22/06 Q1016",
         "Error : Data type conversion error: '32/"},
        {"LFPG 212599Z 22013KT 9999 FEW016 22/06 Q1016",
         "Error : Data type conversion error: '25:99' cannot be stored in field 'heurerelevé' "
         "(TIME)."},
    };
    for (const auto& c : cases) {
        const std::string result = StoreMetaf(database, c.line);
        EXPECT_TRUE(result.starts_with(c.result)) << result;
        EXPECT_TRUE(log().ends_with(" " + result + "\r\n")) << log();
    }
    EXPECT_EQ(brizeRows(), 0) << "a row without date or time would hold the airport's key";
}

TEST_F(AirportsTest, ALineWithoutTemperatureStoresNullAndKeepsItsPressure) {
    test_support::CurrentFolder here(folder);
    EXPECT_EQ(StoreMetaf(database, "LFPG 181750Z 22013KT 9999 FEW016 Q1015"), "");
    auto db = dao::Database::Open(database);
    auto rows = db.OpenRecordset("brize", dao::RecordsetType::Snapshot);
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_TRUE(rows.field("température").isNull()) << "no temperature group is no 0 °C";
    // The pressure must be found by its own group, although the temperature group that normally
    // stands before it is missing.
    EXPECT_EQ(rows.field("pression").toInt16(), 1015);
}

TEST_F(AirportsTest, AFailedStoreSaysWhyAndKeepsTheRowsBefore) {
    using test_support::DiskState;
    test_support::CurrentFolder here(folder);
    ASSERT_EQ(StoreMetaf(database, Sample), "");
    const struct {
        DiskState state;
        std::string description;
    } cases[] = {
        {DiskState::ReadOnly,
         "Cannot update. Database or object is read-only (attempt to write a readonly "
         "database)."},
        {DiskState::Full, "Database engine failure: database or disk is full"},
    };
    // Both cases run on the same file, so a row left behind by the first would also upset the
    // count in the second.
    for (const auto& c : cases) {
        std::string result;
        {
            // The trouble lasts only for this block. StoreMetaf must write its log line while the
            // database refuses the row, and the checks below then read the file under normal
            // conditions.
            const test_support::DiskTrouble trouble(c.state);
            // The time is 10:30, not the 10:00 of Sample, so the refusal can't come from a
            // duplicate key.
            result = StoreMetaf(database, "LFTH 021030Z 22013KT 9999 FEW016 22/06 Q1016");
        }
        EXPECT_EQ(result, "Error : " + c.description);
        EXPECT_TRUE(log().ends_with(" " + result + "\r\n")) << log();
        auto db = dao::Database::Open(database);
        auto rows = db.OpenRecordset("brize", dao::RecordsetType::Snapshot);
        ASSERT_EQ(rows.RecordCount(), 1);
        EXPECT_EQ(rows.field("METAF").text(), Sample);
    }
}

TEST_F(AirportsTest, MissingDatabaseFindsNoAirport) {
    test_support::CurrentFolder here(folder);
    // StoreMetaf answers a missing file like an unknown airport and logs nothing. The lookups
    // AirportIndex and airportCodeOf throw a Failure for it instead.
    EXPECT_EQ(StoreMetaf(folder / "missing.mdb", Sample), "Erreur : Pas d'aéroport correspondant");
    EXPECT_EQ(log(), "");
}

// Zero is the answer for a code that isn't found, so callers must not take it for an airport's
// number. A file that can't be opened is a different matter and throws.
TEST_F(AirportsTest, AirportIndexMatchesTheCodeExactly) {
    const std::int32_t lyon = idxOf("LFLL");
    ASSERT_NE(lyon, 0);
    EXPECT_EQ(AirportIndex(database, "LFLL"), lyon);
    EXPECT_EQ(AirportIndex(database, "ZZZZ"), 0);
    EXPECT_EQ(AirportIndex(database, "LF'LL"), 0);
    EXPECT_EQ(AirportIndex(database, "' OR ''='"), 0);
    EXPECT_EQ(AirportIndex(database, "lfll"), 0);
    EXPECT_THROW(AirportIndex(folder / "missing.mdb", "LFLL"), Failure);
}

TEST_F(AirportsTest, TheStationCodeOfAnAirportNumber) {
    EXPECT_EQ(airportCodeOf(database, idxOf("LFLL")), "LFLL");
    EXPECT_EQ(airportCodeOf(database, 999), "") << "no airport has that number";
    EXPECT_THROW(airportCodeOf(folder / "missing.mdb", 1), Failure);
}

// The lookup works through the main window's two variables and leaves both
// closed, whatever the outcome.
TEST_F(AirportsTest, TheForecastLookupGivesThePlaceAndTheCodeOfAnAirportNumber) {
    setAirports({{"LFLL", {true, true, "07156"}}, {"LFPG", {true, false, std::nullopt}}});
    dao::Database formDatabase;
    dao::Recordset formRecordset;
    // Both variables are looked at, since a recordset left open would be as wrong as a database
    // left open. The check is repeated after a hit, after an unknown number and after a throw.
    const auto closed = [&] { return !formDatabase.isOpen() && !formRecordset.isOpen(); };

    const auto lyon = findForecastAirport(formDatabase, formRecordset, database, idxOf("LFLL"));
    ASSERT_TRUE(lyon);
    EXPECT_EQ(lyon->place, "Lyon - Saint-Exupéry");
    EXPECT_EQ(lyon->codeforecast, "07156");
    EXPECT_TRUE(closed());
    const auto paris = findForecastAirport(formDatabase, formRecordset, database, idxOf("LFPG"));
    ASSERT_TRUE(paris);
    EXPECT_EQ(paris->codeforecast, "") << "a Null code is empty";
    // An unknown number gives no result at all, while a known airport without a forecast code
    // gives a result whose code is empty. Callers can tell the two apart.
    EXPECT_FALSE(findForecastAirport(formDatabase, formRecordset, database, 999));
    EXPECT_TRUE(closed());
    EXPECT_THROW(findForecastAirport(formDatabase, formRecordset, folder / "missing.mdb", 1),
                 Failure);
    EXPECT_TRUE(closed());
}

TEST_F(AirportsTest, AReceivedReportIsStoredOnceWithItsAirportNumber) {
    const DecodedReport report = decodeReportText(Sample);
    dao::Database formDatabase;
    dao::Recordset formRecordset;
    // Failures come back as a value instead of being thrown, and an empty optional means that the
    // row was stored. The lambda checks after each of the three calls that the two variables are
    // closed again.
    const auto store = [&](const std::filesystem::path& file) {
        auto failure = storeReceivedReport(formDatabase, formRecordset, file, report.Record,
                                           report.TemperatureRead, report.Metaf);
        EXPECT_FALSE(formDatabase.isOpen());
        EXPECT_FALSE(formRecordset.isOpen());
        return failure;
    };

    EXPECT_FALSE(store(database));
    const auto again = store(database);
    ASSERT_TRUE(again);
    // The second call offers the same airport, date and time, so the table's key refuses it and
    // one row remains.
    EXPECT_EQ(again->number(), dao::failure_number::DuplicateKey);
    const auto missing = store(folder / "missing.mdb");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->number(), dao::failure_number::FileNotFound);

    auto db = dao::Database::Open(database);
    auto rows = db.OpenRecordset("brize", dao::RecordsetType::Snapshot);
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.field("NumAéroport").toInt32(), idxOf("LFTH"));
    EXPECT_EQ(rows.field("lieu").text(), "") << "the column's default";
    EXPECT_EQ(rows.field("METAF").text(), Sample);
}

TEST_F(AirportsTest, FillListsActiveAirportsByCityAndSelectsThePreferred) {
    // The three forecast codes are a text, a Null and an empty text. Only the text earns the star
    // in front of the item; the other two give three spaces.
    setAirports({{"LFPG", {true, false, "fr/paris"}},
                 {"LFBD", {true, false, std::nullopt}},
                 {"LFLL", {true, true, ""}}});
    test_support::MemoryList list;
    FillAirportList(database, list);

    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(0), "   Bordeaux - Mérignac");
    EXPECT_EQ(list.List(1), "   Lyon - Saint-Exupéry");
    EXPECT_EQ(list.List(2), " * Paris - Charles de Gaulle");
    EXPECT_EQ(list.ItemData(0), idxOf("LFBD"));
    EXPECT_EQ(list.ItemData(1), idxOf("LFLL"));
    EXPECT_EQ(list.ItemData(2), idxOf("LFPG"));
    EXPECT_EQ(AirportCodes[0], "LFBD");
    EXPECT_EQ(AirportCodes[1], "LFLL");
    EXPECT_EQ(AirportCodes[2], "LFPG");
    // In city order the rows are Bordeaux 0, Lyon 1 and Paris 2. Lyon is preferred, so the Tag
    // holds "1", the same row is selected, and the selection counts as one click.
    EXPECT_EQ(list.Tag(), "1");
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.clicks(), 1);
}

TEST_F(AirportsTest, FillSelectsByPreference) {
    // In the second case Bordeaux is row 0, Lyon row 1 and Paris row 2. Bordeaux and Paris are
    // both preferred, and the later one wins, hence "2". Without active airports the Tag is still
    // "0", though nothing is selected and no click occurs.
    const struct {
        const char* name;
        std::map<std::string, AirportState> states;
        std::string tag;
        int clicks;
    } cases[] = {
        {"no preferred: the first",
         {{"LFPG", {true, false, {}}}, {"LFBD", {true, false, {}}}},
         "0",
         1},
        {"two preferred: the later in city order",
         {{"LFPG", {true, true, {}}}, {"LFBD", {true, true, {}}}, {"LFLL", {true, false, {}}}},
         "2",
         1},
        {"no active airport: no selection", {}, "0", 0},
    };
    for (const auto& c : cases) {
        setAirports(c.states);
        test_support::MemoryList list;
        // This item must be gone after the fill. The count can be compared with the number of
        // states because each airport named in the cases is active.
        list.AddItem("left from before");
        FillAirportList(database, list);
        EXPECT_EQ(list.Tag(), c.tag) << c.name;
        EXPECT_EQ(list.ListIndex(), c.states.empty() ? -1 : std::stoi(c.tag)) << c.name;
        EXPECT_EQ(list.ListCount(), static_cast<int>(c.states.size())) << c.name;
        EXPECT_EQ(list.clicks(), c.clicks) << c.name;
    }
}

// Polling goes on with the list it had: nothing is cleared before the rows are read.
TEST_F(AirportsTest, AFillThatCannotReadTheFileKeepsTheList) {
    // The good fill puts Lyon at row 0, preferred and selected, and Paris at row 1. These are the
    // values that the failed fills below must leave untouched.
    setAirports({{"LFPG", {true, false, "fr/paris"}}, {"LFLL", {true, true, ""}}});
    test_support::MemoryList list;
    FillAirportList(database, list);
    ASSERT_EQ(list.ListCount(), 2);
    const std::int32_t paris = idxOf("LFPG");
    const std::filesystem::path garbage = folder / "garbage.mdb";
    std::ofstream(garbage) << "no database at all";

    const struct {
        const char* name;
        std::filesystem::path file;
        std::optional<test_support::OtherProgram::Hold> hold;
    } cases[] = {
        {"held by another program", database, test_support::OtherProgram::Hold::Exclusive},
        {"no database", garbage, std::nullopt},
        {"missing", folder / "missing.mdb", std::nullopt},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that the hold on the file ends with its case. Where the case
        // has no hold, it stays empty.
        std::optional<test_support::OtherProgram> other;
        if (c.hold) {
            other.emplace(c.file, *c.hold);
        }
        EXPECT_THROW(FillAirportList(c.file, list), Failure) << c.name;
        ASSERT_EQ(list.ListCount(), 2) << c.name;
        EXPECT_EQ(list.List(0), "   Lyon - Saint-Exupéry") << c.name;
        EXPECT_EQ(list.List(1), " * Paris - Charles de Gaulle") << c.name;
        EXPECT_EQ(list.ItemData(1), paris) << c.name;
        EXPECT_EQ(list.Tag(), "0") << c.name;
        EXPECT_EQ(list.ListIndex(), 0) << c.name;
        // The one click comes from the first, successful fill; a failed one must not select
        // anything again.
        EXPECT_EQ(list.clicks(), 1) << c.name;
        // The shared array has to survive together with the list, because a row's code is found in
        // it by the row's position.
        EXPECT_EQ(AirportCodes[0], "LFLL") << c.name;
        EXPECT_EQ(AirportCodes[1], "LFPG") << c.name;
    }
}

// As a reader sorts: without regard to case or accents.
TEST_F(AirportsTest, FillListsTheCitiesInAReadersOrder) {
    {
        auto db = dao::Database::Open(database);
        auto rows = db.OpenRecordset("aéroports", dao::RecordsetType::Dynaset);
        int code = 0;
        // The codes become XX10 for Zurich, XX11 for biarritz and XX12 for Évreux. Comparing bytes
        // would put biarritz after Zurich, and Évreux last of all.
        for (const char* city : {"Zurich", "biarritz", "Évreux"}) {
            rows.AddNew();
            rows.setField("IDA", "XX" + std::to_string(10 + code++));
            rows.setField("ville", city);
            rows.setField("aéroport", "Terrain");
            rows.setField("activé", true);
            rows.Update();
        }
    }
    test_support::MemoryList list;
    FillAirportList(database, list);
    std::vector<std::string> items;
    for (int i = 0; i < list.ListCount(); ++i) {
        items.push_back(list.List(i));
    }
    EXPECT_EQ(items, (std::vector<std::string>{
                         "   biarritz - Terrain", "   Bordeaux - Mérignac", "   Évreux - Terrain",
                         " * Lyon - Saint-Exupéry", " * Nice - Côte d'Azur",
                         " * Paris - Charles de Gaulle", "   Zurich - Terrain"}));
    // biarritz comes first, so its code XX11 opens the array. Lyon, the preferred starter airport,
    // is pushed to row 3 behind biarritz, Bordeaux and Évreux, which gives the Tag "3".
    EXPECT_EQ(AirportCodes[0], "XX11");
    EXPECT_EQ(list.Tag(), "3");
}

TEST_F(AirportsTest, FillStopsAtTheLastCodeEntry) {
    {
        auto db = dao::Database::Open(database);
        auto rows = db.OpenRecordset("aéroports", dao::RecordsetType::Dynaset);
        // Makes one airport more than AirportCodes has entries: X100 to X201 for 101 entries. The
        // numbers all have three digits, so the cities sort as text in the same order as they
        // count.
        for (int i = 0; i < AirportCodesSize + 1; ++i) {
            rows.AddNew();
            rows.setField("IDA", "X" + std::to_string(100 + i));
            rows.setField("ville", "Ville " + std::to_string(100 + i));
            rows.setField("aéroport", "Terrain");
            rows.setField("activé", true);
            rows.setField("préféré", i == AirportCodesSize);
            rows.Update();
        }
    }
    // Switches every row off, the new ones included. The loop below then turns on only the codes
    // that start with X, so that no starter airport takes a place in the list.
    setAirports({});
    {
        auto db = dao::Database::Open(database);
        auto rows = db.OpenRecordset("aéroports", dao::RecordsetType::Dynaset);
        for (; !rows.isEOF(); rows.MoveNext()) {
            if (rows.field("IDA").text().starts_with("X")) {
                rows.Edit();
                rows.setField("activé", true);
                rows.Update();
            }
        }
    }
    test_support::MemoryList list;
    FillAirportList(database, list);
    EXPECT_EQ(list.ListCount(), AirportCodesSize);
    // Entry 100, the last, belongs to the 101st airport, and 100 + 100 gives X200. X201 has no
    // entry left, so the fill has to end before it.
    EXPECT_EQ(AirportCodes[AirportCodesSize - 1], "X200");
    EXPECT_EQ(list.Tag(), "0"); // the preferred one was the 102nd
}

} // namespace
