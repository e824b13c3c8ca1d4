#pragma once
// What the article forms ask of higher subsystems. The subsystems that build them provide the
// routines in their registration; until then each call answers with its fallback.

#include "foundation/mensajes.h"
#include "platform/hook.h"

#include <QImage>
#include <QString>
#include <functional>

struct TServiciosExternosArticulos
{
    // The picker of the provincial transport-code product nomenclator: `codigo` in and out, the
    // chosen item's description out. Ok on acceptance.
    platform::Hook<TModalResult(QString &codigo, QString &descripcion)> SeleccionarCodigoArtCOT {
        [](QString &, QString &) {
            MsjInformacion(QStringLiteral("Disponible próximamente."));
            return QMessageBox::Cancel;
        }
    };
    // The voucher of a line, on its own form (sales, purchases, delivery notes, orders and
    // quotations; other types show nothing).
    platform::Hook<void(qint64 idComprobante, int tipoComprobante)> AbrirComprobante {
        [](qint64, int) { MsjInformacion(QStringLiteral("Disponible próximamente.")); }
    };
    // A picture on a printable page. Without the printing subsystem `mostrar` (the form's own
    // viewer) is shown instead.
    platform::Hook<void(
        const QString &titulo, const QImage &imagen, const std::function<void()> &mostrar)>
        ImprimirImagen { [](const QString &, const QImage &, const std::function<void()> &mostrar) {
            if (mostrar)
                mostrar();
        } };
    // The VAT-rate picker: `idTasa` in and out; true when a rate was chosen.
    platform::Hook<bool(quint8 &idTasa)> SeleccionarTasaIVA { [](quint8 &) {
        MsjInformacion(QStringLiteral("Disponible próximamente."));
        return false;
    } };
};

TServiciosExternosArticulos &ServiciosExternosArticulos();
