/*
 * Reads and writes the cheques of the Cheques table, with their internal numbering, rejection,
 * totals per company and images. The kColumnas table maps TRCheque to the database columns, and
 * loading, inserting and updating all work from it, so a column is declared once. A new cheque
 * goes through BloquearTablasCheques, which resets the record and takes the next internal number,
 * then gets its own data, and is stored by InsertarCheque. Numbering and insertion should share
 * one outer unit, as a number taken on its own is used up even if no cheque follows. Writes that
 * span several statements depend on that unit to succeed or fail together.
 */
#include "treasury/cheques.h"

#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/unidadleida.h"
#include "invoicing/complementoscomprobante.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "session/usuarios.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/registroscomprobantes.h"

#include <QRandomGenerator>

namespace {

using F = TFormaColumna;
// Shortens the rows of the table below and is undefined right after it, so the one-letter name
// can't clash with later code.
#define M(miembro) MIEMBRO_REGISTRO(TRCheque, miembro)

// Columns marked kAlta go into the INSERT but not into the UPDATE; those marked kNunca go into
// neither, as with the id that the server assigns.
constexpr quint8 kAlta = SeEscribeEnAlta;
constexpr quint8 kNunca = NoSeEscribe;

// Each row gives the column, its format, the record member, the text width where there is one, and
// when it is written; a row without the last value is written on insert and on update. The column
// name also serves as the parameter name in the generated SQL, so it must match the database
// exactly. A name starting with "Concepto" gets special treatment in ActualizarCheque.
const TColumnaRegistro<TRCheque> kColumnas[] = {
    { "Id_Cheque", F::Entero, M(IdCheque), 0, kNunca },
    { "Id_Entidad", F::Entero, M(IdEntidad) },
    { "Id_Sucursal", F::Entero, M(IdSucursal) },
    { "Id_PtoVta", F::Entero, M(IdPtoVta) },
    { "NroPtoVta", F::Texto, M(NroPtoVta), 4 },
    { "NroInterno", F::Texto, M(NroInterno), 10 },
    { "NroCheque", F::Texto, M(NroCheque), 10 },
    { "Id_EntregadoA", F::Entero, M(IdEntregadoA) },
    { "CodigoEntregadoA", F::Texto, M(CodigoEntregadoA), 10 },
    { "EntregadoA", F::Texto, M(EntregadoA), 40 },
    { "ImporteTexto", F::Texto, M(ImporteTexto), 15 },
    // The drawee bank, the drawer and the own flag are the cheque's identity: an update keeps
    // them whatever the record holds.
    { "Id_EntidadBancaria", F::Entero, M(IdEntidadBancaria), 0, kAlta },
    { "Id_Chequera", F::Entero, M(IdChequera) },
    { "Id_BancoPropio", F::Entero, M(IdBancoPropio) },
    { "CodigoBanco", F::Texto, M(CodigoBanco), 10 },
    { "Banco", F::Texto, M(Banco), 40 },
    { "EnCartera", F::Logico, M(EnCartera) },
    { "FechaRecibido", F::Fecha, M(FechaRecibido) },
    { "FechaDeposito", F::Fecha, M(FechaDeposito) },
    { "FechaEgreso", F::Fecha, M(FechaEgreso) },
    { "Id_RecibidoDe", F::Entero, M(IdRecibidoDe) },
    { "CodigoRecibidoDe", F::Texto, M(CodigoRecibidoDe), 10 },
    { "RecibidoDe", F::Texto, M(RecibidoDe), 40 },
    { "Importe", F::Importe, M(Importe) },
    { "ConceptoIngreso", F::Texto, M(ConceptoIngreso), 40 },
    { "ResponsableIngreso", F::Texto, M(ResponsableIngreso), 20 },
    { "Id_Comprobante_Ingreso", F::Entero, M(IdComprobanteIngreso) },
    { "Id_Comprobante_Egreso", F::Entero, M(IdComprobanteEgreso) },
    { "CompIngresoTipo", F::Entero, M(CompIngresoTipo) },
    { "CompIngresoSuc", F::Texto, M(CompIngresoSuc), 4 },
    { "CompIngresoNro", F::Texto, M(CompIngresoNro), 10 },
    { "ConceptoEgreso", F::Texto, M(ConceptoEgreso), 40 },
    { "ResponsableEgreso", F::Texto, M(ResponsableEgreso), 20 },
    { "CompEgresoTipo", F::Entero, M(CompEgresoTipo) },
    { "CompEgresoSuc", F::Texto, M(CompEgresoSuc), 4 },
    { "CompEgresoNro", F::Texto, M(CompEgresoNro), 10 },
    { "FechaConciliacion", F::Fecha, M(FechaConciliacion) },
    { "ResponsableConciliacion", F::Texto, M(ResponsableConciliacion), 20 },
    { "CodigoPostal", F::Texto, M(CodigoPostal), 10 },
    { "CodigoPtoVtaBco", F::Texto, M(CodigoPtoVtaBco), 4 },
    { "CodigoClearing", F::Texto, M(CodigoClearing), 4 },
    { "NoALaOrden", F::Logico, M(NoALaOrden) },
    { "Divisa", F::Caracter, M(Divisa) },
    { "Cotizacion", F::Importe, M(Cotizacion) },
    { "Clase", F::Entero, M(Clase) },
    { "EsPropio", F::Logico, M(EsPropio), 0, kAlta },
    { "FirmanteCUIT1", F::Texto, M(FirmanteCUIT1), 20, kAlta },
    { "FirmanteNombre1", F::Texto, M(FirmanteNombre1), 40, kAlta },
    { "FechaRechazo", F::Fecha, M(FechaRechazo) },
    { "Id_ComprobanteRechazo", F::Entero, M(IdComprobanteRechazo) },
    { "Estado", F::EnteroCero, M(Estado) },
};

#undef M

// The Tipo of the cheque numerator in NumeradoresComprobantes. The updates of CCEmpre further down
// write the same 96 directly in their SQL, so a change here must be carried there too.
constexpr quint8 kTipoCheque = 96;

platform::Param &param(platform::Query &q, const char *nombre)
{
    return q.paramByName(QString::fromLatin1(nombre));
}

// The current entity's rows that are not deleted (and with sinAnulados not annulled either).
QString filtroEntidad(bool sinAnulados)
{
    // Bit 0x01 limits to the entity, 0x20 drops deleted rows and 0x40 drops annulled ones: true
    // gives 0x61, false gives 0x21.
    return ArmaFiltroSistema(sinAnulados ? (0x01 | 0x20 | 0x40) : (0x01 | 0x20));
}

// Expects a query with its parameters already bound. When there is no row the record is left as it
// came in, so the callers clear it beforehand.
bool cargarDe(platform::Query &q, TRCheque &cheque)
{
    q.open();
    if (q.isEmpty())
        return false;
    LeerRegistro(ColumnasCheque(), q, cheque);
    return true;
}

// Every bound column of the record as the statement names them; a missing currency letter is the
// local currency's (the column takes no NULL).
void enlazar(platform::Query &q, const TRCheque &cheque, quint8 escritura)
{
    // The default currency is set on a copy, so the caller's record doesn't change just because it
    // was saved.
    TRCheque r = cheque;
    if (r.Divisa.isNull() || r.Divisa == u' ')
        r.Divisa = QChar(u'P');
    // The flag must be the one the statement was built with, otherwise the bound names and the
    // names in the SQL would differ.
    EnlazarRegistro(ColumnasCheque(), r, q, escritura);
}

// A concept that keeps its stored text when the record holds its first 40 characters: the load
// cuts the 60 of the column to the record's 40, and an untouched record must not cut the row.
QString asignacionConcepto(const char *columna)
{
    const QString c = QLatin1String(columna);
    // BINARY makes a change of case count as a change, and <=> treats two NULLs as equal where =
    // would give NULL. With a stored concept of 55 characters, a record holding its first 40 keeps
    // all 55; a record holding any other text replaces them.
    return QStringLiteral("%1 = IF(BINARY TRIM(LEFT(%1, 40)) <=> BINARY :%1, %1, :%1)").arg(c);
}

// Adds up the live cheques received from a company, in that company's currency. The condition is
// pasted into the SQL as it stands, so it must be a fixed text from this code and never user
// input.
TImporte sumaConvertida(qint64 idEmpresa, const QString &condicion)
{
    if (idEmpresa == 0 || !DtModConectado())
        return {};
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Divisa, Cotizacion, Importe FROM Cheques"),
        QStringLiteral("WHERE (Id_RecibidoDe = :emp) AND ") + condicion + QStringLiteral(" AND"),
        filtroEntidad(true) });
    param(*q, "emp").setAsInteger(idEmpresa);
    q->open();
    if (q->isEmpty())
        return {};
    const QChar destino = GetDivisaEmpresaXId(idEmpresa);
    std::optional<TImporte> valorDestino;
    TImporte total;
    for (q->first(); !q->eof(); q->next()) {
        const QString texto = TextoCampo(*q, "Divisa");
        // A row without a currency is read as "P", the same default that enlazar writes.
        const QChar divisa = texto.isEmpty() ? QChar(u'P') : texto.at(0);
        const TImporte importe = ImporteCampo(*q, "Importe");
        // Cheques already in the company's currency are added as they are, so no conversion or
        // rounding touches them.
        if (divisa == destino) {
            total += importe;
            continue;
        }
        // The rate of the target currency is looked up at the first cheque that needs it and then
        // kept, so a list in one currency costs no extra lookup and the whole sum uses one rate.
        if (!valorDestino)
            valorDestino = GetValorDivisa(destino);
        // The source side uses the rate stored in the cheque, not today's rate for its currency.
        total += ConvertirImporteXCotizaciones(
            importe, ImporteCampo(*q, "Cotizacion"), *valorDestino);
    }
    return total;
}

} // namespace

