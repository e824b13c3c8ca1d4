/*
 * Gives vouchers their class, letter and legal number, keeps the per-type numerators of each point
 * of sale, prepares new vouchers from a company's data and saves them numbered. A new voucher goes
 * through prepararBase, which clears the record but keeps what the caller gave, and prepararResto,
 * which fills dates, currency and company. The number is drawn between or after them, depending on
 * the transaction the caller already has open. Saving hands over to the detail functions and
 * translates their result into messages, exceptions or a boolean. The marked save adds a key
 * stored with the voucher, so a retry after a lost connection finds the earlier result.
 */
#include "vouchers/numeracion/numeracion.h"

#include "companies/empresa.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/connection.h"
#include "platform/db/connectionlost.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitlevel.h"
#include "platform/db/unitofwork.h"
#include "session/usuarios.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracionnucleo.h"
#include "vouchers/numeracion/proximonumero.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDateTime>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {

platform::Param &param(platform::Query &q, const char *nombre)
{
    return q.paramByName(QString::fromLatin1(nombre));
}

// mismoNro: the point of sale's flag as the caller read it; none: read here.
detail::TContextoNumeracion contexto(qint32 idPtoVta, std::optional<bool> mismoNro = std::nullopt)
{
    detail::TContextoNumeracion ctx;
    ctx.idEntidad = GetIdEntidad();
    ctx.idSucursal = GetIdSucursal();
    // The point of sale is queried only when the caller passed no flag. obtenerProximoNumero
    // passes the one it has already read, so building its context while tables are locked needs no
    // such query.
    ctx.mismoNroFactNDebNCre = mismoNro ? *mismoNro : GetMismoNroFactNDebNCre(idPtoVta);
    // An empty section skips the ini read and leaves the flag false.
    ctx.esQuarvel = !IniSeccion.isEmpty() && LeerIniFlag(IniSeccion, QStringLiteral("EsQuarvel"));
    ctx.completarAlta = true;
    // As RegistrarLogUsuario: no log row when the installation keeps none.
    if (!LeerIniFlag(IniSeccion, QStringLiteral("NoUsersLog")))
        ctx.idUsuarioLog = UsuarioActual.IdUsuario;
    return ctx;
}

// The local currency's current value; 1 when the catalogue has none.
TImporte cotizacionLocal()
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Valor AS Result FROM Divisas"),
        QStringLiteral("WHERE (Codigo = 'P')AND(Estado <> 22) LIMIT 1") });
    q->open();
    if (q->isEmpty() || q->fieldByName(QStringLiteral("Result")).isNull())
        return 1;
    const TImporte v = ImporteCampo(q->fieldByName(QStringLiteral("Result")));
    // A stored value of zero or below also counts as missing, so callers never get a rate they
    // could not divide by.
    return v > 0 ? v : TImporte(1);
}

// What the caller may give before a new voucher is prepared.
struct TDatosDados
{
    // A zero id, an empty text or an empty date means the caller gave nothing, and most of these
    // then take a default. esFE and codigoProvincia are put back exactly as they came.
    qint32 idPtoVta;
    QString nroPtoVta, nroComprobante;
    TDateTime fecha, fechaLibroIVA, fechaRecibido, vence;
    bool esFE;
    quint8 codigoProvincia;
    qint32 idEmisor;
};

// The point of sale's number and whether its invoices and notes share one series, read once.
struct TDatosPtoVta
{
    QString nro;
    bool mismoNroFactNDebNCre = false;
};

TDatosPtoVta datosPtoVta(qint32 idPtoVta)
{
    // An unknown point of sale is not an error here: the result keeps an empty number and separate
    // series for invoices and notes.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT NroPtoVta, MismoNroFactNDebNCre"),
        QStringLiteral("FROM PuntosDeVentas WHERE (Id_PtoVta = :id) LIMIT 1") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idPtoVta);
    q->open();
    TDatosPtoVta d;
    if (q->isEmpty())
        return d;
    const platform::Field &nro = q->fieldByName(QStringLiteral("NroPtoVta"));
    d.nro = nro.isNull() ? QString() : nro.asString();
    const platform::Field &mismo = q->fieldByName(QStringLiteral("MismoNroFactNDebNCre"));
    d.mismoNroFactNDebNCre = !mismo.isNull() && mismo.asInteger() != 0;
    return d;
}

