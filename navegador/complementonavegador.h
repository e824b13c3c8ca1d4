#pragma once
// What the program finds in its web-page module (libcorvanta_navegador.so): one exported
// function, kEntradaNavegador, gives the table of the pages. The program loads the module the
// first time a page opens; the module calls back into the program for everything else.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>

// Grows when the table changes: a module of another build is refused, never called.
inline constexpr int kVersionNavegador = 2;
inline constexpr char kEntradaNavegador[] = "CorvantaComplementoNavegador";
inline constexpr char kArchivoNavegador[] = "libcorvanta_navegador.so";

struct TComplementoNavegador
{
    int Version;
    void (*MostrarConstanciaCUIT)(const TREmpresa &e);
    void (*MostrarWebVerificaCAIE)(const QString &direccion, const QString &nroDocReceptor,
        const QString &codigo, const QString &nroPtoVta, const QString &nroComprobante,
        const QString &cuitEmisor, TDateTime fechaEmision, quint8 tipoComprobante, quint8 tipoDoc,
        const TImporte &importe);
    void (*MostrarSituacionBCRA)(const QString &cuit);
};

using TEntradaNavegador = const TComplementoNavegador *(*)();
