/*
 * Reads and writes the subscription tables for the editor: the subscription itself, its items, the
 * linked companies with their own items, and its periods. Abonos goes through the column table
 * kColumnas, while the statements for the other tables are written out here. NuevoAbono and
 * AsociarEmpresasAbono catch database errors themselves because they return an id or a row count;
 * the other writes pass through escribir or fijarEstado and return a bool. Removal works by state,
 * and the SQL lists at the end, whose parameters the caller binds, leave out rows with Estado 22.
 */
#include "operations/abonos/abonos.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzlog.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/registrocolumnas.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/registroscomprobantes.h"

#include <QDate>
#include <cmath>

namespace {

constexpr quint8 kEliminado = 22;

using R = TRAbono;
using F = TFormaColumna;

// clang-format off
const TColumnaRegistro<R> kColumnas[] = {
    { "Id_Abono", F::Entero, MIEMBRO_REGISTRO(R, IdAbono), 0, NoSeEscribe },
    { "Id_Entidad", F::Entero, MIEMBRO_REGISTRO(R, IdEntidad), 0, SeEscribeEnAlta },
    { "Id_PtoVtaFact", F::Entero, MIEMBRO_REGISTRO(R, IdPtoVtaFact) },
    { "FechaHoraAlta", F::Fecha, MIEMBRO_REGISTRO(R, FechaHoraAlta), 0, NoSeEscribe },
    { "Nombre", F::Texto, MIEMBRO_REGISTRO(R, Nombre), 80 },
    { "FPrimerAbono", F::Fecha, MIEMBRO_REGISTRO(R, FPrimerAbono) },
    { "Frecuencia", F::Texto, MIEMBRO_REGISTRO(R, Frecuencia), 9 },
    { "TipoFacturacion", F::Texto, MIEMBRO_REGISTRO(R, TipoFacturacion), 10 },
    { "TipoPrecio", F::EnteroCero, MIEMBRO_REGISTRO(R, TipoPrecio) },
    { "Descuento", F::Importe, MIEMBRO_REGISTRO(R, Descuento) },
    { "Recargo", F::Importe, MIEMBRO_REGISTRO(R, Recargo) },
    { "Observacion", F::Texto, MIEMBRO_REGISTRO(R, Observacion) },
    { "Usuario", F::Texto, MIEMBRO_REGISTRO(R, Usuario), 20, SeEscribeEnAlta },
    { "Estado", F::EnteroCero, MIEMBRO_REGISTRO(R, Estado), 0, SeEscribeEnAlta },
};
// clang-format on

std::span<const TColumnaRegistro<R>> columnas()
{
    // One table serves CargarAbono, NuevoAbono and GrabarDatosAbono, so a row added to it can
    // change the read, the INSERT and the UPDATE together. The last value of a row says in which
    // of the writes the column takes part.
    return kColumnas;
}

const QString kNoSeGrabo = QStringLiteral("No se pudo grabar el Abono");

// One write of the editor; a refusal is logged and told.
bool escribir(const QStringList &sql, const std::function<void(platform::Query &)> &parametros)
{
    return EjecutarDtMod(sql, parametros, kNoSeGrabo);
}

bool fijarEstado(const char *tabla, const char *clave, qint64 id)
{
    // clave need not be the table's own key: EliminarEmpresasAbono passes Id_Abono and so
    // addresses the links of a whole subscription.
    return MarcarEliminadoDtMod(tabla, clave, id, kNoSeGrabo);
}

// Quantities and prices as the editor stores them: two decimals, or the branch's price decimals.
TImporte cantidad(const TRCompDetalle &r)
{
    // 1.239 is stored as 1.24.
    return importes::RedondearDecimales(2, r.Cantidad);
}

TImporte precio(const TRCompDetalle &r)
{
    // With three price decimals 10.1239 becomes 10.124, and with two it becomes 10.12.
    return importes::RedondearDecimales(GetDecimalesPrecios(), r.Precio);
}

void enlazarRenglon(platform::Query &q, const TRCompDetalle &r)
{
    // Expects the statement to name :art, :desc and :cant; the caller binds its remaining
    // parameters itself.
    q.paramByName(QStringLiteral("art")).setAsInteger(r.IdArticulo);
    TextoVacioParam(q.paramByName(QStringLiteral("desc")), r.DescripcionArticulo, 80);
    ImporteParam(q.paramByName(QStringLiteral("cant")), cantidad(r));
}

} // namespace

