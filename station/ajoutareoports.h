#pragma once

#include "station/message_box.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class ListControl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the add form's "Confirm" is given, as typed.
struct NewAirportFields {
    std::string identification;
    std::string name;
    std::string city;
    std::string timeZone;
};

// The outcome of the add form's checks.
struct NewAirportChecks {
    // The message of each failed check, in the order identification, name,
    // city, time zone.
    std::vector<std::string> messages;
    // The identification in upper case, when it is a station code.
    std::string ida;
    bool identificationValid = false;
    bool add = false; // every check passed
};

// A station code is four letters or digits: the request for its reports and
// the name of its picture are made from it. One airport per code: reports go to
// the airport of their code, so a code in use (codeInUse, given the code in
// upper case) is refused.
NewAirportChecks checkNewAirport(const NewAirportFields& fields,
                                 const std::function<bool(const std::string&)>& codeInUse);

// The add-airport form: "Confirm" checks the typed fields, appends the airport
// (active, not preferred), refills the main window's list and unloads the form.
// After a failed check it stores nothing and still refills and unloads; when
// the row cannot be stored it says why and stays open with the texts typed.
// "Cancel" only hides it, with its texts.
class ajoutareoports final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ajoutareoports)

public:
    // mainList is the main window's airport list (Form1.List1), which must
    // outlive the form.
    ajoutareoports(std::filesystem::path databaseFile, ListControl& mainList,
                   QWidget* parent = nullptr);

    // A modal box unless a test gives its own.
    void setMsgBox(MsgBox msgBox);

    // Shows the number of airports in compteareoport; nothing when the
    // database cannot be read.
    void Form_Load();
    void confirmerbtn_Click();
    void annulerbtn_Click();

    QLabel* Label1 = nullptr;
    QLabel* nomaéropotlabel = nullptr;
    QLabel* nomvillelabel = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* identificationaéroport = nullptr;
    QLineEdit* nomareoport = nullptr;
    QLineEdit* villeareoport = nullptr;
    QLineEdit* fuseauhorraire = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* longitude = nullptr;
    QLineEdit* latitude = nullptr;
    QLineEdit* forcastcode = nullptr;
    QLabel* compteareoport = nullptr;
    QCheckBox* areoportvalidck = nullptr;
    QLabel* validationareoport = nullptr;
    QPushButton* addbtn = nullptr;
    QPushButton* annulerbtn = nullptr;
    QPushButton* confirmerbtn = nullptr;
    QPushButton* Command1 = nullptr;

private:
    std::filesystem::path m_databaseFile;
    ListControl& m_mainList;
    MsgBox m_msgBox;
};
