// The amounts of the VAT-book entry (totals, the actions of the amount tabs) and its save.

#include "vouchers/liva/datoscomprobanteliva.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/numeracion/periodoactivo.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// The tax agency's group of a tax type; 0 when unknown.
quint16 grupoAFIPTributo(platform::Connection *c, quint8 idTributo)
{
    platform::Query q(c);
    q.setSql({ QStringLiteral("SELECT Id_GrupoAFIP FROM kztables.TiposTributos"),
        QStringLiteral("WHERE (Id_TipoTributo = :t) LIMIT 1;") });
    q.paramByName(QStringLiteral("t")).setAsInteger(idTributo);
    q.open();
    return q.isEmpty() ? 0 : quint16(q.field(0).asInteger());
}

// "20-1234" gives "201234" and "--" gives an empty text, which is how VerificarGrabacion tells a
// CUIT holding only separators from a filled one.
QString soloDigitos(const QString &t)
{
    QString r;
    for (QChar ch : t)
        if (ch.isDigit())
            r += ch;
    return r;
}

} // namespace

bool EsTipoVentaB(quint8 tipo)
{
    // Purchases with letter B count as well, despite the name, so CalcularTotales splits their
    // total in the same way.
    static constexpr SetOfByte letraB { TipoCmp::FacturaB, TipoCmp::NotaDebitoB,
        TipoCmp::NotaCreditoB, TipoCmp::CompraB, TipoCmp::NotaDebitoCompraB,
        TipoCmp::NotaCreditoCompraB };
    return letraB.contiene(tipo);
}

// ---- Amounts ----------------------------------------------------------------------------------

void TDatosComprobanteLIva::CalcularTotales()
{
    // Runs only while no rate row exists: a Total of 100.00 / 1.21 = 82.644... is cut to a
    // SubTotal of 82.64, which becomes the base of a row with rate code 5. Once that row is there,
    // SubTotal is the input and Total is worked out from it.
    if (EsTipoVentaB(Cab.TipoComprobante) && ContarTasasIVATrabajo() == 0) {
        // The total of a B voucher includes its VAT: the net is cut, never rounded up.
        Cab.SubTotal
            = Cab.Total.Entre(TImporte::DesdeTexto(QStringLiteral("1.21")), TModoRedondeo::Truncar)
                  .Redondear(2, TModoRedondeo::Truncar);
        AgregarTasaIVA(5, false, Cab.SubTotal, TImporte());
    }
    const TSumaIVA iva = SumarTasasIVATrabajo();
    const TImporte percepciones = SumarPercepcionesTrabajo(0);
    const TImporte conceptos = SumarConceptosNoGravadosTrabajo(0);
    // Whatever part of SubTotal no rate covers is the untaxed net. SubTotal 150 with a base of
    // 100, IVA 21, perceptions 3 and concepts 10 gives NetoNoGravado 50 and Total 184.
    Cab.NetoGravado = iva.Base;
    Cab.NetoNoGravado = Cab.SubTotal - iva.Base;
    Cab.IVA = iva.IVA;
    Cab.Total = Cab.SubTotal + iva.IVA + percepciones + conceptos;
    Modificado = true;
}

bool TDatosComprobanteLIva::ValidarYCalcular()
{
    CampoFoco = TCampoLIva::Ninguno;
    // Without Asistente nothing is checked or recalculated: the header amounts stay as they were
    // entered and the result is true.
    if (!Asistente)
        return true;
    const quint8 tipo = Cab.TipoComprobante;
    // Letters E, B and C are judged by Total, the rest by SubTotal. The check has to come before
    // CalcularTotales, which overwrites Total.
    if (TiposLetraE.contiene(tipo) || TiposLetraB.contiene(tipo) || TiposLetraC.contiene(tipo)) {
        if (Cab.Total.EsCero()) {
            MsjInformacion(QStringLiteral("Debe completar el Total."));
            CampoFoco = TCampoLIva::Total;
            return false;
        }
    } else if (Cab.SubTotal.EsCero()) {
        MsjInformacion(QStringLiteral("Debe completar el SubTotal."));
        CampoFoco = TCampoLIva::SubTotal;
        return false;
    }
    CalcularTotales();
    return true;
}