// Steps up to the number: the kept fields, the entity, branch, type, state, user, point of sale
// (its number from ptoVta when the caller read it).
TDatosDados prepararBase(const TREmpresa &empresa, quint8 tipo, TRComprobante &comp,
    const TDatosPtoVta *ptoVta = nullptr)
{
    // This copy has to be taken before the record is cleared two steps below, because the caller
    // passes its choices in the same record that is being rebuilt.
    const TDatosDados dados { comp.IdPtoVta, comp.NroPtoVta, comp.NroComprobante, comp.Fecha,
        comp.FechaLibroIVA, comp.FechaRecibido, comp.Vence, comp.EsFE, comp.CodigoProvincia,
        comp.IdEmisor };
    LimpiarRegistroComprobante(comp);
    comp.IdEntidad = GetIdEntidad();
    comp.IdSucursal = quint8(GetIdSucursal());
    comp.TipoComprobante = tipo;
    comp.Estado = GetEstadoInicialComprobante(tipo);
    comp.Usuario = UsuarioActual.Usuario.left(20);
    // This value lasts only until prepararResto runs, since CargarEmpresaEnComprobante then writes
    // the company's province over it.
    comp.CodigoProvincia = dados.codigoProvincia;
    comp.EsFE = dados.esFE;
    comp.IdPtoVta = dados.idPtoVta != 0 ? dados.idPtoVta : qint32(GetDefaultIdPtoVta());
    // The caller's number wins, then the one already read into ptoVta, and only without both is it
    // queried. The last two are cut to four characters, while a given number is kept whole.
    comp.NroPtoVta = !dados.nroPtoVta.isEmpty() ? dados.nroPtoVta
        : ptoVta                                ? ptoVta->nro.left(4)
                                                : GetNroPtoVta(comp.IdPtoVta).left(4);
    // An electronic voucher gets this placeholder even when the caller gave a number. The given
    // one survives only in the returned data, which is why later checks look there and not in
    // comp.
    comp.NroComprobante = dados.esFE ? QStringLiteral("Sin Autorizar") : dados.nroComprobante;
    // A received voucher is checked against its issuer: the caller's, else the company.
    comp.IdEmisor = dados.idEmisor != 0 ? dados.idEmisor : empresa.IdEmpresa;
    return dados;
}

// Dates, currency and the company's data; the server's values read here unless given.
void prepararResto(const TREmpresa &empresa, const TDatosDados &dados, TRComprobante &comp,
    const TValoresServidor *servidor = nullptr)
{
    // Fecha has to be settled first because the next three dates fall back to it. With Fecha given
    // as 10 March and Vence as 9 April, the VAT book and reception dates become 10 March and Vence
    // stays 9 April.
    comp.Fecha = !EsFechaVacia(dados.fecha) ? dados.fecha : Ahora();
    comp.FechaLibroIVA = !EsFechaVacia(dados.fechaLibroIVA) ? dados.fechaLibroIVA : comp.Fecha;
    comp.FechaRecibido = !EsFechaVacia(dados.fechaRecibido) ? dados.fechaRecibido : comp.Fecha;
    comp.Vence = !EsFechaVacia(dados.vence) ? dados.vence : comp.Fecha;
    comp.Hora = servidor ? servidor->hora : GetFechaHoraServidor();
    comp.Divisa = 'P';
    // Without server values the rate is queried; with them, a rate of zero or below is replaced by
    // 1, the same rule cotizacionLocal applies.
    comp.CotizacionDivisa = !servidor   ? cotizacionLocal()
        : servidor->cotizacionLocal > 0 ? servidor->cotizacionLocal
                                        : TImporte(1);
    CargarEmpresaEnComprobante(empresa, comp);
}

} // namespace

// ---- Letters --------------------------------------------------------------------------------

