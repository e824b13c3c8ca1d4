/*
 * Sorts client companies into defaulters and active clients by their payment record, and moves
 * each group to its category. CategorizarClientesMorosos asks for the limits and the six
 * categories, then calls ProcesarClientesMorosos, which picks the candidates, copies the current
 * categories to EmpCatBak, judges each company and only then changes anything. The judging step
 * fills two id lists that moverCategoria consumes, and its report texts travel back in the result.
 * Progress is passed through a callback, so the process itself needs no window.
 */
#include "companies/morosos.h"

#include "companies/dtmodempresas.h"
#include "companies/dtmodempresas_detalle.h"
#include "companies/frmempresascategoriasabm.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmintdlg.h"
#include "foundation/frmmemodlg.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QProgressDialog>
#include <cmath>
#include <memory>

namespace {

// These marks go in sets to the voucher counts, which can therefore ask for unpaid ones or for
// both.
constexpr quint8 kPago = 1;
constexpr quint8 kImpago = 2;

// Gives "7,12,30" for use inside IN (...). The ids are numbers, so the text can be joined into the
// SQL without parameters.
QString listaIds(const QList<qint64> &ids)
{
    QStringList t;
    for (qint64 id : ids)
        t << QString::number(id);
    return t.join(u',');
}

// Moves the companies to the category; the report lines in the order of the id query.
QString moverCategoria(const QList<qint64> &ids, quint16 categoria, const QString &leyenda,
    const TProgresoMorosos &progreso)
{
    // The list must not be empty, or IN () would have nothing inside; the callers test this first.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT E.Id_Empresa AS IdEmp, E.Codigo, E.Nombre"),
        QStringLiteral("FROM Empresas AS E"),
        QStringLiteral("WHERE (E.Id_Empresa IN (") + listaIds(ids) + QStringLiteral("))") });
    q->open();
    const int n = q->recordCount();
    QStringList lineas;
    int i = 0;
    for (q->first(); !q->eof(); q->next()) {
        ++i;
        if (progreso)
            progreso(leyenda + QStringLiteral(" %1 de %2").arg(i).arg(n), i, n);
        ActualizarCategoriaEmpresa(q->field(0).asInteger(), categoria);
        lineas << RellenarDerecha(q->field(1).asString().trimmed(), 10) + QStringLiteral(" - ")
                + q->field(2).asString().trimmed();
    }
    return lineas.join(u'\r');
}

} // namespace

// Trimmed and lower-cased because the caller compares it with "contado", "financiado" and
// "refinanciado". Empty when there is no company, connection or matching project.
QString GetCondPagoProyectoEmpresa(qint64 idEmpresa)
{
    if (idEmpresa == 0 || !DtModConectado())
        return {};
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT GetDescripcionCondPago(P.Id_CondicionPago)AS Result"),
            QStringLiteral("FROM Proyectos AS P"), QStringLiteral("WHERE (Id_Emp1 = :emp)"),
            QStringLiteral("      AND") + empresasdetalle::filtroUsuario(33, {}),
            QStringLiteral("LIMIT 1;") });
    q->paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
    q->open();
    return q->isEmpty() ? QString() : q->field(0).asString().trimmed().toLower();
}