QString NombreFirmanteChequePropio()
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Nombre FROM Sucursales"),
        QStringLiteral("WHERE (Id_Sucursal = :suc) AND (Id_Entidad = :ent)") });
    param(*q, "suc").setAsInteger(GetIdSucursal());
    param(*q, "ent").setAsInteger(GetIdEntidad());
    q->open();
    return q->isEmpty() ? QString() : TextoCampo(*q, "Nombre");
}

std::span<const TColumnaRegistro<TRCheque>> ColumnasCheque()
{
    return kColumnas;
}

void LimpiarRegistroCheque(TRCheque &cheque)
{
    cheque = TRCheque();
}

bool CargarCheque(TRCheque &cheque, qint64 idCheque)
{
    // Cleared before the checks, so after any false result the record is empty and can't be
    // mistaken for the cheque it held before.
    LimpiarRegistroCheque(cheque);
    if (idCheque <= 0 || !DtModConectado())
        return false;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM Cheques"),
        QStringLiteral("WHERE (Id_Cheque = :id) AND (Id_Entidad = :ent) LIMIT 1") });
    param(*q, "id").setAsInteger(idCheque);
    param(*q, "ent").setAsInteger(GetIdEntidad());
    return cargarDe(*q, cheque);
}

bool CargarChequeXNroInterno(TRCheque &cheque, qint64 nroInterno)
{
    LimpiarRegistroCheque(cheque);
    if (!DtModConectado())
        return false;
    // The number is compared as an integer, so 12 finds a stored "0000012". Annulled cheques are
    // found as well; only deleted ones are left out.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM Cheques"),
        QStringLiteral("WHERE (CAST(NroInterno AS UNSIGNED) = :nro) AND"), filtroEntidad(false),
        QStringLiteral("LIMIT 1") });
    param(*q, "nro").setAsInteger(nroInterno);
    return cargarDe(*q, cheque);
}

