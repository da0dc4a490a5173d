#pragma once

// The dialog layer's header may bring in the dialog its password box derives from, nothing more.
#include <QDialog>
#include <QMessageBox> // caught
