#pragma once
// The program's modules loaded on demand from its own folder: the web pages (Qt WebEngine) and the
// voice notes' sound device (Qt Multimedia). The start-up only installs their entry points; a
// module is loaded the first time one of its forms or devices is used, so that the log-in never
// waits for them. A missing module is told in a Spanish message when its form is asked for.

#include <QString>
#include <QStringList>

namespace platform {
class ImageCamera;
}

// Provides the page hooks and installs the voice-note device that load their module on first use
// (called by ArrancarSistema).
void RegistrarComplementos();
// Deletes the sound device and the webcam the module made, if any (before the application object
// goes).
void LiberarComplementos();
// The program's webcam: the module's, loaded when a picture is first taken (the program installs
// it; the tests install a camera of their own).
platform::ImageCamera &CamaraDelPrograma();

// Where a module of the program is looked for: beside the program.
QString RutaComplemento(const QString &archivo);
// Loads both modules now; one line per module ("<archivo>: cargado" or its message). True when
// both load.
bool VerificarComplementos(QStringList &lineas);

// The page module's load, as a page's first opening does it: false with the message when it
// cannot be used (nothing is shown).
bool CargarComplementoNavegador(QString *error);
