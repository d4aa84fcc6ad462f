/*
 * Turns createDatabase's result into an exit code: 0 when the database exists, 1 on failure, 2 on
 * wrong usage.
 */
#include "tools/schema.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_database SCHEMA.sql DATABASE.mdb\n";
        return 2;
    }
    const std::string failure = createDatabase(argv[1], argv[2]);
    if (!failure.empty()) {
        std::cerr << "make_database: " << failure << '\n';
        return 1;
    }
    return 0;
}
