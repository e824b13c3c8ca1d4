/*
 * Connects the perception calculation to the invoicing draft and its database. AsignarPercepciones
 * reads the draft's header and the entity's registrations, wraps exemptions, registries and the
 * percentage dialog as callbacks, lets CalcularPercepciones decide, and inserts the resulting rows
 * in one transaction. TextoPercepcionesComprobante goes the other way, from the stored rows back
 * to a text. Both take the registrations from the same remembered list and match them to rows by
 * Id_AgentePercRet. The text needs the amounts already calculated, since the insert stores only
 * percentages.
 */
#include "invoicing/percepcionesfacturador.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/memoconsultas.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/percepciones.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// The filter is part of the key as well as of the query, so a list read under one filter is not
// returned for another.
QList<TRegistroPercepcion> registrosEntidad()
{
    const QString filtro = ArmaFiltroSistema(33);
    return MemoConsulta(QStringLiteral("registrosPercepcion|") + filtro, [&] {
        QList<TRegistroPercepcion> regs;
        auto q = LeerDtMod({ QStringLiteral("SELECT *"),
            QStringLiteral("FROM Entidades_AgentePercRet"), QStringLiteral("WHERE ") + filtro,
            QStringLiteral("      AND(TipoAgente = 'Percepción')"),
            QStringLiteral("ORDER BY TipoAgente, Concepto") });
        for (q->first(); !q->eof(); q->next()) {
            TRegistroPercepcion r;
            r.IdAgentePercRet = q->fieldByName(QStringLiteral("Id_AgentePercRet")).asInteger();
            r.IdTipoTributo = int(q->fieldByName(QStringLiteral("Id_TipoTributo")).asInteger());
            r.IdGrupoAFIP = int(q->fieldByName(QStringLiteral("Id_GrupoAFIP")).asInteger());
            r.IdProvincia = int(q->fieldByName(QStringLiteral("Id_Provincia")).asInteger());
            r.Concepto = q->fieldByName(QStringLiteral("Concepto")).asString();
            r.CodCondIVA = int(q->fieldByName(QStringLiteral("CodCondIVA")).asInteger());
            r.UsaPadron = q->fieldByName(QStringLiteral("UsaPadron")).asBoolean();
            r.PorcDefault = ImporteCampo(q->fieldByName(QStringLiteral("PorcDefault")));
            regs << r;
        }
        return regs;
    });
}

} // namespace

