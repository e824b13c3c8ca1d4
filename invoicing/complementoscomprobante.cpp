/*
 * Completes a voucher that already has its id with the rows that hang from it: VAT by slot, other
 * taxes, rejected cheques and purchase pictures, taken from the draft and the edit's own arrays.
 * The Grabar functions first ask for an edit with a draft and do nothing without one, or when the
 * voucher is not of their kind. VAT is split in two, one function building the statement and its
 * values and another running it, so a caller can also send it by itself. Cheques go through a
 * replaceable hook and then get a payment-detail row. Failures are raised as exceptions, so the
 * surrounding unit of work undoes the rows written before them.
 */
#include "invoicing/complementoscomprobante.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/registrocomprobantetmp.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "vouchers/afectaciones.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/escrituracomprobantes.h"
#include "vouchers/otrostributos.h"
#include "vouchers/tiposcomprobantes.h"

#include <QSet>

namespace {

// The draft header numbers its VAT columns from 1 to this value, and the number is also stored as
// Id_TasaIVA.
constexpr int SlotsIVA = 9;

// Drops what lies past the second decimal: 10.999 becomes 10.99, not 11.00.
TImporte cortar2(const TImporte &v)
{
    return v.Redondear(2, TModoRedondeo::Truncar);
}

bool esVentaOCompra(quint8 tipo)
{
    return TiposVentas.contiene(tipo) || TiposCompras.contiene(tipo);
}

} // namespace

// Until a real store is assigned to the hook, the default throws instead of returning empty, so a
// missing store is not taken for an unknown cheque.
TServiciosAlmacenCheques::TServiciosAlmacenCheques()
    : RechazarCheque([](const TRRechazoCheque &) -> std::optional<TRChequeRechazado> {
        throw platform::DatabaseError(QStringLiteral("No está disponible el registro de cheques: "
                                                     "no se puede grabar el rechazo del cheque."));
    })
{ }

// Returns the one shared instance by reference: a hook assigned through it is the one
// GrabarChequesRechazados calls. A copy would not pass the assignment on.
TServiciosAlmacenCheques &ServiciosAlmacenCheques()
{
    static TServiciosAlmacenCheques almacen;
    return almacen;
}

// Reads the draft header once, keeps the slots in use and returns the SQL together with a function
// that fills its parameters. Nothing is written here. The result is empty without a draft, a
// voucher id, a header row or a slot in use, so callers must test it before running it.
std::optional<detail::TEscrituraBorrador> EscrituraTasasIVAComprobante(
    TEdicionComprobante &ed, const TRComprobante &comp)
{
    TEdicionComprobante *f = detail::EdicionConBorrador(ed);
    if (!f || comp.IdComprobante == 0)
        return std::nullopt;
    const auto cab = detail::LeerCabeceraTmp(*f);
    if (cab->isEmpty())
        return std::nullopt;

    struct TFila
    {
        int slot;
        TImporte porc, base, noGravado, iva;
    };
    QList<TFila> filas;
    // The slot number completes the column names: slot 3 reads PorcIVA3, BaseImpIVA3,
    // NoGrabadoIVA3 and ImporteIVA3.
    for (int n = 1; n <= SlotsIVA; ++n) {
        const QString s = QString::number(n);
        TFila fila { n, ImporteCampo(*cab, QStringLiteral("PorcIVA") + s),
            ImporteCampo(*cab, QStringLiteral("BaseImpIVA") + s),
            ImporteCampo(*cab, QStringLiteral("NoGrabadoIVA") + s),
            ImporteCampo(*cab, QStringLiteral("ImporteIVA") + s) };
        // Slot 1 is the untaxed one: its amount is what is not taxed; every other, its base.
        if ((n == 1 ? fila.noGravado : fila.base).EsCero())
            continue;
        // As the voucher stores them: two decimals, a credit note's amounts negative.
        fila.porc = cortar2(fila.porc);
        // The sign rule applies to the three amounts but not to the rate, which stays as read in a
        // credit note.
        fila.base = cortar2(SignoNotaCredito(fila.base, comp));
        fila.noGravado = cortar2(SignoNotaCredito(fila.noGravado, comp));
        fila.iva = cortar2(SignoNotaCredito(fila.iva, comp));
        filas << fila;
    }
    // With no tuples the text would end in a bare VALUES, which the server rejects.
    if (filas.isEmpty())
        return std::nullopt;

    // Parameters are numbered by position in the list, not by slot. With slots 1 and 3 in use, the
    // tuples carry :tasa0 and :tasa1, whose values are 1 and 3.
    QStringList tuplas;
    for (int i = 0; i < filas.size(); ++i)
        tuplas << QStringLiteral("(:comp, :tasa%1, :porc%1, :base%1, :nograv%1, :iva%1)").arg(i);
    // The rows and the id are captured by value because the function that fills the parameters
    // runs after this one has returned.
    return detail::TEscrituraBorrador {
        { QStringLiteral("INSERT INTO ComprobantesTasasIva(Id_Comprobante, "
                         "Id_TasaIVA, PorcIVA, BaseImp, ImpNoGrabado, ImporteIVA)"),
            QStringLiteral("VALUES ") + tuplas.join(QStringLiteral(",\n       ")) },
        [filas, id = comp.IdComprobante](platform::Query &q) {
            q.paramByName(QStringLiteral("comp")).setAsInteger(id);
            for (int i = 0; i < filas.size(); ++i) {
                const TFila &fila = filas[i];
                const auto p = [&](const char *nombre) -> platform::Param & {
                    return q.paramByName(QString::fromLatin1(nombre) + QString::number(i));
                };
                p("tasa").setAsInteger(fila.slot);
                ImporteParam(p("porc"), fila.porc);
                ImporteParam(p("base"), fila.base);
                ImporteParam(p("nograv"), fila.noGravado);
                ImporteParam(p("iva"), fila.iva);
            }
        }
    };
}

