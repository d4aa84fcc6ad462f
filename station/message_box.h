#pragma once

#include <QString>

#include <functional>

class QWidget;

// The title of a message box that has none of its own.
inline constexpr char ApplicationTitle[] = "Brize";

// A message box with an OK button: the window waits in it until it is closed.
// Windows take one of these so that tests can answer it.
using MsgBox = std::function<void(const QString& prompt, const QString& title)>;

// The modal box over a window.
MsgBox modalMsgBox(QWidget* parent);
