#pragma once
// The stored side of the sales directives editor: a directive and its four lists (customers,
// sellers, articles with their limit values, points of sale). Nothing is ever removed: deleted
// rows take state 22.

#include "foundation/importe.h"

#include <QList>
#include <QString>
#include <QtGlobal>

struct TRDirectivaVenta
{
    qint64 Id = 0;
    QString Nombre;
    quint8 Parametro = 0; // Id_DirectVenParam
    quint8 Plazo = 0; // Id_Plazo
    QString Observacion;
    bool TodosEmp = true;
    bool TodosVend = true;
    bool TodosArt = true;
    bool TodosPtos = true;
};

// The four lists of a directive.
enum class TListaDirectiva { Empresas, Vendedores, Articulos, PtosVtas };

// A live row of a list, with what the editor shows of it.
struct TFilaListaDirectiva
{
    qint64 IdFila = 0; // the list's own key
    qint64 Id = 0; // company, seller, article or point of sale
    QString Codigo; // code, or the point of sale's number
    QString Nombre; // name, description, or "number - description"
    QString Valor; // articles: the limit as the editor wrote it
};

// The directives of the current entity that the user may see (not deleted), by id.
QList<TRDirectivaVenta> LeerDirectivasVenta();
// False when it does not exist or is deleted.
bool LeerDirectivaVenta(qint64 id, TRDirectivaVenta &d);
// Stores a new directive with the defaults (no kind, no period, every "all" flag on) for the
// current entity and user; returns the id its own insert generated, 0 on a failure (told).
qint64 InsertarDirectivaVenta(const QString &nombre);
// Stores name, kind, period, observation and flags; false on a failure (told).
bool GrabarDirectivaVenta(const TRDirectivaVenta &d);
bool EliminarDirectivaVenta(qint64 id);

QList<TFilaListaDirectiva> LeerListaDirectiva(qint64 idDirectiva, TListaDirectiva lista);
// Adds the companies, sellers or articles of a comma list of ids (as a picker returns them):
// only digits and commas are accepted; ids that do not exist are left out. Points of sale take
// one id. False on a malformed list or a failure (told).
bool AgregarAListaDirectiva(qint64 idDirectiva, TListaDirectiva lista, const QString &ids);
// Marks one row (idFila; 0 for every row of the list) deleted. For customers, sellers and
// articles the directive's "all" flag becomes true again when its list is left empty; the
// points of sale leave their flag alone.
bool EliminarDeListaDirectiva(qint64 idDirectiva, TListaDirectiva lista, qint64 idFila);
// An article row's limit, written with the amount mask ("1.500,00").
bool CambiarValorArticuloDirectiva(qint64 idFila, const TImporte &valor);