void GrabarTasasIVAComprobante(TEdicionComprobante &ed, TRComprobante comp)
{
    const auto escritura = EscrituraTasasIVAComprobante(ed, comp);
    if (!escritura)
        return;
    auto q = ConsultaDtMod(escritura->sql);
    escritura->valores(*q);
    q->execSql();
}

// Walks the draft's rows once and fills two arrays under different indexes: the screen's by row
// position and the one to store without gaps. Amounts are tested for zero before the sign rule is
// applied.
void GrabarOtrosTributosComprobante(TEdicionComprobante &ed, TRComprobante comp)
{
    TEdicionComprobante *f = detail::EdicionConBorrador(ed);
    if (!f || comp.IdComprobante == 0 || !esVentaOCompra(comp.TipoComprobante))
        return;
    // The save read already whether the draft has any.
    if (const platform::Query *leida = detail::TLecturaUnicaBorrador::Cabecera(f->IdCompTmp());
        leida && leida->fieldByName(QStringLiteral("OtrosTributosLeidos")).asInteger() == 0)
        return;
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM TMP_CompOtrosTributos"),
                           QStringLiteral("WHERE (Id_TmpComp = :id)") },
        QStringLiteral("id"), f->IdCompTmp());

    // The store takes the entries in use from the first one on: the rows with an amount are
    // packed, whatever rows of 0 lie between them.
    TAROtrosTributos aGrabar {};
    // Two counters run here: llenas counts rows kept, fila every row read. For amounts 0, 50, 0
    // and 20, the kept rows go to aGrabar[0] and [1], but to OtrosTributos[1] and [3].
    size_t llenas = 0;
    size_t fila = 0;
    for (q->first(); !q->eof(); q->next(), ++fila) {
        const TImporte monto = ImporteCampo(*q, QStringLiteral("Importe"));
        if (monto.EsCero())
            continue;
        // Checked only for a row with an amount, so rows of 0 never use up the capacity. It must
        // come before the write below, which would otherwise pass the end of the array.
        if (llenas == aGrabar.size())
            throw platform::DatabaseError(
                QStringLiteral("El comprobante tiene más de %1 otros tributos.")
                    .arg(aGrabar.size()));
        TROtrosTributos o;
        o.IdEntidad = comp.IdEntidad;
        o.IdSucursal = comp.IdSucursal;
        o.IdPtoVta = comp.IdPtoVta;
        o.IdComp = comp.IdComprobante;
        o.IdTipoAnticipoTributo = quint8(EnteroCampo(*q, "Id_TipoAnticipoTributo"));
        o.TipoCompCertif = comp.TipoComprobante;
        o.IdEmpresa = comp.IdEmpresa;
        o.Fecha = comp.Fecha;
        o.IdEmisor = comp.IdEmisor;
        o.IdTributo = quint8(EnteroCampo(*q, "Id_Tributo"));
        o.IdAgentePercRet = quint16(EnteroCampo(*q, "Id_AgentePercRet"));
        o.IdGrupoAFIP = quint16(EnteroCampo(*q, "Id_GrupoAFIP"));
        o.IdProv = quint8(EnteroCampo(*q, "Id_Provincia"));
        o.Concepto = TextoCampo(*q, QStringLiteral("Concepto")).left(50);
        o.EsCptoNoGravado = Campo(*q, QStringLiteral("EsCptoNoGravado")).asBoolean();
        o.Porc = ImporteCampo(*q, QStringLiteral("Porc"));
        o.BaseImp = SignoNotaCredito(ImporteCampo(*q, QStringLiteral("BaseImp")), comp);
        o.Importe = SignoNotaCredito(monto, comp);
        // Rows past the end of the screen's array are still stored; only their copy on the screen
        // is skipped.
        if (fila < f->OtrosTributos.size())
            f->OtrosTributos[fila] = o;
        aGrabar[llenas++] = o;
    }
    // Inside the save a refused statement has already thrown; a false result outside a unit of
    // work was told to the user by the store.
    if (llenas > 0 && !InsertarOtrosTributos(aGrabar) && detail::EnUnidadDeTrabajo())
        throw platform::DatabaseError(
            QStringLiteral("Error al grabar Otros Tributos del Comprobante."));
}