bool ExisteNroInternoCheque(const QString &nroInterno, bool avisar)
{
    if (!DtModConectado())
        return false;
    // Compared as text here, unlike the load by internal number. Annulled and deleted cheques
    // don't count, so their internal number is reported as free.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS Result FROM Cheques"),
        QStringLiteral("WHERE (NroInterno = :nro) AND"), filtroEntidad(true) });
    TextoParam(param(*q, "nro"), nroInterno, 10);
    q->open();
    const bool existe = !q->isEmpty() && q->field(0).asInteger() > 0;
    if (existe && avisar)
        MsjError(QStringLiteral("Ya existe el Cheque ") + nroInterno);
    return existe;
}

QString GetNombreClaseCheque(quint8 clase)
{
    if (!DtModConectado())
        return {};
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Nombre FROM kztables.Clases_Cheques"),
        QStringLiteral("WHERE (Id_ClaseCheque = :clase) LIMIT 1") });
    param(*q, "clase").setAsInteger(clase);
    q->open();
    return q->isEmpty() ? QString() : TextoCampo(*q, "Nombre");
}

namespace detail {

// Must run inside a transaction on c: FOR UPDATE holds the numerator row until that transaction
// ends, which makes a second workstation wait instead of reading the same number. The result reads
// the other way round from a bool: nullopt is success and a text is the reason for refusing.
// IdPtoVta and IdEntidad must be set beforehand.
std::optional<QString> TomarNroInternoCheque(platform::Connection *c, TRCheque &cheque)
{
    platform::Query q(c);
    q.setSql({ QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes"),
        QStringLiteral("WHERE (Id_PtoVta = :ptovta) AND (Tipo = :tipo) FOR UPDATE") });
    param(q, "ptovta").setAsInteger(cheque.IdPtoVta);
    param(q, "tipo").setAsInteger(kTipoCheque);
    q.open();
    if (q.isEmpty() || q.field(0).isNull())
        return QStringLiteral("No se puede numerar el cheque: el punto de venta %1 no tiene "
                              "numerador de Cheques. Revise los numeradores del punto de venta.")
            .arg(cheque.NroPtoVta.isEmpty() ? QString::number(cheque.IdPtoVta) : cheque.NroPtoVta);
    const qint64 proximo = q.field(0).asInteger();
    const QString nro = QString::number(proximo);

    platform::Query existe(c);
    // IFNULL matters because NULL NOT IN (3, 22) is NULL and would drop the row from the count;
    // with it, a cheque without a state still blocks its number.
    existe.setSql({ QStringLiteral("SELECT COUNT(*) FROM Cheques"),
        QStringLiteral("WHERE (NroInterno = :nro) AND (Id_Entidad = :ent) AND"),
        QStringLiteral("      (IFNULL(Estado, 0) NOT IN (3, 22))") });
    param(existe, "nro").setAsString(nro);
    param(existe, "ent").setAsInteger(cheque.IdEntidad);
    existe.open();
    // Set before the check, so the record carries the number even when it is refused.
    cheque.NroInterno = nro;
    if (!existe.isEmpty() && existe.field(0).asInteger() > 0)
        return QStringLiteral("Ya existe el Cheque ") + nro;

    // The numerator moves only once the number is known to be free: with ProximoNro at 57 the
    // cheque gets "57" and 58 is stored. A refusal leaves it at 57.
    EjecutarEnUnidad(c,
        { QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = :proximo"),
            QStringLiteral("WHERE (Id_PtoVta = :ptovta) AND (Tipo = :tipo)") },
        [&](platform::Query &u) {
            param(u, "proximo").setAsInteger(proximo + 1);
            param(u, "ptovta").setAsInteger(cheque.IdPtoVta);
            param(u, "tipo").setAsInteger(kTipoCheque);
        });
    return std::nullopt;
}

qint64 InsertarFilaCheque(platform::Connection *c, const TRCheque &cheque)
{
    platform::Query q(c);
    // The column list, the value list and the binding all use SeEscribeEnAlta, which keeps them
    // the same length and in the same order.
    q.setSql({ QStringLiteral("INSERT INTO Cheques (")
            + ListaColumnasRegistro(ColumnasCheque(), SeEscribeEnAlta) + QStringLiteral(")"),
        QStringLiteral("VALUES (") + ListaValoresRegistro(ColumnasCheque(), SeEscribeEnAlta)
            + QStringLiteral(")") });
    enlazar(q, cheque, SeEscribeEnAlta);
    q.execSql();
    // The id of this connection's own insert (the reply carries it): another workstation's row
    // may be newer.
    const qint64 id = q.lastInsertId();
    // Throwing makes the surrounding unit fail, so no row is kept whose id the caller doesn't
    // know.
    if (id == 0)
        throw platform::DatabaseError(QStringLiteral("El servidor no dio el número del cheque."));
    return id;
}

} // namespace detail

