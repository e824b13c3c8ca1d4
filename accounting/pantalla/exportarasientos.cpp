/*
 * Chains the steps of the text export, and a refusal or cancellation at one of them ends it:
 * configuration, choice of entries, building in memory, file name, and last the appending to disk.
 */
#include "accounting/pantalla/exportarasientos.h"

#include "accounting/exportacionasientos.h"
#include "accounting/pantalla/frmcontabasientosmuestra.h"
#include "foundation/frmdlgbase.h"
#include "foundation/mensajes.h"

#include <QProgressDialog>

void ExportarAsientosTexto()
{
    TConfigExportacionAsientos config;
    QString motivo;
    if (!LeerConfigExportacionAsientos(config, motivo)) {
        MsjError(motivo);
        return;
    }
    QString ids;
    if (SeleccionarAsientos(QStringLiteral("Exportacion de Asientos al Sistema Bejerman"), ids)
            != QMessageBox::Ok
        || ids.isEmpty())
        return;
    TExportacionAsientos exportacion;
    {
        // A 0 to 0 range shows a busy bar until the first callback brings the total. The inner
        // block destroys the dialog before the file name is asked.
        QProgressDialog progreso(QStringLiteral("Preparando la exportación de asientos..."),
            QStringLiteral("Cancelar"), 0, 0, PropietarioDialogo());
        progreso.setObjectName(QStringLiteral("ProgresoExportacion"));
        progreso.setWindowModality(Qt::ApplicationModal);
        progreso.setMinimumDuration(500);
        const bool armado = ArmarExportacionAsientos(
            config, ids, exportacion, motivo, [&progreso](int n, int total) {
                // On a modal dialog setValue also processes events, so a click on Cancel registers
                // here and turns the result false.
                progreso.setMaximum(total);
                progreso.setValue(n);
                return !progreso.wasCanceled();
            });
        if (!armado) {
            // An empty reason ends the export without a message.
            if (!motivo.isEmpty())
                MsjError(motivo);
            return;
        }
    }
    const QString archivo = MsjGuardarArchivo(QStringLiteral("Exportación de Asientos"),
        QStringLiteral("Archivos de exportación (*.exp *.txt);;Todos los archivos (*)"),
        config.CodigoCliente + QStringLiteral(" Asientos1.exp"), QStringLiteral("txt"), false);
    if (archivo.isEmpty())
        return;
    if (!AgregarArchivosExportacion(archivo,
            ArchivoDetalleExportacion(archivo, config.CodigoCliente), exportacion, motivo)) {
        MsjError(motivo);
        return;
    }
    MsjInformacion(QStringLiteral("Archivo de Exportación generado con exíto."));
}