TResultadoMorosos ProcesarClientesMorosos(const SetOfClasesEmpresas &clases, int cuotas, int dias,
    const TCategoriasMorosos &cat, const TProgresoMorosos &progreso)
{
    TResultadoMorosos r;
    if (!DtModConectado())
        return r;
    // The four excluded categories are never touched by the process. Those for active clients and
    // defaulters are not excluded, so a company can move between the two from one run to the next.
    // The arg calls act on the last literal only, not on the class list.
    auto cand = ConsultaDtMod({ QStringLiteral("SELECT E.Id_Empresa AS IdEmp"),
        QStringLiteral("FROM Empresas AS E"),
        QStringLiteral("WHERE (E.Clase IN (") + empresasdetalle::listaClases(clases)
            + QStringLiteral("))AND NOT(E.Id_Categoria IN(%1,%2,%3,%4))")
                  .arg(cat.Cancelados)
                  .arg(cat.DadosDeBaja)
                  .arg(cat.NoIntimar)
                  .arg(cat.Incobrables),
        QStringLiteral("      AND") + empresasdetalle::filtroUsuario(97, QStringLiteral("E")) });
    cand->open();
    QList<qint64> candidatos;
    for (cand->first(); !cand->eof(); cand->next())
        candidatos << cand->field(0).asInteger();
    r.Candidatos = int(candidatos.size());
    if (candidatos.isEmpty()) {
        MsjInformacion(
            QStringLiteral(
                "No se encuentran Empresas Categoria Clientes con Comprobantes vencidos hace ")
            + QString::number(dias) + QStringLiteral(" días."));
        return r;
    }

    const int n = r.Candidatos;
    // Brings the progress up before the backup, which has no steps of its own to report.
    if (progreso)
        progreso(QString(), 1, n);
    // Every company's category as it stood, one timestamp for the whole run.
    EjecutarScriptSQL(
        QStringLiteral("INSERT INTO EmpCatBak(FechaHora, Id_Empresa, Id_CatEmp) \r"
                       "  SELECT CURRENT_TIMESTAMP(), Id_Empresa, Id_Categoria FROM Empresas;"),
        false, 0);
    const TDateTime ahora = GetFechaHoraServidor();
    // Dates count in days, so floor drops the time: 45000.73 becomes 45000. The whole run is
    // judged against this one day.
    const TDateTime hoy = std::floor(ahora);

    const SetOfByte impago { kImpago };
    const SetOfByte pagoImpago { kPago, kImpago };
    for (int i = 0; i < n; ++i) {
        const qint64 id = candidatos.at(i);
        if (progreso)
            progreso(QStringLiteral("Analizando estado de Clientes %1 de %2").arg(i + 1).arg(n),
                i + 1, n);
        const QString cond = GetCondPagoProyectoEmpresa(id);
        // Without a payment condition there is nothing to judge by: the company goes in neither
        // list and keeps its category. The three tests below skip companies in the same way.
        if (cond.isEmpty())
            continue;
        const qint32 emp = qint32(id);
        // A cash client with no unpaid instalment, advance or expense has nothing to be judged on.
        if (cond == QLatin1String("contado")
            && ServiciosExternosEmpresas().ContarComprobantesEmpresa(emp,
                   SetOfByte { TipoCmp::Cuota, TipoCmp::Anticipo, TipoCmp::Gasto }, impago, 0, 0)
                == 0)
            continue;
        // Paid instalments count here too: a financed client who has paid them all is still judged
        // and ends up active, while one who never had any is skipped.
        if (cond == QLatin1String("financiado")
            && ServiciosExternosEmpresas().ContarComprobantesEmpresa(
                   emp, SetOfByte { TipoCmp::Cuota }, pagoImpago, 0, 0)
                == 0)
            continue;
        if (cond == QLatin1String("refinanciado")
            && ServiciosExternosEmpresas().ContarComprobantesEmpresa(emp, {}, impago, 0, 0) == 0)
            continue;
        // Financed clients are judged by the number of unpaid instalments due up to today, not by
        // dates. With a limit of 3, three overdue make a defaulter and two an active client.
        if (cond == QLatin1String("financiado")) {
            const qint64 vencidas = ServiciosExternosEmpresas().ContarComprobantesEmpresa(
                emp, SetOfByte { TipoCmp::Cuota }, impago, 0, hoy);
            (vencidas >= cuotas ? r.Morosos : r.Activos) << id;
            continue;
        }
        // The rest are judged by the days since their last sign of payment. With a limit of 30, a
        // difference of 30 days is still active and 31 is a defaulter.
        TDateTime fecha = 0;
        const qint32 cobro = ServiciosExternosEmpresas().GetUltIdComprobanteEmpresaXFecha(
            SetOfByte { TipoCmp::Cobro } + ServiciosExternosEmpresas().TiposRecibos(), emp);
        if (cobro != 0)
            fecha = ServiciosExternosEmpresas().GetFechaComprobante(cobro);
        // With no dated collection or receipt, the due date of the last instalment serves as the
        // starting point.
        if (EsFechaVacia(fecha)) {
            const qint32 cuota = ServiciosExternosEmpresas().GetUltIdComprobanteEmpresaXFecha(
                SetOfByte { TipoCmp::Cuota }, emp);
            if (cuota != 0)
                fecha = ServiciosExternosEmpresas().GetVenceComprobante(cuota);
        }
        // Neither date exists, so no delay can be measured and the company counts as active.
        if (EsFechaVacia(fecha)) {
            r.Activos << id;
            continue;
        }
        (DiasEntreFechas(fecha, hoy) > dias ? r.Morosos : r.Activos) << id;
    }
    if (r.Morosos.isEmpty())
        MsjInformacion(QStringLiteral("No se encuentran Clientes en condición de Morosos."));
    if (r.Activos.isEmpty())
        MsjInformacion(
            QStringLiteral("No se encuentran Clientes en condición de Clientes Activos."));
    // The moves start only after every company has been judged, so no change of category can
    // affect the judging.
    if (!r.Morosos.isEmpty())
        r.InformeMorosos = moverCategoria(
            r.Morosos, cat.Morosos, QStringLiteral("Procesando Morosos"), progreso);
    if (!r.Activos.isEmpty())
        r.InformeActivos = moverCategoria(
            r.Activos, cat.Activos, QStringLiteral("Procesando Clientes"), progreso);
    return r;
}

