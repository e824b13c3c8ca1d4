#pragma once
// Prints of a test recorded instead of shown: the title of every document that reaches the
// renderer (no preview, no printer) and the copies question answered with the stored number.

#include "platform/hook.h"
#include "printing/impresioncomprobante.h"

#include <QStringList>

namespace pruebas {

struct ImpresionesRegistradas
{
    ImpresionesRegistradas() = default;
    ImpresionesRegistradas(const ImpresionesRegistradas &) = delete;
    ImpresionesRegistradas &operator=(const ImpresionesRegistradas &) = delete;

    QStringList titulos;
    platform::ScopedHook<bool(const QString &, qint32 &)> copias {
        ServiciosImpresionComprobante().PreguntarCopias,
        [](const QString &, qint32 &) { return true; }
    };
    platform::ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
        renderizador { ServiciosImpresionComprobante().ImprimirFormulario,
            [this](const QString &titulo, const QString &, const QString &, bool, bool, bool,
                quint8, quint8) {
                titulos << titulo;
                return true;
            } };
};

} // namespace pruebas
