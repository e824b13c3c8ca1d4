/*
 * Holds the accounting hooks and uses them to give a new object its ledger account.
 */
#include "foundation/serviciosimputacioncontab.h"

#include "foundation/dtmodescalares.h"

TServiciosImputacionContab &ServiciosImputacionContab()
{
    static TServiciosImputacionContab s;
    return s;
}

void ImputarCuentaObjetoNuevo(int tipoObjeto, int tipoImputacion, qint64 idObjeto,
    const QString &titulo, const QString &nombre, const QString &codigo)
{
    TServiciosImputacionContab &s = ServiciosImputacionContab();
    // The checks stop at the first that fails, so the row lookup runs only when accounting and its
    // setting are on.
    if (!UsaContabilidad() || !s.PreguntaImputacionCtaNuevoObjeto()
        || s.ExisteImputacionContab(tipoImputacion, idObjeto))
        return;
    QString cuenta;
    if (s.SeleccionarCuentaImputable(titulo, cuenta))
        s.InsertarImputacionContab(tipoObjeto, tipoImputacion, idObjeto, cuenta, 1, nombre, codigo);
}