void TDatosComprobanteLIva::ActualizarSumasOtrosTributos()
{
    // The argument picks the kind of tax each header field adds up. Total is not touched here, so
    // the callers follow with ValidarYCalcular.
    Cab.ImpRetPercIngBrutos = SumarPercepcionesTrabajo(2);
    Cab.ImpRetPercGanancias = SumarPercepcionesTrabajo(4);
    Cab.ImpRetPercIVA = SumarPercepcionesTrabajo(3);
    Cab.ImpRetPercImpInternos = SumarConceptosNoGravadosTrabajo(1);
    Modificado = true;
}

std::optional<TImporte> TDatosComprobanteLIva::RemanenteGravable() const
{
    // SubTotal 1000.00 with bases of 999.60 leaves 0.40, which rounds to 0 and gives no value;
    // bases of 999.50 leave 0.50, which rounds to 1, and the unrounded 0.50 is returned.
    const TImporte resto = Cab.SubTotal - SumarTasasIVATrabajo().Base;
    // Less than half a unit left (or bases over the subtotal): nothing left to tax.
    if (resto.Redondear(0, TModoRedondeo::MitadAlejandoseDeCero).Signo() <= 0)
        return std::nullopt;
    return resto;
}

// ---- Actions of the amount tabs ---------------------------------------------------------------

bool TDatosComprobanteLIva::NuevaTasaIVA()
{
    if (!Dialogos.PedirImporte || !Dialogos.SeleccionarTasaIVA)
        return false;
    // Brings SubTotal and the rate rows up to date before the remainder is measured.
    if (Asistente && !ValidarYCalcular())
        return false;
    TImporte base = Cab.SubTotal;
    std::optional<TImporte> resto;
    if (Asistente) {
        resto = RemanenteGravable();
        if (!resto) {
            MsjInformacion(QStringLiteral(
                "La alicuotas existentes, ya gravan al comprobante en su totalidad."));
            return false;
        }
        base = *resto;
    }
    quint8 tasa = 0;
    // Repeats until amount and rate are both acceptable; cancelling either dialog leaves without
    // adding a row. An amount over the remainder is set back to it (remainder 50, typed 80: the
    // dialog reopens with 50), while a repeated rate reopens it with the amount typed. Without
    // Asistente resto is empty and no limit applies.
    for (;;) {
        if (!Dialogos.PedirImporte(QStringLiteral("Indique Neto Gravado"), base))
            return false;
        if (resto && base > *resto) {
            MsjInformacion(QStringLiteral(
                "El importe gravado indicado, no puede ser superior al Subtotal de comprobante."));
            base = *resto;
            continue;
        }
        tasa = 5;
        if (!Dialogos.SeleccionarTasaIVA(QStringLiteral("Alicuota de IVA"), tasa))
            return false;
        if (TieneTasaIVATrabajo(tasa)) {
            MsjInformacion(QStringLiteral("Alicuota ya asignada"));
            continue;
        }
        break;
    }
    TImporte noGravado;
    // For code 1 the amount typed moves to noGravado and the taxed base goes in as zero.
    if (tasa == 1) {
        noGravado = base;
        base = TImporte();
    }
    if (!AgregarTasaIVA(tasa, true, base, noGravado))
        return false;
    ValidarYCalcular();
    return true;
}

// Filas is searched so that the question can show the percentage; an id not found does nothing.
// The function returns straight after the removal because the loop is walking the rows that were
// just changed.
void TDatosComprobanteLIva::EliminarTasaIVA(qint64 idTrabajo)
{
    for (const TFilaLIva &f : Filas(TTablaLIva::Tasas))
        if (f.IdFila == idTrabajo) {
            if (!MsjConfirmacion(
                    QStringLiteral("Seguro de eliminar la Alicuota de IVA ") + f.Porc.toString(2)))
                return;
            EliminarTasaIVATrabajo(idTrabajo);
            ValidarYCalcular();
            return;
        }
}

