#pragma once
// The dialogs and windows the expedition screens open; each answers with the real one, tests
// answer them with platform::ScopedHook.

#include "companies/empresa.h"
#include "platform/hook.h"

#include <QString>

struct TDialogosExpedicion
{
    // A company of those classes by code, name or browser; true with it loaded.
    platform::Hook<bool(const QString &titulo, const SetOfClasesEmpresas &clases, TREmpresa &e)>
        ElegirEmpresa;
    // A note with its title; true when accepted (the text is then the edited one).
    platform::Hook<bool(const QString &titulo, QString &texto)> PedirComentario;
    // Several vouchers of the comma list; true with ids narrowed to the chosen ones.
    platform::Hook<bool(const QString &titulo, QString &ids)> SeleccionarComprobantes;
    // The voucher browser on that voucher.
    platform::Hook<void(qint32 idComprobante)> AbrirComprobante;
    // Hands a written file to the desktop's viewer.
    platform::Hook<bool(const QString &ruta)> AbrirArchivoExterno;

    TDialogosExpedicion();
};

TDialogosExpedicion &DialogosExpedicion();