// Collects the line ids of the slots holding a cheque, asks in one query which are still in the
// draft and clears the slots of the rest. A cheque without a line id cannot be checked and keeps
// its slot.
void LiberarChequesBorrados(TEdicionComprobante &frm)
{
    QList<qint64> renglones;
    for (size_t i = 0; i < frm.AChequesRech.size(); ++i)
        if (frm.AChequesRech[i] != 0 && frm.AChequesRechRenglon[i] != 0)
            renglones << frm.AChequesRechRenglon[i];
    if (renglones.isEmpty())
        return;
    QStringList ids;
    for (const qint64 r : renglones)
        ids << QString::number(r);
    // FIND_IN_SET takes the whole list as one text parameter, however many ids there are. The ids
    // are joined by bare commas because a blank would become part of the item and stop it
    // matching.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_TmpCompDet FROM TMP_ComprobanteDetalle"),
        QStringLiteral("WHERE (Id_TmpComp = :tmp) AND FIND_IN_SET(Id_TmpCompDet, :ids)") });
    q->paramByName(QStringLiteral("tmp")).setAsInteger(frm.IdCompTmp());
    q->paramByName(QStringLiteral("ids")).setAsString(ids.join(u','));
    q->open();
    QSet<qint64> presentes;
    for (q->first(); !q->eof(); q->next())
        presentes.insert(q->fieldByName(QStringLiteral("Id_TmpCompDet")).asInteger());
    // A slot with a line id but no cheque was not asked about, so it counts as absent and is
    // cleared too.
    for (size_t i = 0; i < frm.AChequesRech.size(); ++i)
        if (frm.AChequesRechRenglon[i] != 0 && !presentes.contains(frm.AChequesRechRenglon[i])) {
            // Cheque and line id are cleared together, since the two arrays are parallel and share
            // the index.
            frm.AChequesRech[i] = 0;
            frm.AChequesRechRenglon[i] = 0;
        }
}

