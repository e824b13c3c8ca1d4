/*
 * Turns the entity's perception registrations into the rows a voucher gets, and lists such rows as
 * text for the user. CalcularPercepciones takes the registrations in order: whether each applies,
 * then the company's exemption, then its VAT condition, and last the percentage, which for gross
 * income in CABA or Buenos Aires can come from a registry row and the user's answer. Lookups,
 * dates and the percentage dialog arrive through TEntradaPercepciones, while messages and the
 * delivery question are shown directly, so a run can wait on the user.
 */
#include "invoicing/percepciones.h"

#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"

namespace {

QString nombrePadron(int provincia)
{
    return provincia == ProvinciaCABA ? QStringLiteral("AGIP") : QStringLiteral("ARBA");
}

// Today on the registry's last day reminds; a registry expired within the last month blocks;
// an older one is only offered with its date (the entity may no longer be bound by it).
enum class TEstadoPadron { Vigente, Recordar, Vencido };

// The lower bound is inclusive: with today at 15 March, a last day of 15 February gives Vencido,
// while 14 February gives Vigente, as does a date after today.
TEstadoPadron estadoPadron(const QDate &fHasta, const QDate &hoy)
{
    if (fHasta == hoy)
        return TEstadoPadron::Recordar;
    if (fHasta < hoy && fHasta >= hoy.addMonths(-1))
        return TEstadoPadron::Vencido;
    return TEstadoPadron::Vigente;
}

QString tituloValidez(const QDate &fHasta)
{
    return QStringLiteral(" - Válido hasta : ") + fHasta.toString(QStringLiteral("dd-MM-yyyy"));
}

// Without a dialog callback, or when the dialog is cancelled, the proposed value comes back
// unchanged.
TImporte pedir(const TEntradaPercepciones &e, const QString &titulo, const TImporte &valor)
{
    if (!e.PedirPorcentaje)
        return valor;
    return e.PedirPorcentaje(titulo, valor).value_or(valor);
}

} // namespace

// The CUIT counts only for code 127, which in turn ignores the customer's condition; a
// registration for condition 4 leaves out a customer with condition 5.
bool PercepcionAplica(const TRegistroPercepcion &r, int codCondIVA, const QString &cuit)
{
    if (r.CodCondIVA == 0)
        return true;
    if (r.CodCondIVA == 127)
        return ValidarCUIT(cuit, false);
    return r.CodCondIVA == codCondIVA;
}

TResultadoPercepciones CalcularPercepciones(
    const QList<TRegistroPercepcion> &registros, const TEntradaPercepciones &e)
{
    TResultadoPercepciones res;
    for (const TRegistroPercepcion &reg : registros) {
        if (!PercepcionAplica(reg, e.CodCondIVA, e.CUIT))
            continue;
        if (e.Exencion) {
            if (const std::optional<QDate> fin = e.Exencion(reg.IdAgentePercRet)) {
                // The last day still counts: an exemption ending today leaves no row at all. One
                // that ended yesterday only informs, and the registration goes on to be
                // calculated.
                if (!fin->isValid() || *fin >= e.HoyServidor) {
                    MsjInformacion(QStringLiteral("La empresa ") + e.NombreEmpresa
                        + QStringLiteral(" posee exención de ") + reg.Concepto
                        + QStringLiteral(", \rno se practicarán Percepciónes."));
                    continue;
                }
                MsjInformacion(QStringLiteral("La empresa ") + e.NombreEmpresa
                    + QStringLiteral(" posee una exención de ") + reg.Concepto
                    + QStringLiteral(" expirada en ") + fin->toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(".\rSe practicarán las Percepciónes correspondientes."));
            }
        }
        TPercepcionAsignada fila { reg, reg.PorcDefault, 0 };
        // Condition 1 keeps a row, at zero percent and with IdTipoAnticipoTributo still 0. Leaving
        // here also skips the registry, so an expired one does not stop the voucher for these
        // customers.
        if (e.CodCondIVA == 1) {
            fila.Porc = TImporte();
            res.Filas << fila;
            continue;
        }
        fila.IdTipoAnticipoTributo = 1;
        const bool padronal = reg.IdTipoTributo == TributoIngresosBrutos
            && (reg.IdProvincia == ProvinciaCABA || reg.IdProvincia == ProvinciaBuenosAires);
        if (padronal) {
            const QString nombre = nombrePadron(reg.IdProvincia);
            std::optional<TEntradaPercepciones::TPadron> padron;
            // With UsaPadron off no date is checked either: padron stays empty, as when the
            // registry has no row for the company.
            if (reg.UsaPadron && e.Padron)
                padron = e.Padron(reg.IdProvincia);
            if (padron) {
                switch (estadoPadron(padron->FHasta, e.HoyPuesto)) {
                case TEstadoPadron::Recordar:
                    MsjInformacion(QStringLiteral("Recuerde actualizar padrón de Percepciones IBB ")
                        + nombre + QLatin1Char('.'));
                    break;
                case TEstadoPadron::Vencido:
                    MsjError(QStringLiteral("Para proseguir con la operación deberá,\r actualizar "
                                            "padrón de Percepciones IBB ")
                        + nombre + QStringLiteral(" de sus Empresas."));
                    // Rows of earlier registrations are still in Filas at this point; Ok is what
                    // tells the caller to discard them.
                    res.Ok = false;
                    return res;
                case TEstadoPadron::Vigente:
                    break;
                }
            }
            const QString titulo = QStringLiteral("Perc.IBB ") + nombre;
            // CABA without a registry row keeps the PorcDefault that fila was built with and asks
            // nothing.
            if (reg.IdProvincia == ProvinciaCABA) {
                if (padron)
                    fila.Porc
                        = pedir(e, titulo + tituloValidez(padron->FHasta), padron->Percepcion);
            } else if (padron) {
                fila.Porc = pedir(e, titulo + tituloValidez(padron->FHasta), padron->Percepcion);
            } else {
                TImporte porc;
                // A company of the province is not asked, since the || stops at its first half.
                // For others a No leaves porc at zero, and the dialog still opens with it: with a
                // PorcDefault of 3 it proposes 3 after Yes and 0 after No.
                if (e.CodProvinciaEmpresa == ProvinciaBuenosAires
                    || MsjConfirmacion((e.EsServicio ? QStringLiteral("El Servicio de brindará")
                                                     : QStringLiteral("La mercadería se entregará"))
                        + QStringLiteral(" en Provincia de Buenos Aires?.")))
                    porc = reg.PorcDefault;
                fila.Porc = pedir(e, titulo, porc);
            }
        }
        res.Filas << fila;
    }
    return res;
}

// The total is printed as received, not added up from the rows listed, so the caller must pass the
// one that matches them.
QString TextoPercepciones(const QList<TPercepcionMostrada> &filas, const TImporte &total)
{
    const QString mascara = QStringLiteral("#,##0.00");
    QString texto;
    for (const TPercepcionMostrada &f : filas) {
        if (f.Importe.EsCero())
            continue;
        texto += f.Concepto + QStringLiteral(" %") + f.Porc.toString() + QStringLiteral(" : ")
            + FormatearNumero(mascara, f.Importe.ADoubleAproximado()) + QLatin1Char('\r');
    }
    if (texto.isEmpty())
        return texto;
    return texto + QStringLiteral("--------------------------\rTOTAL : ")
        + FormatearNumero(mascara, total.ADoubleAproximado());
}