bool CargarAbono(qint32 idAbono, TRAbono &a)
{
    // Cleared before any test, so after a false return the caller holds an empty record and not
    // the previous one.
    a = TRAbono();
    if (idAbono == 0)
        return false;
    // AND follows the filter text directly, so the filter has to come first and cannot be empty. A
    // subscription outside the filter reads as not found.
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM Abonos"),
                           QStringLiteral("WHERE ") + ArmaFiltroSistema(33)
                               + QStringLiteral("AND (Id_Abono = :id)") },
        QStringLiteral("id"), idAbono);
    if (q->eof())
        return false;
    LeerRegistro(columnas(), *q, a);
    return true;
}

qint32 NuevoAbono(const QString &nombre)
{
    // A blank name or a missing connection returns 0 without a message from here, whereas a
    // database error below is logged and shown before the 0.
    if (nombre.trimmed().isEmpty() || !DtModConectado())
        return 0;
    TRAbono a;
    a.IdEntidad = GetIdEntidad();
    a.IdPtoVtaFact = quint16(GetDefaultIdPtoVtaFacturacion());
    a.Nombre = nombre;
    // Drops the time of day: 45000.75, which is 18:00, becomes 45000, the midnight that day began
    // with.
    a.FPrimerAbono = std::floor(GetFechaHoraServidor());
    a.Frecuencia = abonos::kMensual;
    a.TipoFacturacion = abonos::kVencido;
    a.TipoPrecio = 2;
    a.Usuario = NombreUsuarioActual();
    a.Estado = 20;
    try {
        // FechaHoraAlta is marked NoSeEscribe, so it is put first by hand in both lists and takes
        // the database's NOW(). The column list, the value list and the binding must use the same
        // SeEscribeEnAlta, or names and parameters no longer match.
        auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO Abonos (FechaHoraAlta, ")
                + ListaColumnasRegistro(columnas(), SeEscribeEnAlta) + QStringLiteral(")"),
            QStringLiteral("VALUES (NOW(), ") + ListaValoresRegistro(columnas(), SeEscribeEnAlta)
                + QStringLiteral(")") });
        EnlazarRegistro(columnas(), a, *q, SeEscribeEnAlta);
        q->execSql();
        // Has to be read after execSql and from the same query; it is the new row's Id_Abono.
        return qint32(q->lastInsertId());
    } catch (const platform::DatabaseError &e) {
        RegistrarLog(QStringLiteral("No se pudo grabar el Abono: ") + e.message());
        MsjError(QStringLiteral("No se pudo grabar el Abono.\n") + e.message());
        return 0;
    }
}

bool GrabarDatosAbono(const TRAbono &a)
{
    if (a.IdAbono == 0)
        return false;
    // Id_Entidad, Usuario and Estado are marked for the insert, so changes made to them in the
    // record are not saved here.
    return escribir({ QStringLiteral("UPDATE Abonos SET ")
                            + ListaAsignacionesRegistro(columnas(), SeEscribeEnCambio),
                        QStringLiteral("WHERE (Id_Abono = :Id_Abono)") },
        [&](platform::Query &q) {
            EnlazarRegistro(columnas(), a, q, SeEscribeEnCambio);
            // The key is marked NoSeEscribe and so is not among the bound columns; the WHERE needs
            // it bound separately.
            q.paramByName(QStringLiteral("Id_Abono")).setAsInteger(a.IdAbono);
        });
}

bool EliminarAbono(qint32 idAbono)
{
    // Names only Abonos; the company links have their own call, EliminarEmpresasAbono.
    return fijarEstado("Abonos", "Id_Abono", idAbono);
}

