#pragma once
// The projects browser's list and its searches by code, name or document of the holder, the
// co-holders or the guarantors. The searched text is bound as a parameter with LIKE's wildcards
// escaped, so that every character is searched as typed.

#include <QString>
#include <QStringList>

enum class TCampoBusquedaProyecto { Codigo, Nombre, Documento };
enum class TBuscarProyectoPor { Cliente, CoTitular, Garante };

// The list's base text: every column of Proyectos and the holder's code, name and document, the
// payment condition and the state, of the current entity and branch, not deleted.
QStringList SQLProyectos();
// The condition (to join with AND) over the parameter :texto.
QString CondicionBusquedaProyecto(TCampoBusquedaProyecto campo, TBuscarProyectoPor por);
// "%" + the text with "!", "%" and "_" escaped by "!" + "%".
QString PatronBusquedaProyecto(const QString &texto);
