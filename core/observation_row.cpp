#include "core/observation_row.h"

#include "core/sources.h"

#include <utility>

FirstField airportNumberField(std::function<std::int32_t()> airportNumber) {
    return {"NumAéroport", [number = std::move(airportNumber)] { return dao::Value(number()); }};
}

FirstField placeField(std::string place) {
    return {"lieu", [place = std::move(place)] { return dao::Value(place); }};
}

namespace {

// No real pressure is 0 hPa: 0 means the report had no readable group.
dao::Value storedPressure(std::int16_t hPa) {
    return hPa == 0 ? dao::Value() : dao::Value(hPa);
}

// 0 °C is a temperature; a report without one stores Null.
dao::Value storedTemperature(std::int16_t degrees, bool read) {
    return read ? dao::Value(degrees) : dao::Value();
}

} // namespace

std::optional<Failure> unreadableDateTime(const MetafRecord& report) {
    // The declared types of daterelevé and heurerelevé in the schema.
    try {
        dao::convertForColumn(report.DateText, "daterelevé", "DATE");
        dao::convertForColumn(report.TimeText, "heurerelevé", "TIME");
    } catch (const Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

bool writeObservation(Steps& steps, dao::Database& database, dao::Recordset& recordset,
                      const FirstField& first, const MetafRecord& report, bool temperatureRead,
                      const std::string& metaf) {
    const auto set = [&](const char* name, const auto& value) {
        steps.run([&] { recordset.setField(name, dao::Value(value)); });
    };
    // Without its date and time a row would only hold the airport's key.
    const bool dated = steps.run([&] {
        if (const auto unreadable = unreadableDateTime(report)) {
            throw *unreadable;
        }
    });
    if (!dated || !steps.run([&] {
            recordset = database.OpenRecordset(ObservationTable, dao::RecordsetType::Dynaset);
        })) {
        return false;
    }
    // A row without its first field would belong to no airport or place.
    if (!steps.run([&] { recordset.AddNew(); }) ||
        !steps.run([&] { recordset.setField(first.name, first.value()); })) {
        steps.run([&] { recordset.Close(); });
        return false;
    }
    set("daterelevé", report.DateText);
    set("heurerelevé", report.TimeText);
    set("forcenoeuds", report.Speed);
    set("orientationdegré", report.DirectionText);
    set("forcerafale", report.Gust);
    set("brizevariable", report.Variable);
    set("secteur1", report.Sector1);
    set("secteur2", report.Sector2);
    set("visibilité", report.Visibility);
    set("temps", report.Weather);
    set("nuage", report.Clouds);
    set("température", storedTemperature(report.Temperature, temperatureRead));
    set("pression", storedPressure(report.Pressure));
    set("METAF", metaf);
    const bool inserted = steps.run([&] { recordset.Update(); });
    steps.run([&] { recordset.Close(); });
    return inserted;
}
