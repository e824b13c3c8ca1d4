/*
 * Turns an open dataset into a text file, one callback line per row, and supplies the month and
 * point-of-sale helpers used around it. The callback decides what each row writes, and the loop
 * here decides what happens when a row cannot be written. Lines gather in memory first, so a row
 * that fails halfway ends the run before anything is saved.
 */
#include "taxbooks/ingresosbrutos/archivosibb.h"

#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "platform/db/dataset.h"
#include "taxbooks/archivofiscal.h"

#include <QStringList>

using namespace archivofiscal;

bool EscribirArchivoIBB(const platform::Dataset &q, const QString &ruta,
    const std::function<QString(const TFilaDatos &)> &linea)
{
    if (!q.isActive() || q.isEmpty()) {
        MsjError(QStringLiteral("No hay operaciones que exportar."));
        return false;
    }
    TArchivoFiscal archivo(ruta);
    TFilaDatos fila(q);
    const int n = q.recordCount();
    try {
        // The member fila.Fila is itself the loop counter, so both handlers below still know which
        // row threw and can name its voucher.
        for (fila.Fila = 0; fila.Fila < n; ++fila.Fila) {
            const QString l = linea(fila);
            if (!l.isNull())
                archivo.Agregar(l);
        }
    } catch (const EDesbordeCampo &e) {
        MsjError(
            QStringLiteral("El comprobante %1 tiene un importe que no cabe en el archivo (%2). "
                           "No se generó el archivo.")
                .arg(NombreComprobanteFila(q, fila.Fila), e.Detalle));
        return false;
    } catch (const ERenglonIBB &e) {
        MsjError(QStringLiteral("El comprobante %1: %2 No se generó el archivo.")
                     .arg(NombreComprobanteFila(q, fila.Fila), e.Motivo));
        return false;
    }
    return GuardarArchivoFiscal(archivo, TSiExiste::Rechazar);
}

QString MensajeArchivoGenerado()
{
    return QStringLiteral("Archivo de Exportación generado con exíto.");
}

QDate MesAnterior(const QDate &hoy)
{
    // Starting from day 1 makes the result a first of the month: 15 January 2026 gives 1 December
    // 2025.
    const QDate primero(hoy.year(), hoy.month(), 1);
    return primero.addMonths(-1);
}

QString NombreDelMes(int mes)
{
    return NombreMes(CodificarFecha(2000, mes, 1));
}

TPeriodoIB MesCompleto(int anio, int mes)
{
    return PeriodoIB(anio, mes, true, true);
}

QString CondicionPtosVta(const QString &alias, const QList<qint64> &ids)
{
    // No ids means no condition, so rows of all points of sale pass.
    if (ids.isEmpty())
        return {};
    QStringList t;
    for (qint64 id : ids)
        t << QString::number(id);
    return QStringLiteral(" AND (%1.Id_PtoVta IN (%2))").arg(alias, t.join(QLatin1Char(',')));
}