bool AgregarItemAbono(qint32 idAbono, const TRCompDetalle &renglon)
{
    // A subscription's own item carries no price: PrecioUnit is written with the company lines in
    // AbonosEmpDetalle. Estado is not given either, so the table's default applies.
    return escribir({ QStringLiteral("INSERT INTO AbonosDetalle(Id_Abono, Id_Articulo, "
                                     "Descripcion, Cantidad)"),
                        QStringLiteral("VALUES (:abono, :art, :desc, :cant)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("abono")).setAsInteger(idAbono);
            enlazarRenglon(q, renglon);
        });
}

bool EliminarItemAbono(qint64 idAbonoDet)
{
    return fijarEstado("AbonosDetalle", "Id_AbonoDet", idAbonoDet);
}

int AsociarEmpresasAbono(const TRAbono &a, const QString &idsEmpresas)
{
    // The list is joined into the SQL text, since one parameter cannot stand for several ids, so
    // it must pass this test first. The -1 tells a bad list from 0, which means that nothing was
    // added.
    if (!EsListaIdsValida(idsEmpresas))
        return -1;
    try {
        // clang-format off
        auto q = ConsultaDtMod({
            QStringLiteral("INSERT INTO AbonosEmpresas(Id_Abono, Id_Empresa, TipoPrecio, Descuento, "
                           "Recargo, Facturar)"),
            QStringLiteral("  SELECT :abono, E.Id_Empresa, :tipo, :desc, :rec, True"),
            QStringLiteral("  FROM Empresas AS E"),
            QStringLiteral("  WHERE (E.Id_Empresa IN(") + idsEmpresas
                + QStringLiteral("))AND NOT ExisteRelacionEmpresaAbono(:abono, E.Id_Empresa)"
                                 "AND E.CuentaCC;") });
        // clang-format on
        q->paramByName(QStringLiteral("abono")).setAsInteger(a.IdAbono);
        // Price type, discount and surcharge are copied into the link as they stand now.
        // GrabarDatosAbono updates Abonos alone, so a later change there does not rewrite the
        // copies.
        q->paramByName(QStringLiteral("tipo")).setAsInteger(a.TipoPrecio);
        ImporteParam(q->paramByName(QStringLiteral("desc")), a.Descuento);
        ImporteParam(q->paramByName(QStringLiteral("rec")), a.Recargo);
        // The number of links inserted: for the list 4,7,9 with 7 already linked, and CuentaCC
        // true for the three, it is 2.
        return q->execSql();
    } catch (const platform::DatabaseError &e) {
        RegistrarLog(QStringLiteral("No se pudo asociar las Empresas: ") + e.message());
        MsjError(QStringLiteral("No se pudo asociar las Empresas.\n") + e.message());
        return 0;
    }
}

bool EliminarEmpresaAbono(qint64 idAbonoEmp)
{
    return fijarEstado("AbonosEmpresas", "Id_AbonoEmp", idAbonoEmp);
}

bool EliminarEmpresasAbono(qint32 idAbono)
{
    return fijarEstado("AbonosEmpresas", "Id_Abono", idAbono);
}

bool FijarFacturarEmpresaAbono(qint64 idAbonoEmp, bool facturar)
{
    return escribir({ QStringLiteral("UPDATE AbonosEmpresas SET Facturar = :f"),
                        QStringLiteral("WHERE (Id_AbonoEmp = :id)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("f")).setAsBoolean(facturar);
            q.paramByName(QStringLiteral("id")).setAsInteger(idAbonoEmp);
        });
}

bool AgregarItemEmpresaAbono(qint32 idAbono, qint64 idAbonoEmp, const TRCompDetalle &renglon)
{
    return escribir({ QStringLiteral("INSERT INTO AbonosEmpDetalle(Id_Abono, Id_AbonoEmp, "
                                     "Id_Articulo, Descripcion, Cantidad, PrecioUnit)"),
                        QStringLiteral("VALUES (:abono, :emp, :art, :desc, :cant, :precio)") },
        [&](platform::Query &q) {
            // Both ids are stored because both are searched: filasDelAbono counts by Id_Abono,
            // while the company totals and item lists select by Id_AbonoEmp.
            q.paramByName(QStringLiteral("abono")).setAsInteger(idAbono);
            q.paramByName(QStringLiteral("emp")).setAsInteger(idAbonoEmp);
            enlazarRenglon(q, renglon);
            ImporteParam(q.paramByName(QStringLiteral("precio")), precio(renglon));
        });
}

bool EditarItemEmpresaAbono(qint64 idAbonoEmpDet, const TRCompDetalle &renglon)
{
    return escribir({ QStringLiteral("UPDATE AbonosEmpDetalle"),
                        QStringLiteral("  SET Id_Articulo = :art, Cantidad = :cant, PrecioUnit = "
                                       ":precio, Descripcion = :desc"),
                        QStringLiteral("WHERE (Id_AbonoEmpDet = :id)") },
        [&](platform::Query &q) {
            enlazarRenglon(q, renglon);
            // Bound after enlazarRenglon, so it replaces the quantity set there: with three price
            // decimals 1.234 goes in as 1.234, not as the 1.23 that AgregarItemEmpresaAbono sends.
            q.paramByName(QStringLiteral("cant"))
                .setAsDecimal(importes::RedondearDecimales(GetDecimalesPrecios(), renglon.Cantidad)
                                  .toString());
            ImporteParam(q.paramByName(QStringLiteral("precio")), precio(renglon));
            q.paramByName(QStringLiteral("id")).setAsInteger(idAbonoEmpDet);
        });
}

bool EliminarItemEmpresaAbono(qint64 idAbonoEmpDet)
{
    return fijarEstado("AbonosEmpDetalle", "Id_AbonoEmpDet", idAbonoEmpDet);
}

namespace {

// How many rows of the table belong to the subscription, within the extra condition.
qint64 filasDelAbono(const char *tabla, qint32 idAbono, const char *condicion = "")
{
    // condicion is appended straight after the bracket, so it has to begin with AND. It and tabla
    // go in as SQL text, so they must stay constants of this code.
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) AS n FROM ") + QLatin1String(tabla),
                           QStringLiteral("WHERE (Id_Abono = :abono)") + QLatin1String(condicion) },
        QStringLiteral("abono"), idAbono);
    return EnteroCampo(*q, "n");
}

} // namespace