quint8 GetClaseTipoComprobante(quint8 tipo)
{
    // Delivery notes count as class A. Class E is not listed type by type: it is the code range
    // from FacturaE to NotaCreditoCompraE, so a type added with a code inside that range becomes E
    // unless it gets its own case above. Anything else has no letter.
    switch (tipo) {
    case TipoCmp::FacturaA:
    case TipoCmp::NotaDebitoA:
    case TipoCmp::NotaCreditoA:
    case TipoCmp::ReciboA:
    case TipoCmp::Remito:
    case TipoCmp::CompraA:
    case TipoCmp::NotaDebitoCompraA:
    case TipoCmp::NotaCreditoCompraA:
    case TipoCmp::ReciboFacturaA:
    case TipoCmp::FacturaAFiscal:
        return ClaseA;
    case TipoCmp::FacturaB:
    case TipoCmp::NotaDebitoB:
    case TipoCmp::NotaCreditoB:
    case TipoCmp::CompraB:
    case TipoCmp::ReciboB:
    case TipoCmp::NotaDebitoCompraB:
    case TipoCmp::NotaCreditoCompraB:
    case TipoCmp::ReciboFacturaB:
    case TipoCmp::FacturaBFiscal:
        return ClaseB;
    case TipoCmp::FacturaC:
    case TipoCmp::NotaDebitoC:
    case TipoCmp::NotaCreditoC:
    case TipoCmp::CompraC:
    case TipoCmp::ReciboC:
    case TipoCmp::NotaDebitoCompraC:
    case TipoCmp::NotaCreditoCompraC:
    case TipoCmp::ReciboFacturaC:
        return ClaseC;
    case TipoCmp::CompraM:
    case TipoCmp::NotaDebitoCompraM:
    case TipoCmp::NotaCreditoCompraM:
        return ClaseM;
    case TipoCmp::ReciboX:
        return ClaseX;
    default:
        return tipo >= TipoCmp::FacturaE && tipo <= TipoCmp::NotaCreditoCompraE ? ClaseE
                                                                                : ClaseSinLetra;
    }
}

char GetLetraTipoComprobante(quint8 tipo)
{
    // The class is used directly as the index, so the order here must match the values of the
    // Clase constants; a class added beyond X needs its letter added too. Types without a letter
    // return the null character, which ends a C string at once.
    static const char kLetras[] = { '\0', 'A', 'B', 'C', 'E', 'M', 'X' };
    return kLetras[GetClaseTipoComprobante(tipo)];
}

// The rules are tried in order and the first match decides. For issuer 2, receiver 3 gives A, or M
// when emiteFacturaM is set; receiver 5 gives B; receiver 6 gives E because that test comes
// earlier. Issuer 3 gives C for receiver 5.
quint8 GetClaseComprobanteSegunIVA(quint8 condIVAEmisor, quint8 condIVAReceptor, bool emiteFacturaM)
{
    const auto en = [](quint8 v, std::initializer_list<quint8> l) {
        return std::find(l.begin(), l.end(), v) != l.end();
    };
    // Zero on either side means the condition is not known, and this must be tested before the
    // issuer-only rule further down, which would otherwise return C without looking at the
    // receiver.
    if (condIVAEmisor == 0 || condIVAReceptor == 0)
        return ClaseSinLetra;
    // Export overrides every other rule.
    if (condIVAEmisor == 6 || condIVAReceptor == 6 || condIVAReceptor == 10)
        return ClaseE;
    if (condIVAEmisor == 2 && en(condIVAReceptor, { 2, 3, 8 }))
        return emiteFacturaM ? ClaseM : ClaseA;
    if (condIVAEmisor == 2 && en(condIVAReceptor, { 1, 4, 5, 7, 9 }))
        return ClaseB;
    if (en(condIVAEmisor, { 3, 4, 5, 7, 8, 9 }))
        return ClaseC;
    // Reached, for instance, by issuer 1 with receiver 5, or by issuer 2 with a receiver code
    // outside both lists.
    return ClaseSinLetra;
}

quint8 GetClaseComprobanteSegunIVA(quint8 condIVAEmisor, quint8 condIVAReceptor)
{
    return GetClaseComprobanteSegunIVA(
        condIVAEmisor, condIVAReceptor, EmiteFacturaMEntidadActual());
}

QString GetNombreCondicionIVA(quint8 tipo)
{
    // Without a connection the name is empty, the same answer as for a code the table lacks, so
    // callers cannot tell the two apart.
    if (!DtModConectado())
        return {};
    auto q
        = ConsultaDtMod({ QStringLiteral("SELECT Nombre AS Result FROM kztables.CondicionesIVAVur"),
            QStringLiteral("WHERE (Tipo = :tipo) LIMIT 1") });
    param(*q, "tipo").setAsInteger(tipo);
    q->open();
    return q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("Result")).asString();
}

int GetTipoAFIP(quint16 tipo)
{
    return GetTipoAFIPComprobante(tipo);
}