bool PrepararChequeNuevo(TRCheque &cheque)
{
    LimpiarRegistroCheque(cheque);
    if (!DtModConectado())
        return false;
    cheque.IdEntidad = GetIdEntidad();
    cheque.IdSucursal = quint8(GetIdSucursal());
    cheque.IdPtoVta = qint32(GetMinIdPtoVtaActivo(cheque.IdEntidad));
    // Cut to the four characters that the NroPtoVta column takes.
    cheque.NroPtoVta = GetNroPtoVta(cheque.IdPtoVta).left(4);
    cheque.Divisa = GetMonedaSucursal();
    cheque.Cotizacion = GetValorDivisa(cheque.Divisa);
    cheque.ResponsableIngreso = NombreUsuarioActual().left(20);
    cheque.Estado = Estados::Activo;
    if (cheque.IdPtoVta == 0) {
        const QString texto = QStringLiteral(
            "No se puede numerar el cheque: la entidad no tiene un punto de venta activo.");
        // Inside an open unit the refusal has to be an exception: it undoes the work and keeps a
        // message box from waiting on the user while rows are locked. Outside one, the message is
        // shown here and the caller gets false.
        if (platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()) > 0)
            throw EKzError(texto);
        MsjError(texto);
        return false;
    }
    return true;
}

