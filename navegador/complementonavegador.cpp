/*
 * Fills one static table with the module's version and page functions and returns its address, so
 * the caller must not delete it.
 */
#include "navegador/complementonavegador.h"

#include "navegador/frmwebbcra.h"
#include "navegador/frmwebverificacaie.h"
#include "navegador/frmwebverificacuit.h"

extern "C" Q_DECL_EXPORT const TComplementoNavegador *CorvantaComplementoNavegador()
{
    static const TComplementoNavegador tabla { kVersionNavegador, MostrarConstanciaCUIT,
        MostrarWebVerificaCAIE, MostrarSituacionBCRA };
    return &tabla;
}