namespace {

// A new other-tax row completed from the header.
void completarDesdeCabecera(const TRComprobante &cab, TROtrosTributos &ot, bool concepto)
{
    // Called after the dialog, so the header's values replace whatever it put in these fields. The
    // IdComp of a new voucher is not final here: GrabarEnUnidad passes the real id to
    // CopiarTablasTrabajo.
    ot.IdEntidad = cab.IdEntidad;
    ot.IdSucursal = cab.IdSucursal;
    ot.IdPtoVta = cab.IdPtoVta;
    ot.IdComp = cab.IdComprobante;
    ot.TipoCompCertif = cab.TipoComprobante;
    ot.IdEmpresa = cab.IdEmpresa;
    ot.Fecha = cab.Fecha;
    ot.EsCptoNoGravado = concepto;
}

} // namespace

bool TDatosComprobanteLIva::NuevoOtroTributo(bool concepto)
{
    const auto &pedir = concepto ? Dialogos.PedirConceptoNoGravado : Dialogos.PedirPercepcion;
    // ValidarYCalcular comes first because the base offered below depends on NetoNoGravado:
    // SubTotal 150 less 50 untaxed offers 100.
    if (!pedir || !ValidarYCalcular())
        return false;
    TROtrosTributos ot;
    ot.BaseImp = Cab.SubTotal - Cab.NetoNoGravado;
    if (!pedir(ot))
        return false;
    // A perception is unique by IdTributo and IdProv together, so the same tax may repeat with
    // another IdProv; concepts are not checked for repeats.
    if (!concepto && TienePercepcionTrabajo(ot.IdTributo, ot.IdProv)) {
        MsjInformacion(QStringLiteral("Percepcióm ya asignada."));
        return false;
    }
    completarDesdeCabecera(Cab, ot, concepto);
    // A concept carries the tax agency's group of its tax, as a perception does.
    if (concepto && ot.IdGrupoAFIP == 0)
        ot.IdGrupoAFIP = grupoAFIPTributo(Conexion(), ot.IdTributo);
    if (!InsertarOtroTributoTrabajo(ot))
        return false;
    ActualizarSumasOtrosTributos();
    ValidarYCalcular();
    return true;
}

void TDatosComprobanteLIva::EliminarOtroTributo(bool concepto, qint64 idTrabajo)
{
    for (const TFilaLIva &f : Filas(concepto ? TTablaLIva::Conceptos : TTablaLIva::Percepciones))
        if (f.IdFila == idTrabajo) {
            if (!MsjConfirmacion((concepto ? QStringLiteral("Seguro de eliminar ")
                                           : QStringLiteral("Seguro de eliminar la Percepción "))
                    + f.Texto))
                return;
            // The sums and the total follow at once, so a stored total is never stale.
            EliminarOtroTributoTrabajo(idTrabajo);
            ActualizarSumasOtrosTributos();
            ValidarYCalcular();
            return;
        }
}

// Neither adding, editing nor deleting a line recalculates the header: the totals come from
// SubTotal, the rates and the other taxes.
bool TDatosComprobanteLIva::NuevoRenglon()
{
    if (!Dialogos.EditarRenglon)
        return false;
    TRCompDetalle r;
    InicializarRenglon(Cab, r);
    r.Estado = Estados::Activo;
    if (!Dialogos.EditarRenglon(r))
        return false;
    return InsertarRenglonTrabajo(r);
}

bool TDatosComprobanteLIva::EditarRenglon(qint64 idTrabajo)
{
    // The dialog edits this local copy, so cancelling leaves the work row as it was.
    TRCompDetalle r;
    if (!Dialogos.EditarRenglon || !CargarRenglonTrabajo(idTrabajo, r))
        return false;
    // Only stored lines are rewritten; refused before the user types anything.
    if (r.IdVenta == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargo el campo Id"));
        return false;
    }
    if (!Dialogos.EditarRenglon(r))
        return false;
    return ActualizarRenglonTrabajo(idTrabajo, r);
}

void TDatosComprobanteLIva::EliminarRenglon(qint64 idTrabajo)
{
    for (const TFilaLIva &f : Filas(TTablaLIva::Renglones))
        if (f.IdFila == idTrabajo) {
            if (!MsjConfirmacion(
                    QStringLiteral("Seguro de eliminar item ") + f.Texto + QStringLiteral(" ?.")))
                return;
            try {
                EliminarRenglonTrabajo(idTrabajo);
            } catch (const platform::DatabaseError &) {
                MsjError(QStringLiteral("Error al grabar Detalle del Comprobante."));
            }
            return;
        }
}