QString FormatearNroLegal(const QString &nroPtoVta, const QString &nroComprobante)
{
    // Point of sale "3" and number "1234" give "0003-00001234". A number longer than eight
    // characters is kept whole, the point of sale keeps only its first four, and without a point
    // of sale the number is returned unpadded.
    if (nroPtoVta.isEmpty())
        return nroComprobante;
    const QString nro = nroComprobante.size() <= 8
        ? RellenarIzquierda(nroComprobante, 8, QLatin1Char('0'))
        : nroComprobante;
    return RellenarIzquierda(nroPtoVta.left(4), 4, QLatin1Char('0')) + QLatin1Char('-') + nro;
}

// ---- Numerators -----------------------------------------------------------------------------

void IncrementarNumerador(quint16 idPtoVta, quint8 tipo)
{
    // The step itself lives in the stored procedure, so a change to how numerators advance has to
    // be made in the database as well.
    EjecutarDtMod(
        { QStringLiteral("CALL IncProxNroComprobante(:ptovta, :tipo);") }, [&](platform::Query &q) {
            param(q, "ptovta").setAsInteger(idPtoVta);
            param(q, "tipo").setAsInteger(tipo);
        });
}

void SetProxNroComprobante(quint16 idPtoVta, quint8 tipo, qint64 proximoNro)
{
    // This only updates: a point of sale and type without a numerator row stay without one, and
    // the caller is not told.
    EjecutarDtMod({ QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = :proximo"),
                      QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo = :tipo);") },
        [&](platform::Query &q) {
            param(q, "proximo").setAsInteger(proximoNro);
            param(q, "ptovta").setAsInteger(idPtoVta);
            param(q, "tipo").setAsInteger(tipo);
        });
}

bool CargarNumeradorCAI(quint16 idPtoVta, quint8 tipo, TRNumeradorCAI &numerador)
{
    // Cleared before any test, so a false return leaves an empty record and not the data of an
    // earlier call.
    numerador = {};
    if (!DtModConectado())
        return false;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT CAI, CAIFechaVto, CAICompHasta"),
        QStringLiteral("FROM NumeradoresComprobantes"),
        QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo = :tipo) LIMIT 1") });
    param(*q, "ptovta").setAsInteger(idPtoVta);
    param(*q, "tipo").setAsInteger(tipo);
    q->open();
    if (q->isEmpty())
        return false;
    numerador.IdPtoVta = idPtoVta;
    numerador.NroPtoVta = GetNroPtoVta(idPtoVta).left(4);
    numerador.Tipo = tipo;
    numerador.CAI = q->fieldByName(QStringLiteral("CAI")).asString().left(60);
    const platform::Field &vto = q->fieldByName(QStringLiteral("CAIFechaVto"));
    // A NULL expiry is held as 0, the empty date. GuardarNumeradorCAI turns an empty date back
    // into NULL, so loading and saving does not invent an expiry.
    numerador.CAIFechaVto = vto.isNull() ? 0 : QDateAFecha(vto.asDate());
    numerador.CAICompHasta = qint32(q->fieldByName(QStringLiteral("CAICompHasta")).asInteger());
    return true;
}

void GuardarNumeradorCAI(const TRNumeradorCAI &numerador)
{
    // Both values form the key of the UPDATE below, and a record left empty by a failed load has
    // them at zero, so saving it does nothing.
    if (numerador.IdPtoVta == 0 || numerador.Tipo == 0)
        return;
    EjecutarDtMod({ QStringLiteral("UPDATE NumeradoresComprobantes"),
                      QStringLiteral("  SET CAI = :cai, CAIFechaVto = :vto, CAICompHasta = :hasta"),
                      QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo = :tipo);") },
        [&](platform::Query &q) {
            param(q, "cai").setAsString(numerador.CAI.left(60));
            if (EsFechaVacia(numerador.CAIFechaVto))
                param(q, "vto").setNull();
            else
                param(q, "vto").setAsDate(FechaAQDate(numerador.CAIFechaVto));
            param(q, "hasta").setAsInteger(numerador.CAICompHasta);
            param(q, "ptovta").setAsInteger(numerador.IdPtoVta);
            param(q, "tipo").setAsInteger(numerador.Tipo);
        });
}

// ---- New vouchers ---------------------------------------------------------------------------

