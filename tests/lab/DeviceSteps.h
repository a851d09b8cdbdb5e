// What labwindow does with own names and the known-devices window once a scan's display is over, as a user would
// with the mouse and the keyboard: the events go in through the window system's entry, so the toolkit turns them
// into the context menu, the clicks and the typing it would make of a user's.
//   --own-name ADDRESS=TEXT   a right click on the row of ADDRESS, "Nombre propio…", TEXT typed, Aceptar; then the
//                             row's hover is printed: OWNTIP <address>|<hover, lines joined by \n>
//   --known-devices FILE      a right click on a row, "Equipos conocidos…"; every row of its table printed
//                             (KNOWN <cells joined by |>) and its status (KNOWNSTATUS), then "Exportar…" to FILE
//                             through the real file dialog (EXPORTED <status>)
//   --shots DIR               pictures of the window, the menu, the dialog, the hover and the known-devices window
#pragma once

#include <string>

#include <QString>

class principal;

struct DeviceSteps {
    QString OwnNameAddress;
    QString OwnName;
    QString ExportFile;
    QString Shots;
    bool Any() const { return !OwnNameAddress.isEmpty() || !ExportFile.isEmpty(); }
};

// Takes arg (and its value) when it is one of these options; false for any other.
bool TakeDeviceOption(const std::string& arg, const char* value, DeviceSteps& steps);

// Runs the steps; false, with a FAIL line printed, when one could not be done.
bool RunDeviceSteps(principal& window, const DeviceSteps& steps);
