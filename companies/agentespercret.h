#pragma once
// The own entity's registrations as perception or withholding agent (Entidades_AgentePercRet):
// the concept text, the checks before a save, the save and the soft deletion.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>

struct TRAgentePercRet
{
    qint32 Id_AgentePercRet = 0; // 0: a new registration
    int Id_TipoTributo = 0;
    int Id_Organismo = 0;
    int Id_GrupoAFIP = 0;
    int Id_Provincia = 0; // gross income (tribute 2) only
    QString TipoAgente; // "Percepción" / "Retención"
    QString Concepto;
    int CodCondIVA = 0;
    bool UsaPadron = false;
    TImporte PorcDefault;
    TImporte ImporteMinimo;
    QString Nota;
};

// "Perc." (or "Ret.") + the tribute's description, and for gross income " de " + the province;
// the group follows the tribute (1 for tributes 1, 3 and 4; 2 for tribute 2).
void ArmarConceptoAgente(TRAgentePercRet &r);
bool CargarAgentePercRet(qint32 id, TRAgentePercRet &r);
// Checks and stores (a new one, or the changes of an existing one) with the current entity, the
// server date, the session's user and state 20; the concept is built again. False after telling
// the user: a live registration of the entity with the same tribute, province and agent type
// ("El Tributo ya se encuentra asignado."), no agent type, no tribute, a rate outside 0 to 100.
bool GuardarAgentePercRet(TRAgentePercRet &r);
// State 22; it no longer counts in the agent questions of the data module.
bool EliminarAgentePercRet(qint32 id);