void CargarEmpresaEnComprobante(const TREmpresa &empresa, TRComprobante &comp)
{
    // The voucher takes its own copy of the company's data, with texts cut to fixed lengths: a
    // name of 55 characters keeps its first 40. Whatever the voucher held in these fields is
    // overwritten, the province included.
    comp.IdEmpresa = empresa.IdEmpresa;
    comp.CodigoEmpresa = empresa.Codigo.left(10);
    comp.NombreEmpresa = empresa.Nombre.left(40);
    comp.CodCondIva = empresa.CodCondIVA;
    comp.IdCondPago = empresa.IdCondPago;
    comp.TipoDoc = empresa.TipoDocumento;
    comp.NroCUIT = empresa.CUIT.left(20);
    comp.DireccionEmpresa = empresa.Direccion.left(40);
    comp.LocalidadEmpresa = empresa.Localidad.left(20);
    comp.ProvinciaEmpresa = empresa.Provincia.left(20);
    comp.PaisEmpresa = empresa.Pais.left(20);
    comp.CodigoProvincia = empresa.CodigoProvincia;
    comp.IdVendedor = empresa.Id_Vendedor;
    comp.CodigoVendedor = empresa.CodigoVendedor.left(10);
    comp.IdGarante = empresa.Id_Garante;
    comp.CodigoGarante = empresa.Cod_Garante.left(10);
}

void PrepararComprobanteNuevo(const TREmpresa &empresa, quint8 tipo, TRComprobante &comp)
{
    // No numerator is touched on this path: the voucher keeps the number the caller gave, or stays
    // without one unless it is electronic. ObtenerProximoNumero is the variant that draws a
    // number.
    const TDatosDados dados = prepararBase(empresa, tipo, comp);
    prepararResto(empresa, dados, comp);
}

void PrepararComprobanteNuevo(
    const TREmpresa &empresa, quint8 tipo, TRComprobante &comp, const TValoresServidor &servidor)
{
    const TDatosDados dados = prepararBase(empresa, tipo, comp);
    prepararResto(empresa, dados, comp, &servidor);
}

namespace {

bool obtenerProximoNumero(
    const TREmpresa &empresa, quint8 tipo, TRComprobante &comp, const TValoresServidor *servidor)
{
    // The point of sale is read once, for its number and for the numbering's context.
    if (comp.IdPtoVta == 0)
        comp.IdPtoVta = qint32(GetDefaultIdPtoVta());
    // The default point of sale must be resolved above before this read, and before prepararBase
    // copies comp, so that the number, the flag and the stored id belong to the same row.
    const TDatosPtoVta ptoVta = datosPtoVta(comp.IdPtoVta);
    const TDatosDados dados = prepararBase(empresa, tipo, comp, &ptoVta);
    // By now comp has been cleared and partly refilled, so a false return from here does not hand
    // back the caller's original record.
    if (!DtModComprobantesListo())
        return false;
    // Taken from the saved data because comp already holds a point of sale number by default, and
    // the placeholder if electronic; reading comp would make defaults look like given values.
    const bool ptoVtaDado = !dados.nroPtoVta.isEmpty();
    const bool nroDado = !dados.nroComprobante.isEmpty();
    const bool recibido = detail::EsTipoRecibido(tipo);
    // No numerator is read or moved for an electronic voucher, nor for a number given whole.
    const bool bloquear = !comp.EsFE && !(nroDado && (ptoVtaDado || recibido));

    detail::TNumeroRechazado rechazo;
    bool libre = false;
    platform::Connection *c = DtMod->MyConnection;
    // Inside a caller's read-committed unit the number is drawn under the numerator's row lock,
    // in that unit: its rollback gives the number back.
    const bool enUnidadLeida = platform::isReadCommittedWithoutLocks(c->sqlDatabase());
    if (bloquear && enUnidadLeida) {
        // The server's time and values are read before the numerator row is taken: the row
        // stays taken until the caller's unit ends.
        prepararResto(empresa, dados, comp, servidor);
        libre = detail::TomarNumeroConFilas(c, contexto(comp.IdPtoVta, ptoVta.mismoNroFactNDebNCre),
            comp, ptoVtaDado, nroDado, rechazo);
    } else {
        std::optional<platform::UnitOfWork> unidad;
        if (bloquear) {
            // The table lock covers reading and moving the numerator, so two sessions cannot draw
            // the same number. If the lock is not obtained the draw is abandoned with an
            // exception.
            unidad.emplace(c->sqlDatabase(), detail::kBloqueoNumeracion);
            if (!unidad->isActive())
                throw platform::DatabaseError(unidad->errorText(), unidad->errorCode(),
                    QStringLiteral("LOCK TABLES ") + detail::kBloqueoNumeracion);
        }
        libre = detail::TomarNumero(c, contexto(comp.IdPtoVta, ptoVta.mismoNroFactNDebNCre), comp,
            ptoVtaDado, nroDado, rechazo);
        if (unidad && !unidad->commit())
            throw platform::DatabaseError(unidad->errorText(), unidad->errorCode());
        // Runs after the commit on purpose: a MySQL session holding LOCK TABLES can reach only the
        // tables it locked, and this step may query the currency. It also keeps the lock short.
        prepararResto(empresa, dados, comp, servidor);
    }
    if (!libre) {
        // No box while the caller's unit holds its rows: the refusal undoes that unit.
        if (enUnidadLeida)
            throw EKzError(detail::TextoNumeroRechazado(rechazo));
        detail::AvisarNumeroRechazado(rechazo);
    }
    // When false, comp is still filled in and the user has already seen the reason, so callers
    // need not show another message.
    return libre;
}

} // namespace