bool BloquearTablasCheques(TRCheque &cheque)
{
    // Everything the caller had put in the record is wiped at this point, so the cheque's own data
    // must be filled in after this function returns.
    if (!PrepararChequeNuevo(cheque))
        return false;
    return EjecutarEnUnidadLeida(
        [&] {
            // No box while the numerator row is held: the refusal undoes the unit.
            if (const auto rechazo = detail::TomarNroInternoCheque(DtMod->MyConnection, cheque))
                throw EKzError(*rechazo);
        },
        QStringLiteral("No se pudo numerar el cheque."));
}

// Takes no number itself: NroInterno must already be in the record.
bool InsertarCheque(TRCheque &cheque)
{
    qint64 id = 0;
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            id = detail::InsertarFilaCheque(DtMod->MyConnection, cheque);
            // The log entry belongs to the same unit as the row, so an insertion that fails leaves
            // no entry behind.
            RegistrarLogUsuario(
                QStringLiteral("Alta Cheque"), QStringLiteral("CHEQUES"), id, cheque.Estado);
        },
        QStringLiteral("No se pudo guardar el cheque."));
    // IdCheque changes only on success, so a failed insertion doesn't leave the record with the id
    // of a row that was undone.
    if (ok)
        cheque.IdCheque = id;
    return ok;
}