// Works only in the two rejected-cheque modes. For each cheque it calls the store first, because
// the payment-detail row needs the currency, amount and rate the store returns. The note must
// already have its id, which goes into the rejection.
void GrabarChequesRechazados(TEdicionComprobante &ed, const TRComprobante &comp)
{
    TEdicionComprobante *f = detail::EdicionConBorrador(ed);
    if (!f)
        return;
    const bool deCliente = f->TipoFacturador == TFacturador::TFNDebChequesRech;
    if (!deCliente && f->TipoFacturador != TFacturador::TFNDebCompraChequesRech)
        return;
    // Only the cheques still on the voucher are charged back.
    LiberarChequesBorrados(*f);
    for (const qint64 idCheque : f->AChequesRech) {
        if (idCheque == 0)
            continue;
        TRRechazoCheque r;
        r.IdCheque = idCheque;
        r.IdComprobante = comp.IdComprobante;
        r.Fecha = comp.Fecha;
        // Exactly one of these two flags is set: a supplier's note brings the cheque back to the
        // portfolio, a customer's note hands it over.
        r.EnCartera = !deCliente;
        r.DevueltoAlCliente = deCliente;
        // For a supplier's note these fields keep their defaults: zeros and null texts.
        if (deCliente) {
            r.TipoComprobante = comp.TipoComprobante;
            r.NroPtoVta = comp.NroPtoVta.left(4);
            r.NroComprobante = comp.NroComprobante.left(10);
            r.IdEmpresa = comp.IdEmpresa;
            r.CodigoEmpresa = comp.CodigoEmpresa.left(10);
            r.NombreEmpresa = comp.NombreEmpresa.left(40);
            r.Responsable = NombreUsuarioActual().left(20);
        }
        const std::optional<TRChequeRechazado> cheque = ServiciosAlmacenCheques().RechazarCheque(r);
        // Cheques earlier in the loop may already be marked by now; the exception lets the unit of
        // work undo them along with the note.
        if (!cheque)
            throw platform::DatabaseError(
                QStringLiteral("No se encontró el cheque rechazado (Id %1).").arg(idCheque));

        // The payment detail takes the means of payment as a voucher record, so the cheque is
        // presented as one, with its own id in IdComprobante.
        TRComprobante medio;
        LimpiarRegistroComprobante(medio);
        medio.IdComprobante = qint32(idCheque);
        medio.TipoComprobante = TipoCmp::Cheque;
        medio.Estado = Estados::Activo;
        medio.Divisa = cheque->Divisa;
        medio.Total = cheque->Importe;
        medio.CotizacionDivisa = cheque->Cotizacion;
        // A false result raises an error only inside a unit of work; outside one the loop goes on
        // to the next cheque.
        if (!InsertarFormaPagoDetalle(comp, medio, ModosPago::Cheque)
            && detail::EnUnidadDeTrabajo())
            throw platform::DatabaseError(QStringLiteral("Error al grabar detalle de operación."));
    }
}

// Copies the scans with a single INSERT ... SELECT, so the picture bytes never travel through the
// program. A draft without scans inserts no rows and is not an error.
void GrabarImagenComprobante(TEdicionComprobante &ed, qint32 idComprobante)
{
    TEdicionComprobante *f = detail::EdicionConBorrador(ed);
    if (!f || !f->EsCompra || idComprobante == 0)
        return;
    // A connection that was opened again lost its temporary table (and its scans): an empty one
    // lets the save go on instead of failing on a missing table.
    ConsultaDtMod({ QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS CompsImgTmp"),
                      QStringLiteral("(IdCompTMP BIGINT, FileBin LONGBLOB DEFAULT NULL)") })
        ->execSql();
    // The name the picture had on the server, kept as its reference: one per scan.
    const QString nombre = QStringLiteral("_DBsFiles/") + QString::number(GetIdEntidad())
        + QStringLiteral("Comp_")
        + RellenarIzquierda(QString::number(idComprobante), 10, QLatin1Char('0'))
        + QLatin1Char('@');
    // The server completes the name for each row. Entity 7 and voucher 1234 give
    // _DBsFiles/7Comp_0000001234@, then a random whole number from 0 to 99998 and .jpg.
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO ComprobantesIMG(Id_Comprobante, FileNameServer, "
                         "Id_Usuario, FileBin)"),
            QStringLiteral(
                "SELECT :comp, CONCAT(:nombre, FLOOR(RAND() * 99999), '.jpg'), :usuario, FileBin"),
            QStringLiteral("FROM CompsImgTmp"),
            QStringLiteral("WHERE (IdCompTMP = :tmp) AND (FileBin IS NOT NULL)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("comp")).setAsInteger(idComprobante);
            q.paramByName(QStringLiteral("nombre")).setAsString(nombre);
            EnteroParam(q.paramByName(QStringLiteral("usuario")), UsuarioActual.IdUsuario);
            q.paramByName(QStringLiteral("tmp")).setAsInteger(f->IdCompTmp());
        });
}
