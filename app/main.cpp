#include "platform/termination_request.h"
#include "station/station_app.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarvo"));

    StationApp station(StationSettings{}, StationApp::programDatabaseFile());
    // The system's request to end (SIGTERM, Ctrl+C) ends the program as "&Quit" does.
    TerminationRequest termination;
    QObject::connect(&termination, &TerminationRequest::requested, &termination,
                     [&station] { station.quit(); });
    station.launch();
    return QApplication::exec();
}