// Writes every updatable column from the record, whether it was changed or not. The record should
// therefore come from a full load, since a field left at its default overwrites the stored value.
bool ActualizarCheque(const TRCheque &cheque)
{
    if (cheque.IdCheque == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargo el campo Id"));
        return false;
    }
    return EjecutarEnUnidadLeida(
        [&] {
            QStringList asignaciones;
            for (const TColumnaRegistro<TRCheque> &c : ColumnasCheque()) {
                if (!(c.escritura & SeEscribeEnCambio))
                    continue;
                const QString nombre = QLatin1String(c.columna);
                // The prefix picks out ConceptoIngreso and ConceptoEgreso, whose stored text can
                // be longer than the record holds.
                asignaciones << (nombre.startsWith(QLatin1String("Concepto"))
                        ? asignacionConcepto(c.columna)
                        : nombre + QStringLiteral(" = :") + nombre);
            }
            auto q = ConsultaDtMod(
                { QStringLiteral("UPDATE Cheques SET"), asignaciones.join(QStringLiteral(", ")),
                    QStringLiteral("WHERE (Id_Cheque = :id_cheque)") });
            enlazar(*q, cheque, SeEscribeEnCambio);
            // The key has a parameter name of its own because Id_Cheque is marked kNunca and gets
            // no value from enlazar.
            param(*q, "id_cheque").setAsInteger(cheque.IdCheque);
            q->execSql();
        },
        QStringLiteral("No se pudo modificar el cheque."));
}

bool AnularCheque(qint64 idCheque, bool borrar, bool preguntar, quint8 estado)
{
    // Having no cheque to annul counts as success, so a caller can pass an id of 0 without testing
    // it first.
    if (idCheque <= 0)
        return true;
    // Asked before the unit opens, so nothing is locked while the box is on screen.
    if (preguntar && !MsjConfirmacion(QStringLiteral("Borrar Cheque?")))
        return false;
    return EjecutarEnUnidadLeida([&] {
        EjecutarEnUnidad({ borrar ? QStringLiteral("DELETE FROM Cheques")
                                  : QStringLiteral("UPDATE Cheques SET Estado = :estado"),
                             QStringLiteral("WHERE (Id_Cheque = :id) LIMIT 1") },
            [&](platform::Query &q) {
                // The DELETE has no :estado parameter, so it is bound only for the UPDATE. The log
                // below receives the state in both cases.
                if (!borrar)
                    param(q, "estado").setAsInteger(estado);
                param(q, "id").setAsInteger(idCheque);
            });
        RegistrarLogUsuario(
            QStringLiteral("Eliminó Cheque"), QStringLiteral("CHEQUES"), idCheque, estado);
    });
}

// Code and name are copied as text next to the id, cut to the widths of their columns, so a later
// change to the company doesn't alter the cheque.
void AsignarRecibidoDeCheque(const TREmpresa &empresa, TRCheque &cheque)
{
    cheque.IdRecibidoDe = empresa.IdEmpresa;
    cheque.CodigoRecibidoDe = empresa.Codigo.left(10);
    cheque.RecibidoDe = empresa.Nombre.left(40);
}

void AsignarEntregadoACheque(const TREmpresa &empresa, TRCheque &cheque)
{
    cheque.IdEntregadoA = empresa.IdEmpresa;
    cheque.CodigoEntregadoA = empresa.Codigo.left(10);
    cheque.EntregadoA = empresa.Nombre.left(40);
}

bool AnularCtaCteChequeXSubComprobante(qint64 idCheque)
{
    // Unlike AnularCheque, an id of 0 is a failure here.
    if (idCheque == 0)
        return false;
    return EjecutarEnUnidadLeida([&] {
        // Account lines are marked deleted and not removed. Both conditions are needed, because
        // Id_SubComprobante points to a cheque only when the line's type is 96.
        EjecutarEnUnidad({ QStringLiteral("UPDATE CCEmpre SET Estado = :estado"),
                             QStringLiteral("WHERE (Id_SubComprobante = :id) AND (TipoComprobante "
                                            "= 96)") },
            [&](platform::Query &q) {
                param(q, "estado").setAsInteger(Estados::Eliminado);
                param(q, "id").setAsInteger(idCheque);
            });
    });
}