bool ObtenerProximoNumero(const TREmpresa &empresa, quint8 tipo, TRComprobante &comp)
{
    return obtenerProximoNumero(empresa, tipo, comp, nullptr);
}

bool ObtenerProximoNumero(
    const TREmpresa &empresa, quint8 tipo, TRComprobante &comp, const TValoresServidor &servidor)
{
    return obtenerProximoNumero(empresa, tipo, comp, &servidor);
}

// Moves the numerator once for a whole batch of vouchers whose numbers were already given. False
// means nothing was moved and the caller must advance it voucher by voucher.
bool AvanzarNumeradorNumerosDados(const TRComprobante &modelo, int cantidad)
{
    const quint8 tipo = modelo.TipoComprobante;
    // A type that could share its series with invoices and notes is left to the one-by-one way,
    // which knows the point of sale's choice.
    const bool serieCompartible = GetClaseTipoComprobante(tipo) >= ClaseA
        && GetClaseTipoComprobante(tipo) <= ClaseE
        && (TiposNotasDebito.contiene(tipo) || TiposFacturas.contiene(tipo)
            || TiposNotasCredito.contiene(tipo));
    // The unit test comes last, after the cheap ones. The update has to belong to a read-committed
    // unit of the caller, so that its rollback also takes back the advance.
    if (cantidad <= 0 || modelo.EsFE || detail::EsTipoRecibido(tipo)
        || tipo == TipoCmp::RetencionIBPagos || serieCompartible
        || !TiposSinControlNumero.contiene(tipo) || !DtModComprobantesListo()
        || !platform::isReadCommittedWithoutLocks(DtMod->MyConnection->sqlDatabase()))
        return false;
    // As IncProxNroComprobante once per voucher: a numerator without a number starts from 0.
    EjecutarEnUnidad({ QStringLiteral("UPDATE NumeradoresComprobantes"),
                         QStringLiteral("  SET ProximoNro = IFNULL(ProximoNro, 0) + :cantidad"),
                         QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo = :tipo)") },
        [&](platform::Query &q) {
            param(q, "cantidad").setAsInteger(cantidad);
            param(q, "ptovta").setAsInteger(modelo.IdPtoVta);
            param(q, "tipo").setAsInteger(tipo);
        });
    return true;
}

bool InsertarComprobanteNumerado(TRComprobante &comp, const TGrabarHijosComprobante &hijos,
    const QString &tablasHijos, const QList<TMovimientoStock> &stock, TCierreGrabacion *cierre)
{
    // Reset first, so the early return below does not leave the id of a previously saved voucher
    // in the record.
    comp.IdComprobante = 0;
    if (!DtModComprobantesListo())
        return false;
    detail::TNumeroRechazado rechazo;
    detail::TFaltaNumerador falta = detail::TFaltaNumerador::Ninguna;
    bool altaCompletada = false;
    detail::TContextoNumeracion ctx
        = contexto(comp.IdPtoVta, cierre ? cierre->mismoNroFactNDebNCre : std::nullopt);
    // cierre works in both directions: it brings the item date, the draft and the follow-up step
    // into the context, and takes back whether the draft was numbered. That answer is reset first,
    // so a failed save reports false.
    if (cierre) {
        cierre->borradorNumerado = false;
        ctx.fechaArticulos = cierre->fechaArticulos;
        ctx.idBorrador = cierre->idBorrador;
        ctx.trasNumero = cierre->trasNumero;
    }
    // Only Guardado goes on past the switch. The other results end in a message and false, except
    // an existing number inside a caller's read-committed unit, which throws so that the unit is
    // undone.
    switch (detail::GuardarComprobanteNumerado(DtMod->MyConnection, ctx, comp, hijos, tablasHijos,
        rechazo, stock, &falta, &altaCompletada)) {
    case detail::TResultadoNumerado::SinNumerador:
        detail::AvisarFaltaNumerador(falta, comp);
        return false;
    case detail::TResultadoNumerado::NumeroExistente:
        // No box while a caller's unit holds the numerator rows: the refusal undoes that unit.
        if (platform::isReadCommittedWithoutLocks(DtMod->MyConnection->sqlDatabase()))
            throw EKzError(detail::TextoNumeroRechazado(rechazo));
        detail::AvisarNumeroRechazado(rechazo);
        return false;
    case detail::TResultadoNumerado::HijosRechazados:
        MsjError(QStringLiteral("No se pudo grabar el comprobante: no se guardó nada."));
        return false;
    case detail::TResultadoNumerado::Guardado:
        break;
    }
    // The registration is completed here only when the save did not do it itself. The draft is
    // reported as numbered only when it did, and only if there was a draft.
    if (!altaCompletada)
        detail::CompletarAltaComprobante(comp);
    else if (cierre)
        cierre->borradorNumerado = cierre->idBorrador != 0;
    return true;
}

