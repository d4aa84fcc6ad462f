#pragma once

#include <QPointer>

#include <filesystem>
#include <functional>

class AeroportsConfig;
class Form1;
class ajoutareoports;

// The airport editor and the add form of the main window's list, each created
// on first use and destroyed when it unloads; the add form's "Cancel" only
// hides it, so the next "Edit" finds it as it was left. Both are windows of
// the main window's own, and go with it.
class AirportWindows final {
public:
    // setTEnabled: Form1.T.Enabled, which the editor's unload sets true.
    AirportWindows(std::filesystem::path databaseFile, std::function<void(bool)> setTEnabled);
    AirportWindows(const AirportWindows&) = delete;
    AirportWindows& operator=(const AirportWindows&) = delete;

    // Loads the editor unless it is open, and shows it modeless.
    void showEditor(Form1& form1);
    // Loads the add form unless it is loaded (shown or hidden), and shows it modeless.
    void showAddForm(Form1& form1);

    // Null while the window does not exist.
    AeroportsConfig* editor() const;
    ajoutareoports* addForm() const;

private:
    std::filesystem::path m_databaseFile;
    std::function<void(bool)> m_setTEnabled;
    QPointer<AeroportsConfig> m_editor;
    QPointer<ajoutareoports> m_addForm;
};