void CategorizarClientesMorosos(const SetOfClasesEmpresas &clases, int cuotas, int dias)
{
    // Works on copies, so the arguments only serve as the values first offered.
    qint32 d = dias, c = cuotas;
    if (PedirEntero(QStringLiteral("Días a conciderar"), d) != QMessageBox::Ok)
        return;
    if (PedirEntero(QStringLiteral("Cuotas vencidas"), c) != QMessageBox::Ok)
        return;
    TCategoriasMorosos cat;
    // Each prompt writes straight into its member of cat through the pointer. Cancelling any of
    // them leaves before a single row is changed.
    const std::pair<const char *, quint16 *> pedidos[]
        = { { "Clientes Activos", &cat.Activos }, { "Clientes Morosos", &cat.Morosos },
              { "Clientes Cancelados", &cat.Cancelados }, { "Dados de Baja", &cat.DadosDeBaja },
              { "Incobrables", &cat.Incobrables }, { "No Intimar", &cat.NoIntimar } };
    for (const auto &[texto, destino] : pedidos)
        if (MostrarCategoriasEmpresa(
                QStringLiteral("Seleccione Categoria ") + QLatin1String(texto), false, *destino)
            != QMessageBox::Ok)
            return;

    std::unique_ptr<QProgressDialog> ventana;
    // The window is created on the first call, so none appears when there are no candidates.
    const TProgresoMorosos progreso = [&ventana](const QString &leyenda, int pos, int max) {
        if (!ventana) {
            ventana = std::make_unique<QProgressDialog>();
            ventana->setObjectName(QStringLiteral("ProgresoMorosos"));
            ventana->setCancelButton(nullptr);
            ventana->setMinimumDuration(0);
            // The count reaches its maximum at the end of each phase and starts again in the next;
            // with auto close or reset on, the window would vanish in between.
            ventana->setAutoClose(false);
            ventana->setAutoReset(false);
        }
        ventana->setMaximum(max);
        ventana->setValue(pos);
        // An empty caption keeps the text already shown.
        if (!leyenda.isEmpty())
            ventana->setLabelText(leyenda);
        // The process runs in this same thread, so the window is repainted only if events are
        // handled here.
        QApplication::processEvents();
    };
    const TResultadoMorosos r = ProcesarClientesMorosos(clases, c, d, cat, progreso);
    // Closed before the reports open, so that it does not stay up beside them.
    ventana.reset();
    QString texto = r.InformeMorosos;
    if (!r.Morosos.isEmpty())
        PedirNota(QStringLiteral("Empresas establecidas como Morosos (%1)").arg(r.Morosos.size()),
            true, texto);
    texto = r.InformeActivos;
    if (!r.Activos.isEmpty())
        PedirNota(QStringLiteral("Empresas establecidas como Clientes (%1)").arg(r.Activos.size()),
            true, texto);
}