TServiciosAsientosComprobante &ServiciosAsientosComprobante()
{
    // Created on the first call and shared from then on, so hooks registered through one reference
    // are seen by later callers.
    static TServiciosAsientosComprobante servicios;
    return servicios;
}

// ---- Saves without a draft ------------------------------------------------------------------

namespace {

// MySQL's error number for a duplicate key. The marked save reads it as a possible sign that its
// mark is already stored.
constexpr int kClaveDuplicada = 1062;

// The voucher (not deleted) that a mark became; 0 when none.
qint32 comprobanteDeMarca(platform::Connection *c, const QString &marca)
{
    platform::Query q(c);
    q.setSql({ QStringLiteral("SELECT F.Id_Comprobante FROM ComprobantesGrabaciones G"),
        QStringLiteral("  JOIN Facturas F ON F.Id_Comprobante = G.Id_Comprobante"),
        QStringLiteral("WHERE (G.Marca = :marca)AND(F.Estado <> 22)") });
    TextoParam(param(q, "marca"), marca, 36);
    q.open();
    return q.isEmpty() ? 0 : qint32(q.field(0).asInteger());
}

void anotarMarca(platform::Connection *c, const QString &marca, qint32 idComprobante)
{
    // Called from within the save, through the children's callback, so mark and voucher are
    // committed or rolled back together. A mark found later therefore proves that its voucher was
    // stored.
    platform::Query q(c);
    q.setSql({ QStringLiteral("INSERT INTO ComprobantesGrabaciones (Marca, Id_Comprobante, "
                              "FechaHora, Usuario)"),
        QStringLiteral("VALUES (:marca, :comp, NOW(), :usuario);") });
    TextoParam(param(q, "marca"), marca, 36);
    param(q, "comp").setAsInteger(idComprobante);
    TextoParam(param(q, "usuario"), UsuarioActual.Usuario, 20);
    q.execSql();
}

// After a lost connection: connects again and asks the mark. The voucher's id, 0 when nothing
// was stored, -1 when the server cannot be reached to know.
qint32 marcaTrasConexionPerdida(platform::Connection *c, const QString &marca)
{
    // Closed explicitly because the connection object may still consider itself open after the
    // server dropped it.
    c->close();
    if (!c->open())
        return -1;
    try {
        return comprobanteDeMarca(c, marca);
    } catch (const platform::DatabaseError &) {
        // A failed query is reported as unknown, not as 0: answering that nothing was stored could
        // lead the user to enter the voucher twice.
        return -1;
    }
}

QString yaGuardado(qint32 id)
{
    return QStringLiteral("Ya se guardó como %1 (ID %2): no se guarda otra vez.")
        .arg(GetNombreYNroComprobante(id))
        .arg(id);
}

} // namespace

bool ReabrirConexionTrasGrabacionIncierta()
{
    platform::Connection *c = DtMod->MyConnection;
    if (c->isConnected() || c->open())
        return true;
    MsjError(QStringLiteral("No se pudo conectar con el servidor de datos: no se guardó nada. "
                            "Vuelva a intentarlo cuando haya conexión."));
    return false;
}