// Opens no unit of its own, so the caller must have one: otherwise the FOR UPDATE lock may end
// with the read, and the cheque and its account lines could be changed one without the other. The
// result holds the currency, amount and rate as read under the lock; nullopt means there is no
// such cheque.
std::optional<TRChequeRechazado> RechazarCheque(const TRRechazoCheque &r)
{
    if (r.IdCheque <= 0)
        return std::nullopt;
    auto leido = LeerDtMod({ QStringLiteral("SELECT Divisa, Importe, Cotizacion FROM Cheques"),
                               QStringLiteral("WHERE (Id_Cheque = :id) FOR UPDATE") },
        QStringLiteral("id"), r.IdCheque);
    if (leido->isEmpty())
        return std::nullopt;
    TRChequeRechazado cheque;
    const QString divisa = leido->fieldByName(QStringLiteral("Divisa")).asString();
    // A cheque without a currency gives 0 here, not the "P" used when saving, so the caller has to
    // handle that case.
    cheque.Divisa = divisa.isEmpty() ? 0 : divisa.at(0).toLatin1();
    cheque.Importe = ImporteCampo(leido->fieldByName(QStringLiteral("Importe")));
    cheque.Cotizacion = ImporteCampo(leido->fieldByName(QStringLiteral("Cotizacion")));

    QStringList sql { QStringLiteral("UPDATE Cheques"),
        QStringLiteral("  SET FechaRechazo = :fecha, Id_ComprobanteRechazo = :comp,"),
        QStringLiteral("      EnCartera = :cartera, Estado = :estado") };
    // A cheque handed back to the client also leaves the firm, so the rejection voucher and date
    // are written a second time as its exit, together with who received it.
    if (r.DevueltoAlCliente)
        sql << QStringLiteral("      , Id_Comprobante_Egreso = :comp, CompEgresoTipo = :tipo,")
            << QStringLiteral(
                   "      CompEgresoSuc = :suc, CompEgresoNro = :nro, Id_EntregadoA = :emp,")
            << QStringLiteral("      CodigoEntregadoA = :codigo, EntregadoA = :nombre,")
            << QStringLiteral("      FechaEgreso = :fecha, ResponsableEgreso = :responsable");
    sql << QStringLiteral("WHERE (Id_Cheque = :id)");
    auto q = ConsultaDtMod(sql);
    FechaParam(q->paramByName(QStringLiteral("fecha")), r.Fecha);
    EnteroParam(q->paramByName(QStringLiteral("comp")), r.IdComprobante);
    q->paramByName(QStringLiteral("cartera")).setAsBoolean(r.EnCartera);
    q->paramByName(QStringLiteral("estado")).setAsInteger(Estados::Rechazado);
    // These parameters exist only in the longer statement, so this condition must match the one
    // that built it.
    if (r.DevueltoAlCliente) {
        EnteroParam(q->paramByName(QStringLiteral("tipo")), r.TipoComprobante);
        TextoParam(q->paramByName(QStringLiteral("suc")), r.NroPtoVta, 4);
        TextoParam(q->paramByName(QStringLiteral("nro")), r.NroComprobante, 10);
        EnteroParam(q->paramByName(QStringLiteral("emp")), r.IdEmpresa);
        TextoParam(q->paramByName(QStringLiteral("codigo")), r.CodigoEmpresa, 10);
        TextoParam(q->paramByName(QStringLiteral("nombre")), r.NombreEmpresa, 40);
        TextoParam(q->paramByName(QStringLiteral("responsable")), r.Responsable, 20);
    }
    q->paramByName(QStringLiteral("id")).setAsInteger(r.IdCheque);
    q->execSql();

    // The cheque's lines in the current account are dropped in the same step, as they would
    // otherwise still count for a cheque that was not paid.
    auto ctaCte = ConsultaDtMod({ QStringLiteral("UPDATE CCEmpre SET Estado = :estado"),
        QStringLiteral("WHERE (Id_SubComprobante = :id) AND (TipoComprobante = 96)") });
    ctaCte->paramByName(QStringLiteral("estado")).setAsInteger(Estados::Eliminado);
    ctaCte->paramByName(QStringLiteral("id")).setAsInteger(r.IdCheque);
    ctaCte->execSql();
    return cheque;
}

