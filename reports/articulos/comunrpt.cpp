/*
 * Tests whether the user may use a named action, and previews a grid report after silencing the
 * row count in its summary band.
 */
#include "reports/articulos/comunrpt.h"

#include "foundation/dtmodescalares.h"
#include "foundation/mensajes.h"
#include "platform/report/elements.h"
#include "reports/marcoreporte.h"
#include "session/permisos.h"

#include <QAction>
#include <QObject>

bool AccionDisponible(const QString &nombreAccion)
{
    // One action under a temporary owner is enough to run the permission pass, so no real window
    // is needed; the action dies with the owner.
    QObject duenio;
    auto *accion = new QAction(&duenio);
    accion->setObjectName(nombreAccion);
    AplicarPermisos(&duenio);
    return AccionHabilitada(accion);
}

void QuitarConteoFinal(TReporteGrilla &r)
{
    for (const auto &b : r.Reporte.bands()) {
        if (b->kind != platform::report::BandKind::Summary)
            continue;
        auto *cant = dynamic_cast<platform::report::Label *>(
            b->find(QStringLiteral("QRLblCantidadFinal")));
        if (!cant)
            continue;
        // The earlier hook has to run first: text it puts in the label would otherwise survive the
        // clearing.
        auto antes = b->beforePrint;
        b->beforePrint = [antes, cant](platform::report::Band &band,
                             const platform::report::PrintContext &ctx) {
            if (antes)
                antes(band, ctx);
            cant->text.clear();
        };
    }
}

bool MostrarSinConteoFinal(TDescripcionGrilla d)
{
    return MostrarReporteAjustado(std::move(d), QuitarConteoFinal);
}