bool HayTarifasPuntuales(qint32 idAbono)
{
    // No extra condition is passed, so lines with Estado 22 are counted as well.
    return filasDelAbono("AbonosEmpDetalle", idAbono) > 0;
}

bool PeriodoConFacturasActivas(const QString &idCompIN)
{
    // A period without voucher ids has nothing to look up; an empty IN () would also be an SQL
    // error.
    if (idCompIN.trimmed().isEmpty())
        return false;
    // A list that is not ours to read is never taken for "no voucher left".
    if (!EsListaIdsValida(idCompIN))
        return true;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS n FROM Facturas"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(33)
            + QStringLiteral("AND (Id_Comprobante IN (") + idCompIN + QStringLiteral("))") });
    // ConsultaDtMod leaves the query unopened, unlike LeerDtMod, whose result is read directly
    // elsewhere in these functions.
    q->open();
    return EnteroCampo(*q, "n") > 0;
}

bool EliminarPeriodoAbono(qint64 idAbonoPer)
{
    return fijarEstado("AbonosPeriodos", "Id_AbonoPer", idAbonoPer);
}

int CantidadPeriodosAbono(qint32 idAbono)
{
    // Of five periods, one of them with Estado 22, this gives 4.
    return int(filasDelAbono("AbonosPeriodos", idAbono, "AND NOT(Estado = 22)"));
}

TDateTime InicioPeriodoAbono(TDateTime primerPeriodo, int periodos)
{
    // An empty date has no calendar day to move and is handed back unchanged.
    if (EsFechaVacia(primerPeriodo))
        return primerPeriodo;
    // From 31 January with periodos 2 the steps are 28 February (29 in a leap year) and 28 March,
    // where a single addMonths(2) would give 31 March. Zero or a negative count leaves the day as
    // it is, and a time of day is lost on the way through QDate.
    QDate d = FechaAQDate(primerPeriodo);
    for (int i = 0; i < periodos; ++i)
        d = d.addMonths(1); // the day moves down at a shorter month and stays there
    return QDateAFecha(d);
}

QStringList SQLItemsAbono()
{
    // A row whose Estado is NULL is left out too, because NOT of an unknown comparison is not
    // true; the lists below behave the same way.
    return { QStringLiteral("SELECT *,"), QStringLiteral("GetCodArticulo(Id_Articulo)AS CodArt"),
        QStringLiteral("FROM AbonosDetalle"),
        QStringLiteral("WHERE (Id_Abono = :abono)AND NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Id_AbonoDet") };
}

QStringList SQLEmpresasAbono()
{
    // Total is one sum per link: lines of 2 x 10.00 and 1 x 5.50 give 25.50. When no line
    // qualifies, SUM gives NULL and not 0, so the reader has to accept an empty field.
    return { QStringLiteral("SELECT AE.*,"),
        QStringLiteral("       GetCodEmpresaXId(AE.Id_Empresa)AS CodEmp,"),
        QStringLiteral("       GetNombreEmpresaXId(AE.Id_Empresa)AS NomEmp,"),
        QStringLiteral("       (SELECT SUM(D.PrecioUnit * D.Cantidad)"),
        QStringLiteral("        FROM AbonosEmpDetalle AS D"),
        QStringLiteral("        WHERE (D.Id_AbonoEmp = AE.Id_AbonoEmp)AND NOT(D.Estado = 22)AND "
                       "Facturar)AS Total"),
        QStringLiteral("FROM AbonosEmpresas AS AE"),
        QStringLiteral("WHERE (AE.Id_Abono = :abono)AND NOT(AE.Estado = 22)"),
        QStringLiteral("ORDER BY AE.Id_AbonoEmp") };
}

QStringList SQLItemsEmpresaAbono()
{
    // :emp takes the id of the link, Id_AbonoEmp, not the company's Id_Empresa. Total is worked
    // out for each line on reading, so it follows any edit of price or quantity.
    return { QStringLiteral("SELECT *, (PrecioUnit * Cantidad)AS Total,"),
        QStringLiteral("       GetCodArticulo(Id_Articulo)AS CodArt"),
        QStringLiteral("FROM AbonosEmpDetalle"),
        QStringLiteral("WHERE (Id_AbonoEmp = :emp)AND NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Id_AbonoEmpDet") };
}

QStringList SQLPeriodosAbono()
{
    // Descending FDesde puts the period that starts latest in the first row.
    return { QStringLiteral("SELECT * FROM AbonosPeriodos"),
        QStringLiteral("WHERE (Id_Abono = :abono)AND NOT(Estado = 22)"),
        QStringLiteral("ORDER BY FDesde DESC;") };
}
