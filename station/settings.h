#pragma once

#include <cstdint>
#include <string>

// The station's fixed addresses. The windows take them by constructor, so tests
// point them at servers on 127.0.0.1; the program itself has no way to change them.
struct StationSettings {
    // Publishes one METAR text file per station under
    // /pub/data/observations/metar/stations/. The same text is the socket's
    // remote host and the host of the request line.
    std::string ObservationHost = "tgftp.nws.noaa.gov";
    std::uint16_t ObservationPort = 80;

    // The forecast site and the news page are chosen with the forecast and news
    // windows; until then there is nothing to fetch from them.
    std::string ForecastHost;
    std::string NewsHost;
};
