#pragma once

#include "station/message_box.h"

#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class ListControl;
class MultiListBox;
class QCloseEvent;
class QLabel;
class QPushButton;

// One item of the editor's list as the selection check sees it.
struct EditorItem {
    std::int32_t idx = 0;
    bool selected = false;
};

// The count the editor shows: the selected items, or -1 once the preferred
// airport (by its idx; 0 is none) is found deselected, going from the first item.
int selectionCount(const std::vector<EditorItem>& items, std::int32_t preferred);

// The airport editor: which airports are active (listed and polled) and which
// one is preferred. Clicks select and deselect, a double click makes an airport
// preferred, "Validate" writes every listed airport and refills the main
// window's list; when a write fails it writes none, says why and stays open.
// The main window's timer is paused while the editor exists: every way out of
// it starts it again.
class AeroportsConfig final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AeroportsConfig)

public:
    // mainList is the main window's airport list (Form1.List1), which must
    // outlive the editor.
    AeroportsConfig(std::filesystem::path databaseFile, ListControl& mainList,
                    QWidget* parent = nullptr);

    // Form1.T.Enabled, set true when the editor unloads.
    void setTEnabled(std::function<void(bool)> setTEnabled);
    // Loads the add form (once) and shows it modeless.
    void setShowAddForm(std::function<void()> showAddForm);
    // A modal box unless a test gives its own.
    void setMsgBox(MsgBox msgBox);

    // Fills the list from the airport table. A database that cannot be read
    // leaves the list empty and "Validate" disabled: there is nothing to write.
    void Form_Load();
    void List1_Click();
    void List1_DblClick();
    void Command1_Click();   // "Validate"
    void Command2_Click();   // "Cancel"
    void ajouterbtn_Click(); // "Edit"

    MultiListBox* List1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* PREF = nullptr;
    // The preferred airport's idx as decimal text, "0" while there is none.
    std::string PREFTag = "0";
    QLabel* NBS = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* ajouterbtn = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    // Form_Unload: every unload, the close box included, starts T again.
    void closeEvent(QCloseEvent* event) override;

private:
    void refillMainList();

    std::filesystem::path m_databaseFile;
    ListControl& m_mainList;
    std::function<void(bool)> m_setTEnabled;
    std::function<void()> m_showAddForm;
    MsgBox m_msgBox;
};