QString NuevaMarcaGrabacion()
{
    // Without braces a UUID has 36 characters, exactly the length to which marks are limited when
    // stored and looked up.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool InsertarComprobanteNumeradoMarcado(TRComprobante &comp, const QString &marca,
    const TGrabarHijosComprobante &hijos, const QString &tablasHijos)
{
    comp.IdComprobante = 0;
    if (!DtModComprobantesListo())
        return false;
    platform::Connection *c = DtMod->MyConnection;
    // A generated mark is not returned to the caller, so it only covers this call. To have a later
    // retry recognised, the caller must create the mark itself and pass the same one each time.
    const QString clave = marca.isEmpty() ? NuevaMarcaGrabacion() : marca;
    // The attempt that follows an uncertain one must be able to look its mark up.
    if (!ReabrirConexionTrasGrabacionIncierta())
        return false;
    const qint32 previo = comprobanteDeMarca(c, clave);
    if (previo > 0 && CargarComprobante(previo, comp)) {
        // Stored by an attempt whose end was not seen: its registration is completed now
        // (a no-op when that attempt completed it).
        detail::CompletarAltaComprobanteRecuperado(comp);
        MsjInformacion(yaGuardado(previo));
        return true;
    }
    // The caller's children are saved first, and their refusal stops the save before any mark is
    // written. The mark has to come from this callback because the voucher's id exists only by
    // then.
    const auto conMarca = [&](const TRComprobante &guardado) {
        if (hijos && !hijos(guardado))
            return false;
        anotarMarca(c, clave, guardado.IdComprobante);
        return true;
    };
    // The mark's table has to be locked with the rest, since it is written during the save. A
    // caller's "T WRITE" becomes "T WRITE, ComprobantesGrabaciones WRITE", and an empty list
    // leaves just the last part.
    const QString tablas
        = (tablasHijos.trimmed().isEmpty() ? QString()
                                           : tablasHijos.trimmed() + QStringLiteral(", "))
        + QStringLiteral("ComprobantesGrabaciones WRITE");
    // Only a unit of its own commits here: inside the caller's, the caller's commit decides.
    const bool propia = platform::UnitOfWork::depth(c->sqlDatabase()) == 0;
    try {
        return InsertarComprobanteNumerado(comp, conMarca, tablas);
    } catch (const platform::DatabaseError &e) {
        // Another attempt with the same mark that went through meanwhile also ends here.
        const bool perdida = platform::isConnectionLost(e.nativeCode());
        // Inside a caller's unit the error goes up untouched, because the voucher's fate depends
        // on that outer unit. Errors other than a lost connection or a duplicate key have nothing
        // to look up and go up too.
        if (!propia || (!perdida && e.nativeCode() != kClaveDuplicada))
            throw;
        // A duplicate key leaves the connection usable, so the mark is queried directly; a lost
        // one needs reconnecting first and may answer -1.
        const qint32 guardado
            = perdida ? marcaTrasConexionPerdida(c, clave) : comprobanteDeMarca(c, clave);
        if (guardado > 0 && CargarComprobante(guardado, comp)) {
            if (perdida)
                detail::CompletarAltaComprobanteRecuperado(comp);
            MsjInformacion(perdida ? QStringLiteral("Se perdió la conexión con el servidor al "
                                                    "confirmar el comprobante, pero quedó guardado "
                                                    "como %1 (ID %2).")
                                         .arg(GetNombreYNroComprobante(guardado))
                                         .arg(guardado)
                                   : yaGuardado(guardado));
            return true;
        }
        // The interrupted save may already have set an id, which must not be taken for a stored
        // voucher.
        comp.IdComprobante = 0;
        // Below zero the outcome is unknown, and the message says so. Zero is a definite answer
        // that no voucher carries the mark.
        if (guardado < 0) {
            MsjError(
                QStringLiteral("Se perdió la conexión con el servidor mientras se guardaba el "
                               "comprobante y no se pudo volver a conectar: no se sabe si quedó "
                               "guardado. Vuelva a intentarlo cuando haya conexión: si ya se "
                               "guardó, se lo indicará sin guardarlo otra vez.\n")
                + e.message());
            return false;
        }
        // The duplicate belonged to some other key, since the mark was not found, so the original
        // error is passed on.
        if (!perdida)
            throw;
        MsjError(QStringLiteral("Se perdió la conexión con el servidor mientras se guardaba el "
                                "comprobante: no se guardó nada.\n")
            + e.message());
        return false;
    }
}
