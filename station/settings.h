#pragma once

#include <chrono>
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

    // Forecast pages are /forecast/<code>.html on this site.
    std::string ForecastHost = "www.wunderground.com";
    std::uint16_t ForecastPort = 80;
    // The maker's news page is /Zarvo/promo.html on this site.
    std::string NewsHost = "www.zarvo.net";
    std::uint16_t NewsPort = 80;
    // A page fetch makes the whole window wait: it may not take long.
    std::chrono::milliseconds PageConnectTimeout{5000};
    std::chrono::milliseconds PageTimeout{15000};
};
