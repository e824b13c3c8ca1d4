#pragma once
// Variant groups: how a base article unfolds into variants, in up to three levels (a colour at
// level 1, a size at level 2...), each level a list of items with a short code and a description.
// Groups belong to an entity; groups and items are deleted by state 22, never removed.

#include <QString>
#include <QVector>
#include <QtGlobal>

constexpr int MaxNivelesVariantes = 3;

struct TGrupoVariantes
{
    qint64 Id = 0;
    int Niveles = 2; // as stored; forms show at most MaxNivelesVariantes
    QString Descripcion;
};

struct TItemVariante
{
    qint64 Id = 0;
    qint64 IdGrupo = 0;
    int Nivel = 1;
    QString Codigo; // upper case, up to 20
    QString Descripcion; // up to 60
    QString Observacion;
};

// The current entity's live groups, in id order.
QVector<TGrupoVariantes> GruposVariantes();
// A new group of the current entity; its id, 0 (nothing stored) for an empty name or 0 levels.
qint64 AgregarGrupoVariantes(const QString &nombre, int niveles);
void EliminarGrupoVariantes(qint64 idGrupo);

// The live items of a group, of one level (0: every level), by level and id.
QVector<TItemVariante> ItemsVariantes(qint64 idGrupo, int nivel = 0);
// Inserts (Id 0) or updates the item; the code is stored trimmed and in upper case. False (nothing
// stored, after telling the user) without a group, level or code.
bool GuardarItemVariante(TItemVariante &item);
void EliminarItemVariante(qint64 idItem);