bool AsignarPercepciones(TEdicionComprobante &ed)
{
    // True here means that the voucher may go on, not that rows were added. Delivery notes are
    // tested first, so they stay out even if another of the type sets holds them.
    platform::Query &cab = *ed.MyQCompTMP();
    const int tipo = int(cab.fieldByName(QStringLiteral("Tipo")).asInteger());
    if (ed.EsCompra || TiposRemitos.contiene(tipo)
        || !(TiposVentas.contiene(tipo) || TiposPedidosPresupuestos.contiene(tipo)))
        return true;
    const qint32 idEmpresa = qint32(cab.fieldByName(QStringLiteral("Id_Empresa")).asInteger());
    const QList<TRegistroPercepcion> registros = registrosEntidad();
    if (registros.isEmpty()) {
        // An entity that perceives nothing adds no rows: nothing to date or to store. A draft
        // being filled in memory was just made, its rows read.
        if (!ed.DiferirBorrador)
            ed.MyQCompTMPOtrosTributos()->refresh();
        return true;
    }

    TEntradaPercepciones e;
    e.CodCondIVA = int(cab.fieldByName(QStringLiteral("CodCondIVA")).asInteger());
    e.CUIT = cab.fieldByName(QStringLiteral("CUIT")).asString();
    e.NombreEmpresa = cab.fieldByName(QStringLiteral("EmpresaNombre")).asString();
    e.CodProvinciaEmpresa = int(cab.fieldByName(QStringLiteral("CodPROV")).asInteger());
    e.EsServicio = ed.EsConcepto;
    // Two clocks on purpose: exemptions are compared with the server's date and registries with
    // Hoy(), so the two checks can differ around midnight or when the clocks disagree.
    e.HoyServidor = FechaAQDate(GetFechaHoraServidor());
    e.HoyPuesto = FechaAQDate(Hoy());
    // The bool and the date say different things: false is no exemption, while true with an empty
    // date is one without end, which reaches the calculation as an invalid QDate.
    e.Exencion = [idEmpresa](qint64 idAgente) -> std::optional<QDate> {
        TDateTime fin = 0;
        if (!GetFechaHastaExencionEmpresa(idEmpresa, idAgente, fin))
            return std::nullopt;
        return FechaAQDate(fin); // invalid: no end
    };
    // A customer without a company record (id 0) has no registry row to look up; the calculation
    // then falls back to the default percentage or the question to the user.
    e.Padron = [idEmpresa](int provincia) -> std::optional<TEntradaPercepciones::TPadron> {
        TREmpresaPercRet r;
        if (idEmpresa == 0 || !CargarPercRetEmpresa(idEmpresa, TributoIngresosBrutos, provincia, r))
            return std::nullopt;
        return TEntradaPercepciones::TPadron { FechaAQDate(r.FHasta), r.Percepcion };
    };
    e.PedirPorcentaje = [](const QString &titulo, const TImporte &valor) {
        return ServiciosFacturador().PedirPorcentaje(titulo, valor);
    };
    // All messages and dialogs happen in this call, before the transaction below is opened, so no
    // transaction waits for the user's answer. Keep that order when adding questions.
    const TResultadoPercepciones res = CalcularPercepciones(registros, e);
    if (!res.Ok)
        return false;

    // The other-tax rows have no key of their own: they are inserted by statement, all or none.
    TTransaccion unidad;
    // Once an insert fails, the && skips the remaining ones. The statements only add rows and
    // remove none, so a second call for the same draft would insert the perceptions again.
    bool grabado = true;
    for (const TPercepcionAsignada &f : res.Filas) {
        grabado = grabado
            && EjecutarDtMod(
                { QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo,"),
                    QStringLiteral("  Id_GrupoAFIP, Id_AgentePercRet, Id_Provincia, Concepto,"),
                    QStringLiteral("  Id_TipoAnticipoTributo, Porc)"),
                    QStringLiteral("VALUES (:tmp, :trib, :grupo, :agente, :prov, :concepto, "
                                   ":anticipo, :porc)") },
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("tmp")).setAsInteger(ed.IdCompTmp());
                    q.paramByName(QStringLiteral("trib")).setAsInteger(f.Registro.IdTipoTributo);
                    q.paramByName(QStringLiteral("grupo")).setAsInteger(f.Registro.IdGrupoAFIP);
                    q.paramByName(QStringLiteral("agente"))
                        .setAsInteger(f.Registro.IdAgentePercRet);
                    q.paramByName(QStringLiteral("prov")).setAsInteger(f.Registro.IdProvincia);
                    q.paramByName(QStringLiteral("concepto")).setAsString(f.Registro.Concepto);
                    q.paramByName(QStringLiteral("anticipo")).setAsInteger(f.IdTipoAnticipoTributo);
                    ImporteParam(q.paramByName(QStringLiteral("porc")), f.Porc);
                },
                QStringLiteral("No se pudieron grabar las percepciones del comprobante"));
    }
    // Leaving without confirmar() is what keeps a partial set out of the draft; with no rows to
    // insert the unit is confirmed empty.
    if (!grabado || !unidad.confirmar())
        return false;
    // The rows went in by separate statements, so the screen's dataset shows them only after being
    // read again.
    ed.MyQCompTMPOtrosTributos()->refresh();
    return true;
}

// Walks the screen's own dataset, so its current row moves and ends past the last one.
QString TextoPercepcionesComprobante(TEdicionComprobante &ed)
{
    QList<TPercepcionMostrada> filas;
    const QList<TRegistroPercepcion> regs = registrosEntidad();
    platform::Query &ot = *ed.MyQCompTMPOtrosTributos();
    for (ot.first(); !ot.eof(); ot.next()) {
        const qint64 id = ot.fieldByName(QStringLiteral("Id_AgentePercRet")).asInteger();
        // A row whose Id_AgentePercRet matches no registration, such as another kind of tax, is
        // left out of the text. The concept shown is the registration's, not the one stored in the
        // row.
        for (const TRegistroPercepcion &r : regs)
            if (r.IdAgentePercRet == id) {
                filas << TPercepcionMostrada { r.Concepto,
                    ImporteCampo(ot.fieldByName(QStringLiteral("Porc"))),
                    ImporteCampo(ot.fieldByName(QStringLiteral("Importe"))) };
                break;
            }
    }
    return TextoPercepciones(filas,
        ImporteCampo(ed.MyQCompTMP()->fieldByName(QStringLiteral("ImportePercepcionesTotal"))));
}
