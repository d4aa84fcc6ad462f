/*
 * Gives the day graph tests a common report to start from and the twip positions of its slot;
 * pressure and temperature stay unset.
 */
#include "tests/station/day_graph_rows.h"

#include <cstdio>

namespace day_graph_rows {

double slotLeft(int slot) {
    // Slot 20, for 10:00, starts at 2340 + 180 * 20 = 5940, and its centre is 6037.5.
    return 2340.0 + 180 * slot;
}

double slotCentre(int slot) {
    return slotLeft(slot) + 97.5;
}

DayRow rowAt(int hour, int minute) {
    DayRow row;
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:00", hour, minute);
    row.daterelevé = "16/12/2003";
    row.heurerelevé = TimeOfDay{hour, minute, 0};
    row.heurerelevéText = time;
    row.forcenoeuds = 13;
    row.orientationdegré = "220";
    row.forcerafale = 0;
    row.brizevariable = false;
    row.secteur1 = 0;
    row.secteur2 = 0;
    row.visibilité = "Visibility Less then 9999 Meter";
    row.temps = "";
    row.nuage = "";
    row.METAF = "LFLL 161500Z 22013KT 9999 08/03 Q1015";
    return row;
}

} // namespace day_graph_rows
