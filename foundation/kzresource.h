#pragma once
// Files and sounds carried inside the program as resources: written out when a caller needs them
// on disk, or played from memory.

#include <QString>

// Where the resources are looked up: ":/recursos/" (the program's embedded resources) unless
// another folder was set (tests, or an installation that keeps them beside the program).
QString CarpetaRecursos();
// Empty puts the default back.
QString FijarCarpetaRecursos(const QString &carpeta); // returns the one before

// Plays the WAVE resource of that name ("<name>.wav", else "<name>") without waiting; nothing
// when the sounds are muted ("SoundsMute") or the resource is missing.
void ReproducirSonido(const QString &nombre);

// Writes the raw resource to the file (created or replaced in one step). True when the file
// exists afterwards; false for an empty file name. A missing resource throws EKzError; a file
// that cannot be written throws EInOutError.
bool ExtraerRecursoAArchivo(const QString &nombre, const QString &archivo);

// Plugs the sounds into the message routines: "Error1" and "Confirm1" from the resources, the
// information and question beeps through BeepPorTipo. Called once at start-up.
void InstalarSonidosMensajes();
