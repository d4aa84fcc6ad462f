/*
 * Opens the two airport windows on demand, at most one of each. Closing destroys a window through
 * WA_DeleteOnClose, which clears its QPointer, so the next call builds and loads a new one. A
 * window that still exists is only shown again, with its contents untouched.
 */
#include "station/airport_windows.h"

#include "platform/design_layout.h"
#include "platform/list_box.h"
#include "station/aeroports_config.h"
#include "station/ajoutareoports.h"
#include "station/form1.h"

#include <utility>

AirportWindows::AirportWindows(std::filesystem::path databaseFile,
                               std::function<void(bool)> setTEnabled)
    : m_databaseFile(std::move(databaseFile)), m_setTEnabled(std::move(setTEnabled)) {}

void AirportWindows::showEditor(Form1& form1) {
    if (!m_editor) {
        m_editor = new AeroportsConfig(m_databaseFile, *form1.List1, &form1);
        m_editor->setWindowFlag(Qt::Window);
        m_editor->setAttribute(Qt::WA_DeleteOnClose);
        m_editor->setTEnabled(m_setTEnabled);
        Form1* main = &form1;
        // The callback keeps this, so the AirportWindows object must outlive the editor it opens.
        m_editor->setShowAddForm([this, main] { showAddForm(*main); });
        m_editor->Form_Load();
    }
    showModeless(m_editor);
}

void AirportWindows::showAddForm(Form1& form1) {
    if (!m_addForm) {
        m_addForm = new ajoutareoports(m_databaseFile, *form1.List1, &form1);
        m_addForm->setWindowFlag(Qt::Window);
        m_addForm->setAttribute(Qt::WA_DeleteOnClose);
        m_addForm->Form_Load();
    }
    showModeless(m_addForm);
}

AeroportsConfig* AirportWindows::editor() const {
    return m_editor.data();
}

ajoutareoports* AirportWindows::addForm() const {
    return m_addForm.data();
}
