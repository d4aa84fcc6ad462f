/*
 * Tests how an airport's number in the database becomes a picture path, with a fallback picture, a
 * message and a log line when the code names no usable file. The fixture makes a fresh database
 * and a small picture tree beside it. Each test first makes that folder the current one, because
 * the returned paths are relative to it, then calls findAirportPicture and checks what comes back.
 */
#include "station/airport_picture.h"

#include "platform/dao.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using dao::Database;
using dao::Recordset;
using dao::RecordsetType;

constexpr int Lyon = 2; // LFLL among the starter airports

// A file that cannot be opened gives an empty string, so a log that was never written reads as an
// empty log. Binary mode keeps the CR LF line ends that the tests look for.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AirportPictureTest : public ::testing::Test {
protected:
    AirportPictureTest()
        : file(test_support::freshDatabase("picture-" + test_support::currentTestName())),
          folder(file.parent_path()) {
        std::filesystem::create_directories(folder / "Images");
        std::filesystem::create_directories(folder / "log");
        // The LFPG.BMP outside Images is the one the code ../LFPG would reach, so that case cannot
        // pass merely because the file is missing.
        for (const char* name : {"Images/LFPG.BMP", "Images/METEO2.BMP", "LFPG.BMP"}) {
            std::ofstream(folder / name) << "BM";
        }
        // A folder that looks like a picture is none.
        std::filesystem::create_directories(folder / "Images/LFBD.BMP");
    }

    int addAirport(const std::string& code) const {
        Database db = Database::Open(file);
        Recordset rs = db.OpenRecordset("Aéroports", RecordsetType::Dynaset);
        rs.AddNew();
        rs.setField("IDA", code);
        rs.setField("ville", "Nowhere");
        rs.Update();
        // After Update the new record is not the current one; MoveLast goes to it so that its idx
        // can be read.
        rs.MoveLast();
        return *rs.field("idx").toInt32();
    }

    std::string log() const { return readAll(folder / "log/log.txt"); }

    std::filesystem::path file;
    std::filesystem::path folder;
};

TEST_F(AirportPictureTest, AnAirportWithItsFileShowsItAndLogsNothing) {
    const test_support::CurrentFolder current(folder);
    const AirportPicture picture = findAirportPicture(file, 1); // LFPG
    EXPECT_EQ(picture.path, "Images/LFPG.BMP");
    EXPECT_EQ(picture.notFound, "");
    EXPECT_EQ(log(), "");
}

TEST_F(AirportPictureTest, AMissingFileShowsTheFallbackAndLogsThePath) {
    const test_support::CurrentFolder current(folder);
    const AirportPicture picture = findAirportPicture(file, Lyon);
    EXPECT_EQ(picture.path, "Images/METEO2.BMP");
    EXPECT_EQ(picture.notFound, "File Not Found: Images/LFLL.BMP");
    const std::string logged = log();
    EXPECT_NE(logged.find(" File Not Found: Images/LFLL.BMP\r\n"), std::string::npos) << logged;
}

// Only letters and digits may name a file: a separator or dots could reach
// outside Images/, even to a file that is there.
TEST_F(AirportPictureTest, ACodeThatIsNotPlainShowsTheFallback) {
    const test_support::CurrentFolder current(folder);
    struct Case {
        std::string code;
        std::string wanted;
    };
    const Case cases[] = {
        {"../LFPG", "Images/../LFPG.BMP"}, {".", "Images/..BMP"},
        {"LF/PG", "Images/LF/PG.BMP"},     {"/LFPG", "Images//LFPG.BMP"},
        {"LF PG", "Images/LF PG.BMP"},
    };
    for (const auto& c : cases) {
        const AirportPicture picture = findAirportPicture(file, addAirport(c.code));
        EXPECT_EQ(picture.path, "Images/METEO2.BMP") << c.code;
        EXPECT_EQ(picture.notFound, "File Not Found: " + c.wanted) << c.code;
        EXPECT_NE(log().find("File Not Found: " + c.wanted + "\r\n"), std::string::npos) << c.code;
    }
}

TEST_F(AirportPictureTest, AFolderOrAnUnknownAirportShowsTheFallback) {
    const test_support::CurrentFolder current(folder);
    EXPECT_EQ(findAirportPicture(file, 3).notFound, "File Not Found: Images/LFBD.BMP");
    const AirportPicture unknown = findAirportPicture(file, 999);
    EXPECT_EQ(unknown.path, "Images/METEO2.BMP");
    // Number 999 has no row, so the code is empty and nothing stands between the folder and the
    // extension.
    EXPECT_EQ(unknown.notFound, "File Not Found: Images/.BMP");
}

} // namespace