// ---- Save -------------------------------------------------------------------------------------

bool TDatosComprobanteLIva::VerificarGrabacion(TCampoLIva &campo) const
{
    // The checks run in a fixed order and stop at the first failure, with campo naming the field
    // for the screen. For the period only the field is set here, without a message.
    campo = TCampoLIva::Ninguno;
    if (!VerificarPeriodoActivo(Cab.FechaLibroIVA)) {
        campo = TCampoLIva::FechaLibroIVA;
        return false;
    }
    const auto falta = [&](TCampoLIva c, const QString &texto) {
        MsjInformacion(texto);
        campo = c;
        return false;
    };
    // Only purchase C and letter A vouchers need the other party's data; the rest go straight to
    // total and number.
    if (Cab.TipoComprobante == TipoCmp::CompraC || TiposLetraA.contiene(Cab.TipoComprobante)) {
        if (soloDigitos(Cab.NroCUIT).isEmpty())
            return falta(TCampoLIva::CUIT, QStringLiteral("Debe completar Nro. de CUIT"));
        if (Cab.NombreEmpresa.trimmed().isEmpty())
            return falta(
                TCampoLIva::Nombre, QStringLiteral("Debe completar Nombre / Razón Social."));
        if (Cab.DireccionEmpresa.trimmed().isEmpty())
            return falta(TCampoLIva::Direccion, QStringLiteral("Debe completar Dirección."));
    }
    if (Cab.Total.EsCero())
        return falta(TCampoLIva::Total, QStringLiteral("Debe completar Total del Comprobante."));
    if (Cab.NroComprobante.trimmed().isEmpty())
        return falta(TCampoLIva::Numero, QStringLiteral("Debe completar Número de Comprobante."));
    return true;
}

bool TDatosComprobanteLIva::GrabarEnUnidad(bool nuevo)
{
    // Read committed: the copies' searches take no gap locks, so two workstations saving at once
    // never block each other's inserts of new child rows.
    platform::UnitOfWork unidad(
        Conexion()->sqlDatabase(), QString(), platform::UnitOfWork::Isolation::ReadCommitted);
    if (!unidad.isActive())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode(), QString());
    // The header goes first because the child rows need its id. That id is handed to Cab only
    // after the commit, when the row is sure to exist.
    qint32 id = Cab.IdComprobante;
    if (nuevo) {
        // The id its own insert got on this connection, whoever else inserts meanwhile.
        id = detail::InsertarCabeceraEnUnidad(Conexion(), Cab);
        if (id == 0)
            return false; // the unit rolls back as it ends
    } else {
        detail::ActualizarCabeceraEn(Conexion(), Cab);
    }
    CopiarTablasTrabajo(id);
    if (!unidad.commit())
        return false;
    Cab.IdComprobante = id;
    return true;
}

bool TDatosComprobanteLIva::Grabar(bool nuevo)
{
    TCampoLIva campo;
    CampoFoco = TCampoLIva::Ninguno;
    // Checked before the ids are reset, so a refused save leaves the header as it was.
    if (!VerificarGrabacion(campo)) {
        CampoFoco = campo;
        return false;
    }
    if (nuevo) {
        Cab.IdComprobante = 0;
        Cab.IdEntidad = GetIdEntidad();
        Cab.IdSucursal = quint8(GetIdSucursal());
    }
    bool grabado = false;
    QString motivo;
    try {
        grabado = GrabarEnUnidad(nuevo);
    } catch (const platform::DatabaseError &e) {
        motivo = e.message();
    }
    if (!grabado) {
        // A failed insert must not leave an id behind, or the voucher would look stored.
        // Modificado is left alone, so pending changes still count as unsaved.
        if (nuevo)
            Cab.IdComprobante = 0;
        MsjError(QStringLiteral("No se pudo grabar el comprobante; no se guardó ningún cambio.")
            + (motivo.isEmpty() ? QString() : QStringLiteral("\n") + motivo));
        return false;
    }
    // Runs once the commit is done, and only for a new voucher on the main connection; a save on
    // another connection skips it.
    if (nuevo && DtMod && Conexion() == DtMod->MyConnection)
        detail::CompletarAltaComprobante(Cab);
    Modificado = false;
    return true;
}