TImporte GetTotalChequesEnCartera(qint64 idEmpresa)
{
    return sumaConvertida(idEmpresa, QStringLiteral("(EnCartera)"));
}

TImporte GetTotalChequesEntregadosAFuturo(qint64 idEmpresa)
{
    // The server's date decides, and today is included: a cheque handed over and due today still
    // counts, one due yesterday doesn't.
    return sumaConvertida(
        idEmpresa, QStringLiteral("(NOT EnCartera) AND (FechaDeposito >= CURDATE())"));
}

bool GrabarImagenCheque(qint64 idCheque, bool frente, const QByteArray &imagen)
{
    // Having no image is not an error, so a caller can pass both sides without checking which were
    // scanned.
    if (imagen.isEmpty())
        return true;
    // Looks at the bytes themselves, so a wrong format is refused before anything reaches the
    // database.
    if (!EsImagenJpegOPng(imagen)) {
        MsjError(QStringLiteral("La imagen del cheque debe ser una imagen JPEG o PNG."));
        return false;
    }
    if (idCheque <= 0 || !DtModConectado())
        return false;
    // Only a label: the bytes stay in the row, the server writes no file.
    const QString nombre = QStringLiteral("_DBsFiles/%1Chq%2_%3@%4.jpg")
                               .arg(GetIdEntidad())
                               .arg(frente ? QLatin1Char('F') : QLatin1Char('D'))
                               .arg(idCheque, 10, 10, QLatin1Char('0'))
                               .arg(QRandomGenerator::global()->bounded(99999));
    return EjecutarEnUnidadLeida(
        [&] {
            EjecutarEnUnidad(
                { QStringLiteral("INSERT INTO Cheques_Imagenes (Id_Cheque, Frente, "
                                 "FileNameServer, Id_Usuario, Imagen)"),
                    QStringLiteral("VALUES (:id, :frente, :nombre, :usuario, :imagen)") },
                [&](platform::Query &q) {
                    param(q, "id").setAsInteger(idCheque);
                    param(q, "frente").setAsBoolean(frente);
                    param(q, "nombre").setAsString(nombre);
                    EnteroParam(param(q, "usuario"), UsuarioActual.IdUsuario);
                    param(q, "imagen").setValue(imagen);
                });
        },
        QStringLiteral("No se pudo guardar la imagen del cheque."));
}

// Saving an image adds a row and replaces none, so one side may have several. They come newest
// first by id, which makes the first element the current one; the list is empty when there are
// none.
QList<TImagenCheque> ImagenesCheque(qint64 idCheque, bool frente)
{
    QList<TImagenCheque> r;
    if (idCheque <= 0 || !DtModConectado())
        return r;
    auto q
        = ConsultaDtMod({ QStringLiteral("SELECT Id_ChqImagenes, Frente, FileNameServer, Imagen"),
            QStringLiteral("FROM Cheques_Imagenes"),
            QStringLiteral("WHERE (Id_Cheque = :id) AND (Frente = :frente) AND (Estado = 20)"),
            QStringLiteral("ORDER BY Id_ChqImagenes DESC") });
    param(*q, "id").setAsInteger(idCheque);
    param(*q, "frente").setAsBoolean(frente);
    q->open();
    // Frente is read by position as field(1), so the column order of the SELECT must stay as it
    // is.
    for (q->first(); !q->eof(); q->next())
        r << TImagenCheque { EnteroCampo(*q, "Id_ChqImagenes"), q->field(1).asBoolean(),
            TextoCampo(*q, "FileNameServer"), Campo(*q, "Imagen").asBytes() };
    return r;
}
